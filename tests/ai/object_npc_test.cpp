// The character base: its body and collisions, hit zones on the joints,
// shared sounds, its per-frame update, and its motion and animation.
#include "ai/npcrules.h"

#include "npc_fixture.h"

#include "core/csound.h"
#include "player/inventory.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstdio>

using namespace irr;
using testing_support::NPCTest;
using testing_support::TestNPC;
using testing_support::contains;
using testing_support::expectNear;
using testing_support::logLines;

namespace {

// A tag of this file alone, which keeps its access to the hero apart from that of the other test
// files in the same program.
struct BaseTag;

} // namespace

template <>
struct PlayerTestAccess<BaseTag> {
    static int& gState(Player& p) { return p._gState; }
};
using HeroAccess = PlayerTestAccess<BaseTag>;

class NPCBase : public NPCTest {};

// The cube is a child of the body, which is scaled by 12, so its size and place are divided by 12
// to come out as 32 x 64 x 32 level units with the centre 32 above the node. The ellipsoid takes
// radii, half of those sizes, in level units and is not divided.
TEST_F(NPCBase, ADefaultCharacterStopsTheHeroWithAFullBoxAndFallsWithItsEllipsoid)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    ASSERT_NE(npc->getNode(), nullptr);
    expectNear(npc->_collisionNode->getScale(), core::vector3df(32, 64, 32) / 12.0f);
    expectNear(npc->_collisionNode->getPosition(), core::vector3df(0, 32.0f / 12, 0));
    EXPECT_EQ(npc->_collisionNode->getParent(), npc->getNode());
    ASSERT_NE(npc->_sceneCollision, nullptr);
    expectNear(npc->_sceneCollision->getEllipsoidRadius(), core::vector3df(16, 32, 16));
    expectNear(npc->_sceneCollision->getEllipsoidTranslation(), core::vector3df(0, -32, 0));
    EXPECT_EQ(npc->_collisionNode->getMaterialCount(), 0u) << "nothing to draw";
    EXPECT_NE(npc->getPlayerCollisionAnimator(), nullptr);
    EXPECT_EQ(npc->getHp(), 40);
    EXPECT_FALSE(npc->_autoMessage->isVisible());
    EXPECT_EQ(npc->_material.MaterialType, video::EMT_LIGHTMAP);
}

TEST_F(NPCBase, InDebugModeTheCollisionCubeIsAGreyAdditiveBoxAndTheZonesWireframes)
{
    // The debug setting must be on before the character is loaded, since the cube gets its
    // material then.
    app->getConfig()->debug = 1;
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    const video::SMaterial& m = npc->_collisionNode->getMaterial(0);
    EXPECT_EQ(m.MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_EQ(m.EmissiveColor.color, 0x00808080u);
    EXPECT_FALSE(m.FrontfaceCulling);
    scene::IMeshSceneNode* zone =
        npc->addZone(NBT_ARMOR, "Corps", core::vector3df(0, 1, 0), {}, core::vector3df(1, 1, 1));
    EXPECT_TRUE(zone->getMaterial(0).Wireframe);
}

// The two setters are not symmetrical: hit points above the maximum raise the maximum with them,
// from 100 to 150 here, but a lowered maximum does not cut the hit points, so 100 of 50 can stand.
TEST_F(NPCBase, HitPointsStatusesAndWoundsKeepTheirBounds)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    npc->setMaxHp(100);
    npc->setHp(150);
    EXPECT_EQ(npc->getHp(), 150);
    EXPECT_EQ(npc->getMaxHp(), 150);
    npc->setHp(100);
    npc->setMaxHp(50);
    EXPECT_EQ(npc->getHp(), 100);
    EXPECT_EQ(npc->getMaxHp(), 50);

    npc->setStatus(OS_RUN);
    // A status outside the range is refused with a line in the log, and the one before it stays.
    // The negative value has to be caught as well as those above the range.
    for (int bad : {33, 40, -1})
        npc->setStatus(bad);
    EXPECT_EQ(npc->getStatus(), OS_RUN);
    EXPECT_TRUE(contains(logLines(), "ERROR : NPC::setStatus() -> no status 33 for guard"));

    npc->_wound[NBT_LEFTLEG] = true;
    EXPECT_TRUE(npc->getWounded(NBT_LEFTLEG));
    // An index outside the wound array is answered with false instead of being read from memory.
    EXPECT_FALSE(npc->getWounded(10));
    EXPECT_FALSE(npc->getWounded(-1));
}

