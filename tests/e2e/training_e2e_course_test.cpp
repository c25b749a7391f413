// The test course played by input events alone: keys held and released,
// clicks on the dialog box, as a player would, from the course's opening
// cut-scenes through the takedown room and the moves course into the
// shooting range. The hub's part (dressing in the locker room and the
// training hall's transfer bed) is set up as it leaves the hero.
#include "cinematics/s_cinematic.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "hud/hudmanager.h"
#include "objects/object_door.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/s_map.h"
#include "scene/scenehandler.h"
#include "support/harness.h"
#include "support/opening_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace irr;
using testing_support::OpeningRun;
using testing_support::TempDirTest;
using testing_support::TestApp;

class TrainingCourseE2E : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
    }

    Game* game() { return app->getGame(); }
    const char* scene() { return game()->getSceneHandler()->getSceneId(); }
    bool arrived(const char* id)
    {
        return std::strcmp(scene(), id) == 0 && std::strcmp(game()->getSceneId(), "null") == 0;
    }

    // Frames until the scene `id` is entered and its fade-in is over; every
    // talk on the way is read by clicking its Next button.
    void playInto(const char* id, int seconds)
    {
        for (int i = 0; i < seconds * 50 && !arrived(id); ++i) {
            if (game()->getHUD()->getInDialog())
                run->click(core::position2di(512, 700));
            else
                run->frame();
        }
        ASSERT_TRUE(arrived(id)) << "still in " << scene() << " at " << run->hero().X << ", "
                                 << run->hero().Z;
        run->frames(60);
    }

    // Reads the talk that is open to its end.
    void readToTheEnd()
    {
        for (int i = 0; i < 20 && !game()->getHUD()->getInDialog(); ++i)
            run->frame();
        ASSERT_TRUE(game()->getHUD()->getInDialog());
        for (int page = 0; page < 10 && game()->getHUD()->getInDialog(); ++page) {
            run->click(core::position2di(512, 700));
            run->frames(5);
        }
        ASSERT_FALSE(game()->getHUD()->getInDialog());
    }

    void press(int action)
    {
        run->key(action, true);
        run->frames(2);
        run->key(action, false);
        run->frames(2);
    }

    TestApp app;
    std::unique_ptr<OpeningRun> run;
};

TEST_F(TrainingCourseE2E, FromTheTransferBedThroughTheMovesCourseToTheRange)
{
    run = std::make_unique<OpeningRun>(app, 20);
    ASSERT_NO_FATAL_FAILURE(run->splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run->chooseLanguage(LN_ENGLISH));
    ASSERT_NO_FATAL_FAILURE(run->newGameOnFirstSlot());

    // Dressed for training as the locker room leaves him, lying down on
    // the training hall's bed.
    Inventory* inv = game()->getInventory();
    Player* hero = game()->getPlayer();
    hero->setSurajaGuy(0);
    inv->setOutfit(OF_TRAINING);
    inv->getWeapon(0)->setWeapon(W_LOCK91);
    inv->getWeapon(2)->setWeapon(W_CSG5);
    inv->addClip(W_LOCK91, 2);
    inv->addClip(W_CSG5, 2);
    game()->getProgressManager()->getQuest(QUEST_STORY, false)->status = 3;
    game()->setDestination("testcn0", "null", 3);

    // The two opening cut-scenes play by themselves; the instructor's word
    // is read to its end.
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test1", 90));
    EXPECT_FALSE(hero->getCinematicMode());

    // North through the takedown room's exit.
    run->key(AKC_MOVE_FORWARD, true);
    for (int i = 0; i < 500 && std::strcmp(scene(), "tra_test_moves") != 0; ++i)
        run->frame();
    run->key(AKC_MOVE_FORWARD, false);
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test_moves", 10));

    // Up the east half of the hall, clear of the laser field, to the hint.
    auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
    auto* hDoor = dynamic_cast<object::Door*>(map->object("hDoor", true));
    ASSERT_NE(hDoor, nullptr);
    const int hp = hero->getHp();
    run->walk(AKC_MOVE_FORWARD, [](core::vector3df p) { return p.Z >= 520; }, 8000);
    EXPECT_EQ(hero->getHp(), hp);
    EXPECT_TRUE(hDoor->getLocked());
    press(AKC_INFO);
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    run->frames(2);
    EXPECT_FALSE(hDoor->getLocked());

    // The door opens on the action key; beyond it, the way to the range.
    run->walk(AKC_MOVE_FORWARD, [](core::vector3df p) { return p.Z >= 590; }, 4000);
    press(AKC_ACTION);
    for (int i = 0; i < 200 && hDoor->getStatus() != object::DS_OPEN; ++i)
        run->frame();
    ASSERT_EQ(hDoor->getStatus(), object::DS_OPEN);
    run->key(AKC_MOVE_FORWARD, true);
    for (int i = 0; i < 500 && std::strcmp(scene(), "tra_test_wne") != 0; ++i)
        run->frame();
    run->key(AKC_MOVE_FORWARD, false);
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test_wne", 10));

    for (const std::string& line : testing_support::logLines())
        EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
}

TEST_F(TrainingCourseE2E, TheStealthHallsEntranceIsOutOfTheGuardsSight)
{
    run = std::make_unique<OpeningRun>(app, 20);
    ASSERT_NO_FATAL_FAILURE(run->splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run->chooseLanguage(LN_ENGLISH));
    ASSERT_NO_FATAL_FAILURE(run->newGameOnFirstSlot());
    game()->getPlayer()->setSurajaGuy(0);
    game()->getInventory()->setOutfit(OF_TRAINING);
    game()->setDestination("tra_test_stealth", "tra_test_wne", 1);
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test_stealth", 10));
    // Two full rounds of the guards' walks.
    for (int i = 0; i < 1500; ++i)
        run->frame();
    EXPECT_TRUE(arrived("tra_test_stealth"));
    auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
    EXPECT_TRUE(map->object("exitDoor")->getActive()) << "the hero was caught";
}
