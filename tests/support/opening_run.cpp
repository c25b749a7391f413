#include "support/opening_run.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/savedgame.h"
#include "core/savesystem.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "menus/mainmenu.h"
#include "player/player.h"
#include "scene/scenehandler.h"
#include "support/events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

using namespace irr;

namespace testing_support {

namespace {

// The main menu's buttons on a 1024 x 768 screen.
const core::position2di ENGLISH(512, 354);
const core::position2di FRENCH(512, 414);
const core::position2di START(90, 40);
const core::position2di NEW_GAME(512, 359);
const core::position2di LOAD_GAME(512, 409);
const core::position2di FIRST_SLOT(512, 354);

// The opening house, engine axes (x east, z north): the strip in front of
// the television, x 10..40 and z 112..148 for the hero, closed by the side
// table to the west and the armchair (x -24 to 72, z 24 to 96) to the
// south, open to the east.
const float HOUSE_WAYPOINT_NORTH = -200;
const float HOUSE_EAST_OF_COUCH = 120;
const float HOUSE_IN_FRONT_OF_TV = 130;
const float HOUSE_TV_X = 32;
const float HOUSE_AT_THE_TV = 144;
// Turned round to the armchair, still in the strip.
const float HOUSE_FACING_THE_COUCH = 124;

bool startsWith(const wchar_t* text, const wchar_t* prefix)
{
    return text && std::wcsncmp(text, prefix, std::wcslen(prefix)) == 0;
}

} // namespace

void writeFirstSlot(const char* scene, int story, int outfit)
{
    writeFirstSlot(*campaignRecord(scene, story, outfit));
}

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

void OpeningRun::hold(int action, unsigned ms)
{
    key(action, true);
    for (unsigned held = 0; held < ms; held += _frameMs)
        frame();
    key(action, false);
    frames(3);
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
    // Up to the screen, and on against its stand until he faces it square
    // whatever the frame time.
    walk(AKC_MOVE_FORWARD, [](core::vector3df p) { return p.Z >= HOUSE_AT_THE_TV; }, 2000);
    hold(AKC_MOVE_FORWARD, 400);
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

void OpeningRun::sitDownOnTheCouch()
{
    // A step back turns him to the armchair behind him.
    walk(AKC_MOVE_BACKWARD, [](core::vector3df p) { return p.Z <= HOUSE_FACING_THE_COUCH; }, 1000);
    key(AKC_ACTION, true);
    frames(2);
    key(AKC_ACTION, false);
}

void OpeningRun::sitOnTheCouch()
{
    Game* game = _app->getGame();
    HUDManager* hud = game->getHUD();
    sitDownOnTheCouch();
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

int OpeningRun::keyToward(float x, float z) const
{
    // Moves go by the camera's turn about the hero: forward, right,
    // backward, left at 0, 90, 180, 270 degrees from it.
    const float yaw = _app->getGame()->getPlayer()->getCameraCenterNode()->getRotation().Y;
    const int actions[4] = {AKC_MOVE_FORWARD, AKC_MOVE_RIGHT, AKC_MOVE_BACKWARD, AKC_MOVE_LEFT};
    int best = 0;
    float bestDot = -2;
    for (int k = 0; k < 4; ++k) {
        const float a = (yaw + 90.0f * k) * core::DEGTORAD;
        const float dot = std::sin(a) * x + std::cos(a) * z;
        if (dot > bestDot) {
            bestDot = dot;
            best = k;
        }
    }
    return actions[best];
}

void OpeningRun::arriveIn(const char* id, int maxFrames)
{
    Game* game = _app->getGame();
    for (int i = 0; i < maxFrames && !(std::strcmp(game->getSceneHandler()->getSceneId(), id) == 0 &&
                                       std::strcmp(game->getSceneId(), "null") == 0);
         ++i)
        frame();
    ASSERT_STREQ(game->getSceneHandler()->getSceneId(), id);
    ASSERT_STREQ(game->getSceneId(), "null");
    // Landing on the floor.
    frames(20);
}

void OpeningRun::act()
{
    key(AKC_ACTION, true);
    frames(2);
    key(AKC_ACTION, false);
    frames(2);
}

void OpeningRun::readToTheEnd()
{
    HUDManager* hud = _app->getGame()->getHUD();
    for (int i = 0; i < 20 && !hud->getInDialog(); ++i)
        frame();
    ASSERT_TRUE(hud->getInDialog()) << "a dialog opens";
    for (int page = 0; page < 20 && hud->getInDialog(); ++page) {
        click(core::position2di(512, 700));
        frames(5);
    }
    ASSERT_FALSE(hud->getInDialog()) << "the dialog was read to its end";
    frames(5);
}

void OpeningRun::answer(const wchar_t* text)
{
    gui::IGUIElement* e = nullptr;
    for (int i = 0; i < 20 && !(e = visibleText(text)); ++i)
        frame();
    ASSERT_NE(e, nullptr) << "the answer is offered";
    click(e->getAbsolutePosition().getCenter());
    frames(5);
}

void OpeningRun::walkTo(float x, float z, bool zFirst)
{
    // An axis he already stands on (within a few units) is left alone.
    const float near = 8.0f;
    const unsigned longest = 60000;
    auto alongX = [&]() {
        const core::vector3df from = hero();
        if (std::fabs(x - from.X) < near)
            return;
        if (x > from.X)
            walkToward(1, 0, [x](core::vector3df p) { return p.X >= x; }, longest);
        else
            walkToward(-1, 0, [x](core::vector3df p) { return p.X <= x; }, longest);
    };
    auto alongZ = [&]() {
        const core::vector3df from = hero();
        if (std::fabs(z - from.Z) < near)
            return;
        if (z > from.Z)
            walkToward(0, 1, [z](core::vector3df p) { return p.Z >= z; }, longest);
        else
            walkToward(0, -1, [z](core::vector3df p) { return p.Z <= z; }, longest);
    };
    if (zFirst) {
        alongZ();
        alongX();
    } else {
        alongX();
        alongZ();
    }
}

void OpeningRun::useFrom(float x, float z, float fx, float fz, bool zFirst)
{
    walkTo(x, z, zFirst);
    hold(keyToward(fx, fz), 250);
    act();
}

void OpeningRun::sitTheLesson()
{
    Game* game = _app->getGame();
    HUDManager* hud = game->getHUD();
    // The lesson comes in three parts; each is read to its end.
    for (int i = 0; i < 6000 && std::strcmp(game->getSceneHandler()->getSceneId(),
                                            "arc_classrooms") != 0;
         ++i) {
        if (hud->getInDialog()) {
            click(core::position2di(512, 700));
            frames(5);
        } else {
            frame();
        }
    }
    ASSERT_NO_FATAL_FAILURE(arriveIn("arc_classrooms"));
    ASSERT_FALSE(game->getPlayer()->getCinematicMode()) << "the classroom is his to walk";
}

void OpeningRun::leaveTheClassroom()
{
    // North between the desks and the wall, then east to the door.
    walkToward(0, 1, [](core::vector3df p) { return p.Z >= 400; }, 8000);
    walkToward(1, 0, [](core::vector3df p) { return p.X >= 200; }, 8000);
    hold(keyToward(1, 0), 300);
    act();
    ASSERT_NO_FATAL_FAILURE(arriveIn("arc_school"));
}

void OpeningRun::crossTheSchoolToTheLockerRoom()
{
    // Through the hall's middle to its north door; the first time the
    // locker room shows itself in a cut-scene.
    walkToward(1, 0, [](core::vector3df p) { return p.X >= 0; }, 8000);
    walkToward(0, 1, [](core::vector3df p) { return p.Z >= 320; }, 8000);
    hold(keyToward(0, 1), 300);
    act();
    ASSERT_NO_FATAL_FAILURE(arriveIn("intro2"));
    ASSERT_NO_FATAL_FAILURE(arriveIn("arc_lockerroom"));
}

void OpeningRun::dressForTraining()
{
    // To the lockers of the east wall, south of the bench.
    walkToward(0, -1, [](core::vector3df p) { return p.Z <= -40; }, 8000);
    walkToward(1, 0, [](core::vector3df p) { return p.X >= 150; }, 8000);
    hold(keyToward(1, 0), 300);
    act();
    // The room again, the hero in his training kit.
    Game* game = _app->getGame();
    for (int i = 0; i < 100 && std::strcmp(game->getSceneId(), "null") == 0; ++i)
        frame();
    ASSERT_STREQ(game->getSceneId(), "arc_lockerroom");
    ASSERT_STREQ(game->getTarget(), "fromTrigger");
    ASSERT_NO_FATAL_FAILURE(arriveIn("arc_lockerroom"));
}

void OpeningRun::goToTheTrainingHall()
{
    // Round the bench to the north door, through the hall to its east door.
    walkToward(1, 0, [](core::vector3df p) { return p.X >= 100; }, 8000);
    walkToward(0, 1, [](core::vector3df p) { return p.Z >= 240; }, 8000);
    walkToward(-1, 0, [](core::vector3df p) { return p.X <= 30; }, 8000);
    hold(keyToward(0, 1), 300);
    act();
    ASSERT_NO_FATAL_FAILURE(arriveIn("arc_school"));
    walkToward(0, -1, [](core::vector3df p) { return p.Z <= 0; }, 8000);
    walkToward(1, 0, [](core::vector3df p) { return p.X >= 420; }, 8000);
    hold(keyToward(1, 0), 300);
    act();
    ASSERT_NO_FATAL_FAILURE(arriveIn("arc_training"));
}

void OpeningRun::hearTheTeacher()
{
    // The teacher's desk, north of the door.
    walkToward(0, 1, [](core::vector3df p) { return p.Z >= 120; }, 8000);
    hold(keyToward(0, 1), 200);
    act();
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
}

void OpeningRun::lieOnTheTransferBed()
{
    // Back to the middle, east through the opened door to the bed.
    walkToward(0, -1, [](core::vector3df p) { return p.Z <= 0; }, 8000);
    walkToward(1, 0, [](core::vector3df p) { return p.X >= 150; }, 8000);
    hold(keyToward(1, 0), 200);
    act();
    Game* game = _app->getGame();
    for (int i = 0; i < 20 && std::strcmp(game->getSceneId(), "null") == 0; ++i)
        frame();
    ASSERT_STREQ(game->getSceneId(), "testcn0") << "the bed sends him to the test course";
}

void OpeningRun::loadTheFirstSlot(const char* scene)
{
    click(START);
    click(LOAD_GAME);
    ASSERT_EQ(_app->getMainMenu()->getState(), MMS_LOAD);
    click(FIRST_SLOT);
    ASSERT_EQ(_app->getState(), ZS_GAME);
    ASSERT_NO_FATAL_FAILURE(arriveIn(scene));
}

void OpeningRun::hearTheTeacherAgain()
{
    useFrom(-230, 120, 0, 1, true);
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
}

void OpeningRun::backToTheSchool()
{
    // The training hall's west door.
    useFrom(-300, 0, -1, 0, true);
    ASSERT_NO_FATAL_FAILURE(arriveIn("arc_school"));
}

void OpeningRun::changeIntoTheUniform()
{
    // The school's north door, then the uniform's lockers.
    useFrom(0, 320, 0, 1);
    ASSERT_NO_FATAL_FAILURE(arriveIn("arc_lockerroom"));
    useFrom(150, 160, 1, 0);
    Game* game = _app->getGame();
    for (int i = 0; i < 100 && std::strcmp(game->getSceneId(), "null") == 0; ++i)
        frame();
    ASSERT_STREQ(game->getTarget(), "fromTrigger");
    ASSERT_NO_FATAL_FAILURE(arriveIn("arc_lockerroom"));
}

void OpeningRun::takeTheCentresTour()
{
    // Out of the locker room and through the school's south door.
    useFrom(100, 240, 0, 1);
    walkToward(-1, 0, [](core::vector3df p) { return p.X <= 30; }, 8000);
    hold(keyToward(0, 1), 250);
    act();
    ASSERT_NO_FATAL_FAILURE(arriveIn("arc_school"));
    useFrom(0, -320, 0, -1, true);
    ASSERT_NO_FATAL_FAILURE(arriveIn("arc_center"));

    // The four stands before the counters, from the row south of them.
    for (float x : {-640.0f, -448.0f, -256.0f, -64.0f}) {
        walkToward(0, -1, [](core::vector3df p) { return p.Z <= -40; }, 4000);
        useFrom(x, -40, 0, 1);
        ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    }
    // The memorial, then the stands beside the two south doors.
    walkToward(0, -1, [](core::vector3df p) { return p.Z <= -60; }, 4000);
    useFrom(128, -60, 0, -1);
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    useFrom(-32, -200, 0, -1);
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    useFrom(-576, -200, 0, -1);
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    // (The teacher's last words follow the last stand's, in the same reading.)
}

void OpeningRun::goHome()
{
    useFrom(-160, -250, 0, -1);
    ASSERT_NO_FATAL_FAILURE(arriveIn("arc_home"));
}

void OpeningRun::switchOnTheComputer()
{
    // The desk in the north-west corner.
    useFrom(-230, 170, 0, 1);
    for (int i = 0; i < 20 && _app->getGame()->getState() != GS_MENU; ++i)
        frame();
    ASSERT_EQ(_app->getGame()->getState(), GS_MENU) << "the computer starts";
}

void OpeningRun::saveAtHome()
{
    useFrom(240, 150, 0, 1);
    ASSERT_NO_FATAL_FAILURE(answerTheTerminal(_french ? L"Enregistrer." : L"Record."));
}

void OpeningRun::answerTheTerminal(const wchar_t* text)
{
    HUDManager* hud = _app->getGame()->getHUD();
    for (int i = 0; i < 20 && !hud->getInDialog(); ++i)
        frame();
    ASSERT_TRUE(hud->getInDialog()) << "the terminal speaks";
    click(core::position2di(512, 700));
    frames(5);
    ASSERT_NO_FATAL_FAILURE(answer(text));
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
}

void OpeningRun::backToTheCentre()
{
    useFrom(0, -150, 0, -1);
    ASSERT_NO_FATAL_FAILURE(arriveIn("arc_center"));
}

void OpeningRun::goToTheCounter(float x)
{
    // The lane between the stands and the counters, then along it.
    useFrom(x, 190, 0, 1, true);
    // The bank, the easternmost counter, asks its own question.
    const bool bank = x > -128;
    ASSERT_NO_FATAL_FAILURE(answerTheTerminal(
        bank ? (_french ? L"Ouvrir mon compte." : L"Open my account.")
             : (_french ? L"Montrez-moi." : L"Show me.")));
    ASSERT_EQ(_app->getGame()->getState(), GS_MENU) << "the counter at " << x << " opens its menu";
}

void OpeningRun::askTheMissionGiver()
{
    // Along the lane to the gap between the outfit and equipment stands,
    // south through it to the office door.
    walkToward(0, -1, [](core::vector3df p) { return p.Z <= 150; }, 4000);
    useFrom(-400, -250, 0, -1);
    ASSERT_NO_FATAL_FAILURE(arriveIn("arc_admin"));
    useFrom(0, 80, 0, 1);
    ASSERT_NO_FATAL_FAILURE(
        answerTheTerminal(_french ? L"Montrez-moi les missions." : L"Show me the missions."));
    ASSERT_EQ(_app->getGame()->getState(), GS_MENU) << "the mission menu opens";
}

void OpeningRun::leaveTheOffice()
{
    useFrom(0, -190, 0, -1);
    ASSERT_NO_FATAL_FAILURE(arriveIn("arc_center"));
}

void OpeningRun::goToTheTransporterHall()
{
    walkToward(0, 1, [](core::vector3df p) { return p.Z >= -80; }, 4000);
    useFrom(180, 0, 1, 0);
    ASSERT_NO_FATAL_FAILURE(arriveIn("arc_trans"));
}

} // namespace testing_support
