// The camp's guards through the real program loop, on the demo data: from a
// game saved at the Order's post on Suraja the hero boards the ship (its
// arrival cut-scene sets him down in the camp), sneaks up on the watchman
// and knocks him out from behind unseen, walks into the patrol's view (the
// alarm rises and the siren sounds), climbs back aboard at the landing
// ground (its leaving cut-scene brings him to the post), flies in again,
// and the watchman still lies where he fell. The play is input events only.
#include "ai/aimanager.h"
#include "ai/object_human.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/savedgame.h"
#include "core/savesystem.h"
#include "core/zarvel.h"
#include "objects/object_soundemitter.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/s_map.h"
#include "scene/scenehandler.h"
#include "support/events.h"
#include "support/harness.h"
#include "support/opening_run.h"
#include "support/saved_slot.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace irr;
using testing_support::keyEvent;
using testing_support::OpeningRun;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

// A game saved on the first slot at the Order's post on Suraja, in uniform,
// with the quests of a running campaign.
void saveAtThePost()
{
    testing_support::writeFirstSlot("arc_suraja", 8, OF_ORDER_NH);
}

} // namespace

class CampE2E : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        testing_support::writeFile("zarvel.cfg", "resolution = 1024x768\n");
        saveAtThePost();
    }

    Game* game() { return app->getGame(); }
    Player* hero() { return game()->getPlayer(); }
    AIManager* ai() { return game()->getAIManager(); }

    void key(int action, bool down)
    {
        const auto code = static_cast<EKEY_CODE>(app->getConfig()->keyCode[action]);
        app->getDevice()->postEventFromUser(keyEvent(code, down));
    }

    // Through the ship's door of the post: the arrival cut-scene, then the
    // camp with its fade over.
    void boardAtThePost(OpeningRun& run)
    {
        run.useFrom(0, 180, 0, 1);
        ASSERT_NO_FATAL_FAILURE(run.arriveIn("50_arrival"));
        EXPECT_TRUE(hero()->getCinematicMode());
        ASSERT_NO_FATAL_FAILURE(run.arriveIn("sur_a_camp"));
        run.frames(20);
    }

    object::Human* guard(const char* name)
    {
        Scene* scene = game()->getSceneHandler()->getScene();
        return dynamic_cast<object::Human*>(scene->object(name, true));
    }

    bool sirenPlaying()
    {
        auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
        object::SoundEmitter* siren = map->sound("alarmSound");
        const ALint state = siren->getSound()->getState();
        return state == AL_PLAYING;
    }

    TestApp app;
};

TEST_F(CampE2E, AKnockOutUnseenThenTheAlarmAndTheBodyStillThereOnReturn)
{
    OpeningRun run(app);
    ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(LN_ENGLISH));
    ASSERT_NO_FATAL_FAILURE(run.loadTheFirstSlot("arc_suraja"));
    ASSERT_NO_FATAL_FAILURE(boardAtThePost(run));
    ASSERT_EQ(hero()->getSurajaGuy(), 0);

    object::Human* watchman = guard("guard0");
    ASSERT_NE(watchman, nullptr);
    const core::vector3df post = watchman->getNode()->getPosition();

    // Sneak up behind him: the discreet walk makes no noise.
    key(AKC_DISCRETE, true);
    key(AKC_MOVE_FORWARD, true);
    for (int k = 0; k < 1500; ++k) {
        run.frame();
        core::vector3df gap = post - hero()->getNode()->getPosition();
        gap.Y = 0;
        if (gap.getLength() < 50)
            break;
    }
    key(AKC_MOVE_FORWARD, false);
    key(AKC_DISCRETE, false);
    run.frames(5);
    EXPECT_EQ(ai()->getRoutine(watchman->getRoutineId()).state, AS_NORMAL) << "unseen, unheard";

    // A tap of the second action key: the knock-out.
    key(AKC_ACTION2, true);
    run.frames(5);
    key(AKC_ACTION2, false);
    for (int k = 0; k < 1000 && !watchman->getStunned(); ++k)
        run.frame();
    ASSERT_TRUE(watchman->getStunned());
    EXPECT_FALSE(watchman->getKilled());
    EXPECT_LE(ai()->getAlarm(), 0) << "nobody saw it";
    run.frames(30);
    EXPECT_EQ(hero()->getGState(), STA_C_NORMAL);
    const core::vector3df fell = watchman->getNode()->getPosition();

    // East, onto the patrol's path, until he sees the hero.
    key(AKC_MOVE_RIGHT, true);
    for (int k = 0; k < 1500 && hero()->getNode()->getPosition().X < 440; ++k)
        run.frame();
    key(AKC_MOVE_RIGHT, false);
    for (int k = 0; k < 3000 && ai()->getAlarm() <= 0; ++k)
        run.frame();
    ASSERT_GT(ai()->getAlarm(), 0) << "the patrol raised the alarm";
    run.frames(3);
    EXPECT_TRUE(sirenPlaying());

    // Away and back: the watchman still lies where he fell.
    // South to the landing ground's edge, then west to the ship's ladder,
    // clear of the body; aboard, the ship flies off to the post.
    run.useFrom(0, -430, 0, -1, true);
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("50_leaving"));
    ASSERT_NO_FATAL_FAILURE(run.arriveIn("arc_suraja"));
    run.frames(20);
    ASSERT_NO_FATAL_FAILURE(boardAtThePost(run));
    object::Human* again = guard("guard0");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getStunned());
    EXPECT_EQ(again->getStatus(), OS_KILLED);
    EXPECT_TRUE(again->getNode()->isVisible());
    EXPECT_LT(again->getNode()->getPosition().getDistanceFrom(fell), 1.0f);
}
