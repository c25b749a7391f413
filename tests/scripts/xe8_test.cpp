// XE-89's rooms on their own entity files, frame by frame: the mission's
// end and the transporter back, the guide's greeting and hints by their
// clocks, its walks from room to room by quest 30's step, the flickering
// lights, the dormitory door's lamps and its lock, the terminal behind the
// counter, the closet's radar, and the wraith's two appearances.
#include "scene/s_map.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "creatures/object_spirit.h"
#include "creatures/object_wraith.h"
#include "hud/dialog.h"
#include "menus/enpselectormenu.h"
#include "objects/object.h"
#include "objects/object_soundemitter.h"
#include "objects/object_transferdoor.h"
#include "player/inventory.h"
#include "player/player.h"
#include "support/harness.h"
#include "support/recording_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace irr;
using testing_support::logLines;
using testing_support::putHeroInLevel;
using testing_support::RecordingText;

namespace {

// Used in two ways: as the id that mission() looks up, and as the value that enter() writes into
// the campaign quest's status to make this mission the chosen one.
const int MISSION = 30;

// The floating message of an entity, which the tests read through a node
// that keeps its text.
struct MessageOf : Object {
    using Object::_message;
};

} // namespace

class Xe8 : public testing_support::LoadedGameTest {
protected:
    Xe8() : LoadedGameTest(-5) {}

    void SetUp() override
    {
        LoadedGameTest::SetUp();
        // A failed ASSERT in the base's SetUp returns from that function alone, so this one has to
        // look for the failure itself before it touches app.
        if (HasFatalFailure())
            return;
        app->getConfig()->gamma = 0;
    }

    void TearDown() override
    {
        // Gives back the reference that listen() kept from new, before the base's own TearDown
        // runs.
        for (RecordingText* t : _recorders)
            t->drop();
        LoadedGameTest::TearDown();
    }

    Quest* mission() { return game->getProgressManager()->getQuest(MISSION, false); }
    // A reference, so the tests set the step through it as well as read it. The other slots they
    // use: var[1] is the closet (0 not opened, 1 opened, 2 radar taken), var[2] the wraith's
    // showing in the toilets, var[3] the dormitory door, var[4] the end of the greeting.
    int& guideStep() { return mission()->var[0]; }

    // A room of XE-89 from the game's own entity file, mission 30 chosen and
    // the guide at `step`.
    S_Map* enter(const char* room, int step)
    {
        // The quest's state has to be in place before the room loads: whether the guide or the
        // wraith is there, and which pages the closet has, is already settled when enter()
        // returns, with no frame run.
        game->getProgressManager()->getQuest(QUEST_CAMPAIGN, false)->status = MISSION;
        guideStep() = step;
        // Swallows what the loading prints. Googletest allows one stdout capture at a time, so
        // enter(), step() and frame() must not be called inside another one.
        testing::internal::CaptureStdout();
        _map = static_cast<S_Map*>(putHeroInLevel(app.zarvel(), room));
        testing::internal::GetCapturedStdout();
        return _map;
    }

    // One frame of `ms`: the level script alone, or the whole scene (its
    // entities, then the script).
    void step(unsigned ms = 20)
    {
        // The clock moves first, so the script sees the new time: after n calls of step(20) it has
        // seen n * 20 ms.
        app.pass(ms);
        testing::internal::CaptureStdout();
        _map->script();
        testing::internal::GetCapturedStdout();
    }
    void frame(unsigned ms = 20)
    {
        app.pass(ms);
        testing::internal::CaptureStdout();
        // Needed instead of step() wherever an entity has to act for itself, as when the guide
        // walks.
        _map->draw();
        testing::internal::GetCapturedStdout();
    }
    void run(unsigned ms, unsigned each = 20)
    {
        // Rounds up to whole frames: run(1000) is 50 frames of 20 ms, while run(50) would be three
        // frames, 60 ms.
        for (unsigned t = 0; t < ms; t += each)
            frame(each);
    }

