// A suppressor, a laser or a scope for one weapon kind, taken with the
// action input.
#pragma once

#include "objects/object_pickup.h"

#include <memory>

class Weapon;

namespace object {

enum ACCESSORIES { ACC_SUPPRESSOR = 0, ACC_LASER, ACC_SCOPE, ACC_COUNT };

class PickUp_Accessory : public PickUp {
public:
    explicit PickUp_Accessory(Zarvel* zarvel);
    ~PickUp_Accessory() override;

    // An accessory other than 0, 1 and 2 is a broken level: the run ends.
    void load(irr::core::vector3df position, int weaponId, int accessory);
    int getAccessory() const { return _accessory; }
    Weapon* getWeapon() const { return _weapon.get(); }

    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

private:
    // The weapon kind the accessory fits.
    std::unique_ptr<Weapon> _weapon;
    int _accessory;
};

} // namespace object
