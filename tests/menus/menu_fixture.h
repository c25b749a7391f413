// The fixture of the in-game menus' tests: a loaded game on the null
// driver with the hero in a test level, and a menu of the test's own whose
// font records every text drawn, with where and how it was placed, so that
// a test reads the screen as the player would.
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

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// Records every draw; measures every character 8 x 16.
class RecordingFont : public irr::gui::IGUIFont {
public:
    struct Drawn {
        std::wstring text;
        irr::core::recti at;
        bool hcentre;
        bool vcentre;
        irr::video::SColor colour;
    };

    void draw(const irr::core::stringw& text, const irr::core::recti& position,
              irr::video::SColor color, bool hcenter = false, bool vcenter = false,
              const irr::core::recti* clip = nullptr) override
    {
        drawn.push_back({std::wstring(text.c_str()), position, hcenter, vcenter, color});
    }
    irr::core::dimension2du getDimension(const wchar_t* text) const override
    {
        return irr::core::dimension2du(8 * static_cast<irr::u32>(std::wcslen(text)), 16);
    }
    irr::s32 getCharacterFromPos(const wchar_t*, irr::s32) const override { return -1; }
    void setKerningWidth(irr::s32) override {}
    void setKerningHeight(irr::s32) override {}
    irr::s32 getKerningWidth(const wchar_t* = nullptr, const wchar_t* = nullptr) const override
    {
        return 0;
    }
    irr::s32 getKerningHeight() const override { return 0; }
    void setInvisibleCharacters(const wchar_t*) override {}

    // The draws of exactly this text.
    std::vector<Drawn> find(const std::wstring& text) const
    {
        std::vector<Drawn> found;
        for (const Drawn& d : drawn)
            if (d.text == text)
                found.push_back(d);
        return found;
    }
    bool has(const std::wstring& text) const { return !find(text).empty(); }
    // Whether some text drawn contains this one.
    bool hasPart(const std::wstring& part) const
    {
        for (const Drawn& d : drawn)
            if (d.text.find(part) != std::wstring::npos)
                return true;
        return false;
    }

    std::vector<Drawn> drawn;
};

// A menu class with the recording font in place of the menu font.
template <class M>
class Recorded : public M {
public:
    Recorded(Zarvel* zarvel, irr::gui::IGUIFont* font) : M(zarvel) { this->_font = font; }
    int activeButton() const { return this->_activeButton; }
};

class MenuTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        writeFile("zarvel.cfg", "resolution = 1024x768\n");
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

    TestApp app;
    Game* game = nullptr;
    irr::IrrlichtDevice* device = nullptr;
    ProgressManager* pmgr = nullptr;
    Inventory* inv = nullptr;
    RecordingFont* font = nullptr;
    std::unique_ptr<CEventReceiver> receiver;
};

} // namespace testing_support
