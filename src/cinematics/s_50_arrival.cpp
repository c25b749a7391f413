#include "cinematics/s_50_arrival.h"

#include "core/game.h"
#include "core/zarvel.h"
#include "objects/object_soundemitter.h"
#include "player/inventory.h"
#include "player/weapon.h"

using namespace irr;

S_50_Arrival::S_50_Arrival(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("sur_a_camp");
}

void S_50_Arrival::load()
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

void S_50_Arrival::draw()
{
    draw_cinematic();
    updateTimer();

    // A missing ship or engine ends the run through the lookups themselves.
    object::SoundEmitter* engine = sound("oc1Sound");
    // The engine swells as the ship comes in; the sound clamps the last
    // frame's overshoot.
    if (engine)
        engine->setVolume(_t / 4000.0f);
    // Flies in toward +X, one unit per ms of game time.
    if (scene::ISceneNode* ship = node("oc1")) {
        core::vector3df p = ship->getPosition();
        p.X += _zarvel->getDeltaTime();
        ship->setPosition(p);
    }

    if (checkTimer(4000) && _game)
        _game->setDestination("sur_a_camp", "fromCn", 1);
}