// makeNPC() has already made both collisions, so the calls to add them must change nothing: same
// animator, same length of the hero's list. The later double removal must shorten that list by one
// and not by two, or another character's entry could be lost.
TEST_F(NPCBase, CollisionsAreMadeOnceAndRemovedOnce)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    const std::size_t heroList = player->getCollisionObjects()->size();
    scene::ISceneNodeAnimator* first = npc->getPlayerCollisionAnimator();
    npc->addPlayerCollision();
    npc->addSceneCollision();
    EXPECT_EQ(npc->getPlayerCollisionAnimator(), first);
    EXPECT_EQ(player->getCollisionObjects()->size(), heroList);
    // The single animator on the body's node is the scene collision. The one that stops the hero
    // is not attached here, so it does not count.
    EXPECT_EQ(npc->getNode()->getAnimators().size(), 1u);

    npc->removePlayerCollision();
    npc->removeSceneCollision();
    EXPECT_EQ(npc->getPlayerCollisionAnimator(), nullptr);
    EXPECT_EQ(player->getCollisionObjects()->size(), heroList - 1);
    EXPECT_TRUE(npc->getNode()->getAnimators().empty());
    npc->removePlayerCollision();
    npc->removeSceneCollision();
    EXPECT_EQ(player->getCollisionObjects()->size(), heroList - 1);
}

TEST_F(NPCBase, ZonesFollowTheirJointsAndTheFirstTouchedZoneAnswers)
{
    // Without zones a line straight through the body, 40 units up, still answers NBT_NONE: it is
    // the hit boxes that are tested and not the mesh.
    TestNPC* bare = makeNPC(core::vector3df(100, 0, 0), 0, true, false);
    const core::vector3df at = bare->getNode()->getPosition();
    EXPECT_EQ(bare->checkBodyParts(core::line3df(at + core::vector3df(0, 40, -200),
                                                 at + core::vector3df(0, 40, 200))),
              NBT_NONE);

    TestNPC* npc = makeNPC(core::vector3df(-100, 0, 0));
    // A line straight through each zone's box, from the side.
    struct Case {
        const char* joint;
        int zone;
    };
    for (const Case& c : {Case{"Tete", NBT_HEAD}, Case{"Jambe .L", NBT_LEFTLEG},
                          Case{"Jambe .R", NBT_RIGHTLEG}}) {
        scene::IBoneSceneNode* joint = npc->getNode()->getJointNode(c.joint);
        ASSERT_NE(joint, nullptr) << c.joint;
        // One point serves all three joints. It is the exact centre of the head box, and lies only
        // 0.1 and 0.2 from the centres of the leg boxes, whose half sizes along those axes are
        // 0.45 and 0.75, so the line passes well inside each.
        core::vector3df centre = core::vector3df(0, 0.9f, 0);
        joint->getAbsoluteTransformation().transformVect(centre);
        const core::line3df line(centre + core::vector3df(0, 0, -300),
                                 centre + core::vector3df(0, 0, 300));
        EXPECT_EQ(npc->checkBodyParts(line), c.zone) << c.joint;
    }
}

