// Explosions and battle dust: the scene's transient effects. Explosions are
// pairs of growing, fading volume lights that others ask about; dust clouds
// gather where much shooting happened and under every explosion.
#include "scene/scene.h"

#include "ai/aimanager.h"
#include "ai/object_npc.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/linehit.h"

#include <cmath>

using namespace irr;

namespace {

const char* const FLASH_TEXTURE = "flash.bmp";
const u32 EXPLOSION_SUBDIVISIONS = 16;
const int EXPLOSION_FLASH_MS = 50;
const f32 EXPLOSION_GROWTH_MS = 100;
const f32 EXPLOSION_FADE_END_MS = 300;
const f32 EXPLOSION_LIFE_MS = 400;
const f32 EXPLOSION_RTR_HEIGHT = 10;
// The fireball: a fraction of the blast's radius across, its hot heart from
// the start over a low wall (a man's waist) between the blast and the
// onlooker, rising higher as the light fades; it dims more slowly than the
// light, so that it is still seen once it has risen.
const f32 FIREBALL_SIZE_SHARE = 0.4f;
const f32 FIREBALL_LOW = 112;
const f32 FIREBALL_HIGH = 176;

const f32 GROUND_RAY_LENGTH = 1000;
// Clouds sit a little into the ground, so that their foot does not show.
const core::vector3df CLOUD_DROP(0, -4, 0);
const u32 CLOUD_SUBDIVISIONS = 8;
const video::SColor CLOUD_FOOT(0, 32, 32, 32);
const video::SColor CLOUD_TAIL(0, 16, 16, 16);
const core::vector3df CLOUD_SPIN(0, 0.05f, 0);
const core::vector3df CLOUD_SCALE(750, 200, 750);
const f32 CLOUD_GROWTH_MS = 10000;
const f32 CLOUD_SHRINK_START_MS = 40000;
const f32 CLOUD_LIFE_MS = 50000;
const f32 CLOUD_EXPOSURE_DISTANCE = 128;

const std::size_t HERO_SHOTS_FOR_CLOUD = 10;
const std::size_t NPC_SHOTS_FOR_CLOUD = 3;
const std::size_t WALL_HITS_FOR_CLOUD = 10;
const f32 SHOTS_EXPIRY_MS = 10000;
const core::vector3df HERO_SHOT_HEIGHT(0, 45, 0);

// Fraction of a cloud's full size at its age.
f32 cloudSize(f32 age)
{
    if (age < CLOUD_GROWTH_MS)
        return age / CLOUD_GROWTH_MS;
    if (age < CLOUD_SHRINK_START_MS)
        return 1;
    if (age < CLOUD_LIFE_MS)
        return 1 - (age - CLOUD_SHRINK_START_MS) / (CLOUD_LIFE_MS - CLOUD_SHRINK_START_MS);
    return 0;
}

// The blast's look: its texture, and both faces drawn, so that it still
// shows from inside once it has grown round the camera. The engine builds
// the light's mesh again at every colour change, with neither.
void dressExplosion(scene::IVolumeLightSceneNode* node, video::ITexture* texture)
{
    node->setMaterialTexture(0, texture);
    node->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);
}

} // namespace

scene::IBillboardSceneNode* addGlowBillboard(scene::ISceneManager* smgr, scene::ISceneNode* parent,
                                             core::dimension2df size, core::vector3df position,
                                             video::ITexture* texture)
{
    scene::IBillboardSceneNode* glow = smgr->addBillboardSceneNode(parent, size, position);
    if (!glow)
        return nullptr;
    glow->setMaterialTexture(0, texture);
    glow->setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
    glow->setMaterialFlag(video::EMF_LIGHTING, false);
    glow->setMaterialFlag(video::EMF_ZWRITE_ENABLE, false);
    glow->setMaterialFlag(video::EMF_FOG_ENABLE, false);
    return glow;
}

namespace {

// The engine removes the node at its next animation step.
void removeNode(scene::ISceneManager* smgr, scene::ISceneNode* node)
{
    if (!node)
        return;
    scene::ISceneNodeAnimator* remove = smgr->createDeleteAnimator(0);
    node->addAnimator(remove);
    remove->drop();
}

// A list of shot positions empties itself once it has made a cloud, or
// after a long time without a new shot.
void expireShots(std::vector<core::vector3df>& shots, f32& timer)
{
    if (timer > SHOTS_EXPIRY_MS) {
        shots.clear();
        timer = 0;
    }
}

} // namespace

