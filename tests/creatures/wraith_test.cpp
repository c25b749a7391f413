// The wraith frame by frame: its load, the vomit that pours only in its
// attack frames (its face, its sounds, the stream that hurts and soils the
// hero), its walk and stand, a hit that leaves it vomiting, its death
// without points (and the special kill without death frames), the doors it
// opens, what stop-time and inactivity leave of it, and its reader.
#include "creatures/creature_fixture.h"

#include "ai/aimanager.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "creatures/object_wraith.h"
#include "objects/object_door.h"
#include "support/entity_reader.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;
using object::Wraith;

namespace {

// Milliseconds per frame: 1000 / 16 gives about 62 frames a second.
const unsigned FRAME = 16;

// A missing texture gives an empty string, so a failed load shows up as a failed name comparison
// and not as a null access.
std::string textureName(const video::ITexture* t)
{
    return t ? std::string(t->getName().getPath().c_str()) : std::string();
}

// The size check has to come first: the sizes are unsigned, so a shorter s would wrap the start
// position round to a huge number. With "a/wraith0.png" (13 characters) and "wraith0.png" (11) the
// comparison starts at 2.
bool endsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// Each test gets its own wraith at the origin with the hero 60 units along +z. Tests set a status
// or hit points first and then call draw(), because the wraith acts on them only when it is drawn.
class WraithTest : public testing_support::CreatureTest {
protected:
    void SetUp() override
    {
        CreatureTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // load below would go on with a fixture that is half built.
        if (HasFatalFailure())
            return;
        wraith = adopt(new Wraith(&app.zarvel()));
        wraith->setName("wraith0");
        wraith->load(core::vector3df(0, 0, 0), 0);
        ASSERT_NE(wraith->getNode(), nullptr);
        // Close in front of it, well within the reach of its vomit.
        placeHero(core::vector3df(0, 0, 60));
    }

    // The clock moves before the wraith is drawn, so the draw sees the new time. The wraith's
    // routine is not run here: a status set by a test stands until the wraith's own draw changes
    // it, and tests that need the routine call ai->draw() themselves.
    void draw(unsigned ms = FRAME)
    {
        tick(ms);
        wraith->draw();
    }

    std::string face() const
    {
        return textureName(wraith->getNode()->getMaterial(0).getTexture(0));
    }

    // Returned as a pointer, for comparing with what the driver gives for a file name.
    video::ITexture* heroLayer(u32 n) const
    {
        return player->getNode()->getMaterial(0).getTexture(n);
    }

