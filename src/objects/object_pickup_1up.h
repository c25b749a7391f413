// One more life, taken by touch.
#pragma once

#include "objects/object_pickup.h"

namespace object {

class PickUp_1Up : public PickUp {
public:
    explicit PickUp_1Up(Zarvel* zarvel);

    void load(irr::core::vector3df position);

    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;
};

} // namespace object