    // Null in a room that loaded without its guide. Each enter() loads a room anew, so the tests
    // ask again instead of keeping the pointer.
    object::Spirit* guide() { return dynamic_cast<object::Spirit*>(_map->object("spirit0", true)); }

    // The entity's floating message from now on records its text.
    RecordingText* listen(Object* o)
    {
        auto* text = new RecordingText(app->getDevice()->getSceneManager());
        // Starts hidden, so that a visible message afterwards means the script has shown it.
        text->setVisible(false);
        // A member named through MessageOf's using-declaration still has the type "member of
        // Object", so this pointer works on an entity of whatever class, with no cast.
        o->*(&MessageOf::_message) = text;
        _recorders.push_back(text);
        return text;
    }

    void heroAt(core::vector3df p)
    {
        game->getPlayer()->getNode()->setPosition(p);
        // setPosition changes the relative position; the absolute one is normally brought up to
        // date when the scene graph runs, which step() does not do.
        game->getPlayer()->getNode()->updateAbsolutePosition();
    }

    video::SColor ambient()
    {
        // The conversion gives channels from 0 to 255, so the flicker's full level of 8 is still a
        // very dark grey.
        return app->getDevice()->getSceneManager()->getAmbientLight().toSColor();
    }

    f32 fogDensity()
    {
        video::SColor colour;
        video::E_FOG_TYPE type;
        f32 start = 0, end = 0, density = 0;
        bool pixel = false, range = false;
        app->getDevice()->getVideoDriver()->getFog(colour, type, start, end, density, pixel,
                                                    range);
        return density;
    }

    void noErrors()
    {
        EXPECT_TRUE(app->getRun());
        // rfind with position 0 can match at the start of the line and nowhere else, so this is a
        // prefix test: a line with ERROR further along passes.
        for (const std::string& line : logLines())
            EXPECT_EQ(line.rfind("ERROR", 0), std::string::npos) << line;
    }

    S_Map* _map = nullptr;
    std::vector<RecordingText*> _recorders;
};

TEST_F(Xe8, TheMissionEndsOnceItsGoalIsMetWhileItIsTheMissionChosen)
{
    enter("xe8_hall", 7);
    step();
    EXPECT_FALSE(mission()->end);
    mission()->status = 1;
    step();
    EXPECT_TRUE(mission()->end);

    // Another mission chosen: quest 30 is left alone.
    mission()->end = false;
    // The status is still 1 and end has just been cleared, so the other mission chosen is the one
    // thing that can keep end false in this frame.
    game->getProgressManager()->getQuest(QUEST_CAMPAIGN, false)->status = 50;
    step();
    EXPECT_FALSE(mission()->end);
    noErrors();
}

TEST_F(Xe8, TheTransporterBackOpensOnlyOnceTheMissionIsEnded)
{
    for (bool ended : {false, true}) {
        SCOPED_TRACE(ended);
        mission()->end = ended;
        enter("xe8_sroom3_in", 7);
        auto* transporter =
            dynamic_cast<object::TransferDoor*>(_map->object("transporter", true));
        ASSERT_NE(transporter, nullptr);
        // Loading leaves the door locked in both passes of the loop; it is the script's first
        // frame that unlocks it, so this has to be checked before step().
        EXPECT_TRUE(transporter->getLocked());
        step();
        EXPECT_EQ(transporter->getLocked(), !ended);
        EXPECT_STREQ(transporter->getSceneId(), "arc_trans");
    }
    noErrors();
}

TEST_F(Xe8, TheGuideIsInARoomOnlyAtItsStep)
{
    const struct {
        const char* room;
        int step;
    } rooms[] = {{"xe8_toilets_m", 0}, {"xe8_hall", 1}, {"xe8_sraccess", 2}, {"xe8_obsaccess", 3}};
    for (const auto& r : rooms) {
        // No frame is run here: loading alone decides. The hall, for one, is loaded eight times
        // and has its guide at step 1 but not at 0 or at 2 to 7.
        for (int s = 0; s <= 7; ++s) {
            SCOPED_TRACE(std::string(r.room) + " at step " + std::to_string(s));
            enter(r.room, s);
            EXPECT_EQ(guide() != nullptr, s == r.step);
        }
    }
}

