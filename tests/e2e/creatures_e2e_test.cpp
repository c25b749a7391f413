// The island's creatures through the real program loop, on the demo data,
// by input events only. In the meadow east of the transporter's clearing
// the hero meets its peaceful animals, and each reacts as it does: the
// blob crawls at him and falls apart when shot, the bird on the ground
// takes off, the bug under his feet is squashed, the butterflies and the
// flies go on fluttering and buzzing, the nifoui runs off when he comes
// close, the flowr backs away, the ramouth flees. Through the marsh door,
// the hostile ones come at him and he kills one of each kind: the
// phulras, the trai, the diving bird, the flowra and the pacnea.
#include "training_e2e_player.h"

#include "creatures/object_bird.h"
#include "creatures/object_blob.h"
#include "creatures/object_bug.h"
#include "creatures/object_butterfly.h"
#include "creatures/object_flowr.h"
#include "creatures/object_nifoui.h"
#include "creatures/object_pacnea.h"
#include "creatures/object_phulra.h"
#include "creatures/object_ramouth.h"
#include "creatures/object_trai.h"
#include "objects/object_projectile.h"
#include "support/saved_slot.h"

#include <memory>

using namespace irr;

namespace {

f32 across(const core::vector3df& a, const core::vector3df& b)
{
    return core::vector3df(a.X - b.X, 0, a.Z - b.Z).getLength();
}

} // namespace

class CreaturesE2E : public TrainingPlayer {
protected:
    void SetUp() override
    {
        TrainingPlayer::SetUp();
        testing_support::writeFile("zarvel.cfg", "resolution = 1024x768\n");
        // A game saved on the island, the Nebula in hand with spare clips.
        testing_support::writeFirstSlot(*testing_support::armedRecord("dis_island", 30));
    }

    template <class T>
    T* creature(const char* name)
    {
        Scene* s = game()->getSceneHandler()->getScene();
        return dynamic_cast<T*>(s->object(name, true));
    }

    // From the title screen to the island, the Nebula in hand.
    void ontoTheIsland()
    {
        run = std::make_unique<testing_support::OpeningRun>(app, 20);
        ASSERT_NO_FATAL_FAILURE(run->splashToTitle());
        ASSERT_NO_FATAL_FAILURE(run->chooseLanguage(LN_ENGLISH));
        ASSERT_NO_FATAL_FAILURE(run->loadTheFirstSlot("dis_island"));
        run->frames(20);
        app->getDevice()->postEventFromUser(testing_support::keyEvent(KEY_KEY_1, true));
        app->getDevice()->postEventFromUser(testing_support::keyEvent(KEY_KEY_1, false));
        run->frames(5);
        ASSERT_TRUE(game()->getInventory()->getActiveWeapon()->getHold());
    }

    // Through the opening east of the clearing into the meadow.
    void intoTheMeadow()
    {
        ASSERT_NO_FATAL_FAILURE(walkTo(-128, -1472));
        ASSERT_NO_FATAL_FAILURE(walkTo(330, -1472));
    }

    // Aims at the point on the creature and fires until it dies (or the
    // shots run out), reloading when the clip is empty.
    // With `stepBack` he keeps it in his sight by stepping back from it
    // when it hangs too steep above him.
    void shootDown(object::NPC* target, f32 height, int maxShots = 200, bool stepBack = false)
    {
        ASSERT_NE(target, nullptr);
        rightButton(true);
        run->frames(8);
        for (int shot = 0; shot < maxShots && target->getHp() > 0; ++shot) {
            // Too steep above him to aim at: he steps back from it.
            const core::vector3df aim = target->getNode()->getPosition();
            if (stepBack && aim.Y + height - run->hero().Y > across(aim, run->hero())) {
                run->key(AKC_MOVE_BACKWARD, true);
                run->frames(6);
                run->key(AKC_MOVE_BACKWARD, false);
            }
            lineUp(target->getNode()->getPosition() + core::vector3df(0, height, 0), false, 8, 2);
            press(AKC_ACTION);
            if (game()->getInventory()->getActiveWeapon()->getAttribute("clip") == 0)
                press(AKC_RELOAD);
        }
        rightButton(false);
        run->frames(3);
    }