void Scene::explosion_createExplosion(core::vector3df position, int power, int radius,
                                      video::SColor colour, bool flash)
{
    video::ITexture* texture = keptTexture(_zarvel, FLASH_TEXTURE);
    Explosion e;
    e.node = _smgr->addVolumeLightSceneNode(nullptr, -1, EXPLOSION_SUBDIVISIONS,
                                            EXPLOSION_SUBDIVISIONS, colour, video::SColor(0));
    e.node2 = _smgr->addVolumeLightSceneNode(nullptr, -1, EXPLOSION_SUBDIVISIONS,
                                             EXPLOSION_SUBDIVISIONS, colour, video::SColor(0));
    // Without its nodes an explosion could be neither shown nor asked about.
    if (!e.node || !e.node2)
        return;
    e.node->setPosition(position);
    e.node->setScale(core::vector3df(1, 1, 1));
    dressExplosion(e.node, texture);
    e.node2->setPosition(position);
    e.node2->setScale(core::vector3df(1, -1, 1));
    dressExplosion(e.node2, texture);
    e.fireball = addGlowBillboard(_smgr, nullptr, core::dimension2df(1, 1),
                                  position + core::vector3df(0, FIREBALL_LOW, 0), texture);
    e.color = colour;
    e.power = power;
    e.radius = radius;
    e.timer = 0;
    e.flash = flash;
    _explosion.push_back(e);
}

void Scene::explosion()
{
    const f32 dt = _zarvel->getDeltaTime();
    HUDManager* hud = _game ? _game->getHUD() : nullptr;
    for (Explosion& e : _explosion) {
        if (e.timer == 0) {
            if (e.flash && hud) {
                hud->setFaderColor(e.color);
                hud->fadeIn(EXPLOSION_FLASH_MS, false);
            }
            battleDust_createDust(groundBelow(e.node->getPosition()) + CLOUD_DROP);
        }
        e.timer += dt;
        const f32 r = static_cast<f32>(e.radius);
        if (e.timer < EXPLOSION_GROWTH_MS) {
            const f32 s = e.timer / EXPLOSION_GROWTH_MS;
            e.node->setScale(core::vector3df(r * s, 0.5f * r * s, r * s));
            e.node2->setScale(core::vector3df(r * s, -0.5f * r * s, r * s));
            if (e.fireball) {
                const f32 size = FIREBALL_SIZE_SHARE * r * s;
                e.fireball->setSize(core::dimension2df(size, size));
            }
        } else {
            const f32 f = e.timer < EXPLOSION_FADE_END_MS
                              ? 1 - (e.timer - EXPLOSION_GROWTH_MS) /
                                        (EXPLOSION_FADE_END_MS - EXPLOSION_GROWTH_MS)
                              : 0;
            const video::SColor foot(0, static_cast<u32>(e.color.getRed() * f),
                                     static_cast<u32>(e.color.getGreen() * f),
                                     static_cast<u32>(e.color.getBlue() * f));
            e.node->setFootColor(foot);
            e.node2->setFootColor(foot);
            if (e.fireball) {
                const f32 size = FIREBALL_SIZE_SHARE * r;
                e.fireball->setSize(core::dimension2df(size, size));
                const f32 g = std::sqrt(f);
                const video::SColor glow(255, static_cast<u32>(e.color.getRed() * g),
                                         static_cast<u32>(e.color.getGreen() * g),
                                         static_cast<u32>(e.color.getBlue() * g));
                e.fireball->setColor(glow, glow);
                e.fireball->setPosition(e.node->getPosition() +
                                        core::vector3df(0, FIREBALL_LOW + (FIREBALL_HIGH - FIREBALL_LOW) * (1 - f), 0));
            }
            video::ITexture* texture = keptTexture(_zarvel, FLASH_TEXTURE);
            dressExplosion(e.node, texture);
            dressExplosion(e.node2, texture);
        }
    }
    if (!_explosion.empty() && _explosion.front().timer > EXPLOSION_LIFE_MS) {
        removeNode(_smgr, _explosion.front().node);
        removeNode(_smgr, _explosion.front().node2);
        removeNode(_smgr, _explosion.front().fireball);
        _explosion.erase(_explosion.begin());
    }
}

// The hero asks in his frame; characters will ask in their damage intake.
std::unique_ptr<ExpRtr> Scene::checkExplosion(core::vector3df position) const
{
    for (const Explosion& e : _explosion) {
        const core::vector3df centre = e.node->getPosition();
        const int reach = e.radius / 4;
        if (static_cast<f32>(reach) > position.getDistanceFrom(centre)) {
            std::unique_ptr<ExpRtr> answer = std::make_unique<ExpRtr>();
            answer->position = centre;
            answer->power = e.power;
            answer->radius = e.radius;
            answer->height = EXPLOSION_RTR_HEIGHT;
            return answer;
        }
    }
    return nullptr;
}

core::vector3df Scene::getExplosionPosition() const
{
    if (_explosion.empty())
        return core::vector3df(0, -10000, 0);
    return _explosion.front().node->getPosition();
}

