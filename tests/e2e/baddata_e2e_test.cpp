// Damaged models and levels met through the game's own loading paths: the
// hero's model at a new game, a level at a scene change. Each is named in
// an "ERROR : ..." line, the game goes on with its stand-in, and it keeps
// running frames.
#include "core/game.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "scene/scenehandler.h"
#include "support/harness.h"
#include "support/opening_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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
