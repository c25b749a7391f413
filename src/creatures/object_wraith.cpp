#include "creatures/object_wraith.h"

#include "core/csound.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "scene/cparticleaffector.h"
#include "scene/scene.h"

using namespace irr;

namespace object {

namespace {

const CreatureLook LOOK = {"Wraith", "shaders/player.frag", true, true, true};
const LangText NAME(L"Wraith", L"Wraith");
const RadarDot ALIVE_DOT = {0xFF508040, 4};
const RadarDot CORPSE_DOT = {0xFFC0C0C0, 3};
const f32 SCALE = 12.0f;

const char* const FACE = "textures/wraith0.png";
const char* const VOMITING_FACE = "textures/wraith1.png";

// The vomit: a thin jet from under the head, what reaches the hero's chest
// hurting him, and splats where the level takes decals.
const char* const VOMIT = "textures/insblood.png";
const char* const ARCADE_VOMIT = "textures/brown_ground.jpg";
const char* const VOMIT_SPLAT = "textures/insbloodsplat.png";
const core::vector3df MOUTH(0, -0.2f, 0);
const int VOMIT_DAMAGE = 1;
const int VOMIT_REACH = 16;
const int VOMIT_HIT_EVERY = 15;
const int VOMIT_SPLAT_EVERY = 10;
const u32 FORCE_LOST_MS = 1000;
// The dust overlay of a soaked hero.
const int SOAKED = 3;

// Its step while it walks, and the stream's sound, repeated as long as it
// pours.
const float STEP_INTERVAL = 200.0f;
const float STREAM_INTERVAL = 9876.0f;

} // namespace

Wraith::Wraith(Zarvel* zarvel)
    : Creature(zarvel), _tex0(nullptr), _tex1(nullptr), _pukeEffect(nullptr),
      _pukeEmitter(nullptr), _puke(false), _footStep(nullptr), _pukeSound(nullptr),
      _startPukeSound(nullptr)
{
    setMeshPath("models/wraith.b3d");
    _maxHp = WRAITH_MAX_HP;
}

Wraith::~Wraith()
{
    // The vomit's node stays in the scene graph until the scene change
    // clears it; the emitter is the wraith's own.
    if (_pukeEmitter)
        _pukeEmitter->drop();
}

void Wraith::load(core::vector3df position, int angle)
{
    if (!loadBody(position, SCALE))
        return;
    _ai = true;

    // Its two faces without mipmaps, whatever the driver was set to make.
    _driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    _tex0 = _driver->getTexture(FACE);
    _tex1 = _driver->getTexture(VOMITING_FACE);
    _driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, true);
    setFace(_tex0);

    _node->setRotation(core::vector3df(0, static_cast<f32>(angle), 0));
    applyLook(LOOK);
    _node->setTransitionTime(0.3f);
    setStartAnimation(1, 8, 7, true);

    scene::ISceneNode* head = _node->getJointNode("Tete");
    _pukeEffect = _smgr->addParticleSystemSceneNode(true, head ? head : _node, -1, MOUTH);
    _pukeEffect->setMaterialTexture(0, _driver->getTexture(arcade() ? ARCADE_VOMIT : VOMIT));
    _pukeEffect->setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    _pukeEffect->setMaterialFlag(video::EMF_LIGHTING, false);
    _pukeEffect->setMaterialFlag(video::EMF_ZWRITE_ENABLE, false);
    _pukeEmitter = _pukeEffect->createSphereEmitter(
        core::vector3df(0, 0, 0), 0.01f, core::vector3df(0, 0.01f, -0.01f), 100, 1000,
        video::SColor(0x00000000), video::SColor(0x00C0C060), 5, 500, 15,
        core::dimension2df(0.5f, 0.5f), core::dimension2df(4, 4));

    scene::IParticleAffector* gravity =
        _pukeEffect->createGravityAffector(core::vector3df(0, -0.5f, 0), FORCE_LOST_MS);
    _pukeEffect->addAffector(gravity);
    gravity->drop();
    scene::IParticleAffector* hit =
        new scene::CParticleHitAffector(_zarvel, VOMIT_DAMAGE, VOMIT_REACH, VOMIT_HIT_EVERY);
    _pukeEffect->addAffector(hit);
    hit->drop();
    const int decals = _zarvel->getConfig()->decals;
    Scene* scene = currentScene();
    if (decals != 0 && scene && scene->getDecals()) {
        scene::IParticleAffector* splash = new scene::CParticleSplashAffector(
            _driver->getTexture(VOMIT_SPLAT), false, scene->getSelector(), _device, decals == 3,
            VOMIT_SPLAT_EVERY);
        _pukeEffect->addAffector(splash);
        splash->drop();
    }
    _pukeEffect->setEmitter(nullptr);

    _footStep = addOwnSound("wraith_fs.wav", 256);
    _pukeSound = addOwnSound("wraith_puke.wav", 384);
    _startPukeSound = addOwnSound("wraith_startpuke.wav", 384);

    // It sees in the dark, in its cone.
    _nocturnalVision = true;
}

void Wraith::draw()
{
    // Time standing still freezes the vomit as it was.
    const bool frozen = !_node || timeStopped();
    if (beginFrame(ALIVE_DOT, CORPSE_DOT)) {
        if (!frozen)
            drawVomit();
        return;
    }
    if (_stunned) {
        drawVomit();
        return;
    }
    if (_hp < 1 && _hp == NPC_HP_INSTANT_KILL) {
        // The special kill: finished at once, with no death to play.
        _ai = false;
        if (_status != OS_KILLED) {
            _status = OS_KILLED;
            removePlayerCollision();
            removeSceneCollision();
        }
        kill();
    } else if (!drawDeath(0, 40, 48, 15)) {
        drawStatus();
    }
    drawVomit();
}

void Wraith::drawStatus()
{
    switch (_status) {
    case OS_STAND:
        _ai = true;
        animate(76, 88, 75, true);
        break;
    case OS_MOVE_FORWARD:
        _ai = true;
        animate(10, 28, 45, true);
        _footStep->play(true, STEP_INTERVAL);
        break;
    case OS_RUN:
        _ai = true;
        animate(160, 178, 35, true);
        break;
    case OS_ATTACK:
        _ai = true;
        if (_player && _player->getNode())
            faceNode(_player->getNode());
        _puke = true;
        break;
    case OS_WOUNDED:
        // No pain: its routine goes on in this frame.
        _status = OS_STAND;
        break;
    default:
        break;
    }
}

void Wraith::drawVomit()
{
    if (_puke) {
        _startPukeSound->playOnce();
        _pukeSound->play(true, STREAM_INTERVAL);
        _pukeEffect->setEmitter(_pukeEmitter);
        setFace(_tex1);
        animate(67, 73, 30, true);
        if (_player)
            _player->hdt_setDustLevel(SOAKED);
    } else {
        _startPukeSound->stop();
        _pukeEffect->setEmitter(nullptr);
        setFace(_tex0);
    }
    _puke = false;
}

bool Wraith::vomiting() const
{
    return _pukeEffect && _pukeEffect->getEmitter() != nullptr;
}

void Wraith::setFace(video::ITexture* face)
{
    _node->setMaterialTexture(0, face);
}

AnlzInfo* Wraith::getAnalyzerInfo()
{
    return analyzerAnswer(NAME, core::vector3df(0, 16, 0), true, "Tete");
}

} // namespace object