TEST_F(NPCBase, CharactersShareTheHitSoundsUntilTheSceneClearsThem)
{
    TestNPC* a = makeNPC(core::vector3df(-100, 0, 0));
    TestNPC* b = makeNPC(core::vector3df(100, 0, 0));
    CSound* flesh = a->fleshSound();
    ASSERT_NE(flesh, nullptr);
    EXPECT_EQ(b->fleshSound(), flesh) << "one sound for every character";
    ASSERT_NE(a->ricochetSound(), nullptr);
    EXPECT_TRUE(flesh->isLoaded());
    video::ITexture* blood = b->getBloodEffect()->getMaterial(0).getTexture(0);

    // One character goes; the other keeps the sounds and its blood.
    std::vector<Object*>* list = scene->getObject();
    // The character has to leave the scene's list before it is deleted, or the list would keep a
    // pointer to freed memory.
    list->erase(std::find(list->begin(), list->end(), a));
    delete a;
    EXPECT_EQ(b->fleshSound(), flesh);
    EXPECT_EQ(b->getBloodEffect()->getMaterial(0).getTexture(0), blood);
    EXPECT_NE(blood, nullptr);

    // The scene change's clear frees them; the next load makes them again.
    SceneShared& shared = app->getGame()->getSceneShared();
    // From here on `flesh` points to a freed sound and must not be used. The characters ask the
    // shared store each time, so `b` gets null and not a stale pointer.
    shared.clear();
    EXPECT_EQ(b->fleshSound(), nullptr);
    // A second clear finds nothing left to free and must pass without harm.
    shared.clear();
    EXPECT_NE(makeNPC(core::vector3df(0, 0, 100))->fleshSound(), nullptr);
}

TEST_F(NPCBase, AMissingModelLeavesTheCharacterInertWithAnErrorAndTheGameGoesOn)
{
    // Built by hand and not with makeNPC(), because the model's path differs and the name must be
    // set before load(): the error line quotes both.
    auto* npc = adopt(new TestNPC(&app.zarvel(), "models/nobody.b3d"));
    npc->setName("ghost");
    npc->load(core::vector3df(0, 0, 0), 0);
    EXPECT_EQ(npc->getNode(), nullptr);
    EXPECT_FALSE(npc->getActive());
    EXPECT_TRUE(contains(logLines(),
                         "ERROR : NPC::load_npc() -> cannot load the model \"models/nobody.b3d\" of "
                         "ghost"));
    npc->draw();
    EXPECT_TRUE(npc->frozen) << "its class does nothing";
    // Each of these calls would normally use the body's node, which is null here. They must return
    // quietly, with false or 0 where they give a value, and the AI's frame must cope with a
    // routine whose character has no body.
    npc->drawAutoMessage("chase");
    EXPECT_FALSE(npc->moveTo(core::vector3df(100, 0, 0), 65));
    EXPECT_EQ(npc->alignToAngle(90), 0);
    ai->addRoutine(npc, RT_STAND, 0);
    tick(16);
    ai->draw();
    EXPECT_EQ(ai->getRoutine(0).playerVisible, 0);
}

// --- per-frame update ---------------------------------------------------------

class NPCFrame : public NPCTest {};

TEST_F(NPCFrame, TheClocksFollowTheFrameAndTheHeadRequestLastsOneFrame)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    expectNear(npc->_headAngle, core::vector3df(180, 0, 0));
    tick(40);
    npc->draw();
    EXPECT_FALSE(npc->frozen);
    // The two clocks differ in unit: `_dTime` is the frame's length in seconds, so 40 ms gives
    // 0.04, while `_time` is the present time in milliseconds.
    EXPECT_FLOAT_EQ(npc->_dTime, 0.04f);
    EXPECT_FLOAT_EQ(npc->_time, static_cast<float>(app.now()));
    expectNear(npc->_headAngle, core::vector3df(0, 0, 0));

    // The request made here survives exactly one draw(). The next one finds no new request and
    // sets the angle back to zero, so a caller must ask again in each frame for as long as the
    // head is to follow.
    npc->headFaceNode(player->getNode());
    npc->draw();
    EXPECT_FLOAT_EQ(npc->_headAngle.X, 180) << "requested for this frame";
    npc->draw();
    expectNear(npc->_headAngle, core::vector3df(0, 0, 0));
}

