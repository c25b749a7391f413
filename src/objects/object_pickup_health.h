// Restores health points by touch: 5, 25 or 50, told apart by size and glow.
#pragma once

#include "objects/object_pickup.h"

namespace object {

class PickUp_Health : public PickUp {
public:
    explicit PickUp_Health(Zarvel* zarvel);

    // Any amount other than 5, 25 and 50 becomes 5.
    void load(irr::core::vector3df position, int h);
    int getHealth() const { return _health; }

    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

private:
    int _health;
};

} // namespace object
