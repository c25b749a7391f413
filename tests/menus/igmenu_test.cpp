// The pause menu, opened and answered through the game's own input.
#include "menus/igmenu.h"

#include "core/savesystem.h"
#include "ingame_fixture.h"
#include "core/libs.h"
#include "scene/scenehandler.h"
#include "support/menu_places.h"

#include <algorithm>

using namespace irr;
using testing_support::logLines;

namespace {

using namespace menu_places;
// The box is 350 wide from x 337, so 512 is its middle column (337 + 175). Resume and Quit start
// at y 384 and are 40 high, which makes 404 their mid-height: the point is level with both buttons
// and on neither.
const core::position2di BETWEEN(512, 404); // the frame between Resume and Quit

} // namespace

// Opens the pause menu with the Escape key and checks, in each language, what its boxes show and
// what a click on them does to the game. Tests call open() first, then frameAt() to draw and
// record a frame, or click() to act, and read the result from the menu's state, its active button
// and the game's state. Leaving play and returning to it happen through the game's state, so both
// are checked together.
class PauseMenuTest : public InGameMenuTest, public ::testing::WithParamInterface<MenuLanguage> {
protected:
    void SetUp() override
    {
        InGameMenuTest::SetUp();
        setLanguage(GetParam().language);
        french = GetParam().language == LN_FRENCH;
    }
    // The cast is unchecked; open() proves the type with a dynamic_cast before the tests rely on
    // it.
    IGMenu* menu() { return static_cast<IGMenu*>(game->getMenu()); }
    // Returns nothing because ASSERT macros need a void function. On failure they leave only
    // open(), not the calling test.
    void open()
    {
        pressEscape();
        ASSERT_EQ(game->getState(), GS_MENU);
        ASSERT_NE(dynamic_cast<IGMenu*>(game->getMenu()), nullptr);
    }
    // A text drawn centred on this button's face.
    void expectLabel(const wchar_t* text, core::position2di inside)
    {
        const testing_support::RecordingFont::Drawn* t = font->first(text);
        ASSERT_NE(t, nullptr) << "no " << narrow(text);
        EXPECT_TRUE(t->at.isPointInside(inside));
    }
    bool french = false;
};

TEST_P(PauseMenuTest, ThePauseKeyOpensTheBoxAndClosesItFromAnyScreen)
{
    open();
    frameAt(RESUME);
    EXPECT_TRUE(font->has(L"Pause"));
    expectLabel(french ? L"Reprendre" : L"Resume", RESUME);
    expectLabel(french ? L"Quitter" : L"Quit", PAUSE_QUIT);
    EXPECT_EQ(menu()->getActiveButton(), IMI_QMENU_B);
    EXPECT_TRUE(device->getCursorControl()->isVisible());

    // From the confirmation box: back to play, and the next opening shows
    // the pause box again.
    click(PAUSE_QUIT);
    // Puts the cursor on Yes before Escape is pressed, so closing the menu from here must not
    // count as an answer.
    frameAt(CONFIRM_YES);
    ASSERT_EQ(menu()->getState(), IMS_CONFIRM_QUIT);
    pressEscape();
    EXPECT_EQ(game->getState(), GS_PLAY);
    // The centre of the 1024 x 768 window: the cursor has just been on Yes and must not stay there
    // when play resumes.
    EXPECT_EQ(device->getCursorControl()->getPosition(), core::position2di(512, 384));
    // One more frame, in case a wrongly accepted Yes would only end the program then.
    app.pass(16);
    EXPECT_TRUE(app->getRun());
    open();
    // Closed while asking, the menu must have gone back to its first box.
    EXPECT_EQ(menu()->getState(), IMS_PAUSE);
}

TEST_P(PauseMenuTest, ResumeGoesBackToPlayWithTheCursorCentred)
{
    open();
    click(RESUME);
    EXPECT_EQ(game->getState(), GS_PLAY);
    EXPECT_EQ(device->getCursorControl()->getPosition(), core::position2di(512, 384));
    // Another frame shows that play goes on and the menu doesn't come back by itself.
    app.pass(16);
    EXPECT_EQ(game->getState(), GS_PLAY);
}

TEST_P(PauseMenuTest, QuitAsksFirstAndYesEndsTheProgramAfterTheFrame)
{
    open();
    click(PAUSE_QUIT);
    // Draws the question, since the click recorded the text before its press. The cleared
    // recording is also what makes the missing "Pause" below meaningful.
    frameAt(CONFIRM_YES);
    EXPECT_EQ(menu()->getState(), IMS_CONFIRM_QUIT);
    EXPECT_TRUE(font->has(french ? L"\u00cates vous s\u00fbr ?" : L"Are you sure ?"));
    EXPECT_TRUE(font->has(french ? L"(Toute progression sera perdue)"
                                 : L"(You'll lose your progress)"));
    expectLabel(french ? L"Oui" : L"Yes", CONFIRM_YES);
    expectLabel(french ? L"Non" : L"No", CONFIRM_NO);
    EXPECT_FALSE(font->has(L"Pause")) << "the question replaces the box";

    click(CONFIRM_NO);
    EXPECT_EQ(menu()->getState(), IMS_PAUSE);
    EXPECT_EQ(game->getState(), GS_MENU);
    EXPECT_TRUE(app->getRun());

    click(PAUSE_QUIT);
    click(CONFIRM_YES);
    EXPECT_FALSE(app->getRun());
    // Even after Yes the menu returns to its first box, so no question is left pending.
    EXPECT_EQ(menu()->getState(), IMS_PAUSE);
    const auto lines = logLines();
    EXPECT_TRUE(testing_support::contains(lines, "PROGRAM TERMINATED"));
}