// With a frame of 0 ms, a speed of 65 covers no distance. The AI draws twice in such a frame, and
// the check on the alarm would also fail on a value that is not a number, as a division of zero by
// the frame time would give.
TEST_F(NPCFrame, AFrameTimeOfZeroMovesAndDividesNothing)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    tick(0);
    npc->draw();
    const core::vector3df before = npc->getNode()->getPosition();
    npc->move(0, 65);
    expectNear(npc->getNode()->getPosition(), before);
    ai->addRoutine(npc, RT_STAND, 0);
    ai->draw();
    ai->draw();
    EXPECT_FLOAT_EQ(ai->getAlarm(), -1);
}

// Checks the ways a bark ends. The five seconds are inclusive: it still shows at 5000 ms and goes
// at 5001.
TEST_F(NPCFrame, ABarkGoesAfterFiveSecondsOrWhenTheMessageShowsOrTheCharacterFalls)
{
    placeHero(core::vector3df(0, 0, -100));
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    tick(10);
    npc->draw();
    npc->drawAutoMessage("chase");
    ASSERT_TRUE(npc->_autoMessage->isVisible());
    tick(5000);
    npc->draw();
    EXPECT_TRUE(npc->_autoMessage->isVisible()) << "exactly 5000 ms";
    tick(1);
    npc->draw();
    EXPECT_FALSE(npc->_autoMessage->isVisible());

    npc->drawAutoMessage("chase");
    // The bark and the message exclude each other, and the later one wins: the message puts the
    // bark away at the next draw(), while a new bark hides the message at once.
    npc->drawMessage();
    npc->draw();
    EXPECT_FALSE(npc->_autoMessage->isVisible());

    npc->drawAutoMessage("chase");
    EXPECT_FALSE(npc->_message->isVisible()) << "the bark hides the message";
    npc->draw();
    EXPECT_TRUE(npc->_autoMessage->isVisible());
    npc->stun();
    npc->draw();
    EXPECT_FALSE(npc->_autoMessage->isVisible());
}

TEST_F(NPCFrame, StopTimeFreezesTheCharacterOnItsFrameAndStopsItsRoutine)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    npc->animate(10, 28, 20, true);
    // Between two frames of the animation on purpose: the freeze cuts 17.6 to 17 and uses it as
    // both first and last frame, which leaves nothing to play.
    npc->getNode()->setCurrentFrame(17.6f);
    stopTime(true);
    tick(16);
    npc->draw();
    EXPECT_TRUE(npc->frozen);
    EXPECT_FALSE(npc->getAi());
    EXPECT_EQ(npc->getNode()->getStartFrame(), 17);
    EXPECT_EQ(npc->getNode()->getEndFrame(), 17);
    stopTime(false);
    npc->draw();
    EXPECT_FALSE(npc->frozen);
}

// The start animation holds as long as the status is the one it began with. After a frame spent in
// OS_RUN it is over for good: going back to OS_STAND does not bring it up again.
TEST_F(NPCFrame, AStartAnimationHoldsUntilTheFirstOtherStatus)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    npc->setStartAnimation(40, -1, 10, false);
    EXPECT_EQ(npc->getNode()->getEndFrame(), 40);
    npc->draw();
    EXPECT_TRUE(npc->_startAnim);
    npc->setStatus(OS_RUN);
    npc->draw();
    npc->setStatus(OS_STAND);
    npc->draw();
    EXPECT_FALSE(npc->_startAnim);
}

// The cube must span from the body's origin to the ceiling at 256. For an origin at 50 that is 206
// units, so the scale is 206 / 12, about 17.2, and the centre lies at half of it, 206 / 24, about
// 8.6, both in the space of the scaled body.
TEST_F(NPCFrame, WhileTheHeroJumpsTheCubeReachesTheCeiling)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 50, 0));
    HeroAccess::gState(*player) = STA_C_JUMPING;
    npc->draw();
    const float d = 256 - npc->getNode()->getPosition().Y;
    EXPECT_NEAR(npc->_collisionNode->getScale().Y, d / 12, 0.01f);
    EXPECT_NEAR(npc->_collisionNode->getPosition().Y, d / 24, 0.01f);

    HeroAccess::gState(*player) = STA_C_NORMAL;
    npc->draw();
    EXPECT_NEAR(npc->_collisionNode->getScale().Y, 64.0f / 12, 0.001f);

    // Once the hero's collision with the character is gone, the jump no longer touches the cube,
    // and it keeps the normal height from the frame before.
    npc->removePlayerCollision();
    HeroAccess::gState(*player) = STA_C_JUMPING;
    npc->draw();
    EXPECT_NEAR(npc->_collisionNode->getScale().Y, 64.0f / 12, 0.001f) << "left as it was";
}

