#include "creatures/object_stalker.h"

#include "core/game.h"

#include "core/csound.h"
#include "core/zarvel.h"
#include "player/player.h"

using namespace irr;

namespace object {

namespace {

const CreatureLook LOOK = {"Stalker", "shaders/texture.frag", true, true, true};
// Red blood that only its hits start: no gravity and no splats.
const BloodJet DRIP = {0.1f, {0, -0.15f, 0}, 10, 0xFFC00000, 0xFFFF0000, 5, 500, 5, 0.25f, 2.5f};
const CreatureBlood BLOOD = {
    true, true, true,
    {0.01f, {0.1f, 0.1f, 0.1f}, 2000, 0xFFC00000, 0xFFFF0000, 5, 500, 180, 0.25f, 2.5f},
    {10, {0.1f, 0.1f, 0.1f}, 2000, 0xFFC00000, 0xFFFF0000, 5, 500, 180, 0.25f, 3.5f},
    &DRIP, false, nullptr, nullptr, false};
const RadarDot DOT = {0xFFC0C0C0, 3};
const f32 SCALE = 12.0f;

const char* const FAST = "Stalker fast";
const char* const PAIN = "Stalker pain";
const f32 PAIN_POWER = 1024;

// In contact it drains 2 hit points each time this much contact (ms) has
// added up.
const f32 CONTACT = 64;
const float DRAIN_PERIOD = 500;
const int WALK_SPEED = 30, RUN_SPEED = 100;

} // namespace

Stalker::Stalker(Zarvel* zarvel)
    : Creature(zarvel), _startPosition(0, 0, 0), _painSnd(nullptr)
{
    setMeshPath("stalker.b3d");
    _maxHp = STALKER_MAX_HP;
    _specificBlood = true;
}

void Stalker::setFast(Zarvel* zarvel, bool fast)
{
    if (Game* game = zarvel ? zarvel->getGame() : nullptr)
        game->kindSwitch(FAST) = fast;
}

bool Stalker::getFast(Zarvel* zarvel)
{
    Game* game = zarvel ? zarvel->getGame() : nullptr;
    return game && game->kindSwitch(FAST);
}

void Stalker::load(core::vector3df position)
{
    _startPosition = position;
    if (!loadBody(position, SCALE))
        return;
    _ai = true;
    applyTexture("black.jpg");
    _node->setTransitionTime(0);
    // Its draw animates the joints itself every frame.
    _node->setJointMode(scene::EJUOR_CONTROL);
    applyLook(LOOK);
    applyBlood(BLOOD);
    // Nothing stops it: not the hero, not the level.
    removePlayerCollision();
    removeSceneCollision();

    Game* game = _zarvel->getGame();
    _painSnd = game ? game->getSceneShared().placedSound(PAIN, "pain_stalker.wav", PAIN_POWER)
                    : nullptr;
}

void Stalker::cry()
{
    if (!_painSnd)
        return;
    _painSnd->setPosition(_node->getPosition());
    _painSnd->play(false, CSOUND_LOOP);
}

void Stalker::draw()
{
    // Time standing still does not stop it.
    if (beginFrame(DOT, DOT, false))
        return;

    if (_hp < 1) {
        cry();
        _node->setPosition(_startPosition);
        _hp = _maxHp;
    }
    if (_status == OS_WOUNDED) {
        cry();
        _status = OS_NONE;
    }

    const core::vector3df hero = heroPosition();
    if (hero.getDistanceFrom(_node->getPosition()) < CONTACT) {
        _uTime += _zarvel->getDeltaTime();
        if (_uTime > DRAIN_PERIOD) {
            // Through any outfit, with the hit's sound.
            if (_player)
                _player->remHp(2, true, true);
            _uTime = 0;
        }
        moveTo(hero, WALK_SPEED);
        animate(31, 40, 40, true);
    } else if (!getFast(_zarvel)) {
        moveTo(hero, WALK_SPEED);
        animate(1, 8, 10, true);
    } else {
        moveTo(hero, RUN_SPEED);
        animate(10, 28, 60, true);
    }
}

} // namespace object
