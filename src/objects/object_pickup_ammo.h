// One spare clip for a weapon, in a small crate, taken by touch.
#pragma once

#include "objects/object_pickup.h"

#include <memory>

class Weapon;

namespace object {

class PickUp_Ammo : public PickUp {
public:
    explicit PickUp_Ammo(Zarvel* zarvel);
    ~PickUp_Ammo() override;

    // `weaponType` is the WEAPONS id of the clip's weapon.
    void load(irr::core::vector3df position, int weaponType);
    Weapon* getWeapon() const { return _weapon.get(); }

    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

private:
    // For the clip's weapon name and capacity.
    std::unique_ptr<Weapon> _weapon;
};

} // namespace object
