// The academy and demo cut-scenes through the game's own frames on the null
// driver: the classroom lesson "intro1", the locker room's "intro2", the
// demo's opening and ending, and the slow look over Haos' roads.
#include "cinematics/s_demoend.h"
#include "cinematics/s_demointro.h"
#include "cinematics/s_haosintroduction.h"
#include "cinematics/s_intro0.h"
#include "cinematics/s_intro1.h"
#include "cinematics/s_intro2.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "player/player.h"
#include "scene/scenehandler.h"
#include "support/harness.h"
#include "support/recording_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

const float PI_F = 3.1415927f;

class Academy : public testing_support::LoadedGameTest {
protected:
    void SetUp() override
    {
        LoadedGameTest::SetUp();
    }

    // The game's own scene id is the requested destination and reads "null" when there is none;
    // the scene handler's id is the scene that is loaded. The tests use the first to see a
    // hand-over being asked for.
    bool pending() { return std::strcmp(game->getSceneId(), "null") != 0; }

    // Frames until the cut-scene of the key is loaded and its arrival over.
    template <class C> C* enter(const char* key, int language = LN_ENGLISH)
    {
        // The language is set before the destination, so the cut-scene is loaded with its texts in
        // that language.
        app->getConfig()->language = language;
        game->setDestination(key, "null", 1);
        // At most 500 frames of 20 ms, ten seconds of game time, so a scene that never arrives
        // fails the check below instead of hanging.
        for (int i = 0; i < 500; ++i) {
            app.pass(20);
            if (std::strcmp(game->getSceneHandler()->getSceneId(), key) == 0 && !pending())
                break;
        }
        // The cast gives null when another scene is loaded. EXPECT only records that, so each
        // caller has to ASSERT the result before using it.
        C* c = dynamic_cast<C*>(game->getSceneHandler()->getScene());
        EXPECT_NE(c, nullptr) << key;
        return c;
    }

    // Frames of `ms` until the cut-scene reaches `step` (at most `maxMs`).
    bool untilStep(const S_Cinematic* c, int step, unsigned ms = 20, unsigned maxMs = 120000)
    {
        // The loop stops at the step or beyond it, but only the exact step returns true, so a
        // scene that jumps past the wanted step fails. The limit is in milliseconds: 60 with
        // frames of 20 allows three frames.
        for (unsigned t = 0; t < maxMs && c->getStep() < step; t += ms)
            app.pass(ms);
        return c->getStep() == step;
    }

    int activeCamera(const S_Cinematic* c)
    {
        // Finds the active camera by comparing pointers with the cut-scene's own cameras; -1 means
        // the picture comes from a camera that is not one of them.
        scene::ICameraSceneNode* active = app->getDevice()->getSceneManager()->getActiveCamera();
        for (std::size_t i = 0; i < c->getCameras().size(); ++i)
            if (c->getCameras()[i] == active)
                return static_cast<int>(i);
        return -1;
    }

    Dialog* lesson(S_Cinematic* c) { return c->dialog("dialog0"); }

};

} // namespace

