// The characters' memory between scenes: bodies lie where they fell, with
// a stain and, after a while, flies; the stunned stay down, the frightened
// stay frightened and the alerted come back searching.
#include "scene/scenehandler.h"

#include "ai/aimanager.h"
#include "ai/object_human.h"
#include "core/game.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "objects/object_flies.h"
#include "scene/scene.h"

using namespace irr;

namespace {

object::Human* humanOf(Object* o)
{
    return o && o->getType() == OT_HUMAN ? dynamic_cast<object::Human*>(o) : nullptr;
}

// The body lies at the remembered place in the remembered pose, out of the
// hero's and the level's way.
void layOut(object::Human* h, const NPCState& s)
{
    scene::IAnimatedMeshSceneNode* node = h->getNode();
    node->setPosition(s.position);
    node->setRotation(core::vector3df(0, static_cast<f32>(s.angle), 0));
    // With no blending the body takes the pose at once; the equal start and end frames below then
    // hold it there.
    node->setTransitionTime(0);
    h->animate(s.frame, s.frame, 5, false);
    h->setActive(true);
    h->removePlayerCollision();
    h->removeSceneCollision();
}

} // namespace

// Run this while _sceneId still names the map being left, since records are filed under it. Only
// active humans with a node are looked at, and one with no remembered state and no earlier record
// leaves nothing behind.
void SceneHandler::saveNPCState()
{
    if (!_npcStateActive || !_scene)
        return;
    Game* game = _zarvel->getGame();
    ProgressManager* pmgr = game ? game->getProgressManager() : nullptr;
    AIManager* ai = game ? game->getAIManager() : nullptr;

    for (Object* o : *_scene->getObject()) {
        object::Human* h = humanOf(o);
        if (!h || !h->getActive() || !h->getNode())
            continue;
        // The newest record of this name and map is reused, so a human saved again on a later
        // visit keeps one entry. Humans sharing a name in a map share it too, the last one saved
        // setting the pose.
        NPCState* record = nullptr;
        for (auto it = _npcState.rbegin(); it != _npcState.rend(); ++it)
            if (it->name == h->getName() && it->sceneId == _sceneId) {
                record = &*it;
                break;
            }
        NPCState fresh;
        if (!record) {
            fresh.name = h->getName();
            fresh.sceneId = _sceneId;
            record = &fresh;
        }
        // Brings the absolute position up to date before it is read, since Irrlicht otherwise
        // refreshes it as the scene is animated.
        scene::IAnimatedMeshSceneNode* node = h->getNode();
        node->updateAbsolutePosition();
        record->position = node->getAbsolutePosition();
        record->angle = static_cast<int>(node->getRotation().Y);
        record->frame = node->getEndFrame();

        const Routine* r = ai && h->getRoutineId() != -1 ? ai->findRoutine(h->getRoutineId())
                                                           : nullptr;
        const bool registered =
            pmgr && (pmgr->getIfInReg(h->getName(), false) || pmgr->getIfInReg(h->getName(), true));
        auto give = [record](int state, float time) {
            record->state = state;
            record->timer = time;
        };
        // The first matching case wins: a registered, visible body counts as dead even if it was
        // also stunned. When no case matches, an earlier record keeps its state and time but has
        // its place and pose renewed.
        if (h->getKilled() && registered && node->isVisible()) {
            // The clock starts only when the state changes: a body saved again with 200000 ms left
            // keeps those and does not go back to 300000.
            if (record->state != STR_DEAD)
                give(STR_DEAD, NPC_STATE_DEAD_TIME);
        } else if (h->getStunned()) {
            if (record->state != STR_STUNNED)
                give(STR_STUNNED, NPC_STATE_STUNNED_TIME);
        } else if (r && !h->getWeaponNode() && r->state == AS_SCARED) {
            if (record->state != STR_SCARED)
                give(STR_SCARED, NPC_STATE_SCARED_TIME);
        } else if (r && (r->state == AS_SEARCH || r->state == AS_ALERT)) {
            if (record->state != STR_SEARCH)
                give(STR_SEARCH, NPC_STATE_SEARCH_TIME);
        }
        // The copy waits until the state is known. The push may move the vector's storage, but
        // record is looked up afresh for each human, so no stale pointer is used.
        if (record == &fresh && fresh.state != STR_NONE)
            _npcState.push_back(fresh);
    }
}

