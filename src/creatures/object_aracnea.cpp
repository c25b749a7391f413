/*
 * Runs one aracnea from its load to the end of its death slide. draw lets draw_npc go first and
 * leaves when that answers true; after that _killed and _active decide the path. A living one goes
 * through drawStatus, where _status picks the animation and the leap, and the end of a leap puts
 * the status back to walking. A killed one no longer looks at _status and just slides back.
 * _attacked links the states: the leap sets it, standing and walking clear it.
 */
#include "creatures/object_aracnea.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "scene/cparticleaffector.h"
#include "scene/scene.h"

using namespace irr;

namespace object {

namespace {

const CreatureLook LOOK = {"Aracnea", "shaders/texture.frag", true, true, true};
const LangText NAME(L"Aracnea", L"Aracnea");
const RadarDot ALIVE_DOT = {0xFF804C70, 4};
const f32 STEP_POWER = 256.0f;
// The frames it plays.
const int WALK_FIRST = 419, WALK_LAST = 431;
const int LEAP_FIRST = 434, LEAP_LAST = 461;
const f32 BITE_AFTER = 442.0f, BITE_BEFORE = 455.0f;
const int DEATH_FIRST = 463, DEATH_LAST = 475;
// Forward during the leap's bite frames, back while dying; units per second.
const int LEAP_SPEED = 800;
const int SLIDE_SPEED = 300;

struct BloodEmitter {
    f32 radius;
    s32 maxAngle;
    f32 maxSize;
};
const BloodEmitter HIT = {0.01f, 45, 2.5f};
const BloodEmitter SHOTGUN_HIT = {10.0f, 180, 3.5f};

// Gives up to 1000 grey particles a second, each living 5 to 500 milliseconds. The emitter comes
// back with one reference that belongs to the caller.
scene::IParticleEmitter* insectEmitter(scene::IParticleSystemSceneNode* ps, BloodEmitter e)
{
    return ps->createSphereEmitter(core::vector3df(0, 0, 0), e.radius,
                                   core::vector3df(0.1f, 0.1f, 0.1f), 0, 1000,
                                   video::SColor(0xFF202020), video::SColor(0xFF808080), 5, 500,
                                   e.maxAngle, core::dimension2df(0.25f, 0.25f),
                                   core::dimension2df(e.maxSize, e.maxSize));
}

} // namespace

Aracnea::Aracnea(Zarvel* zarvel)
    : Creature(zarvel), _attacked(false), _footStep(nullptr), _size(ARACNEA_DEFAULT_SIZE)
{
    setMeshPath("models/aracnea.b3d");
    // Stands only until load, which works it out from the size.
    _maxHp = 70;
}

// Size 4 gives 18 * 4 = 72 hit points, a box of 4 * 4 = 16 on each axis and a bite of 2 * 4 = 8.
// When loadBody fails, these values are set but the look, the blood and the step sound are not, so
// _footStep stays null and is tested before use.
void Aracnea::load(core::vector3df position, int angle, int size)
{
    _size = size;
    _specificBlood = true;
    const f32 edge = static_cast<f32>(ARACNEA_BOX_PER_SIZE * size);
    _boundingBox = core::vector3df(edge, edge, edge);
    _maxHp = ARACNEA_HP_PER_SIZE * size;
    _hp = _maxHp;
    if (!loadBody(position, static_cast<f32>(size)))
        return;
    _node->setRotation(core::vector3df(0, static_cast<f32>(angle), 0));
    // The hero walks through it; shots and the level still meet it.
    removePlayerCollision();
    applyLook(LOOK);
    applyTexture("gray10.jpg");
    _node->setTransitionTime(0.3f);
    if (_zarvel->getConfig()->violence == 1)
        loadInsectBlood();
    _footStep = addOwnSound("flowr_step.wav", STEP_POWER);
    _nocturnalVision = true;
    _coneVision = false;
}

void Aracnea::loadInsectBlood()
{
    if (!_bloodEffect)
        return;
    const bool arcadeMode = arcade();
    _bloodEffect->setMaterialTexture(0, _driver->getTexture(arcadeMode ? "lamp.jpg"
                                                                       : "insblood.png"));
    _em = insectEmitter(_bloodEffect, HIT);
    _emShtg = insectEmitter(_bloodEffect, SHOTGUN_HIT);
    // The emitter's push fades into this fall over 1000 milliseconds; as a particle lives 500 at
    // most, it is no more than halfway there when it goes out.
    scene::IParticleAffector* fall = _bloodEffect->createGravityAffector(
        core::vector3df(0, arcadeMode ? -0.2f : -0.5f, 0), 1000);
    _bloodEffect->addAffector(fall);
    // The particle system took its own reference in addAffector, so the one from the creation is
    // given back here.
    fall->drop();

    const int decals = _zarvel->getConfig()->decals;
    Scene* scene = currentScene();
    // Settings 2 and 3 splash in any scene, setting 1 just where the scene itself has decals on.
    // The scene is needed as well for the selector that the splashes land on.
    if (scene && (decals == 2 || decals == 3 || (decals == 1 && scene->getDecals()))) {
        scene::IParticleAffector* splash = new scene::CParticleSplashAffector(
            _driver->getTexture(arcadeMode ? "lamp.jpg" : "textures/insbloodsplat.png"), false,
            scene->getSelector(), _device, decals == 3, 2);
        _bloodEffect->addAffector(splash);
        splash->drop();
    }
    // Nothing sprays until one of the two emitters is set on the effect.
    _bloodEffect->setEmitter(nullptr);
}

void Aracnea::draw()
{
    if (draw_npc())
        return;
    _node->animateJoints(true);
    if (_footStep)
        _footStep->setPosition(_node->getPosition());

    if (!_killed) {
        if (!_active)
            return;
        addRadarDot(ALIVE_DOT);
        if (_hp < 1) {
            // The points at once; the death frames start with the next frame.
            if (Game* game = _zarvel->getGame())
                if (ProgressManager* progress = game->getProgressManager())
                    progress->addPoints(ARACNEA_POINTS);
            // Later frames take the killed path because of this, so the points are paid once.
            _killed = true;
            return;
        }
        drawStatus();
        return;
    }
    if (!_active) {
        if (_hp > 0) {
            // Killed from outside (the registry, a script).
            if (_bloodEffect)
                _bloodEffect->setEmitter(nullptr);
            removeSceneCollision();
            // Makes the clean-up run once: the next frame finds no hit points left and returns.
            _hp = 0;
        }
        return;
    }
    slideBack();
}

void Aracnea::drawStatus()
{
    switch (_status) {
    case OS_STAND:
        _ai = true;
        animate(1, 1, 5, false);
        // Arms the next bite, as walking does below. A stand or walk frame has to come between two
        // leaps, or the second would not bite.
        _attacked = false;
        break;
    case OS_MOVE_FORWARD:
        _ai = true;
        animate(WALK_FIRST, WALK_LAST, 35, true);
        if (_footStep)
            _footStep->play(true, 150);
        _attacked = false;
        break;
    case OS_ATTACK:
        _ai = false;
        animate(LEAP_FIRST, LEAP_LAST, 30, false);
        leap();
        if (frame() == LEAP_LAST)
            _status = OS_MOVE_FORWARD;
        break;
    case OS_WOUNDED:
        // The routine sets the next status in the same frame.
        _ai = true;
        break;
    default:
        break;
    }
}

void Aracnea::leap()
{
    const f32 f = _node->getFrameNr();
    // Both limits are left out: at frame 442 or 455 it neither moves nor bites. The reach is
    // measured in these frames alone, so touching the hero earlier or later in the leap does no
    // harm.
    if (f <= BITE_AFTER || f >= BITE_BEFORE)
        return;
    move(0, LEAP_SPEED);
    if (!_attacked && _player && _player->getNode() &&
        _node->getPosition().getDistanceFrom(heroPosition()) < ARACNEA_BITE_REACH) {
        _player->remHp(ARACNEA_BITE_PER_SIZE * _size, true, false);
        _attacked = true;
    }
}

void Aracnea::slideBack()
{
    animate(DEATH_FIRST, DEATH_LAST, 25, false);
    if (frame() == DEATH_LAST)
        return;
    // 180 is straight back from its heading. Turning it to the hero after each step keeps the
    // slide leading away from him, until the last death frame stops both.
    move(180, SLIDE_SPEED);
    if (_player)
        faceNode(_player->getNode());
}

AnlzInfo* Aracnea::getAnalyzerInfo()
{
    return analyzerAnswer(NAME, core::vector3df(0, 16, 0), true);
}

} // namespace object
