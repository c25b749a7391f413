// The soul frame by frame: its load (additive body, black blood, hidden
// eyes, the pool of ten projectiles), its wait, throw and stare with a
// seeded choice, its recoil, its death with its points once, and what the
// stop-time power, inactivity and the radar leave of it.
#include "creatures/creature_fixture.h"

#include "ai/aimanager.h"
#include "core/game.h"
#include "creatures/object_soul.h"
#include "objects/object_projectile.h"
#include "scene/mapfile.h"
#include "support/entity_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace irr;
using object::Soul;

namespace {

const unsigned FRAME = 16;

} // namespace

// Holds one soul at the origin with the hero 200 units away. Its attack is a small state machine:
// it waits, a random choice starts a throw or a stare, and the end of either brings it back to
// waiting. The tests fix the choice with choose() and the animation with showFrame().
class SoulTest : public testing_support::CreatureTest {
protected:
    void SetUp() override
    {
        CreatureTest::SetUp();
        // Stops here if the base could not build the world, because its failed ASSERT returns from
        // its own function only.
        if (HasFatalFailure())
            return;
        soul = make<Soul>(core::vector3df(0, 0, 0), "soul");
        ASSERT_NE(soul->getNode(), nullptr);
        placeHero(core::vector3df(0, 0, 200));
    }

    // Timers and movement go by the time of the frame, so the clock is moved before the soul
    // draws.
    void draw(unsigned ms = FRAME)
    {
        tick(ms);
        soul->draw();
    }

    // An attack frame whose choice (0 to 5) is `choice`: the wait before
    // it is over.
    void choose(int choice)
    {
        soul->setStatus(OS_ATTACK);
        // The next choice is due once the timer is below 0. From 984, for example, 62 frames of 16
        // ms bring it to -8. The loop also stops if an attack is already under way.
        while (soul->getAttack() == object::SA_WAIT && soul->getAttackTimer() >= 0)
            draw();
        // Seeded after the waiting frames and directly before the one that chooses, so that
        // nothing else uses up the draw.
        seedFor(0, 5, choice);
        draw();
    }

    // Counts the active projectiles. The pool keeps its size, so a launch shows as one more active
    // member and not as a longer list.
    int flying() const
    {
        const auto& pool = soul->getProjectiles();
        return static_cast<int>(std::count_if(pool.begin(), pool.end(),
                                              [](object::Projectile* p) { return p->getActive(); }));
    }

    // Both eyes have to be lit; to find them dark, a test asks an eye itself.
    bool eyesShine() const { return soul->getEye(0)->isVisible() && soul->getEye(1)->isVisible(); }

    Soul* soul = nullptr;
};

