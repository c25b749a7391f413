// The spawner: its pool waits for the alarm, then comes in one guard at a
// time after the delay and by the frequency, never more alive than the
// amount, never with the hero at the spawn point; bodies vanish after a
// while.
#include "human_fixture.h"

#include "objects/object_spawner.h"

#include <gtest/gtest.h>

using namespace irr;
using testing_support::HumanTest;
using testing_support::TestHuman;

class SpawnerTest : public HumanTest {
protected:
    // Builds the spawner in the order the tests rely on: name, kind of human and wake word first,
    // load() last, since load() fills the pool and names the spawner in its log line. With a word
    // the spawner starts inactive; nullptr leaves out that step, so it counts from the first
    // frame.
    object::Spawner* makeSpawner(const char* word, int amount, int max, float frequency,
                                 float delay)
    {
        auto* s = new object::Spawner(&app.zarvel());
        s->setName("sq");
        s->setHuman("soldier", W_LOCK91, 0, "");
        if (word) {
            s->setActive(false);
            s->activatedBy(word);
        }
        s->load(core::vector3df(100, 0, 100), 0, amount, max, frequency, delay);
        return adopt(s);
    }

    int alive(object::Spawner* s)
    {
        int n = 0;
        // A guard counts when it is both active and not killed; the bool adds 1 or 0 to n. Pool
        // guards that have not come in yet do not raise the count.
        for (object::Human* h : s->getHumans())
            n += h->getActive() && !h->getKilled();
        return n;
    }
};

TEST_F(SpawnerTest, WaitsForTheAlarmThenBringsGuardsInAfterTheDelayAndByTheFrequency)
{
    object::Spawner* s = makeSpawner("alarm", 2, 5, 1000, 2000);
    ASSERT_EQ(s->getHumans().size(), 5u);
    // 100 frames of 50 ms make 5000 ms, well past the delay of 2000, so a delay that ran without
    // the alarm would show up here.
    for (int k = 0; k < 100; ++k) {
        tick(50);
        s->draw();
    }
    EXPECT_FALSE(s->getActive());
    EXPECT_EQ(s->getIterator(), 0);

    ai->setAlarm(60000);
    tick(50);
    s->draw();
    EXPECT_TRUE(s->getActive()) << "wakes with the alarm";
    // Time is counted from the frame after the waking one. The delay has to be exceeded, so 2000
    // ms is not yet enough and the frame at 2050 brings the guard in; the cap of 5000 ends the
    // loop if none comes.
    float awake = 0;
    while (s->getIterator() == 0 && awake < 5000) {
        tick(50);
        awake += 50;
        s->draw();
    }
    EXPECT_NEAR(awake, 2050, 50) << "the first after more than the delay";
    object::Human* first = s->getHumans()[0];
    EXPECT_TRUE(first->getActive());
    EXPECT_TRUE(first->getNode()->isVisible());
    // The spawner was loaded at height 0, and its guard stands 8 units above that.
    EXPECT_EQ(first->getNode()->getPosition(), core::vector3df(100, 8, 100));

    float wait = 0;
    while (s->getIterator() == 1 && wait < 5000) {
        tick(50);
        wait += 50;
        s->draw();
    }
    EXPECT_NEAR(wait, 1050, 50) << "the next after more than the frequency";
    // Ten more seconds are ten times the frequency, so only the amount of 2 can keep the iterator
    // from moving on.
    for (int k = 0; k < 200; ++k) {
        tick(50);
        s->draw();
    }
    EXPECT_EQ(s->getIterator(), 2) << "never more than two alive";
    EXPECT_EQ(alive(s), 2);

    s->getHumans()[0]->kill();
    // 30 frames are 1500 ms, enough for one wait of 1000 but not for a second one.
    for (int k = 0; k < 30; ++k) {
        tick(50);
        s->draw();
    }
    EXPECT_EQ(s->getIterator(), 3) << "a fallen guard lets the next one in";
    EXPECT_FALSE(s->getHumans()[0]->getActive());
}

TEST_F(SpawnerTest, NoGuardComesInWhileTheHeroStandsAtTheSpawnPoint)
{
    object::Spawner* s = makeSpawner(nullptr, 1, 2, 100, 0);
    // The hero is 100 units from the spawn point, which still blocks it: a second passes with no
    // delay and a frequency of only 100 ms.
    placeHero(core::vector3df(100, 0, 200));
    for (int k = 0; k < 20; ++k) {
        tick(50);
        s->draw();
    }
    EXPECT_EQ(s->getIterator(), 0);
    placeHero(core::vector3df(-200, 0, -200));
    // Three frames give 150 ms, past the frequency of 100, and the amount of 1 stops a second
    // guard.
    tick(50);
    s->draw();
    tick(50);
    s->draw();
    tick(50);
    s->draw();
    EXPECT_EQ(s->getIterator(), 1);
}

TEST_F(SpawnerTest, ABodyVanishesAfterTenSecondsAndAnEmptyPoolSwitchesOff)
{
    object::Spawner* s = makeSpawner(nullptr, 1, 1, 0, 0);
    tick(50);
    s->draw();
    ASSERT_EQ(s->getIterator(), 1);
    object::Human* h = s->getHumans()[0];
    h->stun();
    float t = 0;
    // The body goes on the first 100 ms frame past 10000, hence 10100; the 20000 cap keeps a body
    // that stays from hanging the test.
    while (h->getNode()->isVisible() && t < 20000) {
        tick(100);
        t += 100;
        s->draw();
    }
    EXPECT_NEAR(t, 10100, 100);
    EXPECT_FALSE(h->getActive());
    EXPECT_FALSE(s->getActive()) << "every guard in and none alive";

    object::Spawner* none = makeSpawner(nullptr, 1, 0, 0, 0);
    tick(50);
    none->draw();
    EXPECT_FALSE(none->getActive());
}

TEST_F(SpawnerTest, AShotsSpawnerWakesOnAGuardsShot)
{
    object::Spawner* s = makeSpawner("shots", 1, 1, 0, 0);
    TestHuman* shooter = makeHuman(core::vector3df(0, 0, 0));
    tick(50);
    s->draw();
    EXPECT_FALSE(s->getActive());
    shooter->setStatus(OS_ATTACK);
    routine(shooter).playerVisible = 0;
    // The loop ends on the frame that reports the shot, and the spawner is drawn next with no tick
    // between, so it sees the shot while it still counts.
    for (int k = 0; k < 20 && !shooter->shot(); ++k) {
        tick(50);
        shooter->draw();
    }
    ASSERT_TRUE(shooter->shot());
    s->draw();
    EXPECT_TRUE(s->getActive());
}

TEST_F(SpawnerTest, AStopAskedForWhileThePoolIsBuiltEndsItWhereItIs)
{
    // The device has to be closed before the spawner is made, because load() looks for the stop
    // while it builds; otherwise it would build a million guards.
    app->getDevice()->closeDevice(); // the player closed the window
    object::Spawner* s = makeSpawner(nullptr, 1, 1000000, 0, 0);
    EXPECT_TRUE(s->getHumans().empty());
    EXPECT_TRUE(testing_support::contains(
        testing_support::logLines(), "Spawner::load() -> stop asked for, 0 of 1000000 guards of sq built"));
    tick(50);
    s->draw();
    EXPECT_FALSE(s->getActive()) << "an empty pool switches off";
}
