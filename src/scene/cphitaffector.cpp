/*
 * Walks the particle array in steps, measures each tested particle against a point 48 units above
 * the hero's position, and turns a near one into damage while ending it. Without a game, a player
 * or his node it does nothing.
 */
#include "scene/cparticleaffector.h"

#include "core/game.h"
#include "core/zarvel.h"
#include "player/player.h"

#include <algorithm>

namespace irr {
namespace scene {

namespace {

// The particles aim at the hero's chest, not at his feet.
const core::vector3df CHEST_HEIGHT(0, 48, 0);

} // namespace

CParticleHitAffector::CParticleHitAffector(Zarvel* zarvel, int damage, int length, int div)
    : _zarvel(zarvel), _device(zarvel->getDevice()), _driver(_device->getVideoDriver()),
      _smgr(_device->getSceneManager()), _damage(damage), _length(length),
      _div(std::max(1, div))
{
}

void CParticleHitAffector::affect(u32 /*now*/, SParticle* particlearray, u32 count)
{
    if (!Enabled || count == 0)
        return;
    Game* game = _zarvel->getGame();
    Player* player = game ? game->getPlayer() : nullptr;
    if (!player || !player->getNode())
        return;
    // With a step of 3 and 10 particles, indices 0, 3, 6 and 9 are tested.
    for (u32 i = 0; i < count; i += static_cast<u32>(_div)) {
        const core::vector3df chest = player->getNode()->getPosition() + CHEST_HEIGHT;
        if (particlearray[i].pos.getDistanceFrom(chest) < static_cast<f32>(_length)) {
            // A time long past, so the particle system removes the particle and it cannot hurt
            // twice.
            particlearray[i].endTime = 1;
            player->remHp(_damage, true, false);
        }
    }
}

} // namespace scene
} // namespace irr
