// A piece of equipment, taken by touch: it takes a free equipment slot when
// the kind is in none, and raises the kind's count, or records a kind that
// is not counted as acquired.
#pragma once

#include "objects/object_pickup.h"

namespace object {

class PickUp_Equipment : public PickUp {
public:
    explicit PickUp_Equipment(Zarvel* zarvel);

    // `eqp` is an EQUIPMENTS id.
    void load(irr::core::vector3df position, int eqp);
    int getEquipment() const { return _eqp; }

    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

private:
    int _eqp;
};

} // namespace object
