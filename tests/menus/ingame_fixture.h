// A game running in the plain test room on the null driver, with the game's
// own kind of input receiver and the menu font recorded, for the screens
// the game draws over (or instead of) the frozen scene.
#pragma once

#include "core/gameconfig.h"
#include "core/savedgame.h"
#include "menus/testroom_fixture.h"
#include "support/saved_record.h"
#include "player/player.h"
#include "support/events.h"
#include "support/recording_font.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

class InGameMenuTest : public testing_support::TestRoomTest {
protected:
    std::string configuration() const override
    {
        return "resolution = 1024x768\nlanguage = 1\n";
    }
    // Fetched by every menu when the game creates them.
    void beforeLoad() override
    {
        font = testing_support::recordFont(device->getGUIEnvironment(), "verdana.xml");
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TestRoomTest::SetUp());
        // Landed: the pause key does nothing in mid-fall.
        for (int i = 0; i < 100 && (i < 2 || game->getPlayer()->getIsFalling()); ++i)
            app.pass(16);
        ASSERT_FALSE(game->getPlayer()->getIsFalling());
        useGameInput();
        ASSERT_EQ(game->getState(), GS_PLAY);
    }

    void setLanguage(int language) { app->getConfig()->language = language; }

    void pressEscape()
    {
        post(testing_support::keyEvent(irr::KEY_ESCAPE, true));
        post(testing_support::keyEvent(irr::KEY_ESCAPE, false));
    }
    // One frame with the cursor there; what it drew is in `font`.
    void frameAt(irr::core::position2di p)
    {
        device->getCursorControl()->setPosition(p.X, p.Y);
        font->drawn.clear();
        app.pass(16);
    }
    // The hand moves over the button in one frame and presses in the next.
    void click(irr::core::position2di p)
    {
        frameAt(p);
        pressHere(p);
    }
    // Runs frames until the pending scene change has arrived.
    void untilArrived()
    {
        for (int i = 0; i < 400 && std::string(game->getSceneId()) != "null"; ++i)
            app.pass(16);
        ASSERT_STREQ(game->getSceneId(), "null");
    }

    // A whole save record of the test room, as the save system writes it.
    static void writeSave(const std::string& file, int lives = 2)
    {
        auto record = testing_support::soundRecord("test_box");
        record->lives = lives;
        testing_support::writeRecord(file, *record);
    }

    testing_support::RecordingFont* font = nullptr;
};

// The screens' texts in one language.
struct MenuLanguage {
    const char* name;
    int language;
};

inline void PrintTo(const MenuLanguage& l, std::ostream* os)
{
    *os << l.name;
}

inline std::string menuLanguageName(const ::testing::TestParamInfo<MenuLanguage>& info)
{
    return info.param.name;
}

inline auto menuLanguages()
{
    return ::testing::Values(MenuLanguage{"English", LN_ENGLISH},
                             MenuLanguage{"French", LN_FRENCH});
}