    Wraith* wraith = nullptr;
};

TEST_F(WraithTest, LoadsWithItsHitPointsScaleFaceAndAnIdleVomit)
{
    EXPECT_EQ(wraith->getHp(), 150);
    EXPECT_EQ(wraith->getMaxHp(), 150);
    EXPECT_EQ(wraith->getNode()->getScale(), core::vector3df(12, 12, 12));
    EXPECT_TRUE(wraith->getAi());
    EXPECT_TRUE(wraith->getNocturnalVision());
    EXPECT_TRUE(wraith->getConeVision());
    EXPECT_TRUE(endsWith(face(), "wraith0.png")) << face();
    const video::SMaterial& m = wraith->getNode()->getMaterial(0);
    EXPECT_EQ(m.MaterialType, video::EMT_SOLID) << "shaders off";
    EXPECT_TRUE(m.Lighting);
    EXPECT_TRUE(m.FogEnable);
    EXPECT_TRUE(m.NormalizeNormals);
    // The stream hangs under its head, idle until it vomits.
    ASSERT_NE(wraith->getVomit(), nullptr);
    // Hanging from the joint, the stream follows the head through the animation.
    EXPECT_EQ(wraith->getVomit()->getParent(), wraith->getNode()->getJointNode("Tete"));
    EXPECT_FALSE(wraith->vomiting());
    EXPECT_EQ(wraith->getNode()->getStartFrame(), 1);
    EXPECT_EQ(wraith->getNode()->getEndFrame(), 8);
    // Its faces were made without mipmaps; the driver makes them again.
    EXPECT_TRUE(app->getDevice()->getVideoDriver()->getTextureCreationFlag(
        video::ETCF_CREATE_MIP_MAPS));
}

TEST_F(WraithTest, ItVomitsOnlyInItsAttackFramesWithItsOtherFace)
{
    wraith->setStatus(OS_ATTACK);
    draw();
    EXPECT_TRUE(wraith->vomiting());
    EXPECT_TRUE(endsWith(face(), "wraith1.png")) << face();
    EXPECT_EQ(wraith->getNode()->getStartFrame(), 67);
    EXPECT_EQ(wraith->getNode()->getEndFrame(), 73);
    EXPECT_TRUE(wraith->getAi()) << "its routine keeps control while it vomits";
    // Still attacking: the stream goes on.
    draw();
    EXPECT_TRUE(wraith->vomiting());

    // The first frame without the attack stops it all.
    wraith->setStatus(OS_STAND);
    // The status alone stops nothing; this draw ends the stream, puts the first face back and
    // starts the standing frames.
    draw();
    EXPECT_FALSE(wraith->vomiting());
    EXPECT_TRUE(endsWith(face(), "wraith0.png"));
    EXPECT_EQ(wraith->getNode()->getStartFrame(), 76);
    EXPECT_EQ(wraith->getNode()->getEndFrame(), 88);
    // Checks that a stream once stopped can start again.
    wraith->setStatus(OS_ATTACK);
    draw();
    EXPECT_TRUE(wraith->vomiting()) << "a new spell";
}

TEST_F(WraithTest, ItTurnsToTheHeroWhileItVomitsAndSoilsHimWithTheHeaviestDust)
{
    // Off to the side, a quarter turn from the +z where SetUp put him, so that facing him needs a
    // visible change of yaw.
    placeHero(core::vector3df(100, 0, 0));
    const f32 yaw = wraith->getNode()->getRotation().Y;
    wraith->setStatus(OS_ATTACK);
    draw();
    EXPECT_NE(wraith->getNode()->getRotation().Y, yaw);
    // The soiling reaches the hero's material through his own hdt() step, and a single call after
    // a single frame of vomit must be enough for this layer.
    player->hdt();
    // The driver keeps one texture per name, so asking again returns the same pointer and the two
    // can be compared directly.
    video::ITexture* soaked = app->getDevice()->getVideoDriver()->getTexture("heros_dust_l3.png");
    EXPECT_EQ(heroLayer(3), soaked);
}

TEST_F(WraithTest, TheStreamHurtsTheHeroWhereItReachesHisChest)
{
    wraith->setStatus(OS_ATTACK);
    const int hp = heroHp();
    // The stream's particles live up to half a second: a few seconds of
    // vomit, its particles moved on as the scene graph moves them.
    scene::IParticleSystemSceneNode* stream = wraith->getVomit();
    // At most 200 frames of 16 ms, 3.2 seconds, and the loop ends with the first pass that costs
    // him anything. The loss checked afterwards is therefore that of one pass, not of the whole
    // stream.
    for (int i = 0; i < 200 && heroHp() == hp; ++i) {
        draw();
        // The stream hangs from a joint, so the wraith and what is under it get their places in
        // the world before the particles move; otherwise the stream would work from the places of
        // an earlier pass.
        wraith->getNode()->updateAbsolutePosition();
        updateTree(wraith->getNode());
        stream->OnAnimate(app->getDevice()->getTimer()->getTime());
        stream->doParticleSystem(app->getDevice()->getTimer()->getTime());
    }
    EXPECT_LT(heroHp(), hp);
    EXPECT_GE(heroHp(), hp - 3) << "a point at a time";

    // Out of its way, nothing reaches him.
    placeHero(core::vector3df(0, 0, -200));
    wraith->getNode()->setRotation(core::vector3df(0, 0, 0));
    // Taken after the first part, so that the points already lost do not count.
    const int away = heroHp();
    wraith->setStatus(OS_STAND);
    // 60 frames of 16 ms are 960 ms, longer than the half second a particle lives, so what was
    // still in the air dies out within the loop.
    for (int i = 0; i < 60; ++i) {
        draw();
        stream->doParticleSystem(app->getDevice()->getTimer()->getTime());
    }
    EXPECT_EQ(heroHp(), away);
}

TEST_F(WraithTest, ItWalksWithItsStepsAndHasNoPain)
{
    wraith->setStatus(OS_MOVE_FORWARD);
    draw();
    EXPECT_EQ(wraith->getNode()->getStartFrame(), 10);
    EXPECT_EQ(wraith->getNode()->getEndFrame(), 28);
    wraith->setStatus(OS_RUN);
    draw();
    EXPECT_EQ(wraith->getNode()->getStartFrame(), 160);
    // A hit: standing again in the same frame, with its routine on.
    wraith->setStatus(OS_WOUNDED);
    // One draw both takes the hit and leaves the wounded status, so no frame is spent on pain.
    draw();
    EXPECT_EQ(wraith->getStatus(), OS_STAND);
    EXPECT_TRUE(wraith->getAi());
}

TEST_F(WraithTest, AVomitingWraithHitInRangeGoesOnVomitingAsItsRoutineDecides)
{
    makePath({{{0, 0}, {}}});
    // The last argument is the junction the routine starts from, here 0, the first of the path
    // laid just before.
    ai->addRoutine(wraith, RT_WRAITH, 0);
    wraith->setStatus(OS_ATTACK);
    draw();
    ASSERT_TRUE(wraith->vomiting());
    // The hit turns it to standing; its routine, in the same frame, sets
    // the attack again for the next draw.
    wraith->setStatus(OS_WOUNDED);
    draw();
    EXPECT_EQ(wraith->getStatus(), OS_STAND);
    // Without this step the status would stay at standing and the next draw would stop the stream.
    ai->draw();
    EXPECT_EQ(wraith->getStatus(), OS_ATTACK);
    draw();
    EXPECT_TRUE(wraith->vomiting());
}

TEST_F(WraithTest, ItsDeathGrantsNoPointsAndPlaysItsFramesToFortyEight)
{
    const int before = score();
    wraith->setStatus(OS_ATTACK);
    draw();
    // The hit points run out while the stream is pouring, so the same draw has to end both the
    // attack and the vomit.
    wraith->setHp(0);
    draw();
    EXPECT_EQ(wraith->getStatus(), OS_KILLED);
    EXPECT_FALSE(wraith->getAi());
    EXPECT_FALSE(wraith->vomiting()) << "a dying wraith stops its vomit";
    EXPECT_EQ(wraith->getPlayerCollisionAnimator(), nullptr);
    EXPECT_EQ(wraith->getNode()->getStartFrame(), 40);
    EXPECT_EQ(wraith->getNode()->getEndFrame(), 48);
    // One frame short of the end the wraith is dying but not yet killed; only a draw that finds
    // frame 48 finishes it.
    showFrame(wraith, 47);
    draw();
    EXPECT_FALSE(wraith->getKilled());
    showFrame(wraith, 48);
    draw();
    EXPECT_TRUE(wraith->getKilled());
    // One more draw after the end, so that points granted late would be noticed too.
    draw();
    EXPECT_EQ(score(), before);
}

TEST_F(WraithTest, TheSpecialKillFinishesItAtOnceWithoutDeathFramesOrPoints)
{
    const int before = score();
    // This value takes another way than 0 hit points: a single draw sets the killed flag, with no
    // wait for a last frame.
    wraith->setHp(NPC_HP_INSTANT_KILL);
    draw();
    EXPECT_TRUE(wraith->getKilled());
    EXPECT_EQ(wraith->getStatus(), OS_KILLED);
    EXPECT_NE(wraith->getNode()->getStartFrame(), 40);
    EXPECT_EQ(score(), before);
    EXPECT_EQ(wraith->getPlayerCollisionAnimator(), nullptr);
}

TEST_F(WraithTest, StopTimeFreezesItsVomitAsItWasAndInactivityStopsIt)
{
    // With the radar in use, dots would be added, so an unchanged count below means something.
    game->getInventory()->setActiveEquipment(EQP_RADAR);
    wraith->setStatus(OS_ATTACK);
    draw();
    ASSERT_TRUE(wraith->vomiting());
    stopTime(true);
    // Changed only once time has stopped: the frozen draw must leave the new status without
    // effect, and the first draw after time resumes acts on it.
    wraith->setStatus(OS_STAND);
    const std::size_t before = radar().size();
    draw();
    EXPECT_TRUE(wraith->vomiting()) << "frozen as it was";
    EXPECT_EQ(radar().size(), before);
    stopTime(false);
    draw();
    EXPECT_FALSE(wraith->vomiting());

    wraith->setStatus(OS_ATTACK);
    draw();
    ASSERT_TRUE(wraith->vomiting());
    // The status is still attack, so it is inactivity alone that ends the stream.
    wraith->setActive(false);
    const std::size_t inactive = radar().size();
    draw();
    EXPECT_FALSE(wraith->vomiting());
    EXPECT_EQ(radar().size(), inactive) << "no dot while inactive";
}

TEST_F(WraithTest, TheRadarShowsItGreenWhileAliveAndItsCorpseGreyWhileActive)
{
    game->getInventory()->setActiveEquipment(EQP_RADAR);
    const std::size_t before = radar().size();
    draw();
    // The list keeps its earlier dots between these draws, so one draw of the wraith shows as
    // exactly one entry more, at the back.
    ASSERT_EQ(radar().size(), before + 1);
    EXPECT_EQ(radar().back().color, video::SColor(0xFF508040));
    EXPECT_EQ(radar().back().size, 4u);
    wraith->setHp(NPC_HP_INSTANT_KILL);
    // This draw carries out the kill; the dot of the corpse is taken from the draw after it.
    draw();
    const std::size_t corpse = radar().size();
    draw();
    ASSERT_EQ(radar().size(), corpse + 1);
    EXPECT_EQ(radar().back().color, video::SColor(0xFFC0C0C0));
    EXPECT_EQ(radar().back().size, 3u);
}

TEST_F(WraithTest, TheAnalyzerNamesItOverItsHead)
{
    wraith->setHp(90);
    // The label is placed from the head joint's place in the world, so the node, its joints and
    // then everything under it are brought up to date before asking.
    wraith->getNode()->updateAbsolutePosition();
    wraith->getNode()->animateJoints(true);
    updateTree(wraith->getNode());
    AnlzInfo* info = wraith->getAnalyzerInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, L"Wraith");
    EXPECT_EQ(info->hp, 90);
    EXPECT_EQ(info->maxHp, 150);
    EXPECT_TRUE(info->hostile);
    EXPECT_EQ(info->count, 3);
    scene::ISceneNode* head = wraith->getNode()->getJointNode("Tete");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(info->position, head->getAbsolutePosition() + core::vector3df(0, 16, 0));
}

