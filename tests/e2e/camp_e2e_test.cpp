// The camp's guards through the real program loop, on the demo data: the
// hero arrives at the camp, sneaks up on the watchman and knocks him out
// from behind unseen, walks into the patrol's view (the alarm rises and the
// siren sounds), leaves and comes back, and the watchman still lies where
// he fell. The play is input events only; the camp has no road of its own
// yet, so the two journeys are asked of the game as its transporter would.
#include "ai/aimanager.h"
#include "ai/object_human.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "objects/object_soundemitter.h"
#include "player/player.h"
#include "scene/s_map.h"
#include "scene/scenehandler.h"
#include "support/events.h"
#include "support/harness.h"
#include "support/opening_run.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace irr;
using testing_support::keyEvent;
using testing_support::OpeningRun;
using testing_support::TempDirTest;
using testing_support::TestApp;

class CampE2E : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
    }

    Game* game() { return app->getGame(); }
    Player* hero() { return game()->getPlayer(); }
    AIManager* ai() { return game()->getAIManager(); }

    void key(int action, bool down)
    {
        const auto code = static_cast<EKEY_CODE>(app->getConfig()->keyCode[action]);
        app->getDevice()->postEventFromUser(keyEvent(code, down));
    }

    // The game travels to `scene` and the arrival's fade is over.
    void travel(OpeningRun& run, const char* scene)
    {
        game()->setDestination(scene, "start", 1);
        for (int k = 0; k < 2000; ++k) {
            run.frame();
            if (std::strcmp(game()->getSceneHandler()->getSceneId(), scene) == 0 &&
                std::strcmp(game()->getSceneId(), "null") == 0 && game()->getState() == GS_PLAY)
                break;
        }
        ASSERT_STREQ(game()->getSceneHandler()->getSceneId(), scene);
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
        ALint state = 0;
        alGetSourcei(siren->getSound()->getSource(), AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    TestApp app;
};

TEST_F(CampE2E, AKnockOutUnseenThenTheAlarmAndTheBodyStillThereOnReturn)
{
    OpeningRun run(app);
    run.splashToTitle();
    run.chooseLanguage(LN_ENGLISH);
    run.newGameOnFirstSlot();
    // The opening, until the hero is himself again.
    run.walkToTheTelevision();
    run.watchTheTelevision();
    run.sitOnTheCouch();
    run.watchTheLegend();
    ASSERT_NO_FATAL_FAILURE(travel(run, "sur_a_camp"));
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
    ASSERT_NO_FATAL_FAILURE(travel(run, "sur_sghouse_day"));
    ASSERT_NO_FATAL_FAILURE(travel(run, "sur_a_camp"));
    object::Human* again = guard("guard0");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getStunned());
    EXPECT_EQ(again->getStatus(), OS_KILLED);
    EXPECT_TRUE(again->getNode()->isVisible());
    EXPECT_LT(again->getNode()->getPosition().getDistanceFrom(fell), 1.0f);
}