TEST_F(Xe8, TheGuideGreetsByItsClockInEitherLanguageAndStopsAtTenSeconds)
{
    const struct {
        int language;
        const wchar_t* hey;
        const wchar_t* follow;
    } languages[] = {{LN_ENGLISH, L"Hey... You...", L"Follow me..."},
                     {LN_FRENCH, L"H\u00e9... Toi...", L"Suis moi..."}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        app->getConfig()->language = l.language;
        // The English pass ends with this at 1, which would keep the French one from greeting at
        // all.
        mission()->var[4] = 0;
        enter("xe8_toilets_m", 0);
        ASSERT_NE(guide(), nullptr);
        RecordingText* said = listen(guide());
        const struct {
            unsigned until;
            // Each entry holds up to and including its time, in frames of 20 ms: silence to 4980,
            // the first words from 5000 to 6980, the second from 7000 to 9980. The frame at 10000
            // is taken separately below.
            const wchar_t* text;
        } timeline[] = {{4980, L""}, {6980, l.hey}, {9980, l.follow}};
        unsigned t = 0;
        for (const auto& w : timeline) {
            while (t < w.until) {
                step();
                t += 20;
                ASSERT_EQ(said->text, w.text) << t << " ms";
                ASSERT_EQ(said->isVisible(), w.text[0] != 0) << t << " ms";
                // Hidden again after each check, so that the next frame's visibility comes from
                // that frame's script and not from an earlier one.
                said->setVisible(false);
            }
        }
        EXPECT_EQ(mission()->var[4], 0);
        step(); // 10000 ms
        EXPECT_EQ(mission()->var[4], 1);
        EXPECT_EQ(said->text, L"");
    }
    noErrors();
}

TEST_F(Xe8, AGreetingFrameOfMoreThanFourSecondsPastTheEndLeavesItSilent)
{
    mission()->var[4] = 0;
    enter("xe8_toilets_m", 0);
    // These two frames take the clock from 9000 straight to 14000 ms, so none falls at 10000,
    // where the test above sees var[4] set. The third, at 19000 ms, does not make up for it.
    step(9000);
    step(5000); // 14000 ms: past the window where the greeting ends
    EXPECT_EQ(mission()->var[4], 0);
    step(5000);
    EXPECT_EQ(mission()->var[4], 0);
}

TEST_F(Xe8, WithoutARadarTheGuideHintsThenFallsSilentForGood)
{
    // The greeting counts as done, so the hints start at once with a clock of their own.
    mission()->var[4] = 1;
    game->getInventory()->setActiveEquipment(EQP_EXPLOSIVE);
    enter("xe8_toilets_m", 0);
    RecordingText* said = listen(guide());
    const struct {
        unsigned at;
        const wchar_t* text;
        bool shown;
    } timeline[] = {{2980, L"", false},
                    {5980, L"... ?", true},
                    {8980, L"Oh, you can't see me...", true},
                    {11980, L"", false},
                    {13980, L"Find... A detection device...", true}};
    unsigned t = 0;
    for (const auto& w : timeline) {
        // Unlike the greeting's test, this looks at the last frame of each span and not at those
        // on the way. Hiding the message before each step makes isVisible tell about that last
        // frame alone.
        while (t < w.at) {
            said->setVisible(false);
            step();
            t += 20;
        }
        EXPECT_EQ(said->text, w.text) << t;
        EXPECT_EQ(said->isVisible(), w.shown) << t;
    }
    // Past 14 s nothing more is said or shown, and the guide stays.
    const core::vector3df at = guide()->getNode()->getPosition();
    // 200 frames of 20 ms, from 14000 to 17980 ms on the hints' clock.
    for (int i = 0; i < 200; ++i) {
        said->setVisible(false);
        step();
        EXPECT_FALSE(said->isVisible());
    }
    EXPECT_EQ(guide()->getNode()->getPosition(), at);
    EXPECT_EQ(guideStep(), 0);
}

