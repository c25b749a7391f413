// The pickup base through the health, points and extra-life pickups: taking
// by touch or with the action input, the one frame of the reward, the
// message after a take, the hop, the arrow, the shared sound, the analyzer
// and the screen flash.
#include "objects/object_pickup_1up.h"
#include "objects/object_pickup_health.h"
#include "objects/object_pickup_points.h"

#include "core/csound.h"
#include "objects/pickup_fixture.h"

#include <algorithm>

using namespace irr;
using pickup_testing::PickUpTest;
using pickup_testing::Probe;

namespace {

using Health = Probe<object::PickUp_Health>;
using Points = Probe<object::PickUp_Points>;
using OneUp = Probe<object::PickUp_1Up>;

} // namespace

TEST_F(PickUpTest, LoadPutsTheBoxBeforeThePickupAndHidesTheArrowAndMessage)
{
    auto* p = new Health(&app.zarvel());
    p->load(at(), 25);
    keep(p);
    // The box takes index 0 and the pickup index 1, so a pass over the list in order reaches the
    // box first.
    ASSERT_EQ(objects().size(), 2u);
    EXPECT_EQ(objects()[0], p->getSensor());
    EXPECT_EQ(p->getSensor()->getOffset(), 40);
    EXPECT_TRUE(p->getSensor()->getRetriggerable());
    // The box is 32 wide and deep and 64 high, centred on (0, 0, 50). Its centre is at height 0
    // while the mesh hangs at 24; a landing after a hop is what brings the two together.
    EXPECT_EQ(p->getSensor()->getBox().MinEdge, core::vector3df(-16, -32, 34));
    EXPECT_EQ(p->getSensor()->getBox().MaxEdge, core::vector3df(16, 32, 66));
    ASSERT_NE(p->getArrow(), nullptr);
    EXPECT_FALSE(p->getArrow()->isVisible());
    // Freshly loaded, the arrow is at height 12, below the mesh at 24. After a hop it is put 12
    // above the mesh instead.
    EXPECT_EQ(p->getArrow()->getPosition(), core::vector3df(0, 12, AT_Z));
    EXPECT_FALSE(messageShown(p));
    ASSERT_NE(p->getNode(), nullptr);
    EXPECT_EQ(p->getNode()->getPosition(), core::vector3df(0, 24, AT_Z));
}

TEST_F(PickUpTest, ATouchTakeGivesTheRewardOnceAndKeepsTheMessage2500Ms)
{
    auto* p = new Health(&app.zarvel());
    p->load(at(), 25);
    keep(p);
    player->setHp(10);
    frame();
    EXPECT_EQ(player->getHp(), 10) << "out of reach";

    inReach();
    resetFader();
    frame();
    EXPECT_EQ(player->getHp(), 35);
    EXPECT_TRUE(p->getPickedUp());
    // From the take on getNode() returns null, so anything that needs the mesh, such as its
    // position, has to be read before.
    EXPECT_EQ(p->getNode(), nullptr) << "the mesh is handed to the engine";
    EXPECT_EQ(faderRGB(), 0xFFC000u) << "the orange flash starts in the frame of the take";

    // Still in reach: no second reward; the message stays about 2500 ms.
    int shownFor = 0;
    // The limit of 20 frames, 4000 ms, ends the loop even if the pickup stays active. Twelve
    // frames leave the message shown, 12 * 200 = 2400; the thirteenth passes 2500 ms and hides it,
    // so it adds nothing.
    for (int i = 0; i < 20 && p->getActive(); ++i) {
        frame(200);
        if (messageShown(p))
            shownFor += 200;
    }
    EXPECT_EQ(player->getHp(), 35);
    EXPECT_EQ(shownFor, 2400) << "the frame that brings the rest below 1 ms hides it";
    EXPECT_FALSE(p->getActive());
    EXPECT_TRUE(p->getKilled());
    EXPECT_FALSE(messageShown(p));
}

TEST_F(PickUpTest, TakingHealthAtFullHealthStillConsumesIt)
{
    auto* p = new Health(&app.zarvel());
    p->load(at(), 50);
    keep(p);
    // At the maximum there is nothing to gain: the take still happens and the reward is cut at
    // getMaxHp().
    player->setHp(player->getMaxHp());
    inReach();
    frame();
    EXPECT_TRUE(p->getPickedUp());
    EXPECT_EQ(player->getHp(), player->getMaxHp());
}

TEST_F(PickUpTest, AnActionPickupShowsItsMessageInReachAndWaitsForTheActionInput)
{
    auto* p = new OneUp(&app.zarvel());
    p->load(at());
    p->setAuto(false);
    keep(p);
    const int lives = pmgr->getLives();

    inReach();
    frame();
    frame();
    EXPECT_TRUE(messageShown(p));
    EXPECT_EQ(messageText(p), L"1 UP");
    EXPECT_FALSE(p->getPickedUp());
    outOfReach();
    frame();
    EXPECT_FALSE(messageShown(p)) << "hidden as soon as the hero steps away";

    inReach();
    // The input stays pressed to the end of the test, so the last frame also shows that holding it
    // does not give a second life.
    player->setState(STA_ACTION, true);
    frame();
    EXPECT_EQ(pmgr->getLives(), lives + 1);
    frame();
    EXPECT_FALSE(messageShown(p)) << "an action take drops the message at the next frame";
    EXPECT_FALSE(p->getActive());
    frame();
    EXPECT_EQ(pmgr->getLives(), lives + 1);
}

