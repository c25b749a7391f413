// The island's iargatrice through the real program loop, on the demo data,
// by input events only: from a game saved in the vivarium's transporter
// room the hero takes the transporter to the island, walks up the pass into
// the snowfield, the iargatrice sees him and attacks, he shoots it dead,
// its points come once, and when he comes back through the transporters it
// still lies dead.
#include "training_e2e_player.h"

#include "creatures/object_iargatrice.h"
#include "support/saved_slot.h"

#include <memory>

using namespace irr;

namespace {

// A game saved on the first slot in the vivarium's transporter room, the
// Nebula in hand with spare clips.
void saveInTheVivarium()
{
    std::unique_ptr<SavedGame> record =
        testing_support::campaignRecord("arc_vivarium_trans", 8, OF_ORDER_NH);
    record->score = 1000;
    record->equipedWeapon[0] = "nebula";
    record->clip[0] = 20;
    record->ammo[0].weapon = "nebula";
    record->ammo[0].amount = 6;
    testing_support::writeFirstSlot(*record);
}

} // namespace

class IslandE2E : public TrainingPlayer {
protected:
    void SetUp() override
    {
        TrainingPlayer::SetUp();
        testing_support::writeFile("zarvel.cfg", "resolution = 1024x768\n");
        saveInTheVivarium();
    }

    object::Iargatrice* beast()
    {
        Scene* s = game()->getSceneHandler()->getScene();
        return dynamic_cast<object::Iargatrice*>(s->object("iargatrice0", true));
    }

    // Through the vivarium room's transporter to the island.
    void toTheIsland()
    {
        run->useFrom(0, 110, 0, 1);
        ASSERT_NO_FATAL_FAILURE(run->arriveIn("dis_island"));
        run->frames(20);
    }
};

TEST_F(IslandE2E, TheIargatriceSeesTheHeroAttacksDiesForItsPointsOnceAndStaysDead)
{
    run = std::make_unique<testing_support::OpeningRun>(app, 20);
    ASSERT_NO_FATAL_FAILURE(run->splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run->chooseLanguage(LN_ENGLISH));
    ASSERT_NO_FATAL_FAILURE(run->loadTheFirstSlot("arc_vivarium_trans"));
    ASSERT_NO_FATAL_FAILURE(toTheIsland());
    // The Nebula in hand: its slot's key.
    app->getDevice()->postEventFromUser(testing_support::keyEvent(KEY_KEY_1, true));
    app->getDevice()->postEventFromUser(testing_support::keyEvent(KEY_KEY_1, false));
    run->frames(5);
    ASSERT_TRUE(game()->getInventory()->getActiveWeapon()->getHold());

    object::Iargatrice* iargatrice = beast();
    ASSERT_NE(iargatrice, nullptr) << "the island holds its iargatrice";
    ASSERT_TRUE(iargatrice->getActive());
    AIManager* ai = game()->getAIManager();
    const int routine = iargatrice->getRoutineId();
    ASSERT_GE(routine, 0);

    // Up the pass into the snowfield, until it notices him.
    const int hp = game()->getPlayer()->getHp();
    ASSERT_NO_FATAL_FAILURE(walkTo(-128, -1100));
    ASSERT_NO_FATAL_FAILURE(walkTo(-128, -720));
    for (int leg = 0; leg < 40 && ai->getRoutine(routine).var[0] == 0; ++leg) {
        const core::vector3df at = iargatrice->getNode()->getPosition();
        walkTo(at.X, std::min(at.Z - 150.0f, 0.0f), 24, 1);
    }
    ASSERT_EQ(ai->getRoutine(routine).var[0], 1) << "it saw him and played its alert";

    // He stands his ground and shoots; it comes at him and strikes.
    ProgressManager* pmgr = game()->getProgressManager();
    int deathPoints = -1;
    rightButton(true);
    run->frames(10);
    for (int shot = 0; shot < 400 && iargatrice->getHp() > 0; ++shot) {
        // It moves fast: a quick aim at its chest, then the trigger.
        lineUp(iargatrice->getNode()->getPosition() + core::vector3df(0, 40, 0), false, 6, 3);
        const int score = pmgr->getScore();
        press(AKC_ACTION);
        if (iargatrice->getHp() < 1)
            deathPoints = pmgr->getScore() - score;
        if (game()->getInventory()->getActiveWeapon()->getAttribute("clip") == 0)
            press(AKC_RELOAD);
    }
    rightButton(false);
    ASSERT_GT(game()->getPlayer()->getHp(), 0) << "he survived it";
    ASSERT_LT(iargatrice->getHp(), 1) << "it died";
    EXPECT_LT(game()->getPlayer()->getHp(), hp) << "it struck him";
    for (int i = 0; i < 200 && !iargatrice->getKilled(); ++i)
        run->frame();
    ASSERT_TRUE(iargatrice->getKilled());
    // The killing shot's own few points (a hit on the living body scores
    // 5), and the death's.
    EXPECT_GE(deathPoints, object::IARGATRICE_POINTS);
    EXPECT_LE(deathPoints, object::IARGATRICE_POINTS + 10);
    EXPECT_EQ(deathPoints % 5, 0);
    // And nothing more: not while its body lies there, nor when he comes
    // back.
    const int scored = pmgr->getScore();
    run->frames(50);
    EXPECT_EQ(pmgr->getScore(), scored);

    // Back down the pass to the transporter, to the vivarium and back.
    ASSERT_NO_FATAL_FAILURE(walkTo(-128, -1100));
    ASSERT_NO_FATAL_FAILURE(walkTo(-128, -1472));
    run->act();
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("arc_vivarium_trans"));
    run->frames(20);
    ASSERT_NO_FATAL_FAILURE(toTheIsland());
    object::Iargatrice* again = beast();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getKilled());
    EXPECT_FALSE(again->getActive());
    EXPECT_EQ(again->getHp(), 0);
    EXPECT_EQ(pmgr->getScore(), scored);
}
