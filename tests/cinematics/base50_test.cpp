// The five cut-scenes of the Suraja base, each played through its own map
// in the real program loop, its dialogs clicked through as a player does,
// to the scene it hands over to, with the quest changes it makes.
#include "cinematics/s_50_caught.h"
#include "cinematics/s_50_lyria01.h"
#include "cinematics/s_50_major.h"
#include "cinematics/s_50_prison.h"
#include "cinematics/s_50_vision.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "objects/object_door.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/scenehandler.h"
#include "scripts/suraja_base.h"
#include "support/harness.h"
#include "support/opening_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

using namespace irr;
using testing_support::logLines;
using testing_support::OpeningRun;

namespace {
// Serves both as the id of the base's own quest and as the value the campaign quest's status takes
// while that mission is on.
const int MISSION = 50;
} // namespace

class Base50Test : public testing_support::LoadedGameTest {
protected:
    Quest* mission() { return game->getProgressManager()->getQuest(MISSION, false); }
    Inventory* inv() { return game->getInventory(); }

    template <class C> C* enter(const char* key)
    {
        // The campaign is put on this mission before the scene is asked for, so that the scene
        // starts with it.
        game->getProgressManager()->getQuest(QUEST_CAMPAIGN, false)->status = MISSION;
        game->setDestination(key, "null", 1);
        for (int i = 0; i < 500; ++i) {
            run.frame();
            // Arrival needs both: the handler has the scene loaded, and the game has no
            // destination left waiting.
            if (std::strcmp(game->getSceneHandler()->getSceneId(), key) == 0 &&
                std::strcmp(game->getSceneId(), "null") == 0)
                break;
        }
        C* c = dynamic_cast<C*>(game->getSceneHandler()->getScene());
        EXPECT_NE(c, nullptr) << key;
        return c;
    }

    // Frames until the cut-scene asks for `next`, each dialog page clicked on
    // as it shows; `watch` sees every frame. False when it never asks.
    bool playThrough(const char* next, int maxFrames,
                     const std::function<void()>& watch = [] {})
    {
        HUDManager* hud = game->getHUD();
        for (int i = 0; i < maxFrames; ++i) {
            // The request is looked for before another frame is played, so the loop ends with the
            // cut-scene still there for the caller to inspect.
            if (std::strcmp(game->getSceneId(), next) == 0)
                return true;
            // A click falls on every sixth turn while a dialog is open, and the turns between are
            // plain frames. Each turn calls `watch` once, whichever of the two it was.
            if (hud->getInDialog() && i % 6 == 0)
                run.click(core::position2di(512, 700));
            else
                run.frame();
            watch();
        }
        // A request made by the very last turn is caught here, since the loop ends before looking
        // again.
        return std::strcmp(game->getSceneId(), next) == 0;
    }

    void noErrors()
    {
        // The program must still be running, and no log line may begin with ERROR; rfind with
        // position 0 matches at the start of the line only, so the word further on does not count.
        EXPECT_TRUE(app->getRun());
        for (const std::string& line : logLines())
            EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
    }

    OpeningRun run{app};
};

TEST_F(Base50Test, LyriaMeetsTheArmedHeroTalksInThreeRunsAndSetsTheMissionGoing)
{
    mission()->status = 0;
    // The hand is emptied first, so the handgun found after entering can only have come from the
    // scene.
    inv()->getWeapon(0)->setWeapon(W_NULL);
    auto* c = enter<S_50_Lyria01>("50_lyria01");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getCameras().size(), 8u);
    EXPECT_EQ(inv()->getWeapon(0)->getWeapon(), W_LOCK91) << "a handgun for the scene";
    bool happy = false;
    int lastStep = 0;
    ASSERT_TRUE(playThrough("sur_a_base_outside", 6000, [&] {
        // The smile is kept once seen, because her face may have changed again by the end. The
        // step is compared with that of the turn before, starting from 0, so a step back on any
        // turn fails.
        happy = happy || c->getLyriaFace() == 1;
        EXPECT_GE(c->getStep(), lastStep) << "the steps only go on";
        lastStep = c->getStep();
    }));
    EXPECT_STREQ(game->getTarget(), "fromCn");
    EXPECT_EQ(c->getStep(), 13);
    EXPECT_TRUE(happy) << "she smiles at him";
    EXPECT_EQ(mission()->status, 1) << "the talk sets the mission going";
    noErrors();
}

