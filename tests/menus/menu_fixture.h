// The fixture of the in-game menus' tests: a loaded game (on the null
// driver unless the test draws) with the hero in a test level, and menus of
// the test's own whose font records every text drawn, with where and how it
// was placed, so that a test reads the screen as the player would.
#pragma once

#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "menus/menu.h"
#include "menus/testroom_fixture.h"
#include "player/inventory.h"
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

class MenuTest : public TestRoomTest {
protected:
    using TestRoomTest::TestRoomTest;

    std::string configuration() const override { return "resolution = " + resolution + "\n"; }
    void beforeLoad() override { app->getConfig()->shaders = 0; }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TestRoomTest::SetUp());
        app.pass(16);
        app.pass(16);
        pmgr = game->getProgressManager();
        inv = game->getInventory();
        font = new RecordingFont();
    }

    void TearDown() override
    {
        if (font)
            font->drop();
        TestRoomTest::TearDown();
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

    // Through the game's own input path (useGameInput): the cursor put
    // there, a frame, and a left press.
    void pressAt(int x, int y)
    {
        device->getCursorControl()->setPosition(x, y);
        app.pass(16);
        pressHere(irr::core::position2di(x, y));
    }

    // Of the screen, as the configuration file gives it.
    std::string resolution = "1024x768";
    ProgressManager* pmgr = nullptr;
    Inventory* inv = nullptr;
    RecordingFont* font = nullptr;
};

} // namespace testing_support