    // Stands still for `n` frames.
    void wait(int n) { run->frames(n); }

    // A few steps towards a creature that may be moving, turning to it
    // first: the walk of one who follows it by sight.
    void stepsTowards(const object::NPC* c, int frames = 8)
    {
        const core::vector3df at = c->getNode()->getPosition();
        face(at.X, at.Z);
        run->key(AKC_MOVE_FORWARD, true);
        run->frames(frames);
        run->key(AKC_MOVE_FORWARD, false);
        run->frames(1);
    }
};

TEST_F(CreaturesE2E, InTheMeadowThePeacefulAnimalsEachReactToTheHeroAsTheyDo)
{
    ASSERT_NO_FATAL_FAILURE(ontoTheIsland());
    ASSERT_NO_FATAL_FAILURE(intoTheMeadow());
    Player* hero = game()->getPlayer();

    // The bird on the ground takes off when he comes within 128.
    auto* bird = creature<object::Bird>("bird0");
    ASSERT_NE(bird, nullptr);
    ASSERT_EQ(bird->getFlightState(), OS_NONE);
    const core::vector3df perch = bird->getNode()->getPosition();
    for (int i = 0; i < 100 && bird->getFlightState() == OS_NONE; ++i)
        stepsTowards(bird);
    EXPECT_EQ(bird->getFlightState(), OS_FLY) << "it took off";

    // The flies buzz round, the butterflies flutter on.
    auto* fly = creature<object::Bird>("fly0");
    ASSERT_NE(fly, nullptr);
    EXPECT_TRUE(fly->getFly());
    auto* butterfly = creature<object::Butterfly>("butterfly0");
    ASSERT_NE(butterfly, nullptr);
    const core::vector3df wings = butterfly->getNode()->getPosition();
    const core::vector3df buzz = fly->getNode()->getPosition();
    wait(50);
    EXPECT_NE(butterfly->getNode()->getPosition(), wings);
    EXPECT_NE(fly->getNode()->getPosition(), buzz);
    EXPECT_EQ(fly->getFlightState(), OS_FLY);

    // A bug in the grass is squashed as he walks over it.
    auto* bug = creature<object::Bug>("bug0");
    ASSERT_NE(bug, nullptr);
    for (int i = 0; i < 80 && bug->getActive(); ++i)
        stepsTowards(bug, across(bug->getNode()->getPosition(), run->hero()) > 60 ? 8 : 2);
    EXPECT_FALSE(bug->getActive()) << "squashed";

    // The nifoui: it runs after him from afar, and off when he comes close.
    auto* nifoui = creature<object::Nifoui>("nifoui0");
    ASSERT_NE(nifoui, nullptr);
    ASSERT_FALSE(nifoui->getKilled());
    bool fled = false;
    for (int i = 0; i < 100 && !fled; ++i) {
        stepsTowards(nifoui, 4);
        if (across(nifoui->getNode()->getPosition(), run->hero()) < object::NIFOUI_FLEE) {
            const f32 d = across(nifoui->getNode()->getPosition(), run->hero());
            wait(20);
            fled = across(nifoui->getNode()->getPosition(), run->hero()) > d;
        }
    }
    EXPECT_TRUE(fled) << "it ran off";

    // The flowr backs away from a hero closer than 170.
    auto* flowr = creature<object::Flowr>("flowr0");
    ASSERT_NE(flowr, nullptr);
    bool backed = false;
    for (int i = 0; i < 100 && !backed; ++i) {
        stepsTowards(flowr, 4);
        backed = flowr->getStatus() == OS_MOVE_BACKWARD;
    }
    EXPECT_TRUE(backed) << "it backed away";
    const int hp = hero->getHp();

    // The ramouth flees from him, once it is awake.
    auto* ramouth = creature<object::Ramouth>("ramouth0");
    ASSERT_NE(ramouth, nullptr);
    for (int i = 0; i < 1500 && ramouth->getStatus() == OS_SLEEP; ++i)
        run->frame();
    bool ran = false;
    for (int i = 0; i < 150 && !ran; ++i) {
        stepsTowards(ramouth, 4);
        if (ramouth->getStatus() == OS_SLEEP)
            continue;
        if (across(ramouth->getNode()->getPosition(), run->hero()) <
            object::RAMOUTH_FLIGHT_DISTANCE + 40) {
            const f32 d = across(ramouth->getNode()->getPosition(), run->hero());
            wait(25);
            ran = ramouth->getStatus() == OS_MOVE_FORWARD &&
                  across(ramouth->getNode()->getPosition(), run->hero()) > d;
        }
    }
    EXPECT_TRUE(ran) << "it fled";
    EXPECT_EQ(hero->getHp(), hp) << "none of them harmed him";

    // The blob has crawled after him all the while; shot, it falls apart
    // into three that come at him in their turn. He steps away from it
    // first to see it come.
    auto* blob = creature<object::Blob>("blob0");
    ASSERT_NE(blob, nullptr);
    const core::vector3df slime = blob->getNode()->getPosition();
    walkTo(slime.X + (slime.X < 700 ? 260.0f : -260.0f), slime.Z, 24, 10);
    const f32 blobFar = across(blob->getNode()->getPosition(), run->hero());
    wait(30);
    EXPECT_LT(across(blob->getNode()->getPosition(), run->hero()), blobFar) << "it crawls at him";
    ASSERT_NO_FATAL_FAILURE(shootDown(blob, 20));
    ASSERT_TRUE(blob->getKilled());
    ASSERT_GE(blob->getChildren().size(), 2u);
    wait(5);
    for (object::Blob* child : blob->getChildren()) {
        EXPECT_TRUE(child->getActive());
        EXPECT_TRUE(child->getNode()->isVisible()) << "its splits are seen";
    }
    const core::vector3df split = blob->getChildren()[0]->getNode()->getPosition();
    walkTo(split.X + (split.X < 700 ? 200.0f : -200.0f), split.Z, 24, 10);
    const f32 childFar = across(blob->getChildren()[0]->getNode()->getPosition(), run->hero());
    wait(30);
    EXPECT_LT(across(blob->getChildren()[0]->getNode()->getPosition(), run->hero()), childFar);

}