TEST_F(NPCFrame, TheXRayShowsABlueWireframeAndGivesTheFirstMaterialBack)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    // Taken as a copy, since a reference would follow the x-ray's changes and the comparison at
    // the end would prove nothing.
    const video::SMaterial before = npc->getNode()->getMaterial(0);
    Inventory* inv = game->getInventory();
    inv->setActiveEquipment(EQP_XRAY);
    inv->setUseEquipment(true);
    npc->draw();
    const video::SMaterial& m = npc->getNode()->getMaterial(0);
    EXPECT_TRUE(m.Wireframe);
    EXPECT_FALSE(m.Lighting);
    EXPECT_EQ(m.getTexture(0), app->getDevice()->getVideoDriver()->getTexture("blue.jpg"));
    EXPECT_TRUE(npc->getBloodEffect()->getMaterial(0).Wireframe);

    // The look is switched off while time stands still. A frozen character does not update its
    // material, so the wireframe stays until the first frame after time runs again, and only then
    // is the saved material put back.
    stopTime(true);
    inv->setUseEquipment(false);
    npc->draw();
    EXPECT_TRUE(npc->getNode()->getMaterial(0).Wireframe) << "frozen: no change";
    stopTime(false);
    npc->draw();
    EXPECT_TRUE(npc->getNode()->getMaterial(0) == before);
    EXPECT_FALSE(npc->getBloodEffect()->getMaterial(0).Wireframe);
}

// --- motion and animation -------------------------------------------------------

