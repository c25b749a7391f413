#include "objects/object_grenade.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/sceneshared.h"
#include "core/shadermaterials.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using namespace irr;

namespace {

const f32 SPHERE_RADIUS = 8;
const s32 SPHERE_SEGMENTS = 16;
// The model a little larger than a real grenade to the hero's hand, and
// the fuse's glow round it, so that it stays in sight against dark walls and
// the sky on its way: the units across.
const f32 MODEL_SCALE = 4;
const f32 SPARK_SIZE = 14;
const char* const SPARK_TEXTURE = "flash.bmp";
// Half the length of each probe through the grenade.
const f32 PROBE_HALF = 8;
// Speed and height lost per ms of flight.
const f32 SLOW_DOWN = 0.001f;
const f32 FALL = 0.001f;
// A bounce keeps this much of the motion, and stops what it leaves below
// BOUNCE_REST.
const f32 BOUNCE_KEEP = 0.3f;
const f32 BOUNCE_REST = 0.1f;
const core::vector3df EXPLOSION_DROP(0, 8, 0);
const int EXPLOSION_POWER = 50;
const int EXPLOSION_RADIUS = 512;
const video::SColor EXPLOSION_COLOUR(0, 224, 143, 77);
const core::vector3df ANALYZER_HEIGHT(0, 16, 0);

f32& axis(core::vector3df& v, int i)
{
    return i == 0 ? v.X : (i == 1 ? v.Y : v.Z);
}

const char* const EXPLOSION_SOUND = "grenade.wav";
const char* const KNOCK_SOUND = "gronwall.wav";

} // namespace

namespace object {


Grenade::Grenade(Zarvel* zarvel)
    : Object(zarvel), _node(nullptr), _direction(0, 0, 0), _speed(1.0f), _timer(0),
      _sceneCollision(nullptr)
{
}

void Grenade::load(core::vector3df position, core::vector3df direction, float speed,
                   scene::ISceneNode* node)
{
    load_base();
    if (!node) {
        _node = _smgr->addSphereSceneNode(SPHERE_RADIUS, SPHERE_SEGMENTS);
        _node->setMaterialFlag(video::EMF_LIGHTING, true);
        _node->getMaterial(0).DiffuseColor = video::SColor(0xFFFF0000);
    } else {
        _node = node;
        Game* game = _zarvel->getGame();
        const bool arcade = game && game->getArcadeMode();
        const bool shaders = _zarvel->getConfig()->shaders != 0;
        // One material for every thrown grenade of the device.
        s32& material = shaderMaterials().id("Grenade");
        if (material == -1 && shaders && !arcade)
            material = addTextureShaderMaterial(_driver, "shaders/texture.frag");
        if (!shaders || arcade) {
            material = video::EMT_SOLID;
            _node->setMaterialFlag(video::EMF_FOG_ENABLE, true);
            _node->setMaterialFlag(video::EMF_NORMALIZE_NORMALS, true);
        }
        // A shader material the driver refused is no material type: solid.
        const int type = material >= 0 ? material : video::EMT_SOLID;
        _node->setMaterialType(static_cast<video::E_MATERIAL_TYPE>(type));
        _node->setScale(core::vector3df(MODEL_SCALE, MODEL_SCALE, MODEL_SCALE));
    }
    addSpark();

    _node->setPosition(position);
    _speed = speed;
    _direction = direction;

    const f32 rate = static_cast<f32>(random(0, 200)) / 100.0f;
    scene::ISceneNodeAnimator* spin =
        _smgr->createRotationAnimator(core::vector3df(rate, rate, rate));
    _node->addAnimator(spin);
    spin->drop();

    sceneShared().placedSound(std::string("Grenade ") + EXPLOSION_SOUND, EXPLOSION_SOUND, 2048);
    sceneShared().placedSound(std::string("Grenade ") + KNOCK_SOUND, KNOCK_SOUND, 512);
}

void Grenade::addSpark()
{
    // A child of the node: shown and hidden with it, and drawn after the
    // level's walls, over them.
    addGlowBillboard(_smgr, _node, core::dimension2df(SPARK_SIZE, SPARK_SIZE),
                     core::vector3df(0, 0, 0), keptTexture(_zarvel, SPARK_TEXTURE));
}

void Grenade::set(core::vector3df position, core::vector3df direction, float speed)
{
    if (!_node)
        return;
    _active = true;
    _node->setPosition(position);
    _node->setVisible(true);
    _speed = speed;
    _direction = direction;
    Scene* scene = currentScene();
    if (!_sceneCollision && scene && scene->getCameraSelector()) {
        _sceneCollision = _smgr->createCollisionResponseAnimator(
            scene->getCameraSelector(), _node, core::vector3df(8, 8, 8),
            core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), 0.0005f);
        _node->addAnimator(_sceneCollision);
        // The node holds it from now on, until the explosion removes it.
        _sceneCollision->drop();
    }
}

