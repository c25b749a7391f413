// The training realm's maps from the game's own entity files, with the hero
// in them; the test runs the level script's frames itself and puts the
// characters and objects a rule looks at into the scene by hand.
#pragma once

#include "ai/aimanager.h"
#include "ai/npc_fixture.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/s_map.h"
#include "support/harness.h"
#include "support/named_object.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

class TrainingTest : public testing_support::LoadedGameTest {
  protected:
    TrainingTest() : LoadedGameTest(-5) {}

    void SetUp() override
    {
        LoadedGameTest::SetUp();
        if (HasFatalFailure())
            return;
        pmgr = game->getProgressManager();
        player = game->getPlayer();
        inv = game->getInventory();
        ai = game->getAIManager();
    }

    S_Map* enter(const char* level)
    {
        testing::internal::CaptureStdout();
        map = static_cast<S_Map*>(testing_support::putHeroInLevel(app.zarvel(), level));
        testing::internal::GetCapturedStdout();
        return map;
    }

    // One frame of `ms` milliseconds: the level script's step.
    void step(unsigned ms = 16)
    {
        app.pass(ms);
        testing::internal::CaptureStdout();
        map->script();
        testing::internal::GetCapturedStdout();
    }

    Object* named(const char* name)
    {
        auto* o = new testing_support::NamedObject(&app.zarvel(), name);
        std::vector<Object*>& list = *map->getObject();
        // Ahead of the map's own entity of that name, so that lookups find it.
        list.insert(list.begin(), o);
        return o;
    }

    // A character of the scene, found before the map's own of that name, with an AI routine of that
    // behaviour whose sight of the hero the test sets.
    testing_support::TestNPC* guard(const char* name, BEHAVIOR behavior)
    {
        auto* npc = new testing_support::TestNPC(&app.zarvel());
        npc->setName(name);
        npc->load(irr::core::vector3df(0, 0, 160), 0);
        std::vector<Object*>& list = *map->getObject();
        list.insert(list.begin(), npc);
        ai->addRoutine(npc, RT_STAND, 0);
        npc->setRoutineId(ai->getRoutineCount() - 1);
        ai->getPointerToRoutine(npc->getRoutineId())->behavior = behavior;
        return npc;
    }

    void sight(object::NPC* npc, int level)
    {
        ai->getPointerToRoutine(npc->getRoutineId())->playerVisible = level;
    }

    void placeHero(float x, float z)
    {
        player->getNode()->setPosition(irr::core::vector3df(x, 0, z));
    }

    // Whether a shown text of the GUI reads exactly `text`.
    bool shows(const std::wstring& text)
    {
        std::function<bool(irr::gui::IGUIElement*)> search = [&](irr::gui::IGUIElement* e) {
            for (irr::gui::IGUIElement* child : e->getChildren()) {
                if (child->isVisible() && text == child->getText())
                    return true;
                if (search(child))
                    return true;
            }
            return false;
        };
        return search(app->getDevice()->getGUIEnvironment()->getRootGUIElement());
    }

    bool headingFor(const char* scene, const char* target)
    {
        return std::string(game->getSceneId()) == scene && std::string(game->getTarget()) == target;
    }

    ProgressManager* pmgr = nullptr;
    Player* player = nullptr;
    Inventory* inv = nullptr;
    AIManager* ai = nullptr;
    S_Map* map = nullptr;
};
