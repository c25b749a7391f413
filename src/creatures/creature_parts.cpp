// The pieces of the creatures' shared frame that the kinds departing from
// its skeleton take one by one, their own blood, their projectile pools.
#include "creatures/creature.h"

#include "ai/aimanager.h"
#include "core/csound.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "objects/object_projectile.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scene.h"

using namespace irr;

namespace object {

namespace {

const s32 SPHERE_SEGMENTS = 16;
// The corpse lies when the level is this close below it.
const f32 GROUND_PROBE = 1;

} // namespace

// The opening of beginFrame on its own. A kind that calls this instead has to handle the killed
// and inactive states and the radar dot itself.
bool Creature::baseUpdate(bool timeFreezes)
{
    if (draw_npc() && (timeFreezes || !_node))
        return true;
    _node->animateJoints(true);
    for (const auto& sound : _ownSounds)
        sound->setPosition(_node->getPosition());
    return false;
}

// Answers true once per outside kill: setting _hp to 0 makes the next call return false. A
// creature whose hit points had already run out is left alone here, as its death is handled
// elsewhere.
bool Creature::endKilledFromOutside()
{
    if (!_killed || _hp <= 0)
        return false;
    removePlayerCollision();
    removeSceneCollision();
    if (_bloodEffect)
        _bloodEffect->setEmitter(nullptr);
    _hp = 0;
    return true;
}

// Has no guard against repeats, unlike the first-frame block of drawDeath: two calls grant the
// points twice, so the caller must make sure of a single call.
void Creature::grantPoints(int points) const
{
    Game* game = _zarvel->getGame();
    if (points && game && game->getProgressManager())
        game->getProgressManager()->addPoints(points);
}

// A death without death frames. The level collision is left in place here, so setGravity can still
// act on the body. The points are granted on each call, so call it once per creature.
void Creature::dieAtOnce(int points)
{
    _killed = true;
    grantPoints(points);
    removePlayerCollision();
}

void Creature::setGravity(core::vector3df gravity)
{
    // The engine starts the collision afresh at every change (it skips the
    // next frame's test): set it again only when it differs.
    if (_sceneCollision && _sceneCollision->getGravity() != gravity)
        _sceneCollision->setGravity(gravity);
}

// Meant to be called each frame until it returns true. It holds the falling pose by animating from
// a frame to itself, and asks for the same gravity each time, which is why setGravity skips an
// unchanged value. Without a scene or its selector no ground can be found and the answer stays
// false.
bool Creature::fallToGround(int fallFrame, int restFrame)
{
    animate(fallFrame, fallFrame, 5, false);
    setGravity(core::vector3df(0, -10, 0));
    Scene* scene = currentScene();
    if (!scene || !scene->getSelector())
        return false;
    const core::vector3df p = _node->getPosition();
    // Probes straight down from the node's position: with the body at height 5 the line runs from
    // 5 to 4, so ground at 4.5 ends the fall and ground at 3.9 does not yet.
    const core::line3df below(p, p - core::vector3df(0, GROUND_PROBE, 0));
    core::vector3df hit;
    core::triangle3df triangle;
    scene::ISceneNode* hitNode = nullptr;
    if (!_smgr->getSceneCollisionManager()->getCollisionPoint(below, scene->getSelector(), hit,
                                                              triangle, hitNode))
        return false;
    animate(restFrame, restFrame, 5, false);
    return true;
}

// Builds the node directly from _meshPath after load_base, without going through load_npc as
// loadBody does. On failure it logs the error, makes the creature inactive and returns false.
bool Creature::loadBareBody(core::vector3df position, f32 scale)
{
    load_base();
    scene::IAnimatedMesh* mesh = _smgr->getMesh(_meshPath.c_str());
    // The scene manager owns the node, so no reference is dropped here.
    _node = mesh ? _smgr->addAnimatedMeshSceneNode(mesh, nullptr, -1) : nullptr;
    if (!_node) {
        log("Creature::loadBareBody() -> cannot load the model \"" + _meshPath + "\" of " + _name,
            true);
        _active = false;
        return false;
    }
    _node->setPosition(position);
    _node->setScale(core::vector3df(scale, scale, scale));
    return true;
}

void Creature::wiresUnderXRay()
{
    Game* game = _zarvel->getGame();
    Inventory* inv = game ? game->getInventory() : nullptr;
    // The flag is written on each call, on or off, so the body turns solid again once the
    // equipment is changed; a missing game or inventory counts as off.
    if (_node)
        _node->setMaterialFlag(video::EMF_WIREFRAME, inv && inv->getUsedEquipment() == EQP_XRAY);
}

core::vector3df Creature::randomDirection()
{
    // Three separate statements fix the order of the draws. As arguments of one call their order
    // would be up to the compiler, and the same random seed could give another direction. The
    // result is not of unit length and may be the zero vector.
    const f32 x = static_cast<f32>(random(-10, 10));
    const f32 y = static_cast<f32>(random(-10, 10));
    const f32 z = static_cast<f32>(random(-10, 10));
    return core::vector3df(x, y, z);
}

float Creature::countDown(float t) const
{
    t -= _zarvel->getDeltaTime();
    // Stops at exactly 0, which legOver relies on when it compares with ==: 10 left and a frame
    // time of 16 give 0, not -6.
    return t < 0 ? 0 : t;
}

// The leg ends on the call after the timer reaches 0. With 20 left and a frame time of 16, the
// first call leaves 4, the second 0, and the third returns true. It goes on returning true until
// drawLeg sets a new time.
bool Creature::legOver()
{
    if (_uTime == 0)
        return true;
    _uTime = countDown(_uTime);
    return false;
}

// Starts the next leg: picks a move from 0 to 2 for the caller to interpret and sets a time of 500
// to 1000, so legOver cannot be true on the very next call.
int Creature::drawLeg()
{
    const int move = random(0, 2);
    _uTime = static_cast<float>(random(500, 1000));
    return move;
}

// Needs a loaded body. The alpha test cuts out the transparent parts of the texture, and bothSides
// turns culling off so that faces seen from behind are drawn too.
void Creature::insectLook(bool bothSides)
{
    for (u32 i = 0; i < _node->getMaterialCount(); ++i) {
        video::SMaterial& m = _node->getMaterial(i);
        m.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
        m.Lighting = false;
        m.NormalizeNormals = true;
        m.FogEnable = true;
        m.BackfaceCulling = !bothSides;
    }
}

f32 Creature::heroDistance() const
{
    // Without a body the distance is 0, which a range test reads as the hero being right here;
    // without a hero it is measured to the origin.
    return _node ? _node->getPosition().getDistanceFrom(heroPosition()) : 0;
}

core::vector3df Creature::lastHeroPosition() const
{
    Game* game = _zarvel->getGame();
    AIManager* ai = game ? game->getAIManager() : nullptr;
    // A negative id means no routine. In that case, or when the manager does not find it, the
    // hero's present position is the answer.
    const Routine* r = ai && _routineId >= 0 ? ai->findRoutine(_routineId) : nullptr;
    return r ? r->lastPlayerPosition : heroPosition();
}

// Prepares all shots at load, hidden and inactive, for launch to reuse. Each call adds to the pool
// without clearing it. Without a scene, or when the named mesh cannot be loaded, nothing is added
// and launch on an empty pool returns false.
void Creature::makeProjectiles(std::vector<Projectile*>& pool, int count,
                               const ProjectileLook& look, video::E_MATERIAL_TYPE type)
{
    Scene* scene = currentScene();
    if (!scene)
        return;
    const bool arcadeMode = arcade();
    video::ITexture* texture = _driver->getTexture(look.texture);
    scene::IMesh* mesh = nullptr;
    if (look.mesh) {
        scene::IAnimatedMesh* animated = _smgr->getMesh(look.mesh);
        mesh = animated ? animated->getMesh(0) : nullptr;
        if (!mesh)
            return;
    }
    for (int i = 0; i < count; ++i) {
        scene::IMeshSceneNode* node =
            mesh ? _smgr->addMeshSceneNode(mesh)
                 : _smgr->addSphereSceneNode(look.sphereRadius, SPHERE_SEGMENTS);
        node->setScale(look.scale);
        for (u32 m = 0; m < node->getMaterialCount(); ++m) {
            video::SMaterial& material = node->getMaterial(m);
            material.MaterialType = arcadeMode ? video::EMT_SOLID : type;
            if (arcadeMode)
                material.GouraudShading = false;
            material.setTexture(0, texture);
        }
        auto* shot = new Projectile(_zarvel);
        shot->load(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), look.speed, look.size,
                   look.power, node);
        shot->setActive(false);
        node->setVisible(false);
        // The scene's object list and the pool hold the same object, not copies.
        scene->getObject()->push_back(shot);
        pool.push_back(shot);
    }
}

bool Creature::launch(const std::vector<Projectile*>& pool, core::vector3df from,
                      core::vector3df target)
{
    for (Projectile* shot : pool) {
        // An active shot is still in flight; once inactive it can be fired again. With three shots
        // and the first two active, the third is taken; with all in use nothing is fired and the
        // result is false.
        if (shot->getActive() || !shot->getNode())
            continue;
        shot->setActive(true);
        shot->getNode()->setVisible(true);
        shot->getNode()->setPosition(from);
        shot->setTarget(target);
        return true;
    }
    return false;
}

} // namespace object
