/*
 * Checks the geometry of menu buttons and canvas by plain calls, and the drawing and clicking of
 * Menu through a small menu of the test's own. Each draw finds the button under the cursor and a
 * click acts on what the last draw found, so the tests place the cursor, draw, and only then send
 * the click. The application is started for its device, font and screen size, but is set to a
 * state in which it draws no menu that could interfere.
 */
#include "core/game.h"
#include "core/zarvel.h"
#include "menus/menu.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::writeFile;

namespace {

// A boxed menu as the shops lay theirs out: the canvas with its close
// button, two buttons side by side on it, a disabled one, one with the id
// 0, and two that overlap.
class ProbeMenu : public Menu {
public:
    // LEFT to OVER follow as 302 to 305, all distinct from the id 0 that the Zero button carries.
    enum { CLOSE = 301, LEFT, RIGHT, UNDER, OVER };

    explicit ProbeMenu(Zarvel* zarvel) : Menu(zarvel) {}

    void load() override {}
    void draw() override
    {
        beginFrame();
        // The canvas is drawn before the buttons because the later drawn item wins under the
        // cursor; drawn last, its frame would hide them all.
        drawCanvas(L"PROBE", CLOSE);
        // Places are counted from the canvas's origin, which is (0, 0) at 1024 x 768. There Left
        // spans (100, 100) to (240, 140) on the screen as well.
        const core::position2di o = canvasOrigin();
        // The last argument asks for a border, which Right goes without.
        drawButton(o + core::position2di(100, 100), core::dimension2di(140, 40), L"Left", LEFT,
                   true);
        drawButton(o + core::position2di(300, 100), core::dimension2di(140, 40), L"Right", RIGHT,
                   false);
        // A disabled button is one drawn with the frame's id: the cursor finds the frame there and
        // a click has nothing to act on.
        drawButton(o + core::position2di(100, 200), core::dimension2di(140, 40), L"Off",
                   MENU_FRAME_ID, true);
        // Its id equals MENU_NO_BUTTON, so hovering it clears the frame's id that the canvas had
        // set.
        drawButton(o + core::position2di(300, 200), core::dimension2di(140, 40), L"Zero",
                   MENU_NO_BUTTON, true);
        // Under spans x 100 to 300 and Over 200 to 400, so they share the strip from 200 to 300.
        drawButton(o + core::position2di(100, 300), core::dimension2di(200, 40), L"Under", UNDER,
                   true);
        drawButton(o + core::position2di(200, 300), core::dimension2di(200, 40), L"Over", OVER,
                   true);
    }
    void handle_event(int event) override
    {
        if (event != EVT_MOUSE_CLICKED)
            return;
        // The frame's id and MENU_NO_BUTTON both end in the default branch, so such clicks leave
        // no trace in `clicked`.
        switch (_activeButton) {
        case CLOSE:
            close();
            break;
        case LEFT:
        case RIGHT:
        case UNDER:
        case OVER:
            clicked.push_back(_activeButton);
            break;
        default:
            break;
        }
    }

    // These open protected members of Menu to the tests.
    int activeButton() const { return _activeButton; }
    int screenWidth() const { return width; }
    int screenHeight() const { return height; }
    bool hasFont() const { return _font != nullptr; }

    // The ids acted on, in the order of the clicks. CLOSE is not among them.
    std::vector<int> clicked;
};

} // namespace

