#include "support/opening_run.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "menus/mainmenu.h"
#include "player/player.h"
#include "scene/scenehandler.h"
#include "support/events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace irr;

namespace testing_support {

namespace {

// The main menu's buttons on a 1024 x 768 screen.
const core::position2di ENGLISH(512, 354);
const core::position2di FRENCH(512, 414);
const core::position2di START(90, 40);
const core::position2di NEW_GAME(512, 359);
const core::position2di FIRST_SLOT(512, 354);

// The opening house, engine axes (x east, z north): the television's reach
// zone and the free strip in front of the couch meet at x 8..40, z 128..160;
// the couch stands across the room's middle from x -40 to 88, z 24 to 96.
const float HOUSE_WAYPOINT_NORTH = -60;
const float HOUSE_EAST_OF_COUCH = 120;
const float HOUSE_IN_FRONT_OF_TV = 140;
const float HOUSE_TV_X = 32;

bool startsWith(const wchar_t* text, const wchar_t* prefix)
{
    return text && std::wcsncmp(text, prefix, std::wcslen(prefix)) == 0;
}

} // namespace

void OpeningRun::frame(unsigned ms)
{
    Game* game = _app->getGame();
    // The level's own frames begin once its arrival is over: the two
    // frames after a load do not run the scene.
    const bool scenePlays = game && std::strcmp(game->getSceneId(), "null") == 0;
    _app.pass(ms);
    game = _app->getGame();
    SceneHandler* handler = game ? game->getSceneHandler() : nullptr;
    if (handler && handler->getScene()) {
        const std::string id = handler->getSceneId();
        if (_sceneIds.empty() || _sceneIds.back() != id)
            _sceneIds.push_back(id);
        if (id == "sur_sghouse_day" && scenePlays) {
            _houseTime += static_cast<float>(ms);
            ++_houseFrames;
            if (game->getPlayer()->getSurajaGuy() != 1)
                _restrictedThroughout = false;
            if (_movementHintAt < 0 &&
                visibleText(_french ? L"Utilisez les touches" : L"Use the forward"))
                _movementHintAt = _houseTime;
            if (_actionHintAt < 0 &&
                visibleText(_french ? L"Vous pouvez interagir" : L"Use the action key"))
                _actionHintAt = _houseTime;
        }
    }
    recordTexts(_app->getDevice()->getGUIEnvironment()->getRootGUIElement());
}

void OpeningRun::frames(int n)
{
    for (int i = 0; i < n; ++i)
        frame();
}

void OpeningRun::recordTexts(gui::IGUIElement* e)
{
    for (gui::IGUIElement* child : e->getChildren()) {
        if (!child->isVisible())
            continue;
        if (child->getType() == gui::EGUIET_STATIC_TEXT) {
            const std::wstring text = child->getText();
            if (!text.empty() && std::find(_texts.begin(), _texts.end(), text) == _texts.end())
                _texts.push_back(text);
        }
        recordTexts(child);
    }
}

gui::IGUIElement* OpeningRun::visibleText(const wchar_t* prefix) const
{
    std::vector<gui::IGUIElement*> open{_app->getDevice()->getGUIEnvironment()->getRootGUIElement()};
    while (!open.empty()) {
        gui::IGUIElement* e = open.back();
        open.pop_back();
        for (gui::IGUIElement* child : e->getChildren()) {
            if (!child->isVisible())
                continue;
            if (child->getType() == gui::EGUIET_STATIC_TEXT && startsWith(child->getText(), prefix))
                return child;
            open.push_back(child);
        }
    }
    return nullptr;
}

void OpeningRun::key(int action, bool down)
{
    EKEY_CODE code = static_cast<EKEY_CODE>(_app->getConfig()->keyCode[action]);
    if (code == KEY_LBUTTON) {
        leftButton(down);
        return;
    }
    _app->getDevice()->postEventFromUser(keyEvent(code, down));
}

void OpeningRun::leftButton(bool down)
{
    const core::position2di at = _app->getDevice()->getCursorControl()->getPosition();
    _app->getDevice()->postEventFromUser(
        mouseEvent(down ? EMIE_LMOUSE_PRESSED_DOWN : EMIE_LMOUSE_LEFT_UP, at));
}

// The menus light a button under the cursor in one frame and take the
// click in the next, as a person's hand moves, then presses.
void OpeningRun::click(core::position2di at)
{
    _app->getDevice()->getCursorControl()->setPosition(at.X, at.Y);
    frame(16);
    leftButton(true);
    leftButton(false);
    frame(16);
}

core::vector3df OpeningRun::hero() const
{
    return _app->getGame()->getPlayer()->getNode()->getPosition();
}

void OpeningRun::splashToTitle()
{
    ASSERT_EQ(_app.startUp(), -1);
    for (int i = 0; i < 3000 && _app->getState() == ZS_SPLASH; ++i)
        frame(16);
    ASSERT_EQ(_app->getState(), ZS_MENU);
    ASSERT_NE(_app->getMainMenu(), nullptr);
    frame(16);
    ASSERT_EQ(_app->getMainMenu()->getState(), MMS_TITLE);
}

void OpeningRun::chooseLanguage(int language)
{
    _app->getDevice()->postEventFromUser(keyEvent(KEY_SPACE, true));
    _app->getDevice()->postEventFromUser(keyEvent(KEY_SPACE, false));
    frame(16);
    _french = language == LN_FRENCH;
    click(_french ? FRENCH : ENGLISH);
    ASSERT_EQ(_app->getConfig()->language, language);
}

void OpeningRun::newGameOnFirstSlot()
{
    click(START);
    click(NEW_GAME);
    ASSERT_EQ(_app->getMainMenu()->getState(), MMS_NEWGAME);
    click(FIRST_SLOT);
    ASSERT_EQ(_app->getState(), ZS_GAME);
    Game* game = _app->getGame();
    ASSERT_NE(game->getSceneHandler(), nullptr);

    // The first scene hands over to the house after a second; the house
    // fades in from black.
    for (int i = 0; i < 300 && std::strcmp(game->getSceneHandler()->getSceneId(),
                                           "sur_sghouse_day") != 0;
         ++i)
        frame();
    ASSERT_STREQ(game->getSceneHandler()->getSceneId(), "sur_sghouse_day");
    for (int i = 0; i < 100 && std::strcmp(game->getSceneId(), "null") != 0; ++i)
        frame();
    ASSERT_STREQ(game->getSceneId(), "null");
    // Landing on the floor.
    frames(20);
    ASSERT_EQ(game->getPlayer()->getGState(), STA_C_NORMAL);
}

void OpeningRun::walkToTheTelevision()
{
    // Out of the hall and into the living room, round the couch's east arm,
    // then west along the strip in front of the television.
    walk(AKC_MOVE_FORWARD, [](core::vector3df p) { return p.Z >= HOUSE_WAYPOINT_NORTH; }, 8000);
    walk(AKC_MOVE_RIGHT, [](core::vector3df p) { return p.X >= HOUSE_EAST_OF_COUCH; }, 8000);
    walk(AKC_MOVE_FORWARD, [](core::vector3df p) { return p.Z >= HOUSE_IN_FRONT_OF_TV; }, 8000);
    walk(AKC_MOVE_LEFT, [](core::vector3df p) { return p.X <= HOUSE_TV_X; }, 8000);
    // Facing the screen.
    walk(AKC_MOVE_FORWARD, [](core::vector3df p) { return p.Z >= HOUSE_IN_FRONT_OF_TV + 4; },
         2000);
}

void OpeningRun::watchTheTelevision()
{
    HUDManager* hud = _app->getGame()->getHUD();
    key(AKC_ACTION, true);
    frames(2);
    key(AKC_ACTION, false);
    for (int i = 0; i < 10 && !hud->getInDialog(); ++i)
        frame();
    ASSERT_TRUE(hud->getInDialog()) << "the television's dialog opens";

    // Next through the pages; at the question, keep watching.
    for (int page = 0; page < 10 && hud->getInDialog(); ++page) {
        if (gui::IGUIElement* answer =
                visibleText(_french ? L"Continuer \u00e0 regarder." : L"Keep watching.")) {
            click(answer->getAbsolutePosition().getCenter());
        } else {
            click(core::position2di(512, 700));
        }
        frames(5);
    }
    ASSERT_FALSE(hud->getInDialog()) << "the dialog was read to its end";
    frames(5);
    ASSERT_EQ(_app->getGame()->getPlayer()->getGState(), STA_C_NORMAL);
}

void OpeningRun::sitOnTheCouch()
{
    Game* game = _app->getGame();
    HUDManager* hud = game->getHUD();
    key(AKC_ACTION, true);
    frames(2);
    key(AKC_ACTION, false);
    // The couch's own words, then the hero sits and dozes off.
    for (int i = 0; i < 500 && std::strcmp(game->getSceneHandler()->getSceneId(), "intro") != 0;
         ++i) {
        if (hud->getInDialog())
            click(core::position2di(512, 700));
        frame();
    }
    ASSERT_STREQ(game->getSceneHandler()->getSceneId(), "intro");
}

void OpeningRun::watchTheLegend()
{
    Game* game = _app->getGame();
    // About two minutes of legend.
    for (int i = 0; i < 8000 && std::strcmp(game->getSceneId(), "intro1") != 0; ++i)
        frame();
    ASSERT_STREQ(game->getSceneId(), "intro1");
}

} // namespace testing_support