TEST_F(Base50Test, CaughtTheHeroLosesHisGearAndKeycardBGoesToTheMajor)
{
    mission()->status = 1;
    // A weapon, a grenade and the keycard are given so that there is something to take: the checks
    // after the scene would pass on empty hands.
    inv()->getWeapon(0)->setWeapon(W_NEBULA);
    inv()->setEquipment(0, EQP_GRENADE);
    inv()->addItem(suraja::KEYCARD_B, L"", suraja::KEYCARD_ICON);
    auto* c = enter<S_50_Caught>("50_caught");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(game->getPlayer()->getGState(), STA_C_PAUSE) << "he lies where he fell";
    ASSERT_TRUE(playThrough("sur_a_base_se_prison_cell2", 4000));
    EXPECT_EQ(mission()->status, 2);
    EXPECT_EQ(mission()->var[2], 1);
    EXPECT_EQ(inv()->getWeapon(0)->getWeapon(), W_NULL);
    EXPECT_EQ(inv()->getOutfit(), OF_PRISONER);
    EXPECT_FALSE(inv()->getItem(suraja::KEYCARD_B));
    noErrors();
}

TEST_F(Base50Test, TheMajorShootsTheHeroTakesCoverAndTheCameraZoomsOntoTheMajor)
{
    mission()->status = 2;
    auto* c = enter<S_50_Major>("50_major");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->getCameras().size(), 2u);
    bool crouched = false;
    // Starts from the field of view at entry and keeps the smallest one met, so a zoom that has
    // opened again by the end still counts. PI / 8 is 22.5 degrees.
    float narrowest = c->getCameras()[0]->getFOV();
    ASSERT_TRUE(playThrough("sur_a_base_n", 4000, [&] {
        crouched = crouched || game->getPlayer()->getState(STA_CROUCH);
        narrowest = std::min(narrowest, c->getCameras()[0]->getFOV());
    }));
    EXPECT_STREQ(game->getTarget(), "fromCn");
    EXPECT_TRUE(crouched) << "behind the cover";
    EXPECT_LT(narrowest, core::PI / 8) << "a scope-like zoom";
    EXPECT_EQ(mission()->status, 2) << "the fight is the map's";
    noErrors();
}

TEST_F(Base50Test, TheVisionTurnsThePictureForTenSecondsThenLeavesInWhite)
{
    mission()->status = 1;
    auto* c = enter<S_50_Vision>("50_vision");
    ASSERT_NE(c, nullptr);
    EXPECT_LT(c->getCameras()[0]->getFOV(), 0.0f) << "upside down";
    EXPECT_EQ(game->getHUD()->getFilterLevel(), 4);
    int frames = 0;
    ASSERT_TRUE(playThrough("sur_a_base_outside", 1000, [&] { ++frames; }));
    EXPECT_STREQ(game->getTarget(), "fromVision");
    // One turn is 20 ms, so ten seconds are 500 turns, give or take five. The limit of 1000 turns
    // leaves room to see a scene that runs too long.
    EXPECT_NEAR(frames * 20, 10000, 100);
    EXPECT_EQ(game->getHUD()->getFilterLevel(), 0);
    noErrors();
}

TEST_F(Base50Test, LyriaFreesTheHeroAndArmsHimWithASilencedNebulaAndACharge)
{
    mission()->status = 2;
    // The breach is set open beforehand, so the 0 checked at the end is a change the scene made.
    mission()->var[0] = 1;
    auto* c = enter<S_50_Prison>("50_prison");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->getActors()->size(), 5u);
    EXPECT_FALSE(game->getPlayer()->getNode()->isVisible()) << "an actor plays him";
    auto* cell = dynamic_cast<object::Door*>(c->object("cellDoor", true));
    ASSERT_NE(cell, nullptr);
    bool opened = false;
    ASSERT_TRUE(playThrough("sur_a_base_se_prison", 12000, [&] {
        // An offset above 0 on any turn is remembered, so a door that has shut again before the
        // hand-over still counts as opened.
        opened = opened || cell->getActualOffset() > 0;
    }));
    EXPECT_TRUE(opened);
    EXPECT_STREQ(game->getTarget(), "fromCn");
    Weapon* nebula = inv()->getWeapon(0);
    EXPECT_EQ(nebula->getWeapon(), W_NEBULA);
    EXPECT_EQ(nebula->getAttribute("clip"), 15);
    EXPECT_EQ(nebula->getAttribute("laser"), 1);
    EXPECT_TRUE(game->getProgressManager()->getWeapon(W_NEBULA));
    EXPECT_EQ(inv()->getActiveEquipment(), EQP_EXPLOSIVE);
    EXPECT_EQ(mission()->var[0], 0) << "the breach is closed again";
    noErrors();
}
