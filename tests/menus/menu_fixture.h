// The fixture of the in-game menus' tests: a loaded game (on the null
// driver unless the test draws) with the hero in a test level, and menus of
// the test's own whose font records every text drawn, with where and how it
// was placed, so that a test reads the screen as the player would.
#pragma once

#include "core/ceventreceiver.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "menus/menu.h"
#include "player/inventory.h"
#include "support/events.h"
#include "support/harness.h"
#include "support/recording_font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A menu class with the recording font in place of the menu font.
template <class M>
class Recorded : public M {
public:
    Recorded(Zarvel* zarvel, irr::gui::IGUIFont* font) : M(zarvel) { this->_font = font; }
    int activeButton() const { return this->_activeButton; }
};

class MenuTest : public TempDirTest {
protected:
    // The drawing tests give OpenGL, single-buffered so that a screenshot
    // reads what was drawn.
    explicit MenuTest(irr::video::E_DRIVER_TYPE driver = irr::video::EDT_NULL,
                      bool doubleBuffer = true)
        : app(driver, doubleBuffer)
    {
    }

    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        writeFile("zarvel.cfg", "resolution = " + resolution + "\n");
        ASSERT_EQ(app.startUp(), -1);
        app->getConfig()->shaders = 0;
        game = app->getGame();
        game->load();
        app->setState(ZS_GAME);
        app.pass(16);
        putHeroInLevel(app.zarvel(), "test_box");
        app.pass(16);
        app.pass(16);
        device = app->getDevice();
        pmgr = game->getProgressManager();
        inv = game->getInventory();
        font = new RecordingFont();
    }

    void TearDown() override
    {
        device->setEventReceiver(nullptr);
        font->drop();
        TempDirTest::TearDown();
    }

    template <class M>
    std::unique_ptr<Recorded<M>> make()
    {
        auto menu = std::make_unique<Recorded<M>>(&app.zarvel(), font);
        menu->load();
        return menu;
    }

    void french(bool on) { app->getConfig()->language = on ? LN_FRENCH : LN_ENGLISH; }

    // One frame of the menu with the cursor at (x, y): what it drew is all
    // that the font holds afterwards.
    template <class M>
    void frame(M& menu, int x = 1, int y = 1)
    {
        device->getCursorControl()->setPosition(x, y);
        font->drawn.clear();
        menu.draw();
    }
    // A frame with the cursor at (x, y), then a click there, then the frame
    // that shows its outcome.
    template <class M>
    void click(M& menu, int x, int y)
    {
        frame(menu, x, y);
        menu.handle_event(EVT_MOUSE_CLICKED);
        frame(menu, 1, 1);
    }
    // The id under (x, y) in a frame drawn there.
    template <class M>
    int idAt(M& menu, int x, int y)
    {
        frame(menu, x, y);
        return menu.activeButton();
    }

    // The visible text of the GUI's word-wrapped boxes.
    std::vector<std::wstring> visibleTexts()
    {
        std::vector<std::wstring> texts;
        for (irr::gui::IGUIElement* e : device->getGUIEnvironment()->getRootGUIElement()->getChildren())
            if (e->getType() == irr::gui::EGUIET_STATIC_TEXT && e->isVisible())
                texts.push_back(e->getText());
        return texts;
    }
    bool showsText(const std::wstring& text)
    {
        for (const std::wstring& t : visibleTexts())
            if (t == text)
                return true;
        return false;
    }

    // The game's own input path: a receiver of the game's kind, the cursor
    // put there and a left press.
    void useGameInput()
    {
        receiver = std::make_unique<CEventReceiver>(&app.zarvel());
        device->setEventReceiver(receiver.get());
    }
    void pressAt(int x, int y)
    {
        device->getCursorControl()->setPosition(x, y);
        app.pass(16);
        device->postEventFromUser(mouseEvent(irr::EMIE_LMOUSE_PRESSED_DOWN,
                                             irr::core::position2di(x, y)));
        device->postEventFromUser(mouseEvent(irr::EMIE_LMOUSE_LEFT_UP,
                                             irr::core::position2di(x, y)));
    }

    // Of the screen, as the configuration file gives it.
    std::string resolution = "1024x768";
    TestApp app;
    Game* game = nullptr;
    irr::IrrlichtDevice* device = nullptr;
    ProgressManager* pmgr = nullptr;
    Inventory* inv = nullptr;
    RecordingFont* font = nullptr;
    std::unique_ptr<CEventReceiver> receiver;
};

} // namespace testing_support