TEST_F(Academy, TheLessonPlaysInThreePartsAndHandsTheClassroomOver)
{
    S_Intro1* intro = enter<S_Intro1>("intro1");
    ASSERT_NE(intro, nullptr);
    EXPECT_STREQ(intro->getSceneId(), "arc_classrooms");
    EXPECT_TRUE(game->getPlayer()->getCinematicMode());
    EXPECT_FALSE(game->getPlayer()->getNode()->isVisible());
    ASSERT_EQ(intro->getCameras().size(), 2u);
    scene::ICameraSceneNode* c0 = intro->getCameras()[0];
    EXPECT_EQ(c0->getPosition(), core::vector3df(-104, 40, 264));
    EXPECT_NEAR(c0->getFOV(), 0.330694f, 1e-5f);
    EXPECT_EQ(intro->getCameras()[1]->getPosition(), core::vector3df(48, 96, 120));
    EXPECT_EQ(intro->getCameras()[1]->getTarget(), core::vector3df(-104, 0, 368));
    EXPECT_EQ(activeCamera(intro), 0);

    // Part one a second in.
    ASSERT_TRUE(untilStep(intro, 1));
    Dialog* dialog = lesson(intro);
    EXPECT_TRUE(dialog->getActive());
    EXPECT_EQ(dialog->getCurrentPage(), 0);
    // Page 0 is held until the step timer has passed two seconds. The three-frame limit for step 5
    // further down depends on this time.
    while (intro->getTimer() < 2040)
        app.pass(20);

    // The zoom and the pan, then part two.
    dialog->end();
    ASSERT_TRUE(untilStep(intro, 3));
    EXPECT_TRUE(dialog->getActive());
    EXPECT_EQ(dialog->getCurrentPage(), 1);
    // The shot started narrow at 0.33 and has to end near a third of PI, 1.047: the bounds are
    // about 1.013 and 1.164.
    EXPECT_GT(c0->getFOV(), PI_F / 3.1f);
    EXPECT_LT(c0->getFOV(), PI_F / 2.7f);
    EXPECT_LT(c0->getTarget().getDistanceFrom(core::vector3df(-40, 40, 160)), 6.0f);

    // The other shot and part three: the step timer still holds the time of
    // part one, which was over two seconds, so part three follows at once.
    dialog->end();
    ASSERT_TRUE(untilStep(intro, 5, 20, 60));
    EXPECT_EQ(activeCamera(intro), 1);
    EXPECT_TRUE(dialog->getActive());
    // The three parts open at pages 0, 1 and 3, so the page is not simply the number of the part.
    EXPECT_EQ(dialog->getCurrentPage(), 3);
    EXPECT_FALSE(pending());

    // Nothing was asked for while the last part was open; one frame after it ends the hand-over
    // has to be there.
    dialog->end();
    app.pass(20);
    EXPECT_STREQ(game->getSceneId(), "arc_classrooms");
    EXPECT_STREQ(game->getTarget(), "start");
}

// One language with the exact footer text expected in it, compared as drawn.
struct LessonCue {
    int language;
    const wchar_t* cue;
};

class AcademyLessonCue : public Academy, public testing::WithParamInterface<LessonCue> {};

// Every page of the lesson waits for a click, and says so once: in the
// dialog box's footer, not again over the teacher in the middle of the
// picture, whether the page has just opened or has been read for a while.
TEST_P(AcademyLessonCue, EachLessonPageShowsOneCueAndItIsInTheBoxFooter)
{
    const LessonCue& c = GetParam();
    // The recording font goes in before the cut-scene is entered, so that the lesson's text is
    // drawn through it.
    testing_support::RecordingFont* font =
        testing_support::recordSkinFont(app->getDevice()->getGUIEnvironment());
    S_Intro1* intro = enter<S_Intro1>("intro1", c.language);
    ASSERT_NE(intro, nullptr);
    const core::dimension2du screen = app->getDevice()->getVideoDriver()->getScreenSize();
    // The box footer is measured from the middle of the screen: at a height of 768, for example,
    // it begins at 384 + 240 = 624. A cue drawn above that counts as being over the picture.
    const int footerTop = static_cast<int>(screen.Height) / 2 + 240;

    // Earlier drawings are cleared and a single frame is played, so the count is that of one frame
    // and not of the whole run. A failed ASSERT leaves only this lambda, before cues[0] is read;
    // the test itself goes on.
    auto oneCueInTheFooter = [&](const char* when) {
        font->drawn.clear();
        app.pass(20);
        const std::vector<testing_support::RecordingFont::Drawn> cues = font->find(c.cue);
        ASSERT_EQ(cues.size(), 1u) << when;
        EXPECT_GE(cues[0].at.UpperLeftCorner.Y, footerTop) << when;
    };
    ASSERT_TRUE(untilStep(intro, 1));
    oneCueInTheFooter("page 0 just opened");
    // 2500 ms lets a cue that appears late show itself, and also keeps the timer above the two
    // seconds that let step 5 follow within three frames.
    while (intro->getTimer() < 2500)
        app.pass(20);
    oneCueInTheFooter("page 0 read for a while");

    lesson(intro)->end();
    ASSERT_TRUE(untilStep(intro, 3));
    oneCueInTheFooter("page 1");
    lesson(intro)->end();
    ASSERT_TRUE(untilStep(intro, 5, 20, 60));
    oneCueInTheFooter("page 3");
}