TEST(MenuButton, HoversOnlyWithTheCursorStrictlyInside)
{
    const core::position2di p(100, 50);
    const core::dimension2di d(140, 40);
    // The button's edges are at x 100 and 240 and at y 50 and 90, and none of them counts as
    // inside: 239 hovers, 240 does not.
    struct Case {
        int x, y;
        bool inside;
    } const cases[] = {
        {101, 51, true},  {239, 89, true},  {170, 70, true},
        {100, 70, false}, {240, 70, false}, {170, 50, false}, {170, 90, false},
        {99, 70, false},  {241, 70, false}, {100, 50, false}, {240, 90, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menuButtonHovered(p, d, core::position2di(c.x, c.y)), c.inside)
            << "cursor at " << c.x << ", " << c.y;
}

TEST(MenuButton, ABorderedFaceIsInsetNinePixelsAtTheSidesAndThreeAtTopAndBottom)
{
    // The canvas's close button on a 1024 x 768 screen.
    const core::position2di p(964, 10);
    // The right and bottom edges are 964 + 50 = 1014 and 10 + 40 = 50. The border takes 9 off each
    // side and 3 off top and bottom, which gives 973 to 1005 and 13 to 47; without a border the
    // face is the whole button.
    const core::dimension2di d(50, 40);
    EXPECT_EQ(menuButtonFace(p, d, true), core::recti(973, 13, 1005, 47));
    EXPECT_EQ(menuButtonFace(p, d, false), core::recti(964, 10, 1014, 50));
}

TEST(MenuCanvas, IsCentredOnTheScreenTruncatingTowardZero)
{
    // The origin is half of what the screen exceeds 1024 x 768 by: (1366 - 1024) / 2 = 171, and
    // (800 - 1024) / 2 = -112. At 1023 the half of -1 becomes 0, where rounding down would give
    // -1.
    struct Case {
        int w, h, x, y;
    } const cases[] = {
        {1024, 768, 0, 0},  {800, 600, -112, -84}, {1280, 1024, 128, 128},
        {1023, 767, 0, 0},  {1025, 769, 0, 0},     {1366, 768, 171, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menuCanvasOrigin(c.w, c.h), core::position2di(c.x, c.y))
            << c.w << " x " << c.h;
}

class MenuProtocol : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        writeFile("zarvel.cfg", "resolution = 1024x768\n");
        ASSERT_EQ(app.startUp(), -1);
        app->setState(-5); // the loop draws no module of its own
        // Built only after the start-up, because the constructor takes the screen size and the
        // font from the running application.
        menu = std::make_unique<ProbeMenu>(&app.zarvel());
    }

    // One frame of the menu with the cursor at (x, y), then a click, as the
    // in-game receiver sends it between frames.
    void clickAt(int x, int y)
    {
        app->getDevice()->getCursorControl()->setPosition(x, y);
        menu->draw();
        menu->handle_event(EVT_MOUSE_CLICKED);
    }

    TestApp app;
    // Declared after `app`, so it is destroyed first, while the application it refers to still
    // exists.
    std::unique_ptr<ProbeMenu> menu;
};

TEST_F(MenuProtocol, TakesTheScreenSizeAndTheMenuFontAtConstruction)
{
    EXPECT_EQ(menu->screenWidth(), 1024);
    EXPECT_EQ(menu->screenHeight(), 768);
    EXPECT_TRUE(menu->hasFont());
    EXPECT_EQ(menu->activeButton(), MENU_NO_BUTTON);
}

TEST_F(MenuProtocol, TheLastDrawFindsTheButtonUnderTheCursor)
{
    struct Case {
        int x, y;
        int active;
        const char* what;
    } const cases[] = {
        {170, 120, ProbeMenu::LEFT, "inside a bordered button"},
        {100, 120, MENU_FRAME_ID, "on its outline, over the canvas frame"},
        {370, 120, ProbeMenu::RIGHT, "inside a button without border"},
        {270, 120, MENU_FRAME_ID, "on the frame between buttons"},
        {170, 220, MENU_FRAME_ID, "on a disabled button"},
        {370, 220, MENU_NO_BUTTON, "on a button with the id 0"},
        {150, 320, ProbeMenu::UNDER, "on the lower of two overlapping buttons"},
        {250, 320, ProbeMenu::OVER, "where the later drawn one overlaps"},
        {990, 30, ProbeMenu::CLOSE, "on the close button"},
        {964, 30, MENU_FRAME_ID, "on the close button's outline"},
        {5, 5, MENU_NO_BUTTON, "off the canvas"},
    };
    // One menu serves all the cases, so each draw also has to drop the result of the one before;
    // the last case expects no button right after the frame was hit.
    for (const Case& c : cases) {
        app->getDevice()->getCursorControl()->setPosition(c.x, c.y);
        menu->draw();
        EXPECT_EQ(menu->activeButton(), c.active) << c.what;
    }
}