TEST_F(Xe8, WithTheRadarTheGuidePointsAtItKeepingItsClockThenLeadsOut)
{
    mission()->var[4] = 1;
    Inventory* inv = game->getInventory();
    inv->setActiveEquipment(EQP_RADAR);
    enter("xe8_toilets_m", 0);
    RecordingText* said = listen(guide());
    run(1000);
    EXPECT_EQ(said->text, L"Take a look... At your radar...");
    // The radar put away for a while: its hints wait where they were.
    inv->setActiveEquipment(EQP_EXPLOSIVE);
    // If the hints' clock ran on during these 4 s, it would stand at 5500 ms after the next run
    // and the guide would be walking. It stands at 1000 + 500 = 1500 ms, so the first hint is
    // still up.
    run(4000);
    inv->setActiveEquipment(EQP_RADAR);
    run(500);
    EXPECT_EQ(said->text, L"Take a look... At your radar...") << "1.5 s of radar hints";
    run(1000);
    EXPECT_EQ(said->text, L"Let's go...");
    const core::vector3df start = guide()->getNode()->getPosition();
    // 1500 + 1000 + 2400 makes 4900 ms of radar time; the 200 ms after it pass the 5 s mark at
    // which the guide sets off.
    run(2400);
    EXPECT_EQ(guide()->getNode()->getPosition(), start) << "still talking at 4.9 s";
    run(200);
    EXPECT_NE(guide()->getNode()->getPosition(), start) << "it leads the way";

    // Along its path at 50 units a second, to the door; then it is gone.
    int frames = 0;
    // The cap of 2000 frames, 40 s, ends the loop if the guide never arrives; the ASSERT after it
    // then fails instead of the test hanging.
    while (guideStep() == 0 && frames < 2000) {
        frame();
        ++frames;
    }
    ASSERT_EQ(guideStep(), 1);
    EXPECT_FALSE(guide()->getActive());
    EXPECT_NEAR(guide()->getNode()->getPosition().Z, 96, 8);
    // From (-176, 40, -112): 123 units to the first point, 144 and 96 more,
    // at a unit a frame.
    EXPECT_NEAR(frames, 123 + 144 + 96, 25);
    noErrors();
}

TEST_F(Xe8, EachRoomsGuideWalksItsPathAtItsPaceAndHandsOverTheNextStep)
{
    const struct {
        const char* room;
        int step;
        core::vector3df last;
    } walks[] = {{"xe8_hall", 1, {64, 0, -288}},
                 {"xe8_sraccess", 2, {224, 0, 0}},
                 {"xe8_obsaccess", 3, {-672, 256, 704}}};
    for (const auto& w : walks) {
        SCOPED_TRACE(w.room);
        enter(w.room, w.step);
        ASSERT_NE(guide(), nullptr);
        game->getInventory()->setActiveEquipment(EQP_RADAR);
        int frames = 0;
        // Leaves on a change of step or after 5000 frames, 100 s. On a timeout the step is still
        // w.step, so the next check fails.
        while (guideStep() == w.step && frames < 5000) {
            frame();
            ++frames;
        }
        EXPECT_EQ(guideStep(), w.step + 1);
        EXPECT_FALSE(guide()->getActive()) << "gone from the radar";
        EXPECT_LT(guide()->getNode()->getPosition().getDistanceFrom(w.last), 14);
        // A guide that stops where it is, waiting for the next room.
        const core::vector3df end = guide()->getNode()->getPosition();
        run(500);
        EXPECT_EQ(guide()->getNode()->getPosition(), end);
    }
    noErrors();
}

TEST_F(Xe8, ThePassStartsTheFlickerAndTheAccessThenLetsTheWraithLoose)
{
    enter("xe8_sroom1", 4);
    step();
    EXPECT_EQ(guideStep(), 4);
    // Killing the entity takes the pass out of the room. The script notices it in its next frame;
    // the step before this shows that it does not leave 4 while the pass is there.
    _map->object("xe8_pass_lv1_bl")->kill();
    step();
    EXPECT_EQ(guideStep(), 5);

    enter("xe8_hall", 5);
    step();
    EXPECT_EQ(guideStep(), 5) << "the hall waits for the access";
    enter("xe8_sraccess", 5);
    step();
    EXPECT_EQ(guideStep(), 6);
    noErrors();
}

