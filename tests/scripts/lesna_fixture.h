// Lesna's realm script on the demo data: a started game enters the realm's
// own maps as a scene change does, and the test plays frames of fixed
// length while it sets the quests, the hero and the map's entities.
#pragma once

#include "ai/aimanager.h"
#include "ai/object_npc.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "hud/hudmanager.h"
#include "objects/object.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/s_map.h"
#include "scene/scenehandler.h"
#include "scripts/script_les.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace lesna_test {
struct Access;
}

// The hero's fire and condition, as the test sets them.
template <>
struct PlayerTestAccess<lesna_test::Access> {
    static bool& shoot(Player& p) { return p._shoot; }
    static int& gState(Player& p) { return p._gState; }
};

class LesnaTest : public testing_support::LoadedGameTest {
protected:
    using HeroAccess = PlayerTestAccess<lesna_test::Access>;

    // The current mission, then the map entered at `target` and played until
    // its arrival is over; the scene's first frame has run.
    S_Map* enter(const char* id, int mission, const char* target = "start")
    {
        campaign()->status = mission;
        game->setDestination(id, target, 0);
        for (int i = 0; i < 400 && !arrived(id); ++i)
            app.pass(20);
        EXPECT_TRUE(arrived(id)) << id;
        // The two frames after a load skip the scene; the third is its first.
        frames(3);
        return map();
    }
    bool arrived(const char* id)
    {
        return std::strcmp(game->getSceneHandler()->getSceneId(), id) == 0 &&
               std::strcmp(game->getSceneId(), "null") == 0;
    }
    // Whether a scene change to `id` is asked for.
    bool heading(const char* id) { return std::strcmp(game->getSceneId(), id) == 0; }
    S_Map* map() { return static_cast<S_Map*>(game->getSceneHandler()->getScene()); }

    void frames(int n, unsigned ms = 20)
    {
        for (int i = 0; i < n; ++i)
            app.pass(ms);
    }

    // The quest, made when it does not exist yet.
    Quest* quest(int id)
    {
        game->getProgressManager()->addQuest(id);
        return game->getProgressManager()->getQuest(id, true);
    }
    bool questExists(int id) { return game->getProgressManager()->getQuest(id, true) != nullptr; }
    Quest* campaign() { return quest(QUEST_CAMPAIGN); }

    Object* object(const char* name) { return map()->object(name, true); }
    object::NPC* npc(const char* name) { return dynamic_cast<object::NPC*>(object(name)); }
    Player* hero() { return game->getPlayer(); }
    Inventory* inventory() { return game->getInventory(); }
    HUDManager* hud() { return game->getHUD(); }
    ProgressManager* progress() { return game->getProgressManager(); }

    // The hero put down at a point of the level (engine axes) and left a
    // frame to settle there.
    void placeHero(irr::core::vector3df at)
    {
        hero()->getNode()->setPosition(at);
        hero()->getNode()->updateAbsolutePosition();
    }
    irr::core::vector3df heroAt() { return hero()->getNode()->getPosition(); }

    // Page `page` of the object's dialog read, as the player leaves it.
    void read(const char* name, unsigned int page)
    {
        Object* o = object(name);
        ASSERT_NE(o, nullptr) << name;
        o->getDialog(false)->getPage(page)->read = true;
    }

    // A node of the scene's extra node list, by name.
    irr::scene::ISceneNode* node(const char* name) { return map()->node(name, true); }

    // The hero's hand weapon, armed for a test.
    Weapon* arm(int id, int power)
    {
        Weapon* weapon = inventory()->getWeapon(0);
        weapon->setWeapon(id);
        hero()->setSlot(0);
        weapon->setAttribute("power", power);
        weapon->setAttribute("precision", 100);
        weapon->setAttribute("shotsNumber", 1);
        return weapon;
    }
};
