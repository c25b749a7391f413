// The iargatrice frame by frame: its load, its idling, its four attacks on
// a standing or a moving hero, its pain, its death with its points, a death
// through the registry, and what stop-time and inactivity leave of it.
#include "creatures/creature_fixture.h"

#include "core/progressmanager.h"
#include "creatures/object_iargatrice.h"

#include <gtest/gtest.h>

using namespace irr;
using object::Iargatrice;

namespace {

// Milliseconds that pass in a default draw, close to one picture at 60 a second (1000 / 60 is
// about 16.7).
const unsigned FRAME = 16;

} // namespace

// Every test gets a fresh beast at the origin with the hero 60 units in front. The tests share one
// rhythm: showFrame puts the model at an animation frame, draw lets the beast react to it, and the
// checks read what changed. Without the draw, a new frame, status or hit point value has had no
// effect yet.
class IargatriceTest : public testing_support::CreatureTest {
protected:
    void SetUp() override
    {
        CreatureTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so it has to be
        // looked for here before anything is built on the fixture.
        if (HasFatalFailure())
            return;
        beast = make<Iargatrice>(core::vector3df(0, 0, 0), "iargatrice");
        // Failing here keeps googletest from running the test body, so the tests can use the node
        // without checking it again.
        ASSERT_NE(beast->getNode(), nullptr);
        // Close in front of it: the hero's chest is well within its reach.
        placeHero(core::vector3df(0, 0, 60));
    }

    // Time moves first, so the beast's draw works with the milliseconds just passed. A longer step
    // can be given for one draw.
    void draw(unsigned ms = FRAME)
    {
        tick(ms);
        beast->draw();
    }

    // The attack that `choice` (1 to 4) of the attack draw starts, with the
    // hero standing still (1, 2) or moving (3, 4).
    void startAttack(int choice)
    {
        // The hero's state decides which pair the beast draws from, so it is set before the draw.
        // For choice 3 he is not standing, the range is 3 to 4, and the seed makes that draw give
        // 3.
        player->setState(STA_STAND, choice <= 2, true);
        beast->setStatus(OS_ATTACK);
        // Seeding comes right before the draw, since a random call in between would use up the
        // number meant for the attack.
        seedFor(choice <= 2 ? 1 : 3, choice <= 2 ? 2 : 4, choice);
        draw();
    }

    Iargatrice* beast = nullptr;
};

TEST_F(IargatriceTest, LoadsWithItsHitPointsScaleLookAndTexture)
{
    EXPECT_EQ(beast->getHp(), 200);
    EXPECT_EQ(beast->getMaxHp(), 200);
    EXPECT_EQ(beast->getNode()->getScale(), core::vector3df(12, 12, 12));
    // Checked before material 0 is read below.
    ASSERT_GT(beast->getNode()->getMaterialCount(), 0u);
    const video::SMaterial& m = beast->getNode()->getMaterial(0);
    // Shaders off: solid, with the kind's fixed-function flags.
    EXPECT_EQ(m.MaterialType, video::EMT_SOLID);
    EXPECT_TRUE(m.Lighting);
    EXPECT_TRUE(m.FogEnable);
    EXPECT_TRUE(m.NormalizeNormals);
    ASSERT_NE(m.getTexture(0), nullptr);
    // Looks for the file name alone, so the folder it was loaded from does not matter.
    EXPECT_NE(std::string(m.getTexture(0)->getName().getPath().c_str()).find("iargatrice.png"),
              std::string::npos);
    EXPECT_TRUE(beast->getConeVision());
    EXPECT_FALSE(beast->getNocturnalVision());
}

// The bite has one threshold: nothing at 133, 15 points at 134, and the end of the attack at 141.
TEST_F(IargatriceTest, AStandingHeroIsBittenOnceFromFrame134)
{
    startAttack(1);
    ASSERT_EQ(beast->getAttack(), object::IA_BITE);
    EXPECT_FALSE(beast->getAi());
    const int hp = heroHp();
    showFrame(beast, 133);
    draw();
    EXPECT_EQ(heroHp(), hp);
    showFrame(beast, 134);
    draw();
    EXPECT_EQ(heroHp(), hp - 15);
    EXPECT_EQ(beast->getAttack(), object::IA_BITE_LANDED);
    // Frame 137 is also past 134, so it is the landed state, not the frame, that keeps a second 15
    // from being taken.
    showFrame(beast, 137);
    draw();
    EXPECT_EQ(heroHp(), hp - 15);
    showFrame(beast, 141);
    draw();
    EXPECT_EQ(beast->getStatus(), OS_STAND);
    EXPECT_EQ(beast->getAttack(), object::IA_NONE);
}

