// Lesna's realm script on the demo data: a started game enters the realm's
// own maps during one of its missions as a scene change does, and the test
// plays frames of fixed length while it sets the quests, the hero and the
// map's entities.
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
#include "scripts/teira_fixture.h"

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

// The Teira realm's map fixture serves every realm's maps: Lesna's adds
// the current mission, the hero's fire and the scene's named nodes.
class LesnaTest : public TeiraTest {
protected:
    using HeroAccess = PlayerTestAccess<lesna_test::Access>;

    // The current mission, then the map entered at `target` and played until
    // its arrival is over; the scene's first frame has run.
    S_Map* enter(const char* id, int mission, const char* target = "start")
    {
        campaign()->status = mission;
        return TeiraTest::enter(id, target);
    }
    // Whether a scene change to `id` is asked for.
    bool heading(const char* id) { return std::strcmp(game->getSceneId(), id) == 0; }

    HUDManager* hud() { return game->getHUD(); }
    ProgressManager* progress() { return game->getProgressManager(); }
    irr::core::vector3df heroAt() { return hero()->getNode()->getPosition(); }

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