TEST_F(Xe8, TheLightFlickersInQuarterSecondFlashesThatPlayTheirSoundOnce)
{
    enter("xe8_toilets_m", 2);
    object::SoundEmitter* buzz = _map->sound("lightsound");
    ASSERT_NE(buzz, nullptr);
    // 10 ms frames: the grey level of each, and whether its sound started.
    std::vector<int> level;
    std::vector<std::size_t> starts;
    for (int i = 0; i < 1500; ++i) {
        frame(10);
        EXPECT_EQ(ambient().getGreen(), ambient().getRed());
        // Pushed before the sound is looked at, so that level.size() - 1 is the index of this same
        // frame.
        level.push_back(ambient().getRed());
        if (buzz->getPlay())
            starts.push_back(level.size() - 1);
    }
    // The longest cycle is 250 + 2500 = 2750 ms, so even the slowest run starts flashes by about
    // 2500, 5250, 8000, 10750 and 13500 ms. Asking for four leaves one to spare.
    ASSERT_GE(starts.size(), 4u) << "15 s of dark spells of 50 to 2500 ms";
    // Stops one short, because the last flash has no next start to bound it and may be cut off by
    // the end of the recording.
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        SCOPED_TRACE(k);
        const std::size_t from = starts[k];
        const std::size_t to = starts[k + 1];
        // A flash of 250 ms, then at least 50 ms of dark before the next.
        std::size_t lastLit = from;
        int brightest = 0;
        for (std::size_t i = from; i < to; ++i) {
            EXPECT_LE(level[i], 8);
            if (level[i] > 0)
                lastLit = i;
            brightest = std::max(brightest, level[i]);
        }
        EXPECT_EQ(brightest, 8);
        EXPECT_LE(lastLit - from, 24u);
        EXPECT_GE(to - lastLit, 5u);
        // Up over the first 100 ms, full to 150, down to 250.
        EXPECT_LT(level[from + 3], 8);
        EXPECT_LE(level[from + 3], level[from + 6]);
        EXPECT_EQ(level[from + 13], 8);
        EXPECT_LT(level[from + 20], 8);
    }
    noErrors();
}

TEST_F(Xe8, TheObservationAccessFlickersInItsBlackFogOnlyAtTheFifthStep)
{
    for (int s : {3, 4, 5, 6}) {
        SCOPED_TRACE(s);
        enter("xe8_obsaccess", s);
        // The two extremes start at the wrong ends, 0 and 1, so that the first frame's density
        // replaces them.
        f32 thickest = 0;
        f32 thinnest = 1;
        for (int i = 0; i < 600; ++i) {
            frame(10);
            thickest = std::max(thickest, fogDensity());
            thinnest = std::min(thinnest, fogDensity());
        }
        if (s == 5) {
            EXPECT_FLOAT_EQ(thickest, 0.003f) << "dark between the flashes";
            EXPECT_LT(thinnest, 0.0005f) << "clear at a flash's height";
        } else {
            EXPECT_FLOAT_EQ(thickest, 0) << "the map's own light";
            EXPECT_EQ(ambient(), video::SColor(0, 30, 34, 44));
        }
    }
    noErrors();
}