core::vector3df Scene::groundBelow(core::vector3df position) const
{
    if (!_selector)
        return position;
    const core::line3d<f32> down(position, position - core::vector3df(0, GROUND_RAY_LENGTH, 0));
    core::vector3df hit;
    if (lineHits(_smgr->getSceneCollisionManager(), _selector, down, &hit))
        return hit;
    return position;
}

void Scene::battleDust_setTargetPos(core::vector3df position)
{
    _targetShots.push_back(position);
    _tShotsTimer = 0;
}

void Scene::battleDust_createDust(core::vector3df position)
{
    if (!_battleDustSystem)
        return;
    const int limit = _zarvel->getConfig()->battledustLimit;
    if (limit == 0 || _vLight.size() < static_cast<std::size_t>(limit)) {
        scene::IVolumeLightSceneNode* cloud = _smgr->addVolumeLightSceneNode(
            nullptr, -1, CLOUD_SUBDIVISIONS, CLOUD_SUBDIVISIONS, CLOUD_FOOT, CLOUD_TAIL);
        if (!cloud)
            return;
        cloud->setPosition(position);
        cloud->setRotation(core::vector3df(0, static_cast<f32>(random(0, 359)), 0));
        cloud->setScale(core::vector3df(1, 1, 1));
        cloud->setMaterialTexture(0, keptTexture(_zarvel, FLASH_TEXTURE));
        scene::ISceneNodeAnimator* spin = _smgr->createRotationAnimator(CLOUD_SPIN);
        cloud->addAnimator(spin);
        spin->drop();
        _vLight.push_back(cloud);
        _vLightTimer.push_back(0);
    } else if (!_vLightTimer.empty() && _vLightTimer.front() < CLOUD_SHRINK_START_MS) {
        // At the limit the oldest cloud makes room by shrinking at once.
        _vLightTimer.front() = CLOUD_SHRINK_START_MS;
    }
}

void Scene::battleDust()
{
    const f32 dt = _zarvel->getDeltaTime();
    _pShotsTimer += dt;
    _nShotsTimer += dt;
    _tShotsTimer += dt;

    scene::ISceneNode* hero = _player ? _player->getNode() : nullptr;
    if (hero && _player->shot()) {
        _playerShots.push_back(hero->getPosition() + HERO_SHOT_HEIGHT);
        _pShotsTimer = 0;
    } else if (hero && _playerShots.size() >= HERO_SHOTS_FOR_CLOUD) {
        // A burst leaves its cloud where the hero stands when he stops.
        battleDust_createDust(hero->getPosition() + CLOUD_DROP);
        _playerShots.clear();
        _pShotsTimer = 0;
    } else {
        expireShots(_playerShots, _pShotsTimer);
    }

    // Every registered character that fired this frame.
    for (int i = 0; _aimgr && i < _aimgr->getRoutineCount(); ++i) {
        const object::NPC* npc = _aimgr->findRoutine(i)->npc;
        if (npc && npc->shot() && npc->getNode()) {
            _npcShots.push_back(npc->getNode()->getPosition());
            _nShotsTimer = 0;
        }
    }
    if (_npcShots.size() >= NPC_SHOTS_FOR_CLOUD) {
        battleDust_createDust(_npcShots[NPC_SHOTS_FOR_CLOUD - 1] + CLOUD_DROP);
        _npcShots.clear();
        _nShotsTimer = 0;
    } else {
        expireShots(_npcShots, _nShotsTimer);
    }

    if (_targetShots.size() >= WALL_HITS_FOR_CLOUD) {
        battleDust_createDust(groundBelow(_targetShots[WALL_HITS_FOR_CLOUD - 1]) + CLOUD_DROP);
        _targetShots.clear();
        _tShotsTimer = 0;
    } else {
        expireShots(_targetShots, _tShotsTimer);
    }

    const bool xray = _inv && _inv->getUsedEquipment() == EQP_XRAY;
    for (std::size_t i = 0; i < _vLight.size(); ++i) {
        scene::IVolumeLightSceneNode* cloud = _vLight[i];
        if (hero && hero->getPosition().getDistanceFrom(cloud->getPosition()) <
                        CLOUD_EXPOSURE_DISTANCE)
            _player->hdt_exposedToDust();
        _vLightTimer[i] += dt;
        cloud->setScale(CLOUD_SCALE * cloudSize(_vLightTimer[i]));
        cloud->setVisible(!xray);
    }
    if (!_vLight.empty() && _vLightTimer.front() > CLOUD_LIFE_MS) {
        removeNode(_smgr, _vLight.front());
        _vLight.erase(_vLight.begin());
        _vLightTimer.erase(_vLightTimer.begin());
    }
}