// The whole test runs once for each value, with the scene entered anew in that language.
INSTANTIATE_TEST_SUITE_P(Languages, AcademyLessonCue,
                         testing::Values(LessonCue{LN_ENGLISH, L"(Click to continue)"},
                                         LessonCue{LN_FRENCH, L"(Cliquez pour continuer)"}));

TEST_F(Academy, TheLockerRoomShowsTheHeroThenHisNameThenLetsHimPlay)
{
    S_Intro2* intro = enter<S_Intro2>("intro2");
    ASSERT_NE(intro, nullptr);
    EXPECT_STREQ(intro->getSceneId(), "arc_lockerroom");
    EXPECT_EQ(intro->getStartPosition(), core::vector3df(16, 0, 48));
    EXPECT_EQ(intro->getStartRotation(), core::vector3df(0, 270, 0));
    EXPECT_TRUE(game->getPlayer()->getNode()->isVisible());
    EXPECT_EQ(activeCamera(intro), 0);
    ASSERT_EQ(intro->getTextCount(), 1u);
    EXPECT_STREQ(intro->getText(0)->getText(), L"Reyk");

    // Two seconds still, four of sideways track.
    ASSERT_TRUE(untilStep(intro, 2));
    const scene::ICameraSceneNode* c0 = intro->getCameras()[0];
    // The track runs 80 units down from X 120, so the camera should stand near 40. The tolerance
    // covers the last 20 ms frame overshooting.
    EXPECT_NEAR(c0->getPosition().X, 120 - 80, 2.0f);
    // The rise along the hero, then the caption from half a second on.
    ASSERT_TRUE(untilStep(intro, 3));
    EXPECT_EQ(activeCamera(intro), 1);
    EXPECT_NEAR(intro->getCameras()[1]->getTarget().Y, 48, 4.0f);
    // Checks that the caption stays hidden up to 480 ms. The two frames after the loop carry the
    // timer past 500, where it has to be visible, so the edge itself is never tested.
    while (intro->getTimer() < 480) {
        EXPECT_FALSE(intro->getText(0)->isVisible());
        app.pass(20);
    }
    app.pass(40);
    EXPECT_TRUE(intro->getText(0)->isVisible());
    // The caption has to stay up until the hand-over is asked for, within 250 frames or five
    // seconds.
    for (int i = 0; i < 250 && !pending(); ++i) {
        EXPECT_TRUE(intro->getText(0)->isVisible());
        app.pass(20);
    }
    EXPECT_STREQ(game->getSceneId(), "arc_lockerroom");
    EXPECT_STREQ(game->getTarget(), "start");
}

TEST_F(Academy, TheDemoOpensWithAWordThenTheTransporterToTeira)
{
    S_DemoIntro* intro = enter<S_DemoIntro>("demointro");
    ASSERT_NE(intro, nullptr);
    ASSERT_EQ(intro->getCameras().size(), 1u);
    EXPECT_EQ(intro->getCameras()[0]->getPosition(), core::vector3df(-512, 0, 0));
    EXPECT_EQ(activeCamera(intro), 0);
    ASSERT_TRUE(untilStep(intro, 1));
    Dialog* dialog = lesson(intro);
    EXPECT_TRUE(dialog->getActive());
    // A frame with the dialog still open must ask for nothing: it is the end of the dialog, not
    // time, that sends the hero on.
    app.pass(20);
    EXPECT_FALSE(pending());
    dialog->end();
    app.pass(20);
    EXPECT_STREQ(game->getSceneId(), "tei_higwst_h2");
    EXPECT_STREQ(game->getTarget(), "arc_trans");
}