void Grenade::move()
{
    const core::vector3df step(_direction.X * _speed * _dTime, _direction.Y * _dTime,
                               _direction.Z * _speed * _dTime);
    _node->setPosition(_node->getPosition() + step);
}

void Grenade::draw()
{
    if (!_active || !_node || timeStopped())
        return;
    draw_base();
    _dTime = _zarvel->getDeltaTime();

    move();
    const core::vector3df position = _node->getPosition();

    // The horizontal speed runs down to a stop: below 0 it would carry the
    // grenade back toward the thrower.
    if (_speed > 0)
        _speed = std::max(0.0f, _speed - SLOW_DOWN * _dTime);
    _direction.Y -= FALL * _dTime;

    bounce(position);

    _timer += _dTime;
    if (_timer > GRENADE_FUSE_MS)
        explode();
}

void Grenade::bounce(const core::vector3df& position)
{
    Scene* scene = currentScene();
    if (!scene || !scene->getCameraSelector())
        return;
    const core::vector3df halves[3] = {core::vector3df(PROBE_HALF, 0, 0),
                                       core::vector3df(0, PROBE_HALF, 0),
                                       core::vector3df(0, 0, PROBE_HALF)};
    scene::ISceneCollisionManager* collision = _smgr->getSceneCollisionManager();
    core::vector3df hit;
    core::triangle3df triangle;
    scene::ISceneNode* hitNode = nullptr;
    bool hits = false;
    for (const core::vector3df& half : halves) {
        const core::line3d<f32> probe(position - half, position + half);
        if (collision->getCollisionPoint(probe, scene->getCameraSelector(), hit, triangle,
                                         hitNode)) {
            hits = true;
            break;
        }
    }
    if (!hits)
        return;

    core::vector3df normal = triangle.getNormal();
    normal.normalize();
    bool knock = false;
    for (int i = 0; i < 3; ++i) {
        f32& n = axis(normal, i);
        if (n == 0)
            continue;
        f32& d = axis(_direction, i);
        n = -std::fabs(n);
        d = d * n * BOUNCE_KEEP;
        if (d != 0 && d > -BOUNCE_REST && d < BOUNCE_REST)
            d = 0;
        knock = knock || d != 0;
    }
    move();
    if (CSound* knockSound = knock ? sharedSound(KNOCK_SOUND) : nullptr) {
        knockSound->setPosition(_node->getPosition());
        knockSound->play(false, CSOUND_LOOP);
    }
}

void Grenade::explode()
{
    if (CSound* explosion = sharedSound(EXPLOSION_SOUND)) {
        explosion->setPosition(_node->getPosition());
        explosion->play(false, CSOUND_LOOP);
    }
    _active = false;
    _node->setVisible(false);
    if (_sceneCollision) {
        _node->removeAnimator(_sceneCollision);
        _sceneCollision = nullptr;
    }
    _timer = 0;
    // The scene's explosion hurts whoever it reaches, characters included.
    if (Scene* scene = currentScene())
        scene->explosion_createExplosion(_node->getPosition() - EXPLOSION_DROP, EXPLOSION_POWER,
                                         EXPLOSION_RADIUS, EXPLOSION_COLOUR, true);
}

AnlzInfo* Grenade::getAnalyzerInfo()
{
    _anInfo->name = L"Grenade";
    if (_node) {
        _anInfo->position = _node->getAbsolutePosition() + ANALYZER_HEIGHT;
        int distance = 0;
        if (_player && _player->getNode())
            distance = static_cast<int>(
                _player->getNode()->getPosition().getDistanceFrom(_node->getPosition()));
        wchar_t info[32];
        std::swprintf(info, sizeof info / sizeof info[0], L"Distance:%i", distance);
        _anInfo->info = info;
    }
    _anInfo->infoColor = video::SColor(0xC0FFFFFF);
    _anInfo->count = 2;
    return _anInfo.get();
}

CSound* Grenade::sharedSound(const char* file) const
{
    return sceneShared().sound(std::string("Grenade ") + file);
}

} // namespace object