TEST_F(MenuProtocol, AClickActsOnlyOnAClickableButtonDrawnUnderTheCursor)
{
    clickAt(170, 120);  // Left
    clickAt(100, 120);  // Left's outline
    clickAt(270, 120);  // frame
    clickAt(170, 220);  // disabled
    clickAt(370, 220);  // id 0
    clickAt(250, 320);  // Over, drawn over Under
    // Six clicks, two entries: the outline, the frame, the disabled button and the id 0 add
    // nothing, and the overlap counts for Over alone.
    EXPECT_EQ(menu->clicked, (std::vector<int>{ProbeMenu::LEFT, ProbeMenu::OVER}));
}

TEST_F(MenuProtocol, AClickActsOnTheButtonOfTheLastFrameNotOnTheCursorOfTheClick)
{
    app->getDevice()->getCursorControl()->setPosition(170, 120);
    menu->draw();
    // The cursor moves onto Right, but no frame was drawn since.
    app->getDevice()->getCursorControl()->setPosition(370, 120);
    menu->handle_event(EVT_MOUSE_CLICKED);
    // Any event but a click is ignored by this menu, so this must not add a second entry.
    menu->handle_event(EVT_ESCAPE_PRESSED);
    EXPECT_EQ(menu->clicked, std::vector<int>{ProbeMenu::LEFT});

    // The next draw takes up the cursor's new place.
    menu->draw();
    EXPECT_EQ(menu->activeButton(), ProbeMenu::RIGHT);
}

TEST_F(MenuProtocol, EveryFrameAsksForTheCursor)
{
    menu->draw();
    app.pass(16);
    EXPECT_TRUE(app->getDevice()->getCursorControl()->isVisible());
    // A request for the cursor lasts for one frame: this second pass has no menu draw before it,
    // so the cursor is hidden again.
    app.pass(16);
    EXPECT_FALSE(app->getDevice()->getCursorControl()->isVisible()) << "no menu frame, no cursor";
}

TEST_F(MenuProtocol, TheCloseButtonGoesBackToPlayWithTheCursorCentred)
{
    Game* game = app->getGame();
    // Puts the game into GS_MENU first, so that the change to GS_PLAY can be seen.
    game->setMenu("pause");
    ASSERT_EQ(game->getState(), GS_MENU);
    clickAt(990, 30);
    EXPECT_EQ(game->getState(), GS_PLAY);
    EXPECT_EQ(app->getDevice()->getCursorControl()->getPosition(), core::position2di(512, 384));
}

class SmallScreenMenu : public MenuProtocol {
protected:
    void SetUp() override
    {
        // Goes past MenuProtocol::SetUp(), which would start the application at 1024 x 768, and
        // repeats its steps with the smaller screen.
        TempDirTest::SetUp();
        installGameData();
        writeFile("zarvel.cfg", "resolution = 800x600\n");
        ASSERT_EQ(app.startUp(), -1);
        app->setState(-5);
        menu = std::make_unique<ProbeMenu>(&app.zarvel());
    }
};

TEST_F(SmallScreenMenu, KeepsTheCanvasCentredWithItsEdgesOffScreen)
{
    // Origin (-112, -84): Left lies at (-12, 16) to (128, 56), and the
    // close button (852, -74) to (902, -34) is out of reach.
    app->getDevice()->getCursorControl()->setPosition(60, 36);
    menu->draw();
    EXPECT_EQ(menu->activeButton(), ProbeMenu::LEFT);
    // The screen's top right corner still lies on the canvas, which reaches to x 912, so the frame
    // is found there and not the close button.
    app->getDevice()->getCursorControl()->setPosition(799, 1);
    menu->draw();
    EXPECT_EQ(menu->activeButton(), MENU_FRAME_ID);
}
