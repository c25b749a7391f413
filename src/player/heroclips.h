// What the hero has in his hands decides most of his clips: the three
// classes of carry, a clip of his model, a clip for each class, and the
// still aiming pose of each posture. His state machine and his combat
// states share them.
#pragma once

#include "player/weapon.h"

namespace hero {

enum Carry { CARRY_LONG, CARRY_HANDGUN, CARRY_NONE };

inline Carry carryOf(const Weapon* w)
{
    if (!w || !w->getHold())
        return CARRY_NONE;
    if (w->getType() > W_T_HANDGUN)
        return CARRY_LONG;
    return w->getType() == W_T_HANDGUN ? CARRY_HANDGUN : CARRY_NONE;
}

struct Clip {
    int start, end, speed;
    bool loop;
};

struct CarryClips {
    Clip longGun, handgun, none;
    const Clip& of(Carry c) const
    {
        return c == CARRY_LONG ? longGun : c == CARRY_HANDGUN ? handgun : none;
    }
};

inline const CarryClips AIM_STANDING = {
    {240, 240, 30, false}, {213, 213, 30, false}, {1, 7, 5, true}};
inline const CarryClips AIM_CROUCHED = {
    {442, 442, 30, false}, {452, 452, 30, false}, {118, 118, 5, true}};
inline const CarryClips AIM_LYING = {
    {447, 447, 30, false}, {457, 457, 30, false}, {140, 140, 5, true}};

} // namespace hero