TEST_F(WraithTest, ItsRoutineOpensTheDoorsOnItsWay)
{
    makePath({{{0, 0}, {}}});
    ai->addRoutine(wraith, RT_WRAITH, 0);
    wraith->setStatus(OS_STAND);
    // Builds a sliding door and hands it to the AI manager. Its place in the world is worked out
    // by hand, since no scene is drawn before the routine looks for doors.
    auto door = [this](core::vector3df at) {
        auto* d = adopt(new object::Door(&app.zarvel()));
        d->load(at, "lamp.jpg", 1, core::vector3df(10, 10, 10), object::DT_SLIDE_Y, 96, 0.5f,
                "null", "null");
        d->getNode()->updateAbsolutePosition();
        ai->addDoor(d);
        return d;
    };
    object::Door* near = door(core::vector3df(0, 0, 60));
    object::Door* far = door(core::vector3df(0, 0, -70));
    // Only the clock and the routine run here, not the wraith's draw, so the trigger can only come
    // from the routine.
    tick(FRAME);
    ai->draw();
    EXPECT_TRUE(near->getTrigger());
    EXPECT_FALSE(far->getTrigger());
}

class WraithReader : public testing_support::EntityReaderTest {
protected:
    // The room with its own worldspawn (`keys` its lines) and the wraiths.
    std::vector<Wraith*> loadRoom(const std::string& keys, const std::string& entities)
    {
        std::vector<Wraith*> found;
        // The second argument is the text in front of the entities: a worldspawn as entity 0, then
        // the heading of entity 1, which `entities` continues. Objects of other types fail the
        // cast and are left out.
        for (Object* o : loadList(entities, "// entity 0\n{\n\"classname\" \"worldspawn\"\n" +
                                                keys + "}\n// entity 1\n"))
            if (auto* w = dynamic_cast<Wraith*>(o))
                found.push_back(w);
        return found;
    }
};