TEST_F(Academy, TheDemosEndTellsTheLegendsFirstTwoLinesThenTheLesson)
{
    struct Case {
        int language;
        bool french;
    };
    // With no language chosen the texts are expected in English, hence false in the third case.
    for (const Case& c : {Case{LN_ENGLISH, false}, Case{LN_FRENCH, true}, Case{LN_NONE, false}}) {
        SCOPED_TRACE(c.language);
        S_DemoEnd* end = enter<S_DemoEnd>("demoend", c.language);
        ASSERT_NE(end, nullptr);
        ASSERT_EQ(end->getTextCount(), static_cast<std::size_t>(INTRO_LINE_COUNT));
        for (int i = 0; i < INTRO_LINE_COUNT; ++i)
            EXPECT_STREQ(end->getText(i)->getText(), INTRO_LINES[i].get(c.french));
        int requests = 0;
        bool seen[2] = {false, false};
        // 1600 frames of 20 ms give 32 seconds. A request is counted on the frame where pending()
        // turns from false to true, so one left from before the scene would not pass as its own.
        for (int i = 0; i < 1600 && !requests; ++i) {
            const bool before = pending();
            const float t = end->getTimer();
            app.pass(20);
            const float now = end->getTimer();
            if (!before && pending())
                ++requests;
            for (int k = 2; k < INTRO_LINE_COUNT; ++k)
                EXPECT_FALSE(end->getText(k)->isVisible());
            // The frame that makes the request is left out of the visibility checks below.
            if (requests)
                break;
            // Remembers that each line was shown at least once. Without it the checks below could
            // pass on a timer that never reached either window.
            seen[0] = seen[0] || end->getText(0)->isVisible();
            seen[1] = seen[1] || end->getText(1)->isVisible();
            // Visibility is compared with the timer read after the frame, both ends excluded: the
            // first line shows between 2000 and 5000, the second between 7000 and 12000, with two
            // seconds of empty picture between them.
            EXPECT_EQ(end->getText(0)->isVisible(), now > 2000 && now < 5000) << t;
            EXPECT_EQ(end->getText(1)->isVisible(), now > 7000 && now < 12000) << t;
        }
        EXPECT_TRUE(seen[0] && seen[1]);
        EXPECT_EQ(requests, 1);
        EXPECT_STREQ(game->getSceneId(), "intro1");
        EXPECT_STREQ(game->getTarget(), "null");
        // The request for "intro1" has to be carried out before the next language enters
        // "demoend", or enter() would start with a destination still pending.
        for (int i = 0; i < 200 && pending(); ++i)
            app.pass(20);
    }
}

TEST_F(Academy, HaosIsShownInOneSlowMoveThenAStillThenTheRoads)
{
    S_HaosIntroduction* intro = enter<S_HaosIntroduction>("haosintroduction");
    ASSERT_NE(intro, nullptr);
    EXPECT_STREQ(intro->getSceneId(), "hao_roads");
    EXPECT_EQ(intro->getStartPosition(), core::vector3df(0, -1000, 0));
    ASSERT_EQ(intro->getCameras().size(), 1u);
    scene::ICameraSceneNode* camera = intro->getCameras()[0];
    EXPECT_NEAR(camera->getFOV(), 1.25664f, 1e-4f);
    EXPECT_EQ(camera->getTarget(), core::vector3df(400, 64, 56));

    // About 46 s of game time to back away 483 units.
    unsigned moved = 0;
    // Frames of 100 ms are enough for so slow a move, about 10.5 units a second. The 60000 cap
    // lies above the upper bound checked below, so a move that is too slow fails there.
    while (intro->getStep() == 0 && moved < 60000) {
        app.pass(100);
        moved += 100;
    }
    EXPECT_GT(moved, 44000u);
    EXPECT_LT(moved, 48000u);
    EXPECT_NEAR(camera->getPosition().X, -48, 4.0f);
    EXPECT_NEAR(camera->getPosition().Z, 280, 4.0f);
    const core::vector3df still = camera->getPosition();
    // Two seconds must leave the camera exactly where it was and ask for nothing; the loop after
    // it allows two more. The still therefore lasts between two and four seconds.
    for (int i = 0; i < 20; ++i)
        app.pass(100);
    EXPECT_EQ(camera->getPosition(), still);
    EXPECT_FALSE(pending());
    for (int i = 0; i < 20 && !pending(); ++i)
        app.pass(100);
    EXPECT_STREQ(game->getSceneId(), "hao_roads");
}
