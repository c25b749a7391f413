// A level full of creatures: two hundred iargatrices load, hunt and play
// their sounds for 300 frames, and the run goes on.
#include "core/game.h"
#include "core/soundpool.h"
#include "core/zarvel.h"
#include "creatures/object_iargatrice.h"
#include "player/player.h"
#include "scene/scene.h"
#include "support/entity_reader.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;
using testing_support::EntityReaderTest;

// The test's own entity file beside the demo archive and sounds.
class CreatureCrowd : public EntityReaderTest {};

TEST_F(CreatureCrowd, TwoHundredIargatricesLoadAndPlay300FramesWithoutRunningOutOfSounds)
{
    // A grid over the room, with a ring of junctions to walk.
    std::string text = testing_support::WORLDSPAWN_ENTITY;
    const int corners[4][2] = {{-200, -200}, {200, -200}, {200, 200}, {-200, 200}};
    for (int j = 0; j < 4; ++j)
        text += "{\n\"classname\" \"junction\"\n\"id\" \"" + std::to_string(j) + "\"\n\"origin\" \"" +
                std::to_string(corners[j][0]) + " " + std::to_string(corners[j][1]) +
                " 0\"\n\"link0\" \"" + std::to_string((j + 1) % 4) + "\"\n\"link1\" \"" +
                std::to_string((j + 3) % 4) + "\"\n}\n";
    for (int n = 0; n < 200; ++n)
        text += "{\n\"classname\" \"npc_iargatrice\"\n\"origin\" \"" +
                std::to_string(-228 + (n % 20) * 24) + " " + std::to_string(-228 + (n / 20) * 48) +
                " 40\"\n\"startjunction\" \"" + std::to_string(n % 4) + "\"\n}\n";
    testing_support::writeFile("scripts/maps/test_box.map", text);

    Game* game = app->getGame();
    const std::size_t before = testing_support::logLines().size();
    testing::internal::CaptureStdout();
    Scene* scene = testing_support::putHeroInLevel(app.zarvel(), "test_box");
    ASSERT_NE(scene, nullptr);
    int creatures = 0;
    for (Object* o : *scene->getObject())
        if (dynamic_cast<object::Iargatrice*>(o))
            ++creatures;
    EXPECT_EQ(creatures, 200);
    // In the middle of them, running: heard and seen by many.
    game->getPlayer()->getNode()->setPosition(core::vector3df(0, 0, 0));
    app->setState(ZS_GAME);
    for (int frame = 0; frame < 300 && app->getRun(); ++frame)
        app.pass(16);
    testing::internal::GetCapturedStdout();

    EXPECT_TRUE(app->getRun()) << "no sound load or play ended the run";
    // Every creature holds its five sounds; they share one buffer per file
    // and borrow sources only while they play, never more than there are.
    SoundPool* pool = app->getSoundPool();
    ASSERT_NE(pool, nullptr);
    for (const char* file : {"iargatrice.wav", "knife2.wav", "snowstep.wav", "bite.wav",
                             "iargatrice_pain.wav"})
        EXPECT_GE(pool->bufferUsers(file), 200) << file;
    EXPECT_LE(pool->sourcesMade(), pool->sourceLimit());
    EXPECT_LE(pool->peakLent(), pool->sourceLimit());
    EXPECT_GT(pool->peakLent(), 0) << "they were heard";
    const std::vector<std::string> lines = testing_support::logLines();
    for (std::size_t i = before; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind("ERROR : ", 0), std::string::npos) << lines[i];
}
