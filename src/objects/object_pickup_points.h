// Adds 500 to 50000 points to the score by touch; it spins and bobs, and
// its colour tells its value.
#pragma once

#include "objects/object_pickup.h"

namespace object {

class PickUp_Points : public PickUp {
public:
    explicit PickUp_Points(Zarvel* zarvel);

    // Any amount other than 500, 1000, 5000, 10000 and 50000 becomes 500.
    void load(irr::core::vector3df position, int pts);
    int getPoints() const { return _points; }
    irr::video::SColor getFlashColor() const { return _flashColor; }

    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

private:
    int _points;
    irr::video::SColor _flashColor;
};

} // namespace object
