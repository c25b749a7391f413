// Damaged models and levels met through the game's own loading paths: the
// hero's model at a new game, a level at a scene change. Each is named in
// an "ERROR : ..." line, the game goes on with its stand-in, and it keeps
// running frames. And hostile entity files met at a scene change: values
// out of the level's reach, a spawner larger than a level holds, a node
// that the level script needs and the file lacks.
#include "core/game.h"
#include "core/zarvel.h"
#include "objects/object_spawner.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/harness.h"
#include "support/opening_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>

using testing_support::logLines;
using testing_support::OpeningRun;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

enum class Damage { CUT_IN_HALF, SIZE_BIT_FLIPPED, RANDOM_BYTES };

const char* const DAMAGE_NAMES[] = {"CutInHalf", "SizeBitFlipped", "RandomBytes"};

void PrintTo(Damage d, std::ostream* os)
{
    *os << DAMAGE_NAMES[static_cast<int>(d)];
}

// The model of the hero a new game begins with (the restricted character)
// and the level of a scene change.
const char* const NEW_GAME_HERO = "models/surajaguy.b3d";
const char* const LEVEL = "test_box.bsp";

std::string damaged(std::string bytes, Damage damage)
{
    switch (damage) {
    case Damage::CUT_IN_HALF:
        bytes.resize(bytes.size() / 2);
        break;
    case Damage::SIZE_BIT_FLIPPED:
        // The top bit of the first size field: the model's main chunk, the
        // level's entity lump offset.
        bytes[bytes.size() > 7 && bytes.compare(0, 4, "BB3D") == 0 ? 7 : 11] ^= 0x40;
        break;
    case Damage::RANDOM_BYTES: {
        unsigned seed = 99;
        for (char& c : bytes) {
            seed = seed * 1103515245u + 12345u;
            c = static_cast<char>(seed >> 16);
        }
        break;
    }
    }
    return bytes;
}

class BadDataE2E : public TempDirTest, public ::testing::WithParamInterface<Damage> {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        testing_support::writeFile("zarvel.cfg", "resolution = 1024x768\n");
    }

    // Puts the damaged file in a folder that the engine searches before
    // data.bin, as a modded or half-copied file would be found.
    void shadowWithDamagedCopy(const char* name)
    {
        irr::io::IFileSystem* fs = app->getDevice()->getFileSystem();
        irr::io::IReadFile* f = fs->createAndOpenFile(name);
        ASSERT_NE(f, nullptr) << name;
        std::string bytes(static_cast<std::size_t>(f->getSize()), '\0');
        f->read(&bytes[0], static_cast<irr::u32>(bytes.size()));
        f->drop();
        mkdir("shadow", 0755);
        const char* base = std::strrchr(name, '/');
        testing_support::writeFile(std::string("shadow/") + (base ? base + 1 : name),
                                   damaged(bytes, GetParam()));
        ASSERT_TRUE(fs->addFileArchive("shadow", true, true, irr::io::EFAT_FOLDER));
        ASSERT_TRUE(fs->moveFileArchive(fs->getFileArchiveCount() - 1,
                                        -static_cast<irr::s32>(fs->getFileArchiveCount())));
    }

    // Every load of the file names it in one line, and nothing else fails.
    void expectNamed(const char* name)
    {
        const std::vector<std::string> lines = logLines();
        const std::string prefix = std::string("ERROR : ") + name + " : ";
        int named = 0;
        for (const std::string& l : lines) {
            if (l.rfind(prefix, 0) == 0)
                ++named;
            else
                EXPECT_EQ(l.find("ERROR"), std::string::npos) << l;
        }
        EXPECT_GE(named, 1);
    }

    TestApp app;
};

TEST_P(BadDataE2E, ADamagedHeroModelAtANewGameGivesAnErrorLineAndTheGamePlaysOn)
{
    const char* const name = NEW_GAME_HERO;
    OpeningRun run(app);
    ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
    ASSERT_NO_FATAL_FAILURE(shadowWithDamagedCopy(name));
    ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(LN_ENGLISH));
    ASSERT_NO_FATAL_FAILURE(run.newGameOnFirstSlot());
    run.frames(50);
    EXPECT_TRUE(app->getRun());
    EXPECT_NE(app->getGame()->getPlayer()->getNode(), nullptr) << "the hero's stand-in";
    expectNamed(name);
}

TEST_P(BadDataE2E, ADamagedLevelAtASceneChangeGivesAnErrorLineAndAnEmptyLevel)
{
    const char* const name = LEVEL;
    OpeningRun run(app);
    ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(LN_ENGLISH));
    ASSERT_NO_FATAL_FAILURE(run.newGameOnFirstSlot());
    ASSERT_NO_FATAL_FAILURE(shadowWithDamagedCopy(name));

    Game* game = app->getGame();
    game->setDestination("test_box", "start", 1);
    for (int i = 0; i < 300 && std::strcmp(game->getSceneHandler()->getSceneId(), "test_box") != 0;
         ++i)
        run.frame();
    ASSERT_STREQ(game->getSceneHandler()->getSceneId(), "test_box");
    run.frames(100);
    EXPECT_TRUE(app->getRun());
    EXPECT_STREQ(game->getSceneId(), "null") << "the scene change came to its end";
    expectNamed(name);
}

