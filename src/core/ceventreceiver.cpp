#include "core/ceventreceiver.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "menus/gameover.h"
#include "menus/menu.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scenehandler.h"

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <vector>

using namespace irr;

namespace {

struct ActionState {
    int akc;
    int sta;
};

// The hero's input flag of each configurable action, in action order; the
// quick menu and pause actions are handled apart.
const ActionState ACTION_STATES[] = {
    {AKC_MOVE_FORWARD, STA_MOVE_FORWARD},
    {AKC_MOVE_BACKWARD, STA_MOVE_BACKWARD},
    {AKC_MOVE_LEFT, STA_MOVE_LEFT},
    {AKC_MOVE_RIGHT, STA_MOVE_RIGHT},
    {AKC_RUN, STA_RUN},
    {AKC_DISCRETE, STA_DISCRETE},
    {AKC_CROUCH, STA_CROUCH},
    {AKC_JUMP, STA_JUMP},
    {AKC_ACTION, STA_ACTION},
    {AKC_ACTION2, STA_ACTION2},
    {AKC_GRAB, STA_CATCH},
    {AKC_WHISTLE, STA_WHISPER},
    {AKC_AIM, STA_AIM},
    {AKC_SWITCH_WEAPON, STA_SWITCH_WEAPON},
    {AKC_RELOAD, STA_RELOAD},
    {AKC_SWITCH_STANCE, STA_LEFT_STANCE},
    {AKC_USE_POWER, STA_USE_POWER},
    {AKC_INFO, STA_ASK_INFO},
};
const int ACTION_STATE_COUNT = sizeof ACTION_STATES / sizeof ACTION_STATES[0];

// All the restricted hero can do: walk and act.
const int RESTRICTED_ACTIONS[] = {AKC_MOVE_FORWARD, AKC_MOVE_BACKWARD, AKC_MOVE_LEFT,
                                  AKC_MOVE_RIGHT, AKC_ACTION};

// The actions looked up for this hero, in action order.
std::vector<int> actionsFor(bool restricted)
{
    std::vector<int> actions;
    if (restricted) {
        actions.assign(std::begin(RESTRICTED_ACTIONS), std::end(RESTRICTED_ACTIONS));
    } else {
        for (const ActionState& a : ACTION_STATES)
            actions.push_back(a.akc);
    }
    return actions;
}

// The engine reports the left or right Shift and Control keys, while a
// binding names the key without its side: either side matches it.
bool keyMatches(int binding, EKEY_CODE key)
{
    if (binding == key)
        return true;
    if (binding == KEY_SHIFT)
        return key == KEY_LSHIFT || key == KEY_RSHIFT;
    if (binding == KEY_CONTROL)
        return key == KEY_LCONTROL || key == KEY_RCONTROL;
    return false;
}

// The button of a mouse-bound action: its press and release events.
struct MouseButton {
    int key;
    EMOUSE_INPUT_EVENT press;
    EMOUSE_INPUT_EVENT release;
};
const MouseButton MOUSE_BUTTONS[] = {
    {KEY_LBUTTON, EMIE_LMOUSE_PRESSED_DOWN, EMIE_LMOUSE_LEFT_UP},
    {KEY_MBUTTON, EMIE_MMOUSE_PRESSED_DOWN, EMIE_MMOUSE_LEFT_UP},
    {KEY_RBUTTON, EMIE_RMOUSE_PRESSED_DOWN, EMIE_RMOUSE_LEFT_UP},
};

// The wheel turns that cross this value go down, those above it go up.
const float WHEEL_MIDDLE = 0.9f;

const s32 SCREENSHOT_QUALITY = 100;

} // namespace

CEventReceiver::CEventReceiver(Zarvel* zarvel)
    : _zarvel(zarvel), _player(nullptr), _game(zarvel->getGame()), _scene(nullptr),
      _menu(nullptr), _config(zarvel->getConfig()), _device(zarvel->getDevice()),
      _smgr(_device->getSceneManager()), _driver(_device->getVideoDriver()),
      _gui(_device->getGUIEnvironment()), _cursor(_device->getCursorControl()),
      _cursorCenter(0.0f, 0.0f), _cursorPos(0.0f, 0.0f), screenId(0), screenshot(nullptr),
      _screenshotAsked(false), _wheelActs(true), _leftForDialog(false)
{
    // Kept for reference only: every event asks the game for what is
    // current at that moment.
    log("Grabbing Scene");
    if (_game && _game->getSceneHandler())
        _scene = _game->getSceneHandler()->getScene();
    log("Grabbing Player");
    if (_game)
        _player = _game->getPlayer();
    log("Grabbing IGMenu");
    if (_game)
        _menu = _game->getMenu();
}

// Nothing here is owned.
CEventReceiver::~CEventReceiver() = default;

int CEventReceiver::getSTAFromAKC(int akc)
{
    for (const ActionState& a : ACTION_STATES)
        if (a.akc == akc)
            return a.sta;
    log("Unknown AKC", true);
    _zarvel->setRun(false, true);
    return -1;
}