TEST_F(Xe8, TheDormitoryDoorsLampsFollowTheQuestAndItsLockSoundsOncePerVisit)
{
    mission()->var[3] = 0;
    enter("xe8_hall", 7);
    auto* door = dynamic_cast<object::TransferDoor*>(_map->object("dormitories_door", true));
    ASSERT_NE(door, nullptr);
    object::SoundEmitter* unlock = _map->sound("door_unlock");
    frame();
    scene::ISceneNode* green = _map->node("xe8_greenLamp", true);
    scene::ISceneNode* red = _map->node("xe8_redLamp", true);
    ASSERT_NE(green, nullptr);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(green->getPosition(), core::vector3df(-314, 68, 364));
    EXPECT_EQ(red->getPosition(), core::vector3df(-314, 68, 356));
    EXPECT_EQ(green->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    EXPECT_FALSE(green->isVisible());
    EXPECT_TRUE(red->isVisible());
    EXPECT_TRUE(door->getLocked());

    // A page that opens it opens it in the next frame; the lock sounds once.
    mission()->var[3] = 1;
    frame();
    EXPECT_TRUE(green->isVisible());
    EXPECT_FALSE(red->isVisible());
    EXPECT_FALSE(door->getLocked());
    EXPECT_TRUE(unlock->getPlay());
    int plays = 0;
    // One second of frames with the door still open: getPlay was true in the frame of the
    // unlocking and must not be true again.
    for (int i = 0; i < 50; ++i) {
        frame();
        plays += unlock->getPlay() ? 1 : 0;
    }
    EXPECT_EQ(plays, 0);
    mission()->var[3] = 0;
    frame();
    EXPECT_TRUE(door->getLocked());
    EXPECT_TRUE(red->isVisible());

    // The next visit sounds it again, once.
    mission()->var[3] = 1;
    enter("xe8_hall", 7);
    frame();
    EXPECT_TRUE(_map->sound("door_unlock")->getPlay());
    noErrors();
}

TEST_F(Xe8, TheTerminalIsUsedFromBehindTheCounterOnly)
{
    enter("xe8_hall", 7);
    Object* computer = _map->object("computer0", true);
    ASSERT_NE(computer, nullptr);
    // The limit is X = 208, itself included. The order makes the terminal go off, on, off and on
    // again, so it is seen to change both ways.
    for (const auto& c : {std::make_pair(207.9f, false), std::make_pair(208.0f, true),
                          std::make_pair(0.0f, false), std::make_pair(260.0f, true)}) {
        heroAt(core::vector3df(c.first, 0, 200));
        step();
        EXPECT_EQ(computer->getActive(), c.second) << c.first;
    }
}

TEST_F(Xe8, TheClosetGivesTheRadarOnceItsRadarPageIsReadAndOpensTheSelector)
{
    ProgressManager* pmgr = game->getProgressManager();
    mission()->var[1] = 0;
    enter("xe8_sroom3", 7);
    Dialog* closet = _map->object("closet")->getDialog(false);
    // An ASSERT, because page 4 is fetched by its index just below.
    ASSERT_GT(closet->getPageCount(), 4u);
    // Read before the closet was opened: nothing.
    closet->getPage(4)->read = true;
    step();
    EXPECT_FALSE(pmgr->getEquipment(EQP_RADAR));

    mission()->var[1] = 1;
    step();
    EXPECT_TRUE(pmgr->getEquipment(EQP_RADAR));
    EXPECT_EQ(mission()->var[1], 2);
    EXPECT_NE(dynamic_cast<EnPSelectorMenu*>(game->getMenu()), nullptr);
    noErrors();
}

TEST_F(Xe8, TheClosetsPagesOpenItAndSayItIsEmptyOnceTheRadarIsTaken)
{
    for (int state : {0, 2}) {
        SCOPED_TRACE(state);
        mission()->var[1] = state;
        // The pages are chosen while the room loads, from the state set just before: six for a
        // closet not yet opened, one once the radar is taken. No frame is needed.
        enter("xe8_sroom3", 7);
        Dialog* closet = _map->object("closet")->getDialog(false);
        EXPECT_EQ(closet->getPageCount(), state == 2 ? 1u : 6u);
    }
}

TEST_F(Xe8, TheWraithShowsItselfInTheWomensToiletsToACameraOverTheStallsOnce)
{
    const struct {
        core::vector3df eye;
        bool shows;
    } cases[] = {{{-100, 200, 0}, false},
                 {{-200, 112, 0}, false},
                 {{-176, 150, 0}, false},
                 {{-177, 113, 0}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.eye.X) + " " + std::to_string(c.eye.Y));
        mission()->var[2] = 0;
        enter("xe8_toilets_w", 7);
        auto* wraith = dynamic_cast<object::Wraith*>(_map->object("wraith0", true));
        ASSERT_NE(wraith, nullptr);
        scene::ICameraSceneNode* eye =
            app->getDevice()->getSceneManager()->addCameraSceneNode(nullptr, c.eye);
        app->getDevice()->getSceneManager()->setActiveCamera(eye);
        // The step() calls below do not run the scene graph, which would otherwise work out the
        // camera's absolute position.
        eye->updateAbsolutePosition();
        ASSERT_FALSE(_map->getNodeVector()->empty()) << "the lamp's glow";
        scene::ISceneNode* glow = _map->getNodeVector()->front();
        object::SoundEmitter* spark = _map->sound("spark");
        // The first frame hides it; the next shows it if the camera is there.
        step();
        step();
        EXPECT_EQ(wraith->getNode()->isVisible(), c.shows);
        EXPECT_EQ(wraith->getActive(), c.shows);
        EXPECT_EQ(wraith->getPlayerCollisionAnimator() != nullptr, c.shows);
        EXPECT_EQ(glow->isVisible(), !c.shows);
        EXPECT_EQ(spark->getPlay(), c.shows);
        EXPECT_EQ(mission()->var[2], c.shows ? 1 : 0);
        if (c.shows) {
            EXPECT_EQ(wraith->getNode()->getPosition(), core::vector3df(0, 0, -104));
            EXPECT_EQ(ambient(), video::SColor(0, 0, 0, 0)) << "the room goes dark";
        }
    }

    // Once in a game: the next visit finds it standing in the room.
    enter("xe8_toilets_w", 7);
    auto* wraith = dynamic_cast<object::Wraith*>(_map->object("wraith0", true));
    step();
    EXPECT_TRUE(wraith->getNode()->isVisible());
    EXPECT_TRUE(wraith->getActive());
    noErrors();
}

