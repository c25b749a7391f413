/*
 * Builds a creature's body, look, blood and sounds on top of the NPC base and carries it through a
 * frame and its death. Loading starts with loadBody, because the look and the texture work on the
 * node it leaves in _node and do nothing without one. In a frame beginFrame runs first and filters
 * out frozen, killed and inactive creatures; drawDeath then takes over once _hp is below 1. Both
 * paths out of life remove the player collision and clear the blood emitter, so a finished body
 * neither blocks the hero nor goes on bleeding.
 */
#include "creatures/creature.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "core/shadermaterials.h"
#include "hud/hudmanager.h"
#include "player/player.h"
#include "scene/cparticleaffector.h"
#include "scene/scene.h"

using namespace irr;

namespace object {

Creature::Creature(Zarvel* zarvel) : NPC(zarvel), _dying(false) {}

Creature::~Creature() = default;

bool Creature::loadBody(core::vector3df position, f32 scale)
{
    // The node is tested only after load_npc, and the scale needs it; a caller that gets false
    // must not go on to steps that use the body.
    load_npc(position);
    if (!_node)
        return false;
    _node->setScale(core::vector3df(scale, scale, scale));
    return true;
}

void Creature::applyLook(const CreatureLook& look)
{
    if (!_node)
        return;
    // Arcade mode returns before the shader store is touched, so the kind's stored material id
    // stays as it was.
    if (look.arcadeLook && arcade()) {
        for (u32 i = 0; i < _node->getMaterialCount(); ++i) {
            video::SMaterial& m = _node->getMaterial(i);
            m.Lighting = true;
            m.NormalizeNormals = true;
            m.FogEnable = true;
            m.GouraudShading = false;
            m.MaterialType = look.base;
        }
        return;
    }
    // One material per kind for the run of the device, kept by the game.
    Game* game = _zarvel->getGame();
    // Stands in for the stored id when there is no game: the material is then built for this call
    // alone and not remembered. As `material` is a reference, the assignments below otherwise
    // write straight into the game's store, where -1 means not made yet.
    s32 local = -1;
    s32& material =
        game ? game->getShaderMaterials().id(std::string("Creature ") + look.kind) : local;
    if (!_zarvel->getConfig()->shaders) {
        material = look.base;
        for (u32 i = 0; i < _node->getMaterialCount(); ++i) {
            video::SMaterial& m = _node->getMaterial(i);
            m.Lighting = look.lighting;
            m.NormalizeNormals = look.normalizeNormals;
            m.FogEnable = look.fog;
        }
    } else if (material == -1) {
        material = addTextureShaderMaterial(_driver, look.fragmentProgram, look.base);
    }
    // A refused program stays -1, so that the next load asks again; until
    // then the body is drawn with the base material rather than with one
    // the driver does not have.
    const s32 type = material < 0 ? static_cast<s32>(look.base) : material;
    _node->setMaterialType(static_cast<video::E_MATERIAL_TYPE>(type));
}

void Creature::applyTexture(const char* file)
{
    if (!_node)
        return;
    video::ITexture* texture = _driver->getTexture(file);
    _node->setMaterialTexture(0, texture);
}

namespace {

// Makes an emitter without attaching it. The rate runs from 0 to maxPerSecond and the particles
// are square, one number serving as width and height. The caller owns the returned reference and
// has to drop it.
scene::IParticleEmitter* makeJet(scene::IParticleSystemSceneNode* system, const BloodJet& jet)
{
    return system->createSphereEmitter(
        core::vector3df(0, 0, 0), jet.radius, jet.direction, 0, jet.maxPerSecond,
        video::SColor(jet.minColour), video::SColor(jet.maxColour), jet.minLife, jet.maxLife,
        jet.maxAngle, core::dimension2df(jet.minSize, jet.minSize),
        core::dimension2df(jet.maxSize, jet.maxSize));
}

} // namespace

void Creature::applyBlood(const CreatureBlood& blood)
{
    // Without a blood system there is nothing to replace, and the emitters stay as they are.
    if (!_bloodEffect)
        return;
    // Whatever the characters' blood made at this violence setting gives
    // way to the kind's own.
    for (scene::IParticleEmitter** jet : {&_em, &_emShtg, &_emw}) {
        // These members hold a reference of their own, apart from the one the particle system
        // takes, so each is dropped before its pointer is overwritten. Clearing the pointer also
        // matters for _emw, which stays null when the kind has no drip.
        if (*jet)
            (*jet)->drop();
        *jet = nullptr;
    }
    _bloodEffect->setEmitter(nullptr);
    _bloodEffect->removeAllAffectors();
    _bloodEffect->setMaterialTexture(0, nullptr);
    for (u32 i = 0; i < _bloodEffect->getMaterialCount(); ++i) {
        video::SMaterial& m = _bloodEffect->getMaterial(i);
        m.Lighting = blood.lighting;
        m.FogEnable = blood.fog;
        m.NormalizeNormals = blood.normalizeNormals;
    }
    // The jets are made but not set on the system, which is left without an emitter: no blood
    // flows until one of them is set.
    _em = makeJet(_bloodEffect, blood.hit);
    _emShtg = makeJet(_bloodEffect, blood.shotgun);
    if (blood.drip)
        _emw = makeJet(_bloodEffect, *blood.drip);
    if (blood.gravity) {
        // Over 1000 ms the drops' starting motion gives way to the downward vector.
        scene::IParticleAffector* fall =
            _bloodEffect->createGravityAffector(core::vector3df(0, -0.5f, 0), 1000);
        _bloodEffect->addAffector(fall);
        // addAffector took its own reference, so the one from creation is given back; the system
        // then frees the affector when it lets go of it. The splash affector below follows the
        // same rule.
        fall->drop();
    }
    const int decals = _zarvel->getConfig()->decals;
    Scene* scene = currentScene();
    // Splats need four things at once: a splat file, a decals setting other than 0, a current
    // scene and that scene's decals. The arcade file is used only if the kind names one, else the
    // usual splat serves in arcade mode too.
    if (blood.splat && decals != 0 && scene && scene->getDecals()) {
        const char* splat = arcade() && blood.arcadeSplat ? blood.arcadeSplat : blood.splat;
        scene::IParticleAffector* splash = new scene::CParticleSplashAffector(
            _driver->getTexture(splat), false, scene->getSelector(), _device,
            blood.eternalSplats && decals == 3, 2);
        _bloodEffect->addAffector(splash);
        splash->drop();
    }
}

CSound* Creature::addOwnSound(const char* file, f32 power)
{
    // The vector holds pointers, so its growth moves those and not the sounds: the returned
    // pointer stays valid while the creature lives. It is borrowed and must not be deleted.
    _ownSounds.push_back(std::make_unique<CSound>(_zarvel));
    CSound* sound = _ownSounds.back().get();
    sound->load(file);
    sound->setRelative(true);
    sound->setPower(power);
    return sound;
}

void Creature::addRadarDot(const RadarDot& dot) const
{
    if (dot.size == 0)
        return;
    Game* game = _zarvel->getGame();
    if (game && game->getHUD())
        game->getHUD()->addRadarEntry(_node->getAbsolutePosition(), video::SColor(dot.colour),
                                      dot.size);
}

bool Creature::beginFrame(const RadarDot& alive, const RadarDot& corpse, bool timeFreezes)
{
    // A true answer from draw_npc ends the frame unless the kind ignores the freeze, and even then
    // a body is needed to go on.
    if (draw_npc() && (timeFreezes || !_node))
        return true;
    // Brings the joints up to date with the current animation frame before later steps read joint
    // positions.
    _node->animateJoints(true);
    for (const auto& sound : _ownSounds)
        sound->setPosition(_node->getPosition());

    if (_killed) {
        // Hit points left on a killed creature mark the first frame after an outside kill. With
        // _hp at 40, this frame cleans up and sets it to 0; the next one skips the block and shows
        // the corpse dot if the creature is active.
        if (_hp > 0) {
            // Killed from outside (the registry, a script): no death to play.
            removePlayerCollision();
            removeSceneCollision();
            if (_bloodEffect)
                _bloodEffect->setEmitter(nullptr);
            _hp = 0;
            return true;
        }
        if (_active)
            addRadarDot(corpse);
        return true;
    }
    if (!_active)
        return true;
    addRadarDot(alive);
    return false;
}

// Call it each frame after beginFrame has returned false. The block under _dying runs once, while
// the animation request and the test for the last frame repeat until the creature is finished.
bool Creature::drawDeath(int points, int first, int last, int fps, bool keepsGround)
{
    if (_hp >= 1)
        return false;
    _ai = false;
    if (!_dying) {
        _dying = true;
        Game* game = _zarvel->getGame();
        if (points && game && game->getProgressManager())
            game->getProgressManager()->addPoints(points);
        if (!keepsGround)
            removeSceneCollision();
        removePlayerCollision();
        _status = OS_KILLED;
    }
    animate(first, last, fps, false);
    // Compares whole frame numbers for equality, so `last` has to be a frame the animation really
    // reaches.
    if (frame() == last) {
        kill();
        if (_bloodEffect)
            _bloodEffect->setEmitter(nullptr);
    }
    return true;
}

int Creature::frame() const
{
    // The fraction is cut off: 41.9 reads as 41. A missing body reads as frame 0, which a window
    // starting at 0 would accept.
    return _node ? static_cast<int>(_node->getFrameNr()) : 0;
}

bool Creature::inFrames(int first, int last) const
{
    // Both ends count: the window 10 to 12 holds from 10.0 up to just below 13.0.
    const int f = frame();
    return f >= first && f <= last;
}

core::vector3df Creature::heroPosition() const
{
    scene::ISceneNode* hero = _player ? _player->getNode() : nullptr;
    return hero ? hero->getPosition() : core::vector3df(0, 0, 0);
}

bool Creature::frameChance(float factor) const
{
    // With a frame time of 16 and a factor of 0.5 the draw is from 0 to 8, a chance of one in 9. A
    // product below 1 is cut to 0, so the answer is then true in every frame.
    return random(0, static_cast<int>(_zarvel->getDeltaTime() * factor)) == 0;
}

AnlzInfo* Creature::analyzerAnswer(const LangText& name, core::vector3df offset, bool hostile,
                                   const char* joint)
{
    // The record is made on the first request and reused: the returned pointer belongs to the
    // creature, and the next call overwrites what it shows.
    if (!_anInfo)
        _anInfo.reset(new AnlzInfo());
    AnlzInfo& info = *_anInfo;
    // Caps the name at 50 characters; a shorter one is taken whole.
    info.name = std::wstring(localText(_zarvel, name)).substr(0, 50);
    info.hp = _hp;
    info.maxHp = _maxHp;
    // The anchor falls back from the named joint to the body, and without a body to a point 10000
    // units down, far out of view.
    scene::ISceneNode* anchor = _node && joint ? _node->getJointNode(joint) : nullptr;
    if (!anchor)
        anchor = _node;
    info.position = (anchor ? anchor->getAbsolutePosition() : core::vector3df(0, -10000, 0)) +
                    offset;
    info.hostile = hostile;
    info.count = hostile ? 3 : 2;
    return &info;
}

} // namespace object