bool CEventReceiver::OnEvent(const SEvent& event)
{
    // Only a loaded game has a hero and a HUD to send input to.
    if (!_game || !_game->getPlayer() || !_game->getHUD() || !_game->getInventory())
        return false;
    switch (event.EventType) {
    case EET_KEY_INPUT_EVENT:
        return onKey(event.KeyInput);
    case EET_MOUSE_INPUT_EVENT:
        return onMouse(event.MouseInput);
    default:
        return false;
    }
}

bool CEventReceiver::onKey(const SEvent::SKeyInput& key)
{
    Player* player = _game->getPlayer();
    const bool restricted = player->getSurajaGuy() == 1;

    // The flags follow the keys in every game state, menus included; the
    // first action bound to the key wins.
    for (int akc : actionsFor(restricted)) {
        if (keyMatches(_config->keyCode[akc], key.Key)) {
            player->setState(getSTAFromAKC(akc), key.PressedDown, false);
            return true;
        }
    }
    if (restricted)
        return onFixedKey(key, false);

    const int state = _game->getState();
    if (keyMatches(_config->keyCode[AKC_QMENU], key.Key) &&
        (state == GS_PLAY || state == GS_QMENU)) {
        // Open while held.
        _game->getHUD()->setQuickMenu(key.PressedDown);
        if (!key.PressedDown)
            _cursor->setPosition(0.5f, 0.5f);
        return true;
    }

    if (keyMatches(_config->keyCode[AKC_IGMENU], key.Key)) {
        if (!key.PressedDown)
            return true;
        switch (state) {
        case GS_PLAY:
            // Not in mid-fall.
            if (!player->getIsFalling())
                _game->setMenu("pause");
            break;
        case GS_MENU:
            if (Menu* menu = _game->getMenu())
                menu->handle_event(EVT_ESCAPE_PRESSED);
            break;
        case GS_INACTIVE:
            _game->setState(GS_PLAY);
            _smgr->setActiveCamera(player->getCameraNode());
            break;
        default:
            break;
        }
        return true;
    }

    const bool normal =
        player->getGState() != STA_C_RELOADING && !player->getCinematicMode();
    return onFixedKey(key, normal);
}

bool CEventReceiver::onFixedKey(const SEvent::SKeyInput& key, bool normal)
{
    Player* player = _game->getPlayer();
    Inventory* inventory = _game->getInventory();
    const bool restricted = player->getSurajaGuy() == 1;
    const bool nothingInUse =
        inventory->getUsedEquipment() == 0 && inventory->getUsedPower() == 0;

    switch (key.Key) {
    case KEY_KEY_1:
    case KEY_KEY_2:
    case KEY_KEY_3:
        if (!normal)
            return false;
        player->setSlot(key.Key - KEY_KEY_1);
        return true;
    case KEY_KEY_4:
    case KEY_KEY_5:
    case KEY_KEY_6:
        if (restricted || !nothingInUse)
            return normal;
        inventory->setActiveEquipment(inventory->getEquipment(key.Key - KEY_KEY_4));
        inventory->setActivePower(0);
        return true;
    case KEY_KEY_7:
    case KEY_KEY_8:
    case KEY_KEY_9:
        if (restricted || !nothingInUse)
            return normal;
        inventory->setActivePower(inventory->getPower(key.Key - KEY_KEY_7));
        inventory->setActiveEquipment(0);
        return true;
    case KEY_F9:
        if (key.PressedDown)
            _screenshotAsked = true;
        return normal;
    default:
        return normal;
    }
}