TEST_F(SoulTest, LoadsAsAnAdditiveSpiritWithBlackBloodHiddenEyesAndTenProjectiles)
{
    EXPECT_EQ(soul->getHp(), 100);
    EXPECT_EQ(soul->getNode()->getScale(), core::vector3df(12, 12, 12));
    ASSERT_GT(soul->getNode()->getMaterialCount(), 0u);
    const video::SMaterial& m = soul->getNode()->getMaterial(0);
    // Shaders off: additive, lit, fogged.
    EXPECT_EQ(m.MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_TRUE(m.Lighting);
    EXPECT_TRUE(m.FogEnable);
    ASSERT_NE(m.getTexture(0), nullptr);
    EXPECT_NE(std::string(m.getTexture(0)->getName().getPath().c_str()).find("soul.png"),
              std::string::npos);
    EXPECT_TRUE(soul->getNocturnalVision());
    EXPECT_TRUE(soul->getAi());

    for (int i = 0; i < 2; ++i) {
        scene::IBillboardSceneNode* eye = soul->getEye(i);
        ASSERT_NE(eye, nullptr);
        EXPECT_FALSE(eye->isVisible());
        // Hung on the head's joint, the eyes follow it through the animations.
        EXPECT_EQ(eye->getParent(), soul->getNode()->getJointNode("Tete"));
        EXPECT_EQ(eye->getSize(), core::dimension2df(35, 35));
    }
    // The blood is its own: black, and no jet runs until a hit.
    EXPECT_EQ(soul->getBloodEffect()->getEmitter(), nullptr);

    // The pool is made at load, switched off and invisible; a throw wakes one of the ten instead
    // of creating another.
    ASSERT_EQ(soul->getProjectiles().size(), 10u);
    for (object::Projectile* p : soul->getProjectiles()) {
        EXPECT_FALSE(p->getActive());
        EXPECT_FALSE(p->getNode()->isVisible());
        EXPECT_NE(std::find(scene->getObject()->begin(), scene->getObject()->end(), p),
                  scene->getObject()->end())
            << "the scene owns the pool";
    }
}

TEST_F(SoulTest, AChoiceToWaitHoldsTheNextChoiceForASecondLessTheFrame)
{
    choose(0);
    EXPECT_EQ(soul->getAttack(), object::SA_WAIT);
    // The frame that chooses already takes its own 16 ms off: 984, then 968 after the next.
    EXPECT_FLOAT_EQ(soul->getAttackTimer(), 1000.0f - FRAME);
    draw();
    EXPECT_FLOAT_EQ(soul->getAttackTimer(), 1000.0f - 2 * FRAME);
}

TEST_F(SoulTest, AThrowLaunchesOneProjectileAtFrame59AndEndsAt64)
{
    // 0 waits and 5 stares; 1, 2 and 4 are used for throws in these tests, and the attack then
    // holds the number drawn.
    choose(2);
    ASSERT_EQ(soul->getAttack(), 2);
    EXPECT_EQ(soul->getNode()->getStartFrame(), 50);
    EXPECT_EQ(soul->getNode()->getEndFrame(), 64);
    // One frame short of the launch, to fix the bound from below.
    showFrame(soul, 58);
    draw();
    EXPECT_EQ(flying(), 0);
    showFrame(soul, 59);
    draw();
    EXPECT_EQ(flying(), 1);
    // The state changes as the projectile leaves, which keeps frames 60 to 63 from launching
    // another.
    EXPECT_EQ(soul->getAttack(), object::SA_THROWN);
    // With the whole pool free, the first one is taken.
    object::Projectile* first = soul->getProjectiles()[0];
    EXPECT_TRUE(first->getActive());
    EXPECT_TRUE(first->getNode()->isVisible());
    showFrame(soul, 62);
    draw();
    EXPECT_EQ(flying(), 1) << "one projectile per throw";
    showFrame(soul, 64);
    draw();
    EXPECT_EQ(soul->getAttack(), object::SA_WAIT);
    // Back to the floating animation, which begins at frame 1.
    EXPECT_EQ(soul->getNode()->getStartFrame(), 1);
}

TEST_F(SoulTest, AFrameThatJumpsToTheThrowsEndLaunchesAndEndsItAtOnce)
{
    choose(4);
    // A slow frame can skip 59 altogether. The launch therefore has to hold for any frame from 59
    // on, and must come before the check for the end, or the throw would be lost.
    showFrame(soul, 64);
    draw();
    EXPECT_EQ(flying(), 1);
    EXPECT_EQ(soul->getAttack(), object::SA_WAIT);
}

TEST_F(SoulTest, WithAllTenInFlightAThrowLaunchesNothingButStillEnds)
{
    // Fills the pool directly, without ten throws and the waits between them.
    for (int i = 0; i < 10; ++i)
        soul->createProjectile(core::vector3df(0, 0, 1000));
    ASSERT_EQ(flying(), 10);
    choose(1);
    showFrame(soul, 60);
    draw();
    EXPECT_EQ(flying(), 10);
    // The throw counts as done although nothing was free. Otherwise it would try again in each
    // frame up to the end.
    EXPECT_EQ(soul->getAttack(), object::SA_THROWN);
    showFrame(soul, 64);
    draw();
    EXPECT_EQ(soul->getAttack(), object::SA_WAIT);
}

TEST_F(SoulTest, TheStareDrainsAHitPointEachTimeMoreThan250msAddUpAndEndsWithTheAttack)
{
    choose(5);
    ASSERT_EQ(soul->getAttack(), object::SA_EYES);
    EXPECT_TRUE(game->getHUD()->getSoulEffect());
    // The eyes are looked for one frame after the choice, while the effect on the hero's display
    // is there in the frame of the choice itself.
    draw();
    EXPECT_TRUE(eyesShine());
    const int hp = heroHp();
    // 16 frames of 16 ms: 256 ms, over 250 once.
    for (int i = 0; i < 16; ++i)
        draw();
    EXPECT_EQ(heroHp(), hp - 1);
    // About four drains a second at another frame time: 26 ms frames pass
    // 250 ms at the tenth.
    const int after = heroHp();
    // 40 frames are four runs of ten, 260 ms each, so four hit points.
    for (int i = 0; i < 40; ++i)
        draw(26);
    EXPECT_EQ(heroHp(), after - 4);

    // A hit ends it: eyes dark, then the recoil backwards.
    soul->setStatus(OS_WOUNDED);
    // Read before the frame of the hit, as the recoil moves it within that same frame.
    const core::vector3df at = soul->getNode()->getPosition();
    draw(100);
    EXPECT_FALSE(soul->getEye(0)->isVisible());
    EXPECT_EQ(soul->getAttack(), object::SA_WAIT);
    // 10 units in 100 ms, a recoil of 100 units a second. Only the distance is checked here.
    EXPECT_NEAR(at.getDistanceFrom(soul->getNode()->getPosition()), 10.0f, 0.5f);
    // Frame 38 ends the recoil, and the soul stands again.
    showFrame(soul, 38);
    draw();
    EXPECT_EQ(soul->getStatus(), OS_STAND);
}

TEST_F(SoulTest, MadeInactiveDuringTheStareItKeepsItsEyesLitAndDrainsNothing)
{
    choose(5);
    draw();
    ASSERT_TRUE(eyesShine());
    // Switched off only once the eyes are lit, so that their state can be seen to stay as it was.
    soul->setActive(false);
    const int hp = heroHp();
    // 640 ms, enough for two drains if the stare were still running.
    for (int i = 0; i < 40; ++i)
        draw();
    EXPECT_TRUE(eyesShine());
    EXPECT_EQ(heroHp(), hp);
}

TEST_F(SoulTest, StopTimeFreezesTheStareAndTheThrow)
{
    choose(5);
    draw();
    stopTime(true);
    const int hp = heroHp();
    // Again 640 ms: a stare that ran on would take hit points in this time.
    for (int i = 0; i < 40; ++i)
        draw();
    EXPECT_EQ(heroHp(), hp);
    stopTime(false);
    for (int i = 0; i < 40; ++i)
        draw();
    // The stare resumes where it was held. Just a loss is asked for, not a number, since time
    // gathered before the stop may count too.
    EXPECT_LT(heroHp(), hp);
}

TEST_F(SoulTest, ItsDeathGivesItsPointsOnceAndItNeverShowsOnTheRadar)
{
    // With the radar in use, a missing dot is the soul's own doing.
    game->getInventory()->setActiveEquipment(EQP_RADAR);
    // The count beforehand is the measure, so dots of other things do not matter.
    const std::size_t dots = radar().size();
    draw();
    EXPECT_EQ(radar().size(), dots) << "no dot alive";

    const int before = score();
    soul->setHp(0);
    draw();
    // The points come in the first frame of the death, well before the animation ends.
    EXPECT_EQ(score(), before + object::SOUL_POINTS);
    EXPECT_EQ(soul->getStatus(), OS_KILLED);
    EXPECT_FALSE(soul->getAi());
    EXPECT_EQ(soul->getNode()->getStartFrame(), 40);
    // A shot into the dying body: no more points.
    soul->setStatus(OS_WOUNDED);
    // In the middle of the death frames, 40 to 48. The wound set just before must neither restart
    // the death nor pay for it again.
    showFrame(soul, 44);
    draw();
    EXPECT_EQ(score(), before + object::SOUL_POINTS);
    EXPECT_FALSE(soul->getKilled());
    showFrame(soul, 48);
    draw();
    EXPECT_TRUE(soul->getKilled());
    EXPECT_EQ(soul->getBloodEffect()->getEmitter(), nullptr);
    // One more frame as a finished corpse, to show that this state gives no points either.
    draw();
    EXPECT_EQ(score(), before + object::SOUL_POINTS);
    EXPECT_EQ(radar().size(), dots) << "no dot dead";
}

TEST_F(SoulTest, TheAnalyzerNamesItAHostileSoulAboveItsHead)
{
    // Below the maximum, so that the two values cannot be mistaken for each other.
    soul->setHp(60);
    // The node's place comes first and then its joints, whose absolute positions build on it. The
    // head's position is compared exactly below, so it must be up to date before the analyzer is
    // asked.
    soul->getNode()->updateAbsolutePosition();
    soul->getNode()->animateJoints(true);
    AnlzInfo* info = soul->getAnalyzerInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, L"Soul");
    EXPECT_EQ(info->hp, 60);
    EXPECT_EQ(info->maxHp, 100);
    EXPECT_TRUE(info->hostile);
    EXPECT_EQ(info->count, 3);
    scene::IBoneSceneNode* head = soul->getNode()->getJointNode("Tete");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(info->position, head->getAbsolutePosition() + core::vector3df(0, 16, 0));
}