// The combo is worth four hits of 5, reached at frames 148, 150, 152 and 154. A draw gives all the
// hits due up to its frame that have not landed yet: jumping straight to 153 passes three of them
// and costs 15, and 155 then adds the last 5.
TEST_F(IargatriceTest, TheClawComboLandsItsHitsFrameByFrameOrSeveralInALongFrame)
{
    struct Case {
        const char* what;
        std::vector<int> frames;
        std::vector<int> hpLost; // after each frame, in total
    } cases[] = {
        {"one hit per threshold", {147, 148, 150, 152, 154, 158}, {0, 5, 10, 15, 20, 20}},
        {"a long frame passes three thresholds", {153}, {15}},
        {"then the last", {153, 155}, {15, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one beast and one hero, so the beast is brought back to standing before
        // its next attack is drawn.
        beast->setStatus(OS_STAND);
        startAttack(2);
        ASSERT_EQ(beast->getAttack(), object::IA_CLAW_1);
        const int hp = heroHp();
        // The two lists run side by side: hpLost[k] is the running total after frames[k], not the
        // loss of that draw.
        for (std::size_t k = 0; k < c.frames.size(); ++k) {
            showFrame(beast, c.frames[k]);
            draw();
            EXPECT_EQ(hp - heroHp(), c.hpLost[k]) << "at frame " << c.frames[k];
        }
        // Frame 161 closes the combo, which leaves the beast standing for the next case.
        showFrame(beast, 161);
        draw();
        EXPECT_EQ(beast->getStatus(), OS_STAND);
        // Heals him between cases, so the losses of 20, 15 and 20 do not add up.
        player->setHp(player->getMaxHp());
    }
}

// A hit that is due while the hero is out of reach waits for him instead of being spent. By frame
// 151 two are due and neither lands; at 152 he is back and takes three at once, 3 x 5 = 15.
TEST_F(IargatriceTest, AHeroWhoStepsAwayDuringTheComboTakesTheHitsLeftWhenBackBefore161)
{
    startAttack(2);
    const int hp = heroHp();
    placeHero(core::vector3df(0, 0, 400));
    showFrame(beast, 151);
    draw();
    EXPECT_EQ(heroHp(), hp);
    placeHero(core::vector3df(0, 0, 60));
    showFrame(beast, 152);
    draw();
    EXPECT_EQ(heroHp(), hp - 15);
    // Away again until the end: the last hit is lost.
    placeHero(core::vector3df(0, 0, 400));
    // The combo ends at 161 whatever is still owed, so the fourth hit of 5 never reaches him.
    showFrame(beast, 161);
    draw();
    EXPECT_EQ(heroHp(), hp - 15);
    EXPECT_EQ(beast->getStatus(), OS_STAND);
}

// Unlike the claw combo, the charge gives one hit of 5 per draw, even when its frame would allow
// both. Two draws are therefore needed before it counts as landed.
TEST_F(IargatriceTest, AMovingHeroIsChargedTwiceAtMostOneHitPerFrameThenItRuns)
{
    startAttack(3);
    ASSERT_EQ(beast->getAttack(), object::IA_CHARGE_1);
    const int hp = heroHp();
    // Taken before the first charging draw, because that draw already moves the beast.
    const core::vector3df before = beast->getNode()->getPosition();
    showFrame(beast, 190);
    draw();
    EXPECT_EQ(heroHp(), hp - 5);
    EXPECT_GT(beast->getNode()->getPosition().Z, before.Z) << "charges straight ahead";
    // Drawn again without choosing a new frame: the second hit needs another draw, not a later
    // threshold.
    draw();
    EXPECT_EQ(heroHp(), hp - 10);
    EXPECT_EQ(beast->getAttack(), object::IA_CHARGE_LANDED);
    // The charge ends at 193 in a run, where the bite and the claws end standing.
    showFrame(beast, 193);
    draw();
    EXPECT_EQ(beast->getStatus(), OS_RUN);
    EXPECT_EQ(beast->getAttack(), object::IA_NONE);
}

// One hit of 15 as with the standing bite, but with its threshold at 207 and its end at 213, and a
// run afterwards.
TEST_F(IargatriceTest, TheChargingBiteLandsFromFrame207ThenItRuns)
{
    startAttack(4);
    ASSERT_EQ(beast->getAttack(), object::IA_CHARGING_BITE);
    const int hp = heroHp();
    showFrame(beast, 206);
    draw();
    EXPECT_EQ(heroHp(), hp);
    showFrame(beast, 207);
    draw();
    EXPECT_EQ(heroHp(), hp - 15);
    showFrame(beast, 213);
    draw();
    EXPECT_EQ(beast->getStatus(), OS_RUN);
}

TEST_F(IargatriceTest, AHitDuringAnAttackEndsItAndTheNextAttackIsChosenAfresh)
{
    startAttack(2);
    showFrame(beast, 148);
    draw();
    // The hero's shot: the damage intake sets the wounded status.
    beast->setStatus(OS_WOUNDED);
    // The wound clears the attack within this one draw, so the claw hits still due are dropped,
    // and the pain frames 215 to 221 begin.
    draw();
    EXPECT_EQ(beast->getAttack(), object::IA_NONE);
    EXPECT_EQ(beast->getNode()->getStartFrame(), 215);
    EXPECT_EQ(beast->getNode()->getEndFrame(), 221);
    showFrame(beast, 221);
    draw();
    EXPECT_EQ(beast->getStatus(), OS_STAND);
    // Had the old combo survived the pain, this would not come out as a bite.
    startAttack(1);
    EXPECT_EQ(beast->getAttack(), object::IA_BITE);
}

// Death takes two steps. The first draw with no hit points gives the points, switches the AI off,
// removes the collision animator and starts the frames at 162; reaching frame 173 then marks the
// beast as killed.
TEST_F(IargatriceTest, ItsDeathGrantsThePointsOnceAndFinishesItAtTheLastDeathFrame)
{
    const int before = score();
    beast->setHp(0);
    draw();
    EXPECT_EQ(score(), before + object::IARGATRICE_POINTS);
    EXPECT_EQ(beast->getStatus(), OS_KILLED);
    EXPECT_FALSE(beast->getAi());
    EXPECT_EQ(beast->getPlayerCollisionAnimator(), nullptr);
    EXPECT_EQ(beast->getNode()->getStartFrame(), 162);
    // A shot into the dying body sets the wounded status again: no more
    // points for that.
    beast->setStatus(OS_WOUNDED);
    showFrame(beast, 167);
    draw();
    EXPECT_EQ(score(), before + object::IARGATRICE_POINTS);
    // Frame 167 is still within the death, so the body is not finished yet.
    EXPECT_FALSE(beast->getKilled());
    showFrame(beast, 173);
    draw();
    EXPECT_TRUE(beast->getKilled());
    // Further draws of the finished corpse must leave the score alone.
    for (int i = 0; i < 5; ++i)
        draw();
    EXPECT_EQ(score(), before + object::IARGATRICE_POINTS);
}

// kill() also leaves 0 hit points, so hit points alone cannot tell this death from a shot. The
// draw has to keep the two apart: no points here, and no start at frame 162, yet the collision
// animator still goes.
TEST_F(IargatriceTest, KilledThroughTheRegistryItGivesNoPointsAndPlaysNoDeath)
{
    const int before = score();
    beast->kill();
    draw();
    EXPECT_EQ(beast->getHp(), 0);
    EXPECT_EQ(score(), before);
    EXPECT_EQ(beast->getPlayerCollisionAnimator(), nullptr);
    EXPECT_NE(beast->getNode()->getStartFrame(), 162);
    draw();
    EXPECT_EQ(score(), before);
}

TEST_F(IargatriceTest, TheRadarShowsItAliveAsBrownAndItsCorpseAsGreyWhileActive)
{
    game->getInventory()->setActiveEquipment(EQP_RADAR);
    // The radar list keeps growing in this test, so one blip is shown as the size before plus one.
    const std::size_t before = radar().size();
    draw();
    ASSERT_EQ(radar().size(), before + 1);
    EXPECT_EQ(radar().back().color, video::SColor(0xFF806040));
    EXPECT_EQ(radar().back().size, 8u);

    beast->setHp(0);
    draw();
    showFrame(beast, 173);
    draw();
    ASSERT_TRUE(beast->getKilled());
    // Counted again after the two dying draws, so that just the corpse's own blip is measured.
    const std::size_t corpse = radar().size();
    draw();
    ASSERT_EQ(radar().size(), corpse + 1);
    EXPECT_EQ(radar().back().color, video::SColor(0xFFC0C0C0));
    EXPECT_EQ(radar().back().size, 5u);

    // An inactive corpse adds nothing, so the count stays where the last draw left it.
    beast->setActive(false);
    draw();
    EXPECT_EQ(radar().size(), corpse + 1);
}

TEST_F(IargatriceTest, StopTimeFreezesItBeforeItStrikesSoundsOrShowsOnTheRadar)
{
    game->getInventory()->setActiveEquipment(EQP_RADAR);
    startAttack(1);
    showFrame(beast, 133);
    stopTime(true);
    const std::size_t before = radar().size();
    const int hp = heroHp();
    // Frame 135 is past the bite's threshold of 134, so frozen time is what holds the 15 points
    // back.
    showFrame(beast, 135);
    draw();
    EXPECT_EQ(heroHp(), hp);
    EXPECT_EQ(radar().size(), before);
    EXPECT_FALSE(beast->getAi());
    stopTime(false);
    // The strike was held, not lost: the first draw after time resumes lands it.
    draw();
    EXPECT_EQ(heroHp(), hp - 15);
}

TEST_F(IargatriceTest, ItIdlesByAChanceTiedToTheFrameTimeAndStandsAgainAfter)
{
    // With no time passing the chance is one in one; the seed makes the
    // variant drawn after it the sniff and shake.
    beast->setStatus(OS_STAND);
    // Searches for a seed whose second number picks the variant. The random(0, 0) call can give
    // nothing but 0; it stands in for the beast's own chance roll, which comes before the variant
    // roll.
    for (unsigned s = 1; s < 1000; ++s) {
        std::srand(s);
        random(0, 0);
        if (random(0, 1) == 0) {
            // The trial used up the seed's first numbers, so the same seed is set again for the
            // beast to draw them.
            std::srand(s);
            break;
        }
    }
    tick(0);
    beast->draw();
    ASSERT_EQ(beast->getStatus(), OS_ANIMATE);
    EXPECT_FALSE(beast->getAi());
    EXPECT_EQ(beast->getNode()->getStartFrame(), 20);
    EXPECT_EQ(beast->getNode()->getEndFrame(), 40);
    showFrame(beast, 40);
    draw();
    EXPECT_EQ(beast->getStatus(), OS_STAND);
}

TEST_F(IargatriceTest, DuringItsAlertItTurnsTowardsTheHeroThenStands)
{
    // The alert is started by hand with its frames 70 to 103, which spares a seed for it.
    beast->setStatus(OS_ANIMATE);
    beast->animate(70, 103, 15, false);
    // To the side of the beast, so that facing him needs a change of yaw.
    placeHero(core::vector3df(200, 0, 0));
    const f32 yaw = beast->getNode()->getRotation().Y;
    showFrame(beast, 80);
    draw();
    EXPECT_NE(beast->getNode()->getRotation().Y, yaw);
    showFrame(beast, 103);
    draw();
    EXPECT_EQ(beast->getStatus(), OS_STAND);
}

TEST_F(IargatriceTest, TheAnalyzerShowsItsNameHitPointsAndThatItIsHostile)
{
    // Below the maximum, so hp (120) and maxHp (200) cannot be mistaken for one another.
    beast->setHp(120);
    // Irrlicht keeps the absolute position from its last update, so it is refreshed before both
    // the analyzer and the check read it.
    beast->getNode()->updateAbsolutePosition();
    AnlzInfo* info = beast->getAnalyzerInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, L"Iargatrice");
    EXPECT_EQ(info->hp, 120);
    EXPECT_EQ(info->maxHp, 200);
    EXPECT_TRUE(info->hostile);
    EXPECT_EQ(info->count, 3);
    EXPECT_EQ(info->position, beast->getNode()->getAbsolutePosition() + core::vector3df(0, 16, 0));
}