bool CEventReceiver::onMouse(const SEvent::SMouseInput& mouse)
{
    Player* player = _game->getPlayer();
    HUDManager* hud = _game->getHUD();
    const int state = _game->getState();
    const bool leftPress = mouse.Event == EMIE_LMOUSE_PRESSED_DOWN;

    // Clicks also reach the engine's GUI. A click meant for the dialog box
    // (it turns the page, or came as the last page closed) is the box's,
    // press and release: the hero neither hits, shoots nor uses anything
    // with it.
    if (leftPress && state == GS_PLAY && hud->takesDialogClick()) {
        if (hud->getInDialog()) {
            hud->handle_event();
            hud->setNextPage(true);
        }
        _leftForDialog = true;
        return false;
    }
    if (mouse.Event == EMIE_LMOUSE_LEFT_UP && _leftForDialog) {
        _leftForDialog = false;
        return false;
    }
    if (leftPress)
        _leftForDialog = false;
    if (leftPress && state == GS_QMENU) {
        hud->handle_event();
        return false;
    }
    if (leftPress && state == GS_MENU) {
        if (Menu* menu = _game->getMenu())
            menu->handle_event(EVT_MOUSE_CLICKED);
        return false;
    }
    if (leftPress && state == GS_GAMEOVER) {
        if (GameOver* gameover = _game->getGameOver())
            gameover->handle_event(EVT_MOUSE_CLICKED);
        return false;
    }
    if (hud->getInDialog() || state != GS_PLAY) {
        // A button let go in a talk or a menu is up for the hero too, so
        // that a press he had in play does not outlast it.
        mouseActions(mouse.Event, false);
        return false;
    }

    if (mouse.Event == EMIE_MOUSE_MOVED) {
        _cursorPos = _cursor->getRelativePosition();
        std::cout << _cursorPos.X << ":" << _cursorPos.Y << std::endl;
        player->setCursorPosition(_cursorPos);
        return true;
    }

    const bool restricted = player->getSurajaGuy() == 1;
    if (mouse.Event == EMIE_MOUSE_WHEEL) {
        if (!_wheelActs) {
            _wheelActs = true;
            return true;
        }
        if (mouse.Wheel == WHEEL_MIDDLE)
            return true;
        const int gState = player->getGState();
        const bool freeHand = !restricted && gState != STA_C_AIMING &&
                              gState != STA_C_RELOADING && !player->getCinematicMode();
        const bool down = mouse.Wheel < WHEEL_MIDDLE;
        if (freeHand) {
            // Down: the next slot; up: the previous one, round the three.
            const int slot = player->getActiveSlot();
            player->setSlot(down ? (slot + 1) % 3 : (slot + 2) % 3);
        } else if (gState == STA_C_AIMING) {
            if (down)
                hud->zoomOut();
            else
                hud->zoomIn();
        }
        _wheelActs = false;
        return true;
    }

    mouseActions(mouse.Event, true);
    return true;
}

void CEventReceiver::mouseActions(EMOUSE_INPUT_EVENT event, bool presses)
{
    Player* player = _game->getPlayer();
    for (int akc : actionsFor(player->getSurajaGuy() == 1)) {
        for (const MouseButton& button : MOUSE_BUTTONS) {
            if (_config->keyCode[akc] != button.key)
                continue;
            if (presses && event == button.press) {
                player->setState(getSTAFromAKC(akc), true, false);
                return;
            }
            if (event == button.release) {
                player->setState(getSTAFromAKC(akc), false, false);
                return;
            }
        }
    }
}

std::string CEventReceiver::screenFileName(int id)
{
    char name[32];
    std::snprintf(name, sizeof name, "screen%d.png", id);
    return name;
}

int CEventReceiver::firstFreeScreenId(int from)
{
    int id = from < 0 ? 0 : from;
    std::error_code error;
    while (std::filesystem::exists(screenFileName(id), error))
        ++id;
    return id;
}

void CEventReceiver::takeScreenshot()
{
    if (!_screenshotAsked)
        return;
    _screenshotAsked = false;

    screenshot = readFrame();
    // A driver that cannot give a picture simply gives none.
    if (!screenshot)
        return;
    // Pictures of earlier runs are kept.
    screenId = firstFreeScreenId(screenId);
    _driver->writeImageToFile(screenshot, screenFileName(screenId).c_str(), SCREENSHOT_QUALITY);
    ++screenId;
    screenshot->drop();
    screenshot = nullptr;
}

video::IImage* CEventReceiver::readFrame()
{
    if (_driver->getDriverType() != video::EDT_OPENGL)
        return _driver->createScreenShot();

    // The driver's own screenshot reads the front buffer, which a
    // double-buffered window does not reliably keep (black under some
    // displays): read the picture where it is being drawn, before it is
    // shown.
    const core::dimension2d<u32> size = _driver->getScreenSize();
    if (size.Width == 0 || size.Height == 0)
        return nullptr;
    video::IImage* image = _driver->createImage(video::ECF_R8G8B8, size);
    if (!image)
        return nullptr;
    u8* pixels = static_cast<u8*>(image->lock());
    if (!pixels) {
        image->drop();
        return nullptr;
    }

    while (glGetError() != GL_NO_ERROR) {
    }
    GLint drawBuffer = GL_BACK;
    GLint readBuffer = GL_BACK;
    GLint packAlignment = 4;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glReadBuffer(static_cast<GLenum>(drawBuffer));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(size.Width), static_cast<GLsizei>(size.Height),
                 GL_RGB, GL_UNSIGNED_BYTE, pixels);
    const bool read = glGetError() == GL_NO_ERROR;
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glReadBuffer(static_cast<GLenum>(readBuffer));

    // OpenGL gives the bottom row first.
    const u32 pitch = image->getPitch();
    std::vector<u8> row(pitch);
    for (u32 top = 0, bottom = size.Height - 1; top < bottom; ++top, --bottom) {
        u8* a = pixels + top * pitch;
        u8* b = pixels + bottom * pitch;
        std::copy(a, a + pitch, row.begin());
        std::copy(b, b + pitch, a);
        std::copy(row.begin(), row.end(), b);
    }
    image->unlock();

    if (!read) {
        image->drop();
        return nullptr;
    }
    return image;
}