TEST_F(Xe8, InTheHallTheWraithWaitsAtTheSixthStepSeenFromTheDoorAndGoneAtTheCounter)
{
    enter("xe8_hall", 6);
    auto* wraith = dynamic_cast<object::Wraith*>(_map->object("wraith0", true));
    ASSERT_NE(wraith, nullptr);
    step();
    EXPECT_FALSE(wraith->getActive());
    EXPECT_FALSE(wraith->getNode()->isVisible());
    EXPECT_EQ(wraith->getPlayerCollisionAnimator(), nullptr);

    // Gone at the counter before it showed: nothing happens.
    _map->object("trigger_wOff")->trigger();
    step();
    EXPECT_EQ(guideStep(), 6);
    // Cleared, or it would still be set when the wraith shows and would send it away in the same
    // frame.
    _map->object("trigger_wOff")->resetTrigger();

    // Seen from the door: held on its first frame, turned to the hero.
    heroAt(core::vector3df(64, 0, -180));
    _map->object("trigger_wOn")->trigger();
    const f32 yaw = wraith->getNode()->getRotation().Y;
    step();
    EXPECT_TRUE(wraith->getNode()->isVisible());
    // Start and end on the same frame hold the animation still.
    EXPECT_EQ(wraith->getNode()->getStartFrame(), 1);
    EXPECT_EQ(wraith->getNode()->getEndFrame(), 1);
    EXPECT_NE(wraith->getNode()->getRotation().Y, yaw);
    EXPECT_FALSE(wraith->getActive()) << "it does not come for him";
    _map->object("trigger_wOn")->resetTrigger();

    // The same trigger that did nothing above now hides the wraith and moves the step from 6 to 7,
    // because it has been seen in between.
    _map->object("trigger_wOff")->trigger();
    step();
    EXPECT_FALSE(wraith->getNode()->isVisible());
    EXPECT_EQ(guideStep(), 7);

    // From then on the hall has no wraith.
    enter("xe8_hall", 7);
    EXPECT_EQ(_map->object("wraith0", true), nullptr);
    noErrors();
}