TEST_F(PickUpTest, AnInactivePickupIsNotTakenUntilActivatedAgain)
{
    auto* p = new OneUp(&app.zarvel());
    p->load(at());
    keep(p);
    p->setActive(false);
    inReach();
    frame();
    frame();
    EXPECT_FALSE(p->getPickedUp());
    EXPECT_FALSE(p->getArrow()->isVisible());
    // The hero has not moved since, so activation alone is enough: he need not step out of the box
    // and in again.
    p->setActive(true);
    frame();
    EXPECT_TRUE(p->getPickedUp());
}

TEST_F(PickUpTest, TheCreatorsArrowAndTouchSettingsWinOverTheKinds)
{
    auto* life = new OneUp(&app.zarvel());
    life->load(at());
    auto* health = new Health(&app.zarvel());
    health->load(at() + core::vector3df(500, 0, 0), 5);
    keep(life);
    keep(health);
    frame();
    EXPECT_TRUE(life->getArrow()->isVisible()) << "an extra life shows its arrow";
    EXPECT_FALSE(health->getArrow()->isVisible()) << "health hides it";
    life->setDrawArrow(false);
    health->setDrawArrow(true);
    frame();
    EXPECT_FALSE(life->getArrow()->isVisible());
    EXPECT_TRUE(health->getArrow()->isVisible());
}