TEST(NPCTurning, StepsReachTheTargetTheShortWayAndThenReportZero)
{
    // Each case lists the yaw after every single call, so it fixes the size of the steps as well
    // as the end.
    struct Case {
        int from, target;
        std::vector<int> yaws; // after each call, until aligned
    };
    // The step shrinks as the target nears: from 0 to 90 it is ten degrees with 50 or more left,
    // five with 40 down to 15 left, and one for the last ten. From 350 to 10 the short way is 20
    // degrees up, so it goes 355, 360, then 1, passing the wrap.
    const Case cases[] = {
        {350, 10, {355, 360, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {0, 90, {10, 20, 30, 40, 50, 55, 60, 65, 70, 75, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89,
                 90}},
        {5, 0, {4, 3, 2, 1, 0}},
        {0, -90, {10, 20, 30, 40, 50, 55, 60, 65, 70, 75, 80, 81, 82, 83, 84, 85, 86, 87, 88,
                  89, 90}},
    };
    for (const Case& c : cases) {
        int yaw = c.from;
        for (int expected : c.yaws) {
            int next = 0;
            EXPECT_NE(npcrules::alignStep(yaw, c.target, next), 0);
            EXPECT_EQ(next, expected) << c.from << " -> " << c.target;
            yaw = next;
        }
        int next = 0;
        EXPECT_EQ(npcrules::alignStep(yaw, c.target, next), 0) << c.from << " -> " << c.target;
    }
    int next = 0;
    // The return value is the plain difference of yaw and target, not the short way: 350 - 10
    // gives 340 although the turn is only 20 degrees. Callers can rely on zero for aligned, but
    // must not read the value as the angle left to turn.
    EXPECT_EQ(npcrules::alignStep(350, 10, next), 340);
    EXPECT_EQ(npcrules::alignStep(0, 90, next), -90);
    EXPECT_EQ(npcrules::alignStep(0, 180, next), -180);
    // Both ways are equally long at 180 apart, so a direction has to be fixed. The step there is
    // 20 degrees, larger than the ten used at 90.
    EXPECT_EQ(next, 20) << "at 180 apart it turns upwards";
}

class NPCMotion : public NPCTest {};

// The yaw is cut to whole degrees before it is compared, so 0.9 already counts as 0 and no turn is
// made. Without this a fraction could keep a character from ever being aligned.
TEST_F(NPCMotion, TheBodyTurnsByTruncatedYaw)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    npc->getNode()->setRotation(core::vector3df(0, 0.9f, 0));
    EXPECT_EQ(npc->alignToAngle(0), 0);
    npc->getNode()->setRotation(core::vector3df(0, 350, 0));
    EXPECT_EQ(npc->alignToAngle(10), 340);
    EXPECT_FLOAT_EQ(npc->getNode()->getRotation().Y, 355);
}

TEST_F(NPCMotion, APlaceOrHeadingOutOfRangeTurnsNoOneUndefined)
{
    // A character or a target that a bad level put beyond the game's
    // arithmetic: the turn is made from the value held to the range (the
    // sanitizer build reports any conversion that is not).
    const float nan = std::nanf("");
    // Larger than a 32-bit int can hold. In C++, converting such a float, or one that is not a
    // number, to int is undefined, so the value has to be brought into range first.
    const float huge = 3.0e9f;
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    const struct {
        const char* name;
        core::vector3df rotation, target;
    } cases[] = {
        {"target not a number", {0, 0, 0}, {nan, 0, nan}},
        {"target infinitely far", {0, 0, 0}, {INFINITY, 0, 0}},
        {"heading not a number", {0, nan, 0}, {100, 0, 0}},
        {"heading beyond the range", {0, huge, 0}, {100, 0, 0}},
        {"heading beyond the range below", {0, -huge, 0}, {100, 0, 0}},
    };
    for (const auto& c : cases) {
        npc->getNode()->setRotation(c.rotation);
        npc->faceVector(c.target);
        const float yaw = npc->getNode()->getRotation().Y;
        // A float differs from itself only when it is not a number, so this shows that the turn
        // left a usable heading.
        EXPECT_TRUE(yaw == yaw) << c.name;
    }
}

// Each axis is tested by itself, not the straight distance: 7.9 on all three is about 13.7 units
// away and still counts as arrived, while 8 on one axis alone does not. Height counts like the
// other two. Arriving sets the standing status, and walking on sets OS_MOVE_FORWARD.
TEST_F(NPCMotion, MoveToArrivesStrictlyWithinEightUnitsOnEveryAxis)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    npc->removeSceneCollision();
    const core::vector3df p = npc->getNode()->getPosition();
    EXPECT_TRUE(npc->moveTo(p + core::vector3df(7.9f, 7.9f, 7.9f), 65));
    EXPECT_EQ(npc->getStatus(), OS_STAND);
    EXPECT_FALSE(npc->moveTo(p + core::vector3df(8, 0, 0), 65));
    EXPECT_EQ(npc->getStatus(), OS_MOVE_FORWARD);
}

TEST_F(NPCMotion, MoveToBacksAwayWhileItTurnsTowardsAPointBehind)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    npc->removeSceneCollision();
    // A frame of one second makes `_dTime` 1, so the speed passed in can be read directly as units
    // travelled.
    tick(1000);
    npc->draw();
    const core::vector3df p = npc->getNode()->getPosition();
    npc->moveTo(p + core::vector3df(0, 0, -200), 65); // dead behind: 180 to turn
    // Turned 20 degrees upward, then moved 65 - 180 = -115 units along it.
    EXPECT_FLOAT_EQ(npc->getNode()->getRotation().Y, 20);
    // The yaw is measured from +z towards +x, so x takes the sine and z the cosine. At 20 degrees
    // and -115 units the body moves about -39.3 in x and -108.1 in z, backwards but already nearer
    // to the point.
    const float a = 20 * 3.1415927f / 180;
    expectNear(npc->getNode()->getPosition(),
               p + core::vector3df(std::sin(a) * -115, 0, std::cos(a) * -115), 0.01f);
}

