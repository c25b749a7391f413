// Humans in the generated room "test_box" with the hero, on the null
// driver: the test runs the humans' and the AI's frames itself.
#pragma once

#include "ai/object_human.h"
#include "npc_fixture.h"

#include "player/weapon.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace testing_support {

class TestHuman : public object::Human {
public:
    explicit TestHuman(Zarvel* zarvel) : Human(zarvel) {}

    RecordingText* recordBarks()
    {
        auto* text = new RecordingText(_smgr);
        text->setVisible(false);
        _autoMessage = text;
        return text;
    }

    bool messageShown() const { return _message && _message->isVisible(); }

    using Human::_kAttack;
    using Human::_kTimer;
    using Human::_kTimer2;
    using Human::_noLegsTimer;
    using Human::_step;
    using Human::_weaponDropped;
    using NPC::_bodypart;
    using NPC::_dontspeak;
    using NPC::_nocturnalVision;
    using NPC::_wound;
};

class HumanTest : public NPCTest {
protected:
    void TearDown() override
    {
        for (RecordingText* t : humanRecorders)
            t->drop();
        NPCTest::TearDown();
    }

    // A loaded human with a routine of `type` and `behavior`.
    TestHuman* makeHuman(irr::core::vector3df at, int yaw = 0, BEHAVIOR behavior = BH_HOSTILE,
                         ROUTINE_TYPE type = RT_STAND, int weapon = W_LOCK91,
                         const char* model = "soldier", const char* name = "guard")
    {
        auto* h = adopt(new TestHuman(&app.zarvel()));
        h->setName(name);
        h->setModel(model);
        if (weapon)
            h->setWeapon(weapon);
        h->load(at, yaw);
        ai->setBehavior(behavior);
        ai->addRoutine(h, type, 0);
        if (irr::scene::IAnimatedMeshSceneNode* body = h->getNode()) {
            body->updateAbsolutePosition();
            body->animateJoints(true);
            updateTree(body);
        }
        humanRecorders.push_back(h->recordBarks());
        barks[h] = humanRecorders.back();
        return h;
    }

    Routine& routine(object::NPC* npc) { return *ai->getPointerToRoutine(npc->getRoutineId()); }

    // What the human said last ("-" for nothing since the last call).
    std::wstring said(TestHuman* h)
    {
        std::wstring t = barks[h]->text;
        barks[h]->text = L"-";
        return t;
    }

    // Every line a bark key can draw, in the configured language.
    std::set<std::wstring> linesOf(TestHuman* h, const char* key)
    {
        std::set<std::wstring> lines;
        const std::wstring kept = barks[h]->text;
        for (int k = 0; k < 300; ++k) {
            h->drawAutoMessage(key);
            lines.insert(barks[h]->text);
        }
        barks[h]->text = kept;
        return lines;
    }

    bool saidKey(TestHuman* h, const char* key)
    {
        const std::wstring t = said(h);
        return t != L"-" && linesOf(h, key).count(t) > 0;
    }

    // Moves a node's animation on by `ms`, as the scene graph's drawing does.
    static void animateFor(irr::scene::IAnimatedMeshSceneNode* node, unsigned now)
    {
        node->OnAnimate(now);
        node->animateJoints(true);
    }

    std::vector<RecordingText*> humanRecorders;
    std::map<TestHuman*, RecordingText*> barks;
};

} // namespace testing_support
