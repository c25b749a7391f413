// A power capsule, taken by touch: the power fills the first free power
// slot and is recorded as acquired.
#pragma once

#include "objects/object_pickup.h"

namespace object {

class PickUp_Power : public PickUp {
public:
    explicit PickUp_Power(Zarvel* zarvel);

    // `pwr` is a POWERS id.
    void load(irr::core::vector3df position, int pwr);
    int getPower() const { return _pwr; }

    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

private:
    int _pwr;
};

} // namespace object
