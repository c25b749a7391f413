// The camp of mission 50 on its own entity file: the ship and its rotors
// as the map places them, and the siren that sounds with the base's alarm.
#include "scene/s_map.h"

#include "ai/aimanager.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "objects/object_soundemitter.h"
#include "player/player.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <AL/al.h>

#include <string>
#include <vector>

using namespace irr;
using testing_support::logLines;
using testing_support::putHeroInLevel;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

// Asks the OpenAL source itself, so a sound that is initial, paused or stopped counts as not
// playing. The emitter must not be null.
bool playing(object::SoundEmitter* emitter)
{
    const ALint state = emitter->getSound()->getState();
    return state == AL_PLAYING;
}

} // namespace

// Fixture for the camp's real entity file. enter() returns the map instead of storing it, so the
// tests hand it to step(), which moves the clock and runs the script without drawing any object.
class Camp : public testing_support::LoadedGameTest {
protected:
    Camp() : LoadedGameTest(-5) {}

    void SetUp() override
    {
        LoadedGameTest::SetUp();
    }

    // The camp from the game's own entity file, with mission 50 at `status`.
    S_Map* enter(int status)
    {
        ProgressManager* pmgr = app->getGame()->getProgressManager();
        // The quest is added before it is fetched, because its status is written through the
        // returned pointer, and that happens before the map loads.
        pmgr->addQuest(50);
        pmgr->getQuest(50, true)->status = status;
        testing::internal::CaptureStdout();
        auto* map = static_cast<S_Map*>(putHeroInLevel(app.zarvel(), "sur_a_camp"));
        testing::internal::GetCapturedStdout();
        return map;
    }

    void step(S_Map* map)
    {
        app.pass(20);
        testing::internal::CaptureStdout();
        map->script();
        testing::internal::GetCapturedStdout();
    }

};

TEST_F(Camp, TheShipsRotorsSpinOnItOnceTheMissionIsOver)
{
    S_Map* map = enter(4);
    scene::ISceneNode* ship = map->node("oc1", true);
    scene::ISceneNode* helix = map->node("helix", true);
    scene::ISceneNode* helix2 = map->node("helix2", true);
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(helix, nullptr);
    ASSERT_NE(helix2, nullptr);
    // Read before the first script frame, so this is the position from the entity file.
    EXPECT_EQ(ship->getPosition(), core::vector3df(-1400, 1120, 0));

    step(map);
    // One frame at status 4 is enough to hang both rotors on the ship, give each a single animator
    // and turn the ship.
    EXPECT_EQ(helix->getParent(), ship);
    EXPECT_EQ(helix2->getParent(), ship);
    EXPECT_EQ(helix->getAnimators().size(), 1u);
    EXPECT_EQ(helix2->getAnimators().size(), 1u);
    EXPECT_EQ(ship->getRotation(), core::vector3df(15, 270, 0));
    EXPECT_TRUE(app->getRun());
    for (const std::string& line : logLines())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

TEST_F(Camp, TheSirenSoundsWhileTheAlarmRuns)
{
    S_Map* map = enter(0);
    object::SoundEmitter* siren = map->sound("alarmSound", true);
    ASSERT_NE(siren, nullptr);
    EXPECT_TRUE(siren->getRepeat()) << "a loop";
    AIManager* ai = app->getGame()->getAIManager();

    ai->setAlarm(0);
    step(map);
    // step() leaves the emitter undrawn, so the test draws it before asking for its state.
    siren->draw();
    EXPECT_FALSE(playing(siren)) << "built muted, and no alarm";

    ai->setAlarm(5000);
    step(map);
    siren->draw();
    EXPECT_TRUE(playing(siren));

    ai->setAlarm(-1);
    step(map);
    // No draw() comes between the step and this check, so the script itself must stop the sound.
    EXPECT_FALSE(playing(siren)) << "stopped at once";
    EXPECT_TRUE(app->getRun());
}

TEST_F(Camp, WithoutASirenTheAlarmRuleDoesNothing)
{
    S_Map* map = enter(0);
    std::vector<Object*>& objects = *map->getObject();
    // Makes sure the siren is the last object before the last one is deleted. If the entity file
    // ever ends with something else, the test stops here instead of removing the wrong object.
    ASSERT_EQ(objects.back(), map->sound("alarmSound", true));
    delete objects.back();
    objects.pop_back();
    ASSERT_EQ(map->object("alarmSound", true), nullptr);
    // A running alarm makes the script want the siren, which is now gone, and the frame must still
    // pass.
    app->getGame()->getAIManager()->setAlarm(5000);
    step(map);
    EXPECT_TRUE(app->getRun());
}