TEST_P(PauseMenuTest, AClickOnTheFrameBetweenTheButtonsDoesNothing)
{
    open();
    click(BETWEEN);
    EXPECT_EQ(menu()->getActiveButton(), MENU_FRAME_ID);
    app.pass(16);
    EXPECT_EQ(game->getState(), GS_MENU);
    EXPECT_EQ(menu()->getState(), IMS_PAUSE);
}

TEST_P(PauseMenuTest, BackToTheHubAsksThenTravelsToTheAutoSaveAndClosesOnArrival)
{
    // The auto-save of slot 0 is "asave0". Both the file and the chosen slot are needed for the
    // way back to be offered.
    writeSave("asave0");
    app->getSaveSystem()->setSlot(0);
    open();
    frameAt(BACK_TO_HUB);
    expectLabel(french ? L"Retour \u00e0 l'Vudidove" : L"Back to the Vudidove", BACK_TO_HUB);
    EXPECT_EQ(menu()->getActiveButton(), IMI_VUDIDOVE_B);

    click(BACK_TO_HUB);
    EXPECT_EQ(menu()->getState(), IMS_CONFIRM_HUB);
    click(CONFIRM_NO);
    EXPECT_EQ(menu()->getState(), IMS_PAUSE);
    click(BACK_TO_HUB);
    click(CONFIRM_YES);
    // The question is gone at once, but the menu itself stays open until the game has travelled.
    EXPECT_EQ(menu()->getState(), IMS_PAUSE);
    EXPECT_STREQ(game->getTarget(), "fromSave");
    EXPECT_STREQ(game->getSceneId(), "test_box");

    // The box stays over the fade and the load, and closes on arrival.
    for (int i = 0; i < 400 && std::string(game->getSceneId()) != "lp2"; ++i) {
        EXPECT_EQ(game->getState(), GS_MENU);
        app.pass(16);
    }
    ASSERT_STREQ(game->getSceneId(), "lp2");
    EXPECT_EQ(game->getState(), GS_MENU);
    // Arrival and closing are one frame apart: the scene id is already "lp2" while the state is
    // still GS_MENU, and this frame brings play back.
    app.pass(16);
    EXPECT_EQ(game->getState(), GS_PLAY);
    for (const std::string& line : logLines())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Languages, PauseMenuTest, menuLanguages(), menuLanguageName);

// Not run per language: these tests read ids and states, never wording.
class PauseMenuReturn : public InGameMenuTest {};

TEST_F(PauseMenuReturn, IsOfferedOnlyWithTheSlotsAutoSaveAndOutsideTheHubTrainingAndHouse)
{
    struct Case {
        const char* scene;
        bool slot;
        bool autoSave;
        bool offered;
    };
    // Scene, slot chosen, auto-save present, offer expected. The order matters, because the slot
    // is kept from one case to the next.
    const Case cases[] = {
        {"test_box", false, true, false},   // no slot chosen
        {"test_box", true, false, false},   // no auto-save for it
        {"test_box", true, true, true},
        {"sur_a_camp", true, true, true},
        {"arc_home", true, true, false},
        {"tra_m1_0", true, true, false},
        {"sur_sghouse_day", true, true, false},
        {"xsur_sghouse", true, true, false}, // anywhere in the id
    };
    // Only slot 1 gets an auto-save, so choosing slot 2 in the loop stands for a slot without one.
    writeSave("asave1");
    SceneHandler* handler = game->getSceneHandler();
    IGMenu* menu = static_cast<IGMenu*>(game->getMenu());
    for (const Case& c : cases) {
        // The slot, once chosen, stays: the case without one comes first.
        if (c.slot)
            app->getSaveSystem()->setSlot(c.autoSave ? 1 : 2);
        handler->deleteScene();
        handler->setScene(c.scene);
        EXPECT_EQ(menu->offersReturn(), c.offered) << c.scene << " slot " << c.slot;

        // The box is 160 pixels high with the offer, 110 without.
        game->setMenu("pause");
        // Without the offer the box runs from y 329 to 439, so 480 lies below it and gives
        // MENU_NO_BUTTON. With the offer the taller box reaches this point, and its frame answers.
        frameAt(core::position2di(512, 480));
        EXPECT_EQ(menu->getActiveButton(), c.offered ? MENU_FRAME_ID : MENU_NO_BUTTON) << c.scene;
        // Back to play, so the next case opens the menu afresh for its own scene.
        game->setState(GS_PLAY);
    }
}

TEST_F(PauseMenuReturn, OpenedWhileASceneChangeArrivesItClosesInTheArrivalFrame)
{
    // The change is requested before the menu opens, so the menu has to close for a journey it
    // didn't start.
    game->setDestination("test_box", "null", 0);
    game->setMenu("pause");
    for (int frames = 0; frames < 400 && std::string(game->getSceneId()) != "lp2"; ++frames)
        app.pass(16);
    ASSERT_STREQ(game->getSceneId(), "lp2");
    // Still open when the new scene is in place; only the following frame closes it.
    EXPECT_EQ(game->getState(), GS_MENU);
    app.pass(16);
    EXPECT_EQ(game->getState(), GS_PLAY);
}