INSTANTIATE_TEST_SUITE_P(Damages, BadDataE2E,
                         ::testing::Values(Damage::CUT_IN_HALF, Damage::SIZE_BIT_FLIPPED,
                                           Damage::RANDOM_BYTES),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             return std::string(DAMAGE_NAMES[static_cast<int>(info.param)]);
                         });

} // namespace

namespace {

// A game folder whose entity files are copies, so that a test can spoil
// one of them.
class HostileLevelE2E : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData(true);
        std::filesystem::remove("scripts");
        std::filesystem::copy(testing_support::gameDir() + "/scripts", "scripts",
                              std::filesystem::copy_options::recursive);
        testing_support::writeFile("zarvel.cfg", "resolution = 1024x768\n");
    }

    // Starts a new game, then travels to `level` with the game's own scene
    // change.
    void travelTo(OpeningRun& run, const char* level)
    {
        ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
        ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(LN_ENGLISH));
        ASSERT_NO_FATAL_FAILURE(run.newGameOnFirstSlot());
        app->getGame()->setDestination(level, "start", 1);
        for (int i = 0; i < 300 && std::strcmp(app->getGame()->getSceneHandler()->getSceneId(), level) != 0;
             ++i)
            run.frame();
        ASSERT_STREQ(app->getGame()->getSceneHandler()->getSceneId(), level);
    }

    std::vector<std::string> errorLines()
    {
        std::vector<std::string> found;
        for (const std::string& l : logLines())
            if (l.find("ERROR") != std::string::npos)
                found.push_back(l);
        return found;
    }

    TestApp app;
};

// The editor's comment line before an entity ends the worldspawn.
std::string entity(const char* classWord, const std::string& keys)
{
    return std::string("// entity\n{\n\"classname\" \"") + classWord + "\"\n" + keys + "}\n";
}

} // namespace

TEST_F(HostileLevelE2E, OriginsOutOfTheLevelAndAHugeSpawnerAreRefusedAndTheLevelPlays)
{
    std::string map = "{\n\"classname\" \"worldspawn\"\n}\n" +
                      entity("func_target", "\"name\" \"start\"\n\"origin\" \"0 0 16\"\n") +
                      entity("junction", "\"id\" \"0\"\n\"origin\" \"nan nan 0\"\n\"link0\" \"1\"\n") +
                      entity("junction", "\"id\" \"1\"\n\"origin\" \"100 inf 0\"\n\"link0\" \"0\"\n");
    map += entity("npc_human", "\"name\" \"lost\"\n\"origin\" \"nan 0 nan\"\n\"angle\" \"2147483647\"\n"
                               "\"behavior\" \"hostile\"\n\"aitype\" \"followpath\"\n");
    map += entity("npc_human", "\"name\" \"far\"\n\"origin\" \"-inf 0 0\"\n\"behavior\" \"suspicious\"\n");
    map += entity("npc_spawner", "\"name\" \"crowd\"\n\"model\" \"soldier\"\n\"origin\" \"100 100 8\"\n"
                                 "\"max\" \"1000000\"\n\"amount\" \"1000000\"\n\"frequency\" \"50\"\n");
    map += entity("func_teleporttarget", "\"origin\" \"nan 0 0\"\n\"tposition\" \"0 0 1e38\"\n");
    testing_support::writeFile("scripts/maps/test_box.map", map);

    OpeningRun run(app);
    ASSERT_NO_FATAL_FAILURE(travelTo(run, "test_box"));
    run.frames(200);
    EXPECT_TRUE(app->getRun());

    Scene* level = app->getGame()->getSceneHandler()->getScene();
    ASSERT_NE(level, nullptr);
    auto* crowd = dynamic_cast<object::Spawner*>(level->object("crowd", true));
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(crowd->getHumans().size(), 5u);

    const std::vector<std::string> errors = errorLines();
    EXPECT_EQ(errors.size(), 8u);
    for (const std::string& e : errors)
        EXPECT_EQ(e.rfind("ERROR : scripts/maps/test_box.map : line ", 0), 0u) << e;
}

TEST_F(HostileLevelE2E, ANodeTheLevelScriptNeedsAndTheFileLacksEndsTheRunAsAnError)
{
    // The training hall's script shows its door lamps from the first frame.
    const std::string path = "scripts/maps/arc_training.map";
    std::string map = testing_support::readFile(path);
    const std::string lamp = "\"name\" \"blueBB\"";
    ASSERT_NE(map.find(lamp), std::string::npos);
    map.replace(map.find(lamp), lamp.size(), "\"name\" \"blueLamp\"");
    testing_support::writeFile(path, map);

    OpeningRun run(app);
    ASSERT_NO_FATAL_FAILURE(travelTo(run, "arc_training"));
    for (int i = 0; i < 50 && app->getRun(); ++i)
        run.frame();
    EXPECT_FALSE(app->getRun());
    app.shutDown();

    const std::vector<std::string> lines = logLines();
    EXPECT_TRUE(testing_support::contains(
        lines, "ERROR : Scene::node() -> Unknown ID \"blueBB\" : not in scripts/maps/arc_training.map"));
    EXPECT_TRUE(testing_support::contains(lines, "ERROR : PROGRAM TERMINATED"));
    EXPECT_TRUE(testing_support::contains(lines, "Exited after an error."));
    EXPECT_FALSE(testing_support::contains(lines, "Exited without errors."));
}
