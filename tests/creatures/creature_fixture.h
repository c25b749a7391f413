// Creatures in the generated room "test_box" with the hero, on the null
// driver. The test runs the creatures' frames itself, sets their frames
// directly and seeds the random numbers so that each choice is known.
#pragma once

#include "ai/npc_fixture.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "hud/hudmanager.h"

#include <cstdlib>

namespace testing_support {

class CreatureTest : public NPCTest {
protected:
    void SetUp() override
    {
        NPCTest::SetUp();
        if (HasFatalFailure())
            return;
        // The first draw seeds from the clock; the tests' seeds come after.
        random(0, 0);
        game->getInventory()->setOutfit(OF_BASE);
    }

    // A creature of class T loaded at `at`, in the scene.
    template <class T>
    T* make(irr::core::vector3df at, const char* name = "creature")
    {
        auto* creature = adopt(new T(&app.zarvel()));
        creature->setName(name);
        creature->load(at);
        return creature;
    }

    // A seed whose next random(min, max) gives `value`; the draw itself is
    // the next one the game makes.
    static unsigned seedFor(int min, int max, int value)
    {
        for (unsigned s = 1; s < 10000; ++s) {
            std::srand(s);
            if (random(min, max) == value) {
                std::srand(s);
                return s;
            }
        }
        ADD_FAILURE() << "no seed gives " << value;
        return 0;
    }

    static void showFrame(object::NPC* creature, int frame)
    {
        creature->getNode()->setCurrentFrame(static_cast<irr::f32>(frame));
    }

    static int frameOf(object::NPC* creature)
    {
        return static_cast<int>(creature->getNode()->getFrameNr());
    }

    int heroHp() const { return player->getHp(); }
    int score() const { return game->getProgressManager()->getScore(); }

    // The radar's blips of this frame, with the radar equipped.
    const std::vector<RadarEntry>& radar() const { return game->getHUD()->getRadarEntries(); }
};

} // namespace testing_support
