// The Teira realm script on the demo data: a started game enters the
// realm's own maps as a scene change does, and the test plays frames of
// fixed length while it sets the quests, the hero and the map's entities.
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
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

class TeiraTest : public testing_support::LoadedGameTest {
protected:
    // Enters the map at `target` and plays until its arrival is over;
    // the scene's first frame has run.
    S_Map* enter(const char* id, const char* target = "start")
    {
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
    void placeHero(irr::core::vector3df at) { hero()->getNode()->setPosition(at); }

    // Page `page` of the object's dialog read, as the player leaves it.
    void read(const char* name, unsigned int page)
    {
        Object* o = object(name);
        ASSERT_NE(o, nullptr) << name;
        o->getDialog(false)->getPage(page)->read = true;
    }

    // The two-handed gun the hero carries.
    void carry(int weapon) { inventory()->getWeapon(2)->setWeapon(weapon); }
    int carried() { return inventory()->getWeapon(2)->getWeapon(); }
};
