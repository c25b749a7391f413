// Characters in the generated room "test_box" (512 x 512 x 256, floor at 0,
// centred on the origin) with the hero, on the null driver. The test runs
// the characters' and the AI's frames itself.
#pragma once

#include "ai/aimanager.h"
#include "ai/object_npc.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "objects/blast_fixture.h"
#include "player/player.h"
#include "scene/path.h"
#include "support/recording_text.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// A character class of the tests: the base alone, shown as a human model
// at scale 12 with the humans' standard hit zones when asked for.
class TestNPC : public object::NPC {
public:
    explicit TestNPC(Zarvel* zarvel, const char* mesh = "models/template_new.b3d")
        : NPC(zarvel)
    {
        setMeshPath(mesh);
        _maxHp = 40;
    }

    void draw() override { frozen = draw_npc(); }

    void load(irr::core::vector3df position, int yaw, bool human = true, bool zones = true)
    {
        load_npc(position);
        if (!_node)
            return;
        if (human)
            setType(OT_HUMAN);
        _ai = true;
        _node->setRotation(irr::core::vector3df(0, static_cast<irr::f32>(yaw), 0));
        _node->setScale(irr::core::vector3df(12, 12, 12));
        if (zones)
            addStandardZones();
    }

    // The humans' standard set of hit boxes, on their joints.
    void addStandardZones()
    {
        const struct {
            int type;
            const char* joint;
            irr::core::vector3df position, rotation, scale;
        } zones[] = {
            {NBT_HEAD, "Tete", {0, 0.9f, 0}, {0, 0, 0}, {2, 1.9f, 2}},
            {NBT_THROAT, "Tete", {0, -0.65f, -0.4f}, {0, 0, 0}, {1, 0.5f, 0.5f}},
            {NBT_BACK, "Corps", {0, 0.8f, 0.6f}, {0, 0, 0}, {0.4f, 1.5f, 0.3f}},
            {NBT_LEFTARM, "Bras .L", {-0.25f, 1.2f, 0}, {0, 0, 0}, {0.9f, 0.9f, 0.8f}},
            {NBT_RIGHTARM, "Bras .R", {0.25f, 1.2f, 0}, {0, 0, 0}, {0.9f, 0.9f, 0.8f}},
            {NBT_LEFTLEG, "Jambe .L", {-0.1f, 0.9f, -0.2f}, {0, 20, -15}, {0.9f, 0.8f, 1.5f}},
            {NBT_RIGHTLEG, "Jambe .R", {0.1f, 0.9f, -0.2f}, {0, -20, 15}, {0.9f, 0.8f, 1.5f}},
        };
        for (const auto& z : zones)
            addZone(z.type, z.joint, z.position, z.rotation, z.scale);
    }

    irr::scene::IMeshSceneNode* addZone(int type, const char* joint, irr::core::vector3df position,
                                        irr::core::vector3df rotation, irr::core::vector3df scale)
    {
        irr::scene::IMeshSceneNode* cube = _smgr->addCubeSceneNode(1, nullptr, -1);
        cube->setPosition(position);
        cube->setRotation(rotation);
        cube->setScale(scale);
        cube->setParent(_node->getJointNode(joint));
        addBodyPart(type, cube);
        return cube;
    }

    // The bark node from now on records its text; the caller owns it.
    RecordingText* recordBarks()
    {
        auto* text = new RecordingText(_smgr);
        text->setVisible(false);
        _autoMessage = text;
        return text;
    }

    bool frozen = false;

    using NPC::_autoMessage;
    using NPC::_baseBP;
    using NPC::_bleedDuration;
    using NPC::_bleedTimer;
    using NPC::_bloodDir;
    using NPC::_boundingBox;
    using NPC::_collisionNode;
    using NPC::_coneVision;
    using NPC::_dontspeak;
    using NPC::_em;
    using NPC::_emShtg;
    using NPC::_emw;
    using NPC::_headAngle;
    using NPC::_material;
    using NPC::_nocturnalVision;
    using NPC::_sceneCollision;
    using NPC::_shot;
    using NPC::_sparksEffect;
    using NPC::_sparksEm;
    using NPC::_specificBlood;
    using NPC::_startAnim;
    using NPC::_tTime;
    using NPC::_wound;
    using NPC::setMeshPath;
    using Object::_dTime;
    using Object::_message;
    using Object::_time;
};

class NPCTest : public BlastTest {
protected:
    void SetUp() override
    {
        BlastTest::SetUp();
        ai = game->getAIManager();
        ASSERT_NE(ai, nullptr);
    }

    TestNPC* makeNPC(irr::core::vector3df at, int yaw = 0, bool human = true, bool zones = true)
    {
        auto* npc = adopt(new TestNPC(&app.zarvel()));
        npc->setName("guard");
        npc->load(at, yaw, human, zones);
        settle(npc);
        return npc;
    }

    // Puts the joints and hit boxes where the body's current frame holds
    // them, as the scene graph's drawing does.
    static void settle(TestNPC* npc)
    {
        irr::scene::IAnimatedMeshSceneNode* body = npc->getNode();
        if (!body)
            return;
        body->updateAbsolutePosition();
        body->animateJoints(true);
        updateTree(body);
    }

    static void updateTree(irr::scene::ISceneNode* node)
    {
        node->updateAbsolutePosition();
        for (irr::scene::ISceneNode* child : node->getChildren())
            updateTree(child);
    }

    // A network of the junctions given as (x, z) at `height` over the
    // floor, each with its links, handed to the AI.
    Path* makePath(const std::vector<std::pair<irr::core::vector2df, std::vector<int>>>& nodes,
                   const std::vector<int>& types = {}, irr::f32 height = 0)
    {
        Path* path = new Path(&app.zarvel());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            unsigned l[4] = {255, 255, 255, 255};
            for (std::size_t k = 0; k < nodes[i].second.size() && k < 4; ++k)
                l[k] = static_cast<unsigned>(nodes[i].second[k]);
            const int type = i < types.size() ? types[i] : JT_NORMAL;
            path->addJunction(static_cast<int>(i),
                              irr::core::vector3df(nodes[i].first.X, height, nodes[i].first.Y),
                              static_cast<JUNCTION_TYPE>(type), l[0], l[1], l[2], l[3]);
        }
        ai->setPath(path);
        return path;
    }

    void TearDown() override
    {
        for (RecordingText* t : recorders)
            t->drop();
        BlastTest::TearDown();
    }

    RecordingText* recordBarks(TestNPC* npc)
    {
        recorders.push_back(npc->recordBarks());
        return recorders.back();
    }

    AIManager* ai = nullptr;
    std::vector<RecordingText*> recorders;
};

} // namespace testing_support
