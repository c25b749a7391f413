#include "cinematics/s_50_ship.h"

#include "core/zarvel.h"
#include "objects/object_soundemitter.h"
#include "player/inventory.h"
#include "player/weapon.h"

using namespace irr;

S_50_Ship::S_50_Ship(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("sur_a_camp");
}

void S_50_Ship::loadShot()
{
    load_cinematic();
    setStartPosition(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0));
    if (_inv)
        if (Weapon* weapon = _inv->getActiveWeapon())
            weapon->setHold(false);

    // One still camera under the ship's route, far enough to see it cross
    // the whole camp.
    addCamera(core::vector3df(640, 992, -64), core::vector3df(0, 1120, 0))->setFarValue(4096);
    setCamera(0);
}

object::SoundEmitter* S_50_Ship::fly(float direction)
{
    // A missing ship or engine ends the run through the lookups themselves.
    object::SoundEmitter* engine = sound("oc1Sound");
    // The sound clamps the last frame's overshoot.
    const float share = _t / 4000.0f;
    if (engine)
        engine->setVolume(direction > 0 ? share : 1.0f - share);
    if (scene::ISceneNode* ship = node("oc1")) {
        core::vector3df p = ship->getPosition();
        p.X += direction * _zarvel->getDeltaTime();
        ship->setPosition(p);
    }
    return engine;
}