void SceneHandler::restoreNPCState(int pass)
{
    if (!_npcStateActive || (pass != 1 && pass != 2) || !_scene)
        return;
    Game* game = _zarvel->getGame();
    AIManager* ai = game ? game->getAIManager() : nullptr;
    const bool arcadeMode = game && game->getArcadeMode();

    for (const NPCState& s : _npcState) {
        // Expired records can linger behind a front one that still has time, so the time is tested
        // here too.
        if (s.sceneId != _sceneId || s.timer <= 0)
            continue;
        object::Human* h = humanOf(_scene->object(s.name.c_str(), true));
        if (!h || !h->getNode())
            continue;
        Routine* r = ai && h->getRoutineId() != -1 && ai->findRoutine(h->getRoutineId())
                         ? ai->getPointerToRoutine(h->getRoutineId())
                         : nullptr;
        if (pass == 1 && s.state == STR_DEAD) {
            // A human whose node is already visible is left as it is, with no stain or flies
            // added.
            if (h->getNode()->isVisible())
                continue;
            h->kill();
            h->setHp(NPC_HP_INSTANT_KILL);
            h->setStatus(OS_KILLED);
            h->getNode()->setVisible(true);
            layOut(h, s);

            // The plane is built once under this name and found again in Irrlicht's mesh cache, so
            // the stains share one 75 by 75 quad.
            scene::IAnimatedMesh* plane = _smgr->getMesh("plane_pers");
            if (!plane)
                plane = _smgr->addHillPlaneMesh("plane_pers", core::dimension2df(75, 75),
                                                core::dimension2du(1, 1), nullptr, 0,
                                                core::dimension2df(0, 0),
                                                core::dimension2df(1, 1));
            if (plane) {
                scene::IMeshSceneNode* stain =
                    _smgr->addMeshSceneNode(plane->getMesh(0), nullptr, -1);
                stain->setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
                stain->setMaterialTexture(
                    0, keptTexture(_zarvel, arcadeMode ? "red.jpg" : "bloodsplat.png"));
                stain->setMaterialFlag(video::EMF_LIGHTING, true);
                stain->setMaterialFlag(video::EMF_NORMALIZE_NORMALS, true);
                stain->setMaterialFlag(video::EMF_FOG_ENABLE, true);
                const f32 x = static_cast<f32>(random(-16, 16));
                const f32 z = static_cast<f32>(random(-16, 16));
                // The small lift keeps the stain from flickering against a floor at the same
                // height.
                stain->setPosition(s.position + core::vector3df(x, 0.01f, z));
                stain->setRotation(core::vector3df(0, static_cast<f32>(random(0, 359)), 0));
            }
            // A body starts with 300000 ms, so flies come once half of that has passed: none with
            // 200000 left, some with 100000.
            if (s.timer < NPC_STATE_FLIES_BELOW) {
                auto* flies = new object::Flies(_zarvel);
                flies->load(s.position + core::vector3df(0, 32, 0));
                _scene->getObject()->push_back(flies);
            }
        } else if (pass == 1 && s.state == STR_STUNNED) {
            h->stun();
            h->setStatus(OS_KILLED);
            layOut(h, s);
        } else if (pass == 2 && s.state == STR_SCARED && r) {
            r->behavior = BH_SCARED_ONVIEW;
        } else if (pass == 2 && s.state == STR_SEARCH && r) {
            r->behavior = BH_HOSTILE;
            r->state = AS_SEARCH;
            r->lastSeenTimer = 0;
        }
    }
}

void SceneHandler::handleNPCState()
{
    const float dt = _zarvel->getDeltaTime();
    for (NPCState& s : _npcState)
        s.timer -= dt;
    // At most one record goes per call, and only from the front: a scared human's 120000 ms stored
    // behind a fresh body's 300000 run out first, yet that record stays until the body's is gone.
    if (!_npcState.empty() && _npcState.front().timer <= 0)
        _npcState.erase(_npcState.begin());
}
