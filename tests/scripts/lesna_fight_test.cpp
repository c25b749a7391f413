// The village fight against Lyria: her shield worn down by the hero's
// shots, the short window in which she can be hurt, Arc's supplies and her
// end at 50 hit points.
#include "scripts/lesna_fixture.h"

#include "objects/object_pickup_ammo.h"
#include "objects/object_pickup_health.h"

using namespace irr;

class LesnaFight : public LesnaTest {
protected:
    void SetUp() override
    {
        LesnaTest::SetUp();
        if (HasFatalFailure())
            return;
        quest(les::MISSION_UNDERGROUND)->status = les::UG_ARC_JOINED;
        enter("les_village_fight", les::MISSION_UNDERGROUND, "fromCn");
        lyria = npc("lyria01");
        ASSERT_NE(lyria, nullptr);
        // She holds her fire and stays where she is: the test aims at her.
        lyria->setActive(false);
        camera = hero()->getCameraNode();
        camera->setParent(app->getDevice()->getSceneManager()->getRootSceneNode());
        hero()->setState(STA_STAND, true, true);
    }

    irr::core::vector3df chest() { return lyria->getNode()->getPosition() + core::vector3df(0, 40, 0); }

    // One shot of the hero at her chest (or past her), then the script's step.
    void fire(bool atHer = true)
    {
        const core::vector3df at = chest() + (atHer ? core::vector3df(0, 0, 0)
                                                     : core::vector3df(0, 200, 0));
        camera->setPosition(at + core::vector3df(-250, 0, 0));
        camera->setTarget(at);
        camera->updateAbsolutePosition();
        HeroAccess::shoot(*hero()) = true;
        map()->script();
        HeroAccess::shoot(*hero()) = false;
    }
    bool flashing() { return node(les::SHIELD_NODE)->isVisible(); }
    // Plays `ms` of game time through the script alone.
    void wait(float ms)
    {
        for (float t = 0; t < ms; t += 20)
            app.pass(20);
    }

    object::NPC* lyria = nullptr;
    scene::ICameraSceneNode* camera = nullptr;
};

TEST_F(LesnaFight, SheStartsAt250BehindHerShieldUnderHerBar)
{
    EXPECT_EQ(lyria->getHp(), les::LYRIA_HP);
    EXPECT_EQ(lyria->getMaxHp(), les::LYRIA_HP);
    ASSERT_NE(node(les::SHIELD_NODE), nullptr);
    ASSERT_NE(node(les::SPARKS_NODE), nullptr);
    EXPECT_FALSE(flashing());
    map()->script();
    EXPECT_TRUE(hud()->getDrawBossHp());
}

TEST_F(LesnaFight, EachHitFlashesTheShieldAndWearsItByTheWeaponsPower)
{
    const struct {
        int power, hits;
    } cases[] = {{10, 10}, {60, 2}, {30, 4}};
    for (const auto& c : cases) {
        enter("les_village_fight", les::MISSION_UNDERGROUND, "fromCn");
        lyria = npc("lyria01");
        lyria->setActive(false);
        camera = hero()->getCameraNode();
        camera->setParent(app->getDevice()->getSceneManager()->getRootSceneNode());
        arm(W_LOCK91, c.power);
        for (int h = 0; h < c.hits; ++h) {
            fire();
            EXPECT_TRUE(flashing()) << c.power << " hit " << h;
            // The flash lasts 100 ms.
            wait(120);
            EXPECT_FALSE(flashing());
        }
        // Down: the next shot meets no shield.
        fire();
        EXPECT_FALSE(flashing()) << c.power;
    }
}

TEST_F(LesnaFight, AShotThatMissesHerLeavesTheShieldAlone)
{
    arm(W_LOCK91, 60);
    fire(false);
    EXPECT_FALSE(flashing());
    fire(false);
    fire();
    EXPECT_TRUE(flashing()) << "two misses did not bring it down";
}

TEST_F(LesnaFight, DownSheCanLoseAtMost25PointsOrFiveSeconds)
{
    arm(W_LOCK91, 60);
    fire();
    fire();
    wait(120);
    fire();
    ASSERT_FALSE(flashing()) << "down";
    // Exactly 25 lost: down until the time is up.
    lyria->setHp(les::LYRIA_HP - 25);
    map()->script();
    fire();
    EXPECT_FALSE(flashing());
    EXPECT_EQ(lyria->getHp(), les::LYRIA_HP - 25);
    // One more and it rises at once, her health back at 25 below the fall.
    lyria->setHp(les::LYRIA_HP - 30);
    map()->script();
    EXPECT_EQ(lyria->getHp(), les::LYRIA_HP - 25);
    fire();
    EXPECT_TRUE(flashing()) << "up again";

    // The second fall lasts 5000 ms of game time at most.
    wait(120);
    fire();
    fire();
    wait(4800);
    fire();
    EXPECT_FALSE(flashing()) << "still down at 4.8 s";
    wait(300);
    fire();
    EXPECT_TRUE(flashing()) << "up after 5 s";
}

TEST_F(LesnaFight, ArcThrowsASupplyAfterTwentySecondsThenEveryFiveToFifteen)
{
    auto supplies = [this]() {
        int n = 0;
        for (Object* o : *map()->getObject())
            if (dynamic_cast<object::PickUp_Health*>(o) || dynamic_cast<object::PickUp_Ammo*>(o))
                ++n;
        return n;
    };
    arm(W_LOCK91, 30);
    const int before = supplies();
    wait(19900);
    EXPECT_EQ(supplies(), before);
    wait(200);
    EXPECT_EQ(supplies(), before + 1);
    wait(15100);
    EXPECT_GE(supplies(), before + 2);
}

TEST_F(LesnaFight, At50HitPointsSheIsBeatenAndTheFightsEndPlays)
{
    lyria->setHp(51);
    map()->script();
    EXPECT_FALSE(heading("l01fight1_end"));
    lyria->setHp(50);
    map()->script();
    EXPECT_EQ(quest(les::MISSION_UNDERGROUND)->status, les::UG_LYRIA_BEATEN);
    EXPECT_TRUE(heading("l01fight1_end"));
}
