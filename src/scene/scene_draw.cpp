// The frame work that every scene shares: the clocks, the hero's shots on
// the level (rock particles and bullet holes), each entity's frame and the
// laser dot.
#include "scene/scene.h"

#include "core/checkedmesh.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "objects/object.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/cparticleaffector.h"

#include <cmath>

using namespace irr;

namespace {

const char* const DECAL_MESH = "plane_decal.b3d";
const f32 DECAL_SCALE = 1.5f;
// Keeps the hole off the surface it lies on, so that it is not hidden in it.
const f32 DECAL_LIFT = 0.01f;
const u32 DECAL_LIFE_MS = 20000;
// The decals setting that keeps every hole for good.
const int DECALS_ETERNAL = 3;
// The second impact ray starts at the hero's chest, not at his feet.
const f32 BODY_RAY_HEIGHT = 50;
// The particles keep flowing this long after the last hit.
const f32 WALL_PARTICLES_MS = 100;
const f32 UNPLACED_EPSILON = 0.000001f;

// Setting 0 never, 1 where the level allows them, 2 and 3 everywhere.
bool decalsAllowed(int setting, bool levelAllows)
{
    return setting > 1 || (setting != 0 && levelAllows);
}

// The unit normal of a hit triangle; a degenerate one stays as it comes.
core::vector3df unitNormal(const core::triangle3df& triangle)
{
    core::vector3df normal = triangle.getNormal();
    normal.normalize();
    return normal;
}

bool atOrigin(const core::vector3df& p)
{
    return std::fabs(p.X) <= UNPLACED_EPSILON && std::fabs(p.Y) <= UNPLACED_EPSILON &&
           std::fabs(p.Z) <= UNPLACED_EPSILON;
}

} // namespace

void Scene::draw_base()
{
    _dTime = _zarvel->getDeltaTime() * 0.001f;
    _time = static_cast<f32>(_device->getTimer()->getTime());

    if (_player && _player->shot()) {
        // The inventory's weapon of the hero's active slot.
        const Weapon* weapon = _inv ? _inv->getWeapon(_player->getActiveSlot()) : nullptr;
        const int rays = weapon ? weapon->getAttribute("shotsNumber") : 0;
        for (int i = 0; i < rays; ++i)
            wallImpact(_player->getSight(false));
    }

    if (_wallShotEmitting && _time - _uTime > WALL_PARTICLES_MS) {
        if (_wallShot)
            _wallShot->setEmitter(nullptr);
        _wallShotEmitting = false;
    }

    scene::ISceneNode* laser = _player ? _player->getLaserNode() : nullptr;
    if (laser)
        laser->setPosition(core::vector3df(0, 0, 0));

    // Read afresh at every step: an entity may append others during its
    // frame, and they run in this same frame. An entity the hero aims at
    // may take the laser dot.
    for (std::size_t i = 0; i < _object.size(); ++i)
        _object[i]->draw();

    if (laser && atOrigin(laser->getPosition())) {
        const core::line3d<f32> sight = _player->getSight(true);
        core::vector3df hit;
        core::triangle3df triangle;
        scene::ISceneNode* hitNode = nullptr;
        const bool hits = _selector && _smgr->getSceneCollisionManager()->getCollisionPoint(
                                           sight, _selector, hit, triangle, hitNode);
        laser->setPosition(hits ? hit : sight.end);
    }

    if (_zarvel->getConfig()->battledust)
        battleDust();
    explosion();
}

void Scene::wallImpact(const core::line3d<f32>& sight)
{
    if (!_selector || !_wallShot)
        return;
    scene::ISceneCollisionManager* collision = _smgr->getSceneCollisionManager();
    core::vector3df point;
    core::triangle3df triangle;
    scene::ISceneNode* hitNode = nullptr;
    if (!collision->getCollisionPoint(sight, _selector, point, triangle, hitNode))
        return;

    // Battle dust gathers where the walls are hit.
    if (_zarvel->getConfig()->battledust)
        battleDust_setTargetPos(point + unitNormal(triangle) * 5);

    // What the hero's body sees of the wall is where the bullet lands.
    if (_player && _player->getNode()) {
        const core::line3d<f32> fromBody(
            _player->getNode()->getPosition() + core::vector3df(0, BODY_RAY_HEIGHT, 0), point);
        core::vector3df bodyPoint;
        core::triangle3df bodyTriangle;
        if (collision->getCollisionPoint(fromBody, _selector, bodyPoint, bodyTriangle,
                                         hitNode)) {
            point = bodyPoint;
            triangle = bodyTriangle;
        }
    }

    _wallShotEmitting = true;
    scene::IParticleEmitter* emitter = _wallShot->createPointEmitter(
        core::vector3df(0.05f, 0.05f, 0.05f), 200, 1500, video::SColor(0), video::SColor(0), 100,
        5000, 180, core::dimension2df(0.2f, 0.2f), core::dimension2df(4, 4));

    const int decals = _zarvel->getConfig()->decals;
    if (decalsAllowed(decals, _decals)) {
        scene::IMeshSceneNode* hole = _smgr->addMeshSceneNode(
            getCheckedMesh(_smgr, DECAL_MESH), nullptr, -1, core::vector3df(0, 0, 0),
            core::vector3df(0, 0, 0), core::vector3df(1, 1, 1));
        if (hole) {
            hole->setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
            hole->setMaterialFlag(video::EMF_FOG_ENABLE, true);
            hole->setMaterialTexture(0, _bullethole);
            hole->setScale(core::vector3df(DECAL_SCALE, DECAL_SCALE, DECAL_SCALE));
            const core::vector3df normal = unitNormal(triangle);
            hole->setPosition(point + normal * DECAL_LIFT);
            hole->setRotation(scene::decalRotation(normal));
            if (decals != DECALS_ETERNAL) {
                scene::ISceneNodeAnimator* fade = _smgr->createDeleteAnimator(DECAL_LIFE_MS);
                hole->addAnimator(fade);
                fade->drop();
            }
        }
    }

    _wallShot->setPosition(point);
    _wallShot->setEmitter(emitter);
    _uTime = static_cast<f32>(_device->getTimer()->getTime());
    emitter->drop();
}
