/*
 * Flies an insect through waiting, approach and swoop, with its own steering in place of gravity.
 * draw hands a living, active body to drawStatus and a dead one to its fall, and then lets spores
 * match the particle emitter to the state just reached. _attacked limits each swoop to one strike,
 * and _fallEnd parts the fall from the corpse's rest. load builds the particle system once;
 * afterwards the emitter is merely attached and detached.
 */
#include "creatures/object_pacnea.h"

#include "core/libs.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "scene/cparticleaffector.h"

using namespace irr;

namespace object {

namespace {

const CreatureLook LOOK = {"Pacnea", "shaders/texture.frag", true, true, true};
const LangText NAME(L"Pacnea", L"Pacnea");
const RadarDot ALIVE_DOT = {0xFF804C70, 4};
const RadarDot CORPSE_DOT = {0xFFC0C0C0, 3};
// Insect blood: grey drops, green-grey splats.
const CreatureBlood INSECT_BLOOD = {
    false, true, false,
    {0.01f, {0.1f, 0.1f, 0.1f}, 1000, 0xFF202020, 0xFF808080, 5, 500, 45, 0.25f, 2.5f},
    {10, {0.1f, 0.1f, 0.1f}, 1000, 0xFF202020, 0xFF808080, 5, 500, 180, 0.25f, 3.5f},
    nullptr, true, "textures/insbloodsplat.png", "lamp.jpg", true};
const f32 SCALE = 6.0f;
// Units per second: a 20 ms frame moves it 120 * 20 * 0.001 = 2.4 units.
const int APPROACH_SPEED = 120;
const int SWOOP_SPEED = 250;
// It comes at a point this far over the hero.
const core::vector3df OVER_HERO(0, 192, 0);
// The spores hang under the body's joint, hurting one hit point each.
const char* const SPORE_JOINT = "Corps H";
const int SPORE_DAMAGE = 1;
const int SPORE_REACH = 16;
// A dusky violet, seen through: a colour of no alpha would not show.
const u32 SPORE_COLOUR = 0xC05A4D63;

} // namespace

Pacnea::Pacnea(Zarvel* zarvel)
    : Creature(zarvel), _attacked(false), _fallEnd(false), _sporeEffect(nullptr),
      _sporeEmitter(nullptr)
{
    setMeshPath("models/pacnea.b3d");
    _maxHp = PACNEA_MAX_HP;
}

Pacnea::~Pacnea()
{
    // Gives back the reference that createSphereEmitter handed over. The pointer is still null if
    // load stopped early.
    if (_sporeEmitter)
        _sporeEmitter->drop();
}

void Pacnea::load(core::vector3df position, int angle)
{
    _specificBlood = true;
    if (!loadBody(position, SCALE))
        return;
    _node->setRotation(core::vector3df(0, static_cast<f32>(angle), 0));
    applyTexture("textures/pacnea.png");
    _node->setTransitionTime(0.5f);
    // It hovers; the level still stops it.
    setGravity(core::vector3df(0, 0, 0));
    applyLook(LOOK);
    applyBlood(INSECT_BLOOD);
    if (_bloodEffect)
        _bloodEffect->setMaterialTexture(0, _driver->getTexture(arcade() ? "lamp.jpg"
                                                                         : "insblood.png"));

    // A model without the joint carries its spores on the body itself.
    scene::ISceneNode* joint = _node->getJointNode(SPORE_JOINT);
    _sporeEffect = _smgr->addParticleSystemSceneNode(true, joint ? joint : _node, -1,
                                                      core::vector3df(0, 10, 0));
    const bool arcadeMode = arcade();
    _sporeEffect->setMaterialTexture(
        0, _driver->getTexture(arcadeMode ? "brown_ground.jpg" : "textures/spores.png"));
    _sporeEffect->setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    _sporeEffect->setMaterialFlag(video::EMF_LIGHTING, false);
    // Spores do not write depth, so a near one does not cut out those drawn behind it later.
    _sporeEffect->setMaterialFlag(video::EMF_ZWRITE_ENABLE, false);
    // The direction is zero, so the spores start without a push and the gravity affector below
    // makes them sink. They live between 5 and 5000 ms.
    _sporeEmitter = _sporeEffect->createSphereEmitter(
        core::vector3df(0, 0, 0), 4, core::vector3df(0, 0, 0), 100, 500,
        video::SColor(SPORE_COLOUR), video::SColor(SPORE_COLOUR), 5, 5000, 15,
        core::dimension2df(0.5f, 0.5f), core::dimension2df(4, 4));
    scene::IParticleAffector* gravity =
        _sporeEffect->createGravityAffector(core::vector3df(0, -0.5f, 0), 1000);
    _sporeEffect->addAffector(gravity);
    // The system took its own reference in addAffector, so the creator's is given up here;
    // dropping it before that call would destroy the affector.
    gravity->drop();
    scene::IParticleAffector* hurt =
        new scene::CParticleHitAffector(_zarvel, SPORE_DAMAGE, SPORE_REACH, 2);
    _sporeEffect->addAffector(hurt);
    hurt->drop();
    // The system was created with a default emitter. Clearing it keeps the air free of particles
    // until spores attaches the sphere emitter.
    _sporeEffect->setEmitter(nullptr);
}

bool Pacnea::getSporesOn() const
{
    // Asks the system itself, so the answer is what spores last set, and false before load.
    return _sporeEffect && _sporeEffect->getEmitter() != nullptr;
}

void Pacnea::draw()
{
    if (baseUpdate())
        return;
    if (!_killed && _active) {
        addRadarDot(ALIVE_DOT);
        _ai = true;
        drawStatus(heroDistance());
        if (_hp <= 0)
            dieAtOnce(PACNEA_POINTS);
    } else if (_killed) {
        // During the fall neither the outside check nor the corpse's dot is reached; both begin on
        // the frame after fallToGround reports the end.
        if (_active && !_fallEnd)
            _fallEnd = fallToGround(60, 62);
        else if (!endKilledFromOutside() && _active)
            addRadarDot(CORPSE_DOT);
    }
    // Runs after every branch, so a swoop broken off by a hit also loses its emitter.
    spores();
}

// Moves from OS_STAND to the approach and then back and forth between approach and swoop. No case
// returns to OS_STAND, so once roused it keeps coming however far the hero goes.
void Pacnea::drawStatus(float d)
{
    switch (_status) {
    case OS_STAND:
        animate(1, 1, 5, true);
        _attacked = false;
        if (d < PACNEA_NOTICE)
            _status = OS_MOVE_FORWARD;
        break;
    case OS_MOVE_FORWARD: {
        animate(22, 30, 20, true);
        faceVector(heroPosition());
        _attacked = false;
        core::vector3df to = heroPosition() + OVER_HERO - _node->getPosition();
        // Unit length makes the speed the same at any distance; the height is part of the
        // direction, so it climbs and sinks on the way.
        to.normalize();
        _node->setPosition(_node->getPosition() +
                           to * _zarvel->getDeltaTime() * APPROACH_SPEED * 0.001f);
        if (d < PACNEA_SWOOP)
            _status = OS_ATTACK;
        break;
    }
    case OS_ATTACK:
        animate(40, 56, 10, false);
        // Up to frame 43 it still turns with the hero. After that the heading is left alone, so he
        // can step aside: the 13 frames left at 10 a second carry it about 325 units at
        // SWOOP_SPEED.
        if (frame() <= PACNEA_STRIKE_FRAME) {
            move(0, APPROACH_SPEED);
            faceNode(_player ? _player->getNode() : nullptr);
        } else {
            move(0, SWOOP_SPEED);
            if (d < PACNEA_STRIKE && !_attacked) {
                if (_player)
                    _player->remHp(PACNEA_STRIKE_DAMAGE, true, false);
                // Without this the damage would be taken on each frame within reach. The approach
                // clears it for the next swoop.
                _attacked = true;
            }
        }
        if (frame() == 56)
            _status = OS_MOVE_FORWARD;
        break;
    case OS_WOUNDED:
        // A hit breaks off a swoop and resumes the approach.
        _status = OS_MOVE_FORWARD;
        break;
    default:
        break;
    }
}

void Pacnea::spores()
{
    if (!_sporeEffect)
        return;
    const bool on = _status == OS_ATTACK && frame() > PACNEA_STRIKE_FRAME;
    _sporeEffect->setEmitter(on ? _sporeEmitter : nullptr);
}

AnlzInfo* Pacnea::getAnalyzerInfo()
{
    return analyzerAnswer(NAME, core::vector3df(0, 16, 0), true);
}

} // namespace object
