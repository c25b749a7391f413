// The blood and sparks particle systems of a character: set up by the
// violence and decals settings, started by hits and jets, and stopped (or
// kept dripping on a badly wounded human) by the bleed step.
#include "ai/object_npc.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "scene/cparticleaffector.h"
#include "scene/scene.h"

#include <cstring>

using namespace irr;

namespace object {

namespace {

// Builds two particle systems for a character, one for blood and one for sparks, and turns them on
// and off by handing them an emitter or null. loadBloodEffects has to run first, as the methods
// that start or stop an effect return early while its system is null. It keeps the emitters it
// makes; a hit then picks one, resets _bleedTimer and sets _bleedDuration, and bleed takes it out
// once the timer has passed the duration. Blood and sparks share that timer and _bloodDir, so the
// later burst decides for both.
struct EmitterLook {
    f32 radius;
    core::vector3df direction;
    u32 maxPerSecond;
    u32 minColour, maxColour;
    u32 minLife, maxLife;
    s32 maxAngle;
    f32 minSize, maxSize;
};

// By violence setting: 1 (and any value but 0 and 2), 0, 2; emitters
// single hit, shotgun hit, wound drip.
const EmitterLook RED_BLOOD[3] = {
    {0.01f, {0.1f, 0.1f, 0.1f}, 1000, 0xFFC00000, 0xFFFF0000, 5, 500, 45, 0.25f, 2.5f},
    {10, {0.1f, 0.1f, 0.1f}, 1000, 0xFFC00000, 0xFFFF0000, 5, 500, 180, 0.25f, 3.5f},
    {0.1f, {0, -0.15f, 0}, 10, 0xFFC00000, 0xFFFF0000, 5, 500, 5, 0.25f, 2.5f},
};
// The drip row has a rate of 0 per second, so a badly wounded character gives off nothing at this
// setting even while _emw is in place.
const EmitterLook GREY_BLOOD[3] = {
    {0.01f, {0.1f, 0.1f, 0.1f}, 1000, 0xFFC0C0C0, 0xFFFFFFFF, 5, 200, 45, 0.25f, 2.5f},
    {10, {0.1f, 0.1f, 0.1f}, 1000, 0xFFC0C0C0, 0xFFFFFFFF, 5, 300, 180, 0.25f, 3.5f},
    {0.1f, {0, 0, 0}, 0, 0xFF000000, 0xFF000000, 0, 0, 5, 0.1f, 0.1f},
};
// Fewer, larger and longer-lived particles than red blood: lives up to 5000 against 500, and sizes
// of 10 to 20 against 0.25 to 3.5.
const EmitterLook FLOWER_BLOOD[3] = {
    {0.01f, {0.1f, 0.1f, 0.1f}, 75, 0xFFC0C0C0, 0xFFFFFFFF, 5, 5000, 45, 10, 20},
    {10, {0.1f, 0.1f, 0.1f}, 100, 0xFFC0C0C0, 0xFFFFFFFF, 5, 5000, 180, 10, 20},
    {0.1f, {0.1f, 0.1f, 0.1f}, 30, 0xFFC0C0C0, 0xFFFFFFFF, 5, 5000, 45, 10, 20},
};
const EmitterLook SPARKS = {0.01f, {0.1f, 0.1f, 0.1f}, 50, 0x00FFFFBD, 0x00FFFFBD,
                            5, 500, 45, 3, 5};

const u32 INSECT_MIN = 0xFF202020;
const u32 INSECT_MAX = 0xFF808080;
// Time over which Irrlicht's gravity affector blends a particle's start velocity into the gravity
// vector. At 500 ms the particle moves halfway between the two, and from 1000 ms on by gravity
// alone.
const u32 FORCE_LOST_MS = 1000;
const core::vector3df DRIP_HEIGHT(0, 16, 0);

// By Irrlicht's rule for create calls, the result carries a reference that belongs to the caller.
// The stored emitters live on it: a system lets go of its own reference at setEmitter(nullptr),
// and the emitter must survive that to serve the next hit.
scene::IParticleEmitter* makeEmitter(scene::IParticleSystemSceneNode* ps, EmitterLook look)
{
    return ps->createSphereEmitter(
        core::vector3df(0, 0, 0), look.radius, look.direction, 0, look.maxPerSecond,
        video::SColor(look.minColour), video::SColor(look.maxColour), look.minLife, look.maxLife,
        look.maxAngle, core::dimension2df(look.minSize, look.minSize),
        core::dimension2df(look.maxSize, look.maxSize));
}

// The system comes with a default emitter, which the caller must take out or replace, or it starts
// to emit at once. The scene graph holds the node, so it must not be dropped here.
scene::IParticleSystemSceneNode* makeSystem(scene::ISceneManager* smgr)
{
    scene::IParticleSystemSceneNode* ps = smgr->addParticleSystemSceneNode(true, nullptr, -1);
    for (u32 i = 0; i < ps->getMaterialCount(); ++i) {
        video::SMaterial& m = ps->getMaterial(i);
        m.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
        m.Lighting = false;
        // If particles wrote depth, the see-through corners of one quad would hide the particles
        // drawn behind it.
        m.ZWriteEnable = false;
    }
    return ps;
}

void addGravity(scene::IParticleSystemSceneNode* ps, core::vector3df gravity)
{
    scene::IParticleAffector* affector = ps->createGravityAffector(gravity, FORCE_LOST_MS);
    ps->addAffector(affector);
    // addAffector takes its own reference, so the one from the create call is released here.
    affector->drop();
}

// The normal of the hit triangle, left alone when it has no length.
core::vector3df hitNormal(const core::triangle3df& t)
{
    // The length of this product is twice the triangle's area, and its direction follows the order
    // of the three points.
    core::vector3df n = (t.pointB - t.pointA).crossProduct(t.pointC - t.pointA);
    if (!core::equals(n.getLengthSQ(), 0.0f, 0.000001f))
        n.normalize();
    return n;
}

} // namespace

void NPC::loadBloodEffects()
{
    const GameConfig* config = _zarvel->getConfig();
    const int violence = config->violence;
    const bool arcadeMode = arcade();
    const bool insect = _meshPath.find("template_ins") != std::string::npos;
    Scene* scene = currentScene();

    _bloodEffect = makeSystem(_smgr);
    // With specific blood at violence 1 the system stays bare: no texture, emitter or affector is
    // set up here, so later code has to test _em before using it.
    if (!(_specificBlood && violence == 1)) {
        const EmitterLook* looks = violence == 2 ? FLOWER_BLOOD : violence == 0 ? GREY_BLOOD
                                                                                : RED_BLOOD;
        const char* texture = nullptr;
        if (violence == 2)
            texture = "textures/bloodflower.png";
        else if (violence == 0)
            texture = "textures/insbloodsplat.png";
        else if (arcadeMode)
            texture = "textures/red.jpg";
        else
            texture = insect ? "textures/insblood.png" : "textures/blood.png";
        _bloodEffect->setMaterialTexture(0, keptTexture(_zarvel, texture));

        // Copies, so that the insect colours below do not touch the tables that all characters
        // share.
        EmitterLook em[3] = {looks[0], looks[1], looks[2]};
        if (violence != 0 && violence != 2 && !arcadeMode && insect)
            for (EmitterLook& e : em) {
                e.minColour = INSECT_MIN;
                e.maxColour = INSECT_MAX;
            }
        _em = makeEmitter(_bloodEffect, em[0]);
        _emShtg = makeEmitter(_bloodEffect, em[1]);
        _emw = makeEmitter(_bloodEffect, em[2]);

        if (violence == 2) {
            // Pulls along x instead of down, so the flowers drift sideways. Particles can live
            // 5000 ms, and after the first 1000 only this drift is left.
            addGravity(_bloodEffect, core::vector3df(0.5f, 0, 0));
        } else if (violence != 0) {
            // Violence 0 reaches neither branch, so its grey particles simply keep their start
            // velocity.
            addGravity(_bloodEffect, core::vector3df(0, arcadeMode ? -0.2f : -0.5f, 0));
            const int decals = config->decals;
            // At decals 1 the scene has the say, at 2 and above splashes are on regardless. A
            // missing scene rules them out, because the affector is given the scene's selector.
            if (scene && (decals >= 2 || (decals == 1 && scene->getDecals()))) {
                const char* splat = arcadeMode ? "textures/red.jpg"
                                    : insect   ? "textures/insbloodsplat.png"
                                               : "textures/bloodsplat.png";
                scene::IParticleAffector* splash = new scene::CParticleSplashAffector(
                    keptTexture(_zarvel, splat), false, scene->getSelector(), _device, decals == 3,
                    2);
                _bloodEffect->addAffector(splash);
                splash->drop();
            }
        }
    }
    // This also removes the default emitter from makeSystem, so nothing flows before the first
    // hit.
    _bloodEffect->setEmitter(nullptr);

    _sparksEffect = makeSystem(_smgr);
    _sparksEffect->setMaterialTexture(
        0, keptTexture(_zarvel, arcadeMode ? "yellow.jpg" : "sparks.png"));
    EmitterLook sparks = SPARKS;
    if (arcadeMode) {
        sparks.minSize = 1.5f;
        sparks.maxSize = 3;
    }
    _sparksEm = makeEmitter(_sparksEffect, sparks);
    addGravity(_sparksEffect, core::vector3df(0, arcadeMode ? -0.2f : -0.5f, 0));
    _sparksEffect->setEmitter(nullptr);
}

// Does not return null, so callers can parent to the result directly. A null bone, an unknown key
// or a model without the joint gives the scene root, and a position set under it then counts in
// world coordinates, not as an offset from a bone.
scene::ISceneNode* NPC::boneNode(const char* bone) const
{
    static const struct {
        const char* key;
        const char* joint;
    } BONES[] = {{"tete", "Tete"},         {"corps", "Corps"},       {"body", "body"},
                 {"brasg", "Bras .L"},     {"brasd", "Bras .R"},     {"jambeg", "Jambe .L"},
                 {"jambed", "Jambe .R"}};
    if (!bone || !_node)
        return _smgr->getRootSceneNode();
    if (std::strcmp(bone, "node") == 0)
        return _node;
    for (const auto& b : BONES)
        if (std::strcmp(bone, b.key) == 0) {
            scene::ISceneNode* joint = _node->getJointNode(b.joint);
            return joint ? joint : _smgr->getRootSceneNode();
        }
    return _smgr->getRootSceneNode();
}

// pos is relative to the node that bone selects. time is in the unit of _bleedTimer: with 400 the
// jet lasts until the timer exceeds 400. dir stays on the shared _em until a later hit overwrites
// it.
void NPC::addBlood(core::vector3df pos, core::vector3df dir, float time, const char* bone)
{
    if (!_bloodEffect)
        return;
    if (arcade())
        dir *= 4;
    if (_em)
        _em->setDirection(dir);
    _bloodEffect->setParent(boneNode(bone));
    _bloodEffect->setPosition(pos);
    _bloodEffect->setEmitter(_em);
    _bleedTimer = 0;
    _bleedDuration = time;
}

// Cuts the supply only; particles already in the air live out their time. bleed can still start
// the wound drip afterwards.
void NPC::stopBlood()
{
    if (_bloodEffect)
        _bloodEffect->setEmitter(nullptr);
}

void NPC::bloodBurst(core::vector3df point, const core::triangle3df& triangle, bool multiple)
{
    if (!_bloodEffect)
        return;
    const int violence = _zarvel->getConfig()->violence;
    const bool arcadeMode = arcade();
    // Speed of the spray. A single hit rolls 10 to 150, giving 0.01 to 0.15, or 0.03 to 0.45 at
    // violence 2. Arcade mode gives 0.4 to 0.6, except that violence 2 takes precedence for single
    // hits.
    f32 k;
    if (!multiple) {
        if (violence != 2 && arcadeMode)
            k = random(100, 150) * 0.001f * 4;
        else
            k = random(10, 150) * 0.001f * (violence == 2 ? 3 : 1);
    } else {
        k = arcadeMode ? random(100, 150) * 0.001f * 4 : random(50, 250) * 0.001f;
    }
    _bloodDir = hitNormal(triangle) * k;
    scene::IParticleEmitter* emitter = multiple ? _emShtg : _em;
    if (emitter)
        emitter->setDirection(_bloodDir);
    // point is in world coordinates, and an earlier addBlood may have left the system attached to
    // a bone.
    _bloodEffect->setParent(_smgr->getRootSceneNode());
    _bloodEffect->setPosition(point);
    _bleedTimer = 0;
    _bleedDuration = 300;
    _bloodEffect->setEmitter(emitter);
}

void NPC::sparksBurst(core::vector3df point, const core::triangle3df& triangle)
{
    if (!_sparksEffect)
        return;
    _bloodDir = hitNormal(triangle) * 0.1f * (arcade() ? 2.0f : 1.0f);
    if (_sparksEm)
        _sparksEm->setDirection(_bloodDir);
    _sparksEffect->setParent(_smgr->getRootSceneNode());
    _sparksEffect->setPosition(point);
    _bleedTimer = 0;
    // Replaces the 300 of a bloodBurst made just before, so when one hit gives both effects they
    // end together after 200.
    _bleedDuration = 200;
    _sparksEffect->setEmitter(_sparksEm);
}

void NPC::bleed()
{
    if (!_bloodEffect || !_sparksEffect || !_node)
        return;
    const bool human = _type == OT_HUMAN;
    const bool over = _bleedTimer > _bleedDuration;
    const bool heroShot = _player && _player->shot();
    if (!heroShot && human && _hp > 0 && _hp < _maxHp && over)
        _bloodEffect->setPosition(_node->getPosition() + DRIP_HEIGHT);
    if (!over)
        return;
    // With _maxHp at 100, a human with 49 left drips and one with 50 does not. The drip has no end
    // of its own: it goes on until this test fails or a new hit swaps the emitter.
    if (human && _hp > 0 && _hp < _maxHp / 2 && _status != OS_CAUGHT && _status != OS_CARRIED) {
        _bloodEffect->setEmitter(_emw);
        _sparksEffect->setEmitter(nullptr);
        _bloodEffect->setPosition(_node->getPosition() + DRIP_HEIGHT);
    } else {
        _bloodEffect->setEmitter(nullptr);
        _sparksEffect->setEmitter(nullptr);
    }
}

} // namespace object