TEST_F(PickUpTest, OutOfTableValuesTakeTheLookAndValueOfTheSmallest)
{
    // A value outside the table becomes the smallest one: 10 becomes 5. Scale, glow and message
    // all follow the kept value, so 10 is announced as +5HP.
    const struct {
        int given;
        int kept;
        float scale;
        u32 glow;
    } healthCases[] = {{5, 5, 2, 0x004040C0}, {25, 25, 3, 0x0040C040}, {50, 50, 4, 0x00C04040},
                       {10, 5, 2, 0x004040C0}};
    for (const auto& c : healthCases) {
        auto* p = new Health(&app.zarvel());
        p->load(at(), c.given);
        keep(p);
        EXPECT_EQ(p->getHealth(), c.kept) << c.given;
        EXPECT_EQ(p->getNode()->getScale(), core::vector3df(c.scale, c.scale, c.scale)) << c.given;
        EXPECT_EQ(p->getNode()->getMaterial(0).EmissiveColor.color, c.glow) << c.given;
        EXPECT_EQ(p->getNode()->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
        EXPECT_EQ(messageText(p), L"+" + std::to_wstring(c.kept) + L"HP");
    }

    // 2000 falls back to 500 although 1000 is nearer, so this is a fallback and not a rounding.
    // The core has radius 1.5 up to 5000 points and 2.0 from 10000 on.
    const struct {
        int given;
        int kept;
        u32 flash;
        float coreRadius;
    } pointsCases[] = {{500, 500, 0x004040FF, 1.5f},    {1000, 1000, 0x008040FF, 1.5f},
                       {5000, 5000, 0x0000C0FF, 1.5f},  {10000, 10000, 0x00FFC000, 2.0f},
                       {50000, 50000, 0x00FF0000, 2.0f}, {2000, 500, 0x004040FF, 1.5f}};
    for (const auto& c : pointsCases) {
        auto* p = new Points(&app.zarvel());
        p->load(at(), c.given);
        keep(p);
        EXPECT_EQ(p->getPoints(), c.kept) << c.given;
        EXPECT_EQ(p->getFlashColor().color, c.flash) << c.given;
        EXPECT_EQ(messageText(p), std::to_wstring(c.kept) + L" Pts");
        // A fatal check, because the next line dereferences the first child and an empty list has
        // none.
        ASSERT_EQ(p->getNode()->getChildren().size(), 1u) << "the glowing core";
        scene::ISceneNode* core = *p->getNode()->getChildren().begin();
        EXPECT_FLOAT_EQ(core->getBoundingBox().getExtent().X, 2 * c.coreRadius) << c.given;
    }
}

TEST_F(PickUpTest, PointsAndLivesGoToTheProgressManagerWithTheirFlash)
{
    auto* points = new Points(&app.zarvel());
    points->load(at(), 2000);
    keep(points);
    const int score = pmgr->getScore();
    inReach();
    frame();
    EXPECT_EQ(pmgr->getScore(), score + 500);
    EXPECT_EQ(faderRGB(), 0x4040FFu);

    auto* life = new OneUp(&app.zarvel());
    // The extra life is 300 further along Z, away from the points, and placeHero(300) goes to it.
    // Its green then replaces the flash of the points.
    life->load(at() + core::vector3df(0, 0, 300));
    keep(life);
    const int lives = pmgr->getLives();
    placeHero(300);
    frame();
    EXPECT_EQ(pmgr->getLives(), lives + 1);
    EXPECT_EQ(faderRGB(), 0x00FF00u);
}

TEST_F(PickUpTest, APoppingPickupCannotBeTakenUntilItHasLanded)
{
    auto* p = new Health(&app.zarvel());
    p->load(at(), 5);
    keep(p);
    p->pop();
    EXPECT_TRUE(p->getPopping());
    inReach();
    float highest = 0;
    int frames = 0;
    // 500 frames of 20 ms give the hop 10 seconds to end. The check inside runs after the landing
    // frame too, so even that frame may not take the pickup.
    while (p->getPopping() && frames < 500) {
        frame(20);
        ++frames;
        EXPECT_FALSE(p->getPickedUp()) << "frame " << frames;
        highest = std::max(highest, p->getNode()->getPosition().Y);
    }
    ASSERT_FALSE(p->getPopping());
    EXPECT_GT(highest, 24 + 4.0f) << "it jumped up first";
    const core::vector3df landing = p->getNode()->getPosition();
    EXPECT_FLOAT_EQ(landing.Y, 24) << "it settles where it started";
    // The box was centred at height 0 when loaded; now its centre is the landing point itself, so
    // the reach follows the pickup to where it comes down.
    EXPECT_TRUE(p->getSensor()->getBox().getCenter().equals(landing, 0.001f))
        << "the box moves where it lands";
    EXPECT_EQ(p->getArrow()->getPosition(), landing + core::vector3df(0, 12, 0));
    // The hero is placed relative to the landing point, 20 short of it along Z, wherever the hop
    // ended. setPosition() changes only the relative position, so the absolute one is updated by
    // hand before the frame.
    player->getNode()->setPosition(core::vector3df(landing.X, 0, landing.Z - 20));
    player->getNode()->updateAbsolutePosition();
    frame();
    EXPECT_TRUE(p->getPickedUp()) << "available in the frame after it lands";
}

TEST_F(PickUpTest, AllPickupsShareOneSoundThatClearFrees)
{
    auto* a = new Health(&app.zarvel());
    a->load(at(), 5);
    keep(a);
    CSound* first = a->pickupSound();
    ASSERT_NE(first, nullptr);
    auto* b = new Health(&app.zarvel());
    b->load(at(), 5);
    keep(b);
    EXPECT_EQ(b->pickupSound(), first);
    SceneShared& shared = app->getGame()->getSceneShared();
    shared.clear();
    // A pickup asks the shared data for the sound each time, so one loaded before the clear gets
    // null and not a pointer to a freed sound.
    EXPECT_EQ(a->pickupSound(), nullptr);
    // Clearing twice in a row has to work, with no sound left to free the second time.
    shared.clear();
    auto* c = new Health(&app.zarvel());
    c->load(at(), 5);
    keep(c);
    // Compared with null and not with the first pointer, because a new sound may get the address
    // of the freed one.
    EXPECT_NE(c->pickupSound(), nullptr) << "the first load after a clear makes it again";
}

TEST_F(PickUpTest, TheAnalyzerReadsTheValueInTheLanguageAndNothingOnceTaken)
{
    const struct {
        bool french;
        const wchar_t* healthName;
        const wchar_t* pointsInfo;
    } cases[] = {{false, L"Health", L"Value:1000Pts"}, {true, L"Recharge santé", L"Valeur:1000Pts"}};
    for (const auto& c : cases) {
        setFrench(c.french);
        auto* health = new Health(&app.zarvel());
        health->load(at(), 25);
        auto* points = new Points(&app.zarvel());
        points->load(at(), 1000);
        auto* life = new OneUp(&app.zarvel());
        life->load(at());
        keep(health);
        keep(points);
        keep(life);

        AnlzInfo* h = health->getAnalyzerInfo();
        EXPECT_EQ(h->count, 2);
        EXPECT_EQ(h->name, c.healthName);
        EXPECT_EQ(h->info, L"+25HP");
        EXPECT_EQ(h->position, health->getNode()->getAbsolutePosition());
        AnlzInfo* p = points->getAnalyzerInfo();
        EXPECT_EQ(p->name, L"Points Pack");
        EXPECT_EQ(p->info, c.pointsInfo);
        EXPECT_EQ(p->infoColor.color, video::SColor(192, 255, 255, 255).color);
        AnlzInfo* l = life->getAnalyzerInfo();
        EXPECT_EQ(l->name, L"1-UP");
        EXPECT_EQ(l->info, L"-8UeNKNO13WN-FuNc-T10N");
    }

    // Both rounds left their pickups at the same place, so one frame in reach takes them together.
    // The cast below skips the sensor boxes, which share the list.
    inReach();
    frame();
    for (Object* o : objects())
        if (auto* pickup = dynamic_cast<object::PickUp*>(o))
            EXPECT_EQ(pickup->getAnalyzerInfo()->count, 0) << "taken";
}