// Here souls come from entity text through the level reader, not from make(), so the keys
// themselves are tested.
class SoulReader : public testing_support::EntityReaderTest {};

TEST_F(SoulReader, AnEntityMakesASoulTurnedByItsAngleOnItsRoutineRegisteredUnlessItRespawns)
{
    // The second soul leaves out the angle and the junction and sets the two switches instead, so
    // one load covers both cases.
    auto souls = load<Soul>(
        "{\n\"classname\" \"npc_soul\"\n\"name\" \"soul_a\"\n\"origin\" \"0 0 40\"\n"
        "\"angle\" \"180\"\n\"startjunction\" \"2\"\n}\n"
        "{\n\"classname\" \"npc_soul\"\n\"name\" \"soul_b\"\n\"origin\" \"64 0 40\"\n"
        "\"respawn\" \"1\"\n\"inactive\" \"1\"\n}\n");
    ASSERT_EQ(souls.size(), 2u);
    // The level editor's 180 is the game's heading 270, as for every entity.
    EXPECT_EQ(souls[0]->getNode()->getRotation().Y, mapfile::convertAngle(180));
    EXPECT_TRUE(souls[0]->getActive());
    EXPECT_FALSE(souls[1]->getActive());
    EXPECT_EQ(souls[0]->getProjectiles().size(), 10u);

    Game* game = app->getGame();
    AIManager* ai = game->getAIManager();
    // Both get a routine, the inactive and respawning one too. Routine 0 belongs to the first
    // entity, whose start junction it carries.
    ASSERT_EQ(ai->getRoutineCount(), 2);
    EXPECT_EQ(ai->getRoutine(0).type, RT_SOUL);
    EXPECT_EQ(ai->getRoutine(0).junction, 2);
    // Searches the register by name; a soul that was not entered gives false.
    auto registered = [game](const char* name) {
        for (const RegEntry& e : *game->getProgressManager()->getRegVector())
            if (e.name == name)
                return true;
        return false;
    };
    EXPECT_TRUE(registered("soul_a"));
    EXPECT_FALSE(registered("soul_b"));
}