// Being hurt halves the speed and a leg wound halves it again, in whole units: 65 becomes 32 and
// then 16. A body at -112 hit points is moved at the full 65 in spite of its wound.
TEST_F(NPCMotion, AHurtOrLimpingHumanSlowsDown)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    npc->removeSceneCollision();
    tick(1000);
    npc->draw();
    const struct {
        int hp;
        bool legWound;
        float expected;
    } cases[] = {{40, false, 65}, {30, false, 32}, {30, true, 16}, {-112, true, 65}};
    for (const auto& c : cases) {
        npc->setHp(c.hp);
        npc->_wound[NBT_RIGHTLEG] = c.legWound;
        // Read again for each case, because the same body walks on from where the last one left
        // it.
        const core::vector3df before = npc->getNode()->getPosition();
        npc->move(0, 65);
        EXPECT_NEAR(npc->getNode()->getPosition().Z - before.Z, c.expected, 0.001f)
            << c.hp << (c.legWound ? " limping" : "");
    }
}

TEST_F(NPCMotion, ABlockedGuardStandsButABlockedEliteWalksOn)
{
    TestNPC* guard = makeNPC(core::vector3df(-100, 0, 0));
    TestNPC* elite = makeNPC(core::vector3df(100, 0, 0));
    guard->removeSceneCollision();
    elite->removeSceneCollision();
    ai->addRoutine(guard, RT_STAND, 0);
    ai->addRoutine(elite, RT_ELITE, 0);
    // Ties each character to its routine. The ids follow the order of the addRoutine() calls
    // above, so the guard has 0 and the elite 1; with the ids swapped, each would look at the
    // other's type.
    guard->setRoutineId(0);
    elite->setRoutineId(1);
    ai->getPointerToRoutine(0)->blocked = true;
    ai->getPointerToRoutine(1)->blocked = true;
    tick(1000);
    guard->draw();
    elite->draw();
    const core::vector3df g = guard->getNode()->getPosition();
    const core::vector3df e = elite->getNode()->getPosition();
    guard->moveTo(g + core::vector3df(0, 0, 100), 65);
    elite->moveTo(e + core::vector3df(0, 0, 100), 65);
    expectNear(guard->getNode()->getPosition(), g);
    EXPECT_EQ(guard->getStatus(), OS_STAND);
    EXPECT_GT(elite->getNode()->getPosition().Z, e.Z);
}

TEST_F(NPCMotion, AnimationIsAppliedOnlyWhenItsFramesOrScaledSpeedChange)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    npc->animate(10, 28, 20, true);
    EXPECT_FLOAT_EQ(npc->getNode()->getAnimationSpeed(), 20);
    // Half way into the range. If the same call started the animation over, the frame would read
    // 10 and not 15. Characters ask for their animation again and again while they act, so a
    // restart would hold them at its beginning.
    npc->getNode()->setCurrentFrame(15);
    npc->animate(10, 28, 20, true);
    EXPECT_FLOAT_EQ(npc->getNode()->getFrameNr(), 15) << "not restarted";
    // The frames and the speed asked for stay the same, but the game's speed is part of the
    // comparison: 20 at half speed is 10, so this call has to be applied.
    game->setSpeed(0.5f);
    npc->animate(10, 28, 20, true);
    EXPECT_FLOAT_EQ(npc->getNode()->getAnimationSpeed(), 10);
    game->setSpeed(1.0f);
}

// The hero stands a little behind the guard's shoulder, about 101 degrees to one side and then to
// the other, so the angle must stop at the limit and keep its sign.
TEST_F(NPCMotion, TheHeadTurnsAtMostSeventyFiveDegrees)
{
    TestNPC* npc = makeNPC(core::vector3df(0, 0, 0));
    const struct {
        float x;
        float angle;
    } cases[] = {{100, 75}, {-100, -75}};
    for (const auto& c : cases) {
        placeHero(npc->getNode()->getPosition() + core::vector3df(c.x, 0, -20)); // ~100 degrees
        // Anything the call prints to standard output is caught and dropped; the test looks at the
        // angle alone.
        testing::internal::CaptureStdout();
        npc->headFaceNode(player->getNode());
        testing::internal::GetCapturedStdout();
        EXPECT_FLOAT_EQ(npc->_headAngle.Y, c.angle);
    }
}
