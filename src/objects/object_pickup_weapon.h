// A weapon lying in the level. Taken with the action input it goes into a
// handgun slot (0 or 1) or the long-arm slot (2), replacing what is there,
// with one spare clip; while the hero carries the same weapon it is taken by
// touch and gives one clip.
#pragma once

#include "objects/object_pickup.h"

#include <memory>

class Weapon;

namespace object {

class PickUp_Weapon : public PickUp {
public:
    explicit PickUp_Weapon(Zarvel* zarvel);
    ~PickUp_Weapon() override;

    // `weapon` is a WEAPONS id.
    void load(irr::core::vector3df position, int weapon);
    // Whether a take records the weapon as acquired with the progress manager.
    void setAddToPmgr(bool b) { _addToPmgr = b; }
    bool getAddToPmgr() const { return _addToPmgr; }
    Weapon* getWeapon() const { return _weapon.get(); }

    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

private:
    // Whether one of the three slots holds this weapon.
    bool carried() const;
    // What the message says a take would do now.
    std::wstring describe(bool carried) const;
    void takeIntoSlot();

    // The inventory's own weapon that receives this one; borrowed.
    Weapon* _weaponSlot;
    std::unique_ptr<Weapon> _weapon;
    bool _addToPmgr;
};

} // namespace object