TEST_F(CreaturesE2E, InTheMarshTheHostileOnesComeAtTheHeroAndHeKillsOneOfEachKind)
{
    ASSERT_NO_FATAL_FAILURE(ontoTheIsland());
    ASSERT_NO_FATAL_FAILURE(intoTheMeadow());
    // Through the door at the meadow's far end.
    ASSERT_NO_FATAL_FAILURE(walkTo(1060, -1472));
    face(1200, -1472);
    run->act();
    ASSERT_NO_FATAL_FAILURE(run->arriveIn("dis_marsh"));
    run->frames(10);
    Player* hero = game()->getPlayer();
    ProgressManager* pmgr = game()->getProgressManager();

    // The bird comes diving at him; one shot brings it down.
    auto* hawk = creature<object::Bird>("hawk0");
    ASSERT_NE(hawk, nullptr);
    bool dived = false;
    for (int i = 0; i < 600 && !dived; ++i) {
        run->frame();
        dived = hawk->getFlightState() == OS_ATTACK;
    }
    EXPECT_TRUE(dived) << "it dived at him";
    ASSERT_NO_FATAL_FAILURE(shootDown(hawk, 0, 100));
    EXPECT_TRUE(hawk->getKilled());
    // The health by the door.
    walkTo(140, -120, 12, 10);

    // The phulra turns to him, bites or spits, and dies for its points.
    auto* phulra = creature<object::Phulra>("phulra0");
    ASSERT_NE(phulra, nullptr);
    const int hpBefore = hero->getHp();
    walkTo(-120, 120, 24, 10);
    bool struck = false;
    for (int i = 0; i < 600 && !struck; ++i) {
        run->frame();
        struck = hero->getHp() < hpBefore || phulra->getAttack() != object::PA_NONE;
    }
    EXPECT_EQ(phulra->getStatus(), OS_ATTACK) << "it saw him";
    EXPECT_TRUE(struck) << "it went for him";
    int score = pmgr->getScore();
    ASSERT_NO_FATAL_FAILURE(shootDown(phulra, 36));
    ASSERT_TRUE(phulra->getKilled());
    EXPECT_GE(pmgr->getScore() - score, object::PHULRA_POINTS);

    // A trai shoots at him from the air; it dies at once and falls.
    auto* trai = creature<object::Trai>("trai0");
    ASSERT_NE(trai, nullptr);
    bool fired = false;
    for (int i = 0; i < 500 && !fired; ++i) {
        run->frame();
        for (object::Projectile* p : trai->getProjectiles())
            fired = fired || p->getActive();
    }
    EXPECT_TRUE(fired) << "it shot at him";
    score = pmgr->getScore();
    ASSERT_NO_FATAL_FAILURE(shootDown(trai, 8));
    ASSERT_TRUE(trai->getKilled());
    EXPECT_GE(pmgr->getScore() - score, object::TRAI_POINTS);
    const f32 high = trai->getNode()->getPosition().Y;
    run->frames(40);
    EXPECT_LT(trai->getNode()->getPosition().Y, high) << "its body falls";

    // The flowra walks up to him; he shoots it as it comes.
    auto* flowra = creature<object::Flowra>("flowra0");
    ASSERT_NE(flowra, nullptr);
    // Round the fallen log, on the bank's west side, by its health.
    ASSERT_NO_FATAL_FAILURE(walkTo(-250, 200));
    walkTo(-420, 300, 12, 10);
    walkTo(-250, 420, 24, 10);
    bool coming = false;
    for (int i = 0; i < 300 && !coming; ++i) {
        run->frame();
        coming = flowra->getStatus() == OS_MOVE_FORWARD || flowra->getStatus() == OS_ATTACK;
    }
    EXPECT_TRUE(coming) << "it came at him";
    ASSERT_NO_FATAL_FAILURE(shootDown(flowra, 40));
    EXPECT_LT(flowra->getHp(), 1);
    run->frames(5);
    EXPECT_TRUE(flowra->getKilled());

    // The pacnea in the hollow: it comes at him and swoops; he shoots it
    // down and its body drops to the ground.
    auto* pacnea = creature<object::Pacnea>("pacnea0");
    ASSERT_NE(pacnea, nullptr);
    walkTo(-200, 720, 12, 10);
    ASSERT_NO_FATAL_FAILURE(walkTo(0, 700));
    ASSERT_NO_FATAL_FAILURE(walkTo(0, 860));
    bool swooped = false;
    for (int i = 0; i < 600 && !swooped; ++i) {
        run->frame();
        swooped = pacnea->getStatus() == OS_ATTACK;
    }
    EXPECT_TRUE(swooped) << "it swooped at him";
    score = pmgr->getScore();
    ASSERT_NO_FATAL_FAILURE(shootDown(pacnea, 27, 300, true));
    ASSERT_TRUE(pacnea->getKilled());
    EXPECT_GE(pmgr->getScore() - score, object::PACNEA_POINTS);
    for (int i = 0; i < 300 && !pacnea->getFallEnd(); ++i)
        run->frame();
    EXPECT_TRUE(pacnea->getFallEnd()) << "it lies on the ground";
    EXPECT_GT(hero->getHp(), 0) << "he came through";
}
