/*
 * Runs a swarm in which every fly is a billboard hung off an invisible centre node, so that
 * turning the centre carries the fly round it. load fills _fly and _velocity in step, one entry
 * each per fly, and draw then either turns a centre or pushes it away from the hero.
 */
#include "objects/object_flies.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "player/player.h"

using namespace irr;

namespace {

// A fly circles its centre on a sphere of this radius.
const f32 FLY_ORBIT = 16;
const int CENTRE_SCATTER = 16;
const f32 FLEE_SPEED = 200;   // units per second
const f32 SPIN_SPEED = 500;   // degrees per second about each axis
const f32 SAME_POINT = 0.000001f;

// Whole hundredths: a draw of 37 gives 0.37, which at SPIN_SPEED is 185 degrees per second.
f32 randomFactor()
{
    return static_cast<f32>(random(-100, 100)) / 100.0f;
}

f32 randomScatter()
{
    return static_cast<f32>(random(-CENTRE_SCATTER, CENTRE_SCATTER));
}

} // namespace

namespace object {

Flies::Flies(Zarvel* zarvel) : Object(zarvel) {}

Flies::~Flies()
{
    // Only the pointers are forgotten here; the nodes belong to the scene manager.
    _fSound.reset();
    _velocity.clear();
    _fly.clear();
}

void Flies::load(core::vector3df position)
{
    log("Flies::load()");
    Game* game = _zarvel->getGame();
    const bool arcade = game && game->getArcadeMode();
    video::ITexture* texture = keptTexture(_zarvel, arcade ? "black.jpg" : "shadow.png");
    for (int i = 0; i < FLIES_COUNT; ++i) {
        scene::ISceneNode* centre = _smgr->addEmptySceneNode(nullptr, -1);
        scene::IBillboardSceneNode* fly = _smgr->addBillboardSceneNode(
            nullptr, core::dimension2df(10, 10), core::vector3df(0, 0, 0), -1,
            video::SColor(0xFFFFFFFF), video::SColor(0xFFFFFFFF));
        fly->setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
        fly->setSize(core::dimension2df(2, 2));
        fly->setMaterialFlag(video::EMF_LIGHTING, false);
        fly->setMaterialTexture(0, texture);
        // Relative to the centre once parented, so this is the radius of the orbit.
        fly->setPosition(core::vector3df(FLY_ORBIT, 0, 0));
        fly->setParent(centre);
        // Three separate draws, in this order.
        const f32 x = randomScatter();
        const f32 y = randomScatter();
        const f32 z = randomScatter();
        centre->setPosition(position + core::vector3df(x, y, z));
        _fly.push_back(centre);
        // Drawn one by one because C++ leaves the order in which arguments are evaluated open.
        const f32 vx = randomFactor();
        const f32 vy = randomFactor();
        const f32 vz = randomFactor();
        _velocity.push_back(core::vector3df(vx, vy, vz));
    }

    _fSound = std::make_unique<CSound>(_zarvel);
    _fSound->load("fly.wav");
    _fSound->setRelative(true);
    _fSound->setPower(256);
    _fSound->setVolume(0.5f);
    _fSound->setPitch(1.25f);
}

void Flies::draw()
{
    // Past this test load has run, so _fSound can be used unchecked.
    if (!_active || timeStopped() || _fly.empty()) {
        if (_fSound)
            _fSound->stop();
        return;
    }

    _fSound->setPosition(_fly.front()->getPosition());
    _fSound->play(true, CSOUND_LOOP);

    const f32 seconds = _zarvel->getDeltaTime() * 0.001f;
    scene::ISceneNode* hero = _player ? _player->getNode() : nullptr;
    for (std::size_t i = 0; i < _fly.size(); ++i) {
        scene::ISceneNode* centre = _fly[i];
        const core::vector3df p = centre->getPosition();
        // A scared fly stops circling and moves 3.2 units in a 16 ms frame, until its centre is 96
        // units away.
        if (hero && hero->getPosition().getDistanceFrom(p) < FLIES_SCARE_DISTANCE) {
            core::vector3df away = p - hero->getPosition();
            // With the hero right on the centre there is no direction to flee in, so the fly stays
            // put.
            if (away.getLength() > SAME_POINT)
                centre->setPosition(p + away.normalize() * seconds * FLEE_SPEED);
        } else {
            centre->setRotation(centre->getRotation() + _velocity[i] * seconds * SPIN_SPEED);
        }
    }
}

} // namespace object