TEST_F(WraithReader, BuildsItWithItsRoutineStartJunctionAndHeading)
{
    auto wraiths = load<Wraith>(
        "{\n\"classname\" \"npc_wraith\"\n\"name\" \"wraith0\"\n\"origin\" \"0 0 8\"\n"
        "\"angle\" \"0\"\n\"startjunction\" \"2\"\n}\n");
    ASSERT_EQ(wraiths.size(), 1u);
    EXPECT_STREQ(wraiths[0]->getName(), "wraith0");
    EXPECT_EQ(wraiths[0]->getNode()->getRotation().Y, 90) << "450 - 0, less a turn";
    AIManager* ai = app->getGame()->getAIManager();
    ASSERT_EQ(ai->getRoutineCount(), 1);
    EXPECT_EQ(ai->getRoutine(0).type, RT_WRAITH);
    EXPECT_EQ(ai->getRoutine(0).junction, 2);
}

TEST_F(WraithReader, ItsVomitSplatsOnlyWhereTheSettingAndTheMapAllowDecals)
{
    // In these rows setting 0 gives no splash even on a map that allows decals, and the other
    // settings give one just where the map allows them.
    struct Case {
        int setting;
        bool mapDecals;
        bool splash;
    } cases[] = {{0, true, false}, {1, false, false}, {1, true, true}, {2, false, false},
                 {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.setting) + (c.mapDecals ? " decals" : " no decals"));
        // Set before the room is loaded, because the affectors are counted straight after loading,
        // with no frame drawn between.
        app->getConfig()->decals = c.setting;
        auto wraiths = loadRoom(c.mapDecals ? "" : "\"nodecals\" \"1\"\n",
                                "{\n\"classname\" \"npc_wraith\"\n\"origin\" \"0 0 8\"\n}\n");
        ASSERT_EQ(wraiths.size(), 1u);
        // Its gravity and its hit always; the splash where decals go.
        EXPECT_EQ(wraiths[0]->getVomit()->getAffectors().size(), c.splash ? 3u : 2u);
    }
}
