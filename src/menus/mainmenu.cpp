/*
 * Runs the title screen and the windows that lead into a game: language choice, slots,
 * confirmations, messages, with options and credits hooked in. Everything follows _state: draw()
 * paints the screen it names and, through the buttons, leaves the one under the cursor in
 * _activeButton; a click then makes handle_event() act on that id and usually just set another
 * state. Events arrive through MenuEventReceiver, which load() installs on the device. Slot
 * choices end in startGame(), which stops the music, clears the GUI and loads the game, followed
 * by the saved record if there is one. Save files are checked before that point, as a failure can
 * still be shown in a message box there.
 */
#include "menus/mainmenu.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/savesystem.h"
#include "core/zarvel.h"
#include "menus/menu.h"

#include <cstdio>
#include <memory>
#include <string>

using namespace irr;

namespace {

const char* const BANNER_TEXTURE = "textures/gui/bannier.png";
const char* const HERO_TEXTURE = "textures/gui/heros_digit.png";
const char* const CONFIG_FILE = "zarvel.cfg";
// Slots 0 to 2. The slot ids must be consecutive, since drawing adds the slot number to the first
// and slotChosen() subtracts it again.
const int SLOT_COUNT = 3;

// The texts of the title's windows, by key.
const MenuText START = {L"START", L"JOUER"};
const MenuText QUIT = {L"QUIT", L"QUITTER"};
const MenuText NEW_GAME = {L"New Game", L"Nouvelle Partie"};
const MenuText LOAD_GAME = {L"Load Game", L"Charger Partie"};
const MenuText NEW_GAME_TITLE = {L"New Game", L"Nouvelle partie"};
const MenuText LOAD_GAME_TITLE = {L"Load Game", L"Charger partie"};
const MenuText ARE_YOU_SURE = {L"Are you sure ?", L"Êtes vous sûr ?"};
const MenuText SAVE_ERASED = {L"(The save will be erased)", L"(La partie sera supprimée)"};
const MenuText QUIT_QUESTION = {L"Quit ?", L"Quitter ?"};

const wchar_t* const TITLE_FOOTER = L"Zarvel - a stealth adventure across the realms";

const MenuText SETTINGS_NOT_SAVED = {L"Your settings could not be saved.",
                                     L"Vos r\u00e9glages n'ont pas pu \u00eatre enregistr\u00e9s."};
const MenuText SAVE_NOT_ERASED = {L"The old save could not be erased.",
                                  L"L'ancienne sauvegarde n'a pas pu \u00eatre supprim\u00e9e."};

// The moves and the use-power key follow the keyboard of the language:
// ZQSD on a French keyboard, WASD elsewhere.
struct LanguageKeys {
    int forward, backward, left, right, usePower;
};
// By language (LN_NONE takes the English keyboard).
const LanguageKeys LANGUAGE_KEYS[LN_COUNT] = {
    {KEY_KEY_W, KEY_KEY_S, KEY_KEY_A, KEY_KEY_D, KEY_KEY_Q},
    {KEY_KEY_W, KEY_KEY_S, KEY_KEY_A, KEY_KEY_D, KEY_KEY_Q},
    {KEY_KEY_Z, KEY_KEY_S, KEY_KEY_Q, KEY_KEY_D, KEY_KEY_A},
};

} // namespace

// Overwrites these five bindings whatever they were, including keys the player had chosen, and
// leaves the other commands alone. French gives Z, S, Q, D to move and A for the power.
void setLanguageKeys(GameConfig& config, int language)
{
    const LanguageKeys& keys = LANGUAGE_KEYS[languageRow(language)];
    config.keyCode[AKC_MOVE_FORWARD] = keys.forward;
    config.keyCode[AKC_MOVE_BACKWARD] = keys.backward;
    config.keyCode[AKC_MOVE_LEFT] = keys.left;
    config.keyCode[AKC_MOVE_RIGHT] = keys.right;
    config.keyCode[AKC_USE_POWER] = keys.usePower;
}

namespace {

// saveName(2) gives "save2" and saveName(2, "asave") gives "asave2". The names must agree with
// those the save system uses, or the slots would look empty. Anything beyond 15 characters is cut
// off, not written past the buffer.
std::string saveName(int slot, const char* kind = "save")
{
    char name[16];
    std::snprintf(name, sizeof name, "%s%i", kind, slot);
    return name;
}

} // namespace

MenuEventReceiver::MenuEventReceiver(IrrlichtDevice* device, MainMenu* menu)
    : _device(device), _action(nullptr), _menu(menu)
{
}

MenuEventReceiver::~MenuEventReceiver() = default;

// Translates device events into the menu's three kinds. True tells the engine that the event is
// used up; mouse movement, button presses and the wheel answer false and go on to the GUI.
bool MenuEventReceiver::OnEvent(const SEvent& event)
{
    if (event.EventType == EET_KEY_INPUT_EVENT) {
        // Presses and releases both get through. The release that follows "press any key" changes
        // nothing, as leaveTitle() acts only on the title.
        _menu->handle_event(MME_KEY, event.KeyInput.Key);
        return true;
    }
    if (event.EventType != EET_MOUSE_INPUT_EVENT)
        return false;
    switch (event.MouseInput.Event) {
    // The menu reacts to the release of a button, not to the press. The key code passed along lets
    // the key capture treat mouse buttons like keys.
    case EMIE_LMOUSE_LEFT_UP:
        _menu->handle_event(MME_LEFT_CLICK, KEY_LBUTTON);
        return true;
    case EMIE_RMOUSE_LEFT_UP:
        _menu->handle_event(MME_OTHER_BUTTON, KEY_RBUTTON);
        return true;
    case EMIE_MMOUSE_LEFT_UP:
        _menu->handle_event(MME_OTHER_BUTTON, KEY_MBUTTON);
        return true;
    default:
        return false;
    }
}

MainMenu::MainMenu(Zarvel* zarvel)
    : _zarvel(zarvel), _device(zarvel->getDevice()), _driver(_device->getVideoDriver()),
      _smgr(_device->getSceneManager()), _gui(_device->getGUIEnvironment()), _music(nullptr),
      _receiver(nullptr), _config(nullptr), _newConfig(nullptr), _font(nullptr), _time(0.0f),
      _dTime(0.0f), _lTime(0.0f), width(static_cast<int>(_driver->getScreenSize().Width)),
      height(static_cast<int>(_driver->getScreenSize().Height)), _state(MMS_TITLE),
      _activeButton(MENU_NO_BUTTON), _res(0), _commandToChange(0), _message(nullptr),
      _messageBack(MMS_EMPTY)
{
    // Only created here; it receives nothing until load() hands it to the device.
    _receiver = new MenuEventReceiver(_device, this);
    _music = new CSound(zarvel);
    _music->load("main_theme.wav");
}

MainMenu::~MainMenu()
{
    delete _music;
    // Quitting from the menu leaves the receiver installed: the device must
    // not keep a pointer to it.
    if (_device->getEventReceiver() == _receiver)
        _device->setEventReceiver(nullptr);
    delete _receiver;
    // The menu's own copy. _config belongs to Zarvel and is not deleted.
    delete _newConfig;
}

void MainMenu::load()
{
    _config = _zarvel->getConfig();
    delete _newConfig;
    // A working copy separate from the settings in force. The previous one is deleted first, so
    // load() can be called again without leaking it.
    _newConfig = new GameConfig(*_config);
    _font = _gui->getFont("fonts/verdana.xml");

    // The banner stands centred, 75 pixels above the middle; the hero
    // picture waits bottom right until the title screen is left.
    if (video::ITexture* banner = _driver->getTexture(BANNER_TEXTURE)) {
        const core::dimension2d<u32> size = banner->getOriginalSize();
        const int w = static_cast<int>(size.Width);
        const int h = static_cast<int>(size.Height);
        // A 600 by 200 banner on a 1280 by 720 screen goes to 340, 185: 640 - 300 across, and 360
        // - 100 - 75 down.
        _gui->addImage(banner, core::position2di(width / 2 - w / 2, height / 2 - h / 2 - 75), true,
                       nullptr, PMI_TITLE);
    } else {
        // A missing picture is logged and the menu goes on without it; showElement() copes with an
        // element that was never added.
        log(std::string("MainMenu::load() -> no texture ") + BANNER_TEXTURE, true);
    }
    if (video::ITexture* hero = _driver->getTexture(HERO_TEXTURE)) {
        const core::dimension2d<u32> size = hero->getOriginalSize();
        const int w = static_cast<int>(size.Width);
        const int h = static_cast<int>(size.Height);
        // Leaves a margin of 10 pixels to the right and below, whatever the picture's size.
        const core::position2di corner(width - 10 - w, height - 10 - h);
        gui::IGUIImage* image = _gui->addImage(hero, corner, true, nullptr, PMI_HERO_DIGIT);
        image->setVisible(false);
    } else {
        log(std::string("MainMenu::load() -> no texture ") + HERO_TEXTURE, true);
    }

    _device->setEventReceiver(_receiver);
}

bool MainMenu::french() const
{
    return frenchLanguage(_zarvel);
}

void MainMenu::drawButton(core::position2di p, core::dimension2di d, const wchar_t* t, int id,
                          bool border)
{
    // Passes the cursor's position and _activeButton along, which is how drawing a button also
    // decides what a click will hit.
    drawMenuButton(_driver, _font, _device->getCursorControl()->getPosition(), p, d, t, id, border,
                   _activeButton);
}

void MainMenu::drawFrame(int x, int y, int w, int h)
{
    drawButton(core::position2di(x, y), core::dimension2di(w, h), nullptr, MENU_FRAME_ID, true);
}

void MainMenu::drawText(const wchar_t* t, core::recti r)
{
    if (_font)
        _font->draw(t, r, video::SColor(MENU_WHITE), true, true, nullptr);
}

// Paints in two layers: the first switch draws a full screen or the main column, the second puts a
// window over it. The column stays usable under an open window, so a click on QUIT there simply
// replaces the start window.
void MainMenu::draw()
{
    _zarvel->setCursorVisible(true);
    // Whatever the music setting: the menu always has its theme.
    _music->play(true, CSOUND_LOOP);
    // Must happen before any button is drawn; otherwise a button that has disappeared, or that the
    // cursor has left, would still answer a click.
    _activeButton = MENU_NO_BUTTON;

    _driver->beginScene(true, true, video::SColor(MENU_BLACK));
    // The banner and the hero picture are GUI elements, drawn first so that windows and buttons
    // cover them.
    _gui->drawAll();

    switch (_state) {
    case MMS_TITLE:
        drawTitleScreen();
        break;
    case MMS_OPTIONS_CC:
        drawKeyCapture();
        break;
    case MMS_OPTIONS_GRAPHICS:
    case MMS_OPTIONS_GAME:
    case MMS_OPTIONS_INPUT:
    case MMS_OPTIONS_AUDIO:
        drawOptions();
        break;
    case MMS_CREDITS:
    case MMS_TRUECREDITS0:
    case MMS_TRUECREDITS1:
    case MMS_TRUECREDITS2:
    case MMS_TRUECREDITS3:
        drawCredits();
        break;
    default:
        if (_zarvel->getConfig()->language == LN_NONE) {
            // Nothing but the choice until a language is set.
            drawLanguageBox();
            // This early return has to end the scene itself, because beginScene() was already
            // called.
            _driver->endScene();
            return;
        }
        drawMainColumn();
        break;
    }

    switch (_state) {
    case MMS_START:
        drawStartWindow();
        break;
    case MMS_NEWGAME:
    case MMS_LOAD:
        drawSlotWindow();
        break;
    case MMS_NEWGAME_AREYOUSURE:
        drawAreYouSure();
        break;
    case MMS_QUIT:
        drawQuitBox();
        break;
    case MMS_MESSAGE:
        drawMessageBox();
        break;
    default:
        break;
    }

    _driver->endScene();
}

void MainMenu::drawTitleScreen()
{
    // Takes the skin's default font, not the menu's own; without one the title shows only its
    // banner, and a key still leaves it.
    gui::IGUIFont* font = _gui->getSkin()->getFont(gui::EGDF_DEFAULT);
    if (!font)
        return;
    const video::SColor white(MENU_WHITE);
    const int cx = width / 2;
    const int cy = height / 2;
    font->draw(L"Press any key to continue", core::recti(cx, cy + 150, cx, cy + 150), white, true,
               true, nullptr);
    font->draw(TITLE_FOOTER, core::recti(cx, height - 20, cx, height - 20), white, true, true,
               nullptr);
}

void MainMenu::drawLanguageBox()
{
    const int cx = width / 2;
    const int cy = height / 2;
    drawFrame(cx - 150, cy - 120, 300, 200);
    // Fixed in English, as no language is known at this point.
    drawText(L"SELECT LANGUAGE", core::recti(cx, cy - 90, cx, cy - 90));
    drawButton(core::position2di(cx - 100, cy - 50), core::dimension2di(200, 40), L"English",
               PMI_SETENGLISH_B, true);
    drawButton(core::position2di(cx - 100, cy + 10), core::dimension2di(200, 40), L"Français",
               PMI_SETFRENCH_B, true);
}

void MainMenu::drawMainColumn()
{
    const bool fr = french();
    const core::dimension2di size(140, 40);
    drawButton(core::position2di(20, 20), size, START.get(fr), PMI_START_B, true);
    drawButton(core::position2di(20, 70), size, L"OPTIONS", PMI_OPTIONS_B, true);
    drawButton(core::position2di(20, 120), size, QUIT.get(fr), PMI_QUIT_B, true);
    drawButton(core::position2di(20, height - 60), size, L"CREDITS", PMI_CREDITS_B, true);
}

void MainMenu::drawStartWindow()
{
    const bool fr = french();
    const int cx = width / 2;
    const int cy = height / 2;
    const core::dimension2di size(220, 40);
    drawFrame(cx - 190, cy - 60, 380, 120);
    drawButton(core::position2di(cx - 110, cy - 45), size, NEW_GAME.get(fr), PMI_NEWGAME_B, true);
    drawButton(core::position2di(cx - 110, cy + 5), size, LOAD_GAME.get(fr), PMI_LOADGAME_B, true);
}

void MainMenu::drawSlotWindow()
{
    static const wchar_t* const SLOT_TEXTS[SLOT_COUNT] = {L"- Slot 0 -", L"- Slot 1 -",
                                                         L"- Slot 2 -"};
    const bool fr = french();
    const int cx = width / 2;
    const int cy = height / 2;
    drawFrame(cx - 175, cy - 125, 350, 250);
    const wchar_t* title = (_state == MMS_NEWGAME ? NEW_GAME_TITLE : LOAD_GAME_TITLE).get(fr);
    drawText(title, core::recti(cx, cy - 100, cx, cy - 100));

    io::IFileSystem* files = _device->getFileSystem();
    for (int n = 0; n < SLOT_COUNT; ++n) {
        // Rows 50 pixels apart: slots 0, 1 and 2 start at cy - 50, cy and cy + 50, inside a frame
        // that ends at cy + 125.
        const core::position2di p(cx - 150, cy - 50 + 50 * n);
        const core::dimension2di size(300, 40);
        // Looks at the manual save only. A slot with just an automatic save reads "Empty" here,
        // yet slotChosen() still asks before a new game erases it.
        if (files->existFile(saveName(n).c_str()))
            drawButton(p, size, SLOT_TEXTS[n], PMI_SLOT0_B + n, true);
        else
            // Nothing to load there; a new game may still take the slot.
            drawButton(p, size, L"Empty", _state == MMS_NEWGAME ? PMI_SLOT0_B + n : MENU_FRAME_ID,
                       true);
    }
}

void MainMenu::drawAreYouSure()
{
    const bool fr = french();
    const int cx = width / 2;
    const int cy = height / 2;
    drawFrame(cx - 225, cy - 80, 450, 160);
    drawText(ARE_YOU_SURE.get(fr), core::recti(cx - 50, cy - 75, cx + 50, cy - 35));
    drawText(SAVE_ERASED.get(fr), core::recti(cx - 50, cy - 45, cx + 50, cy - 5));
    const core::dimension2di size(150, 40);
    drawButton(core::position2di(cx - 155, cy + 25), size, MENU_TEXT_YES.get(fr), PMI_YES_B, true);
    drawButton(core::position2di(cx + 5, cy + 25), size, MENU_TEXT_NO.get(fr), PMI_NO_B, true);
}

void MainMenu::drawQuitBox()
{
    const bool fr = french();
    const int cx = width / 2;
    const int cy = height / 2;
    drawFrame(cx - 195, cy - 60, 390, 120);
    drawText(QUIT_QUESTION.get(fr), core::recti(cx - 80, cy - 45, cx + 80, cy - 15));
    const core::dimension2di size(140, 40);
    drawButton(core::position2di(cx - 145, cy), size, MENU_TEXT_YES.get(fr), PMI_QYES_B, true);
    drawButton(core::position2di(cx + 5, cy), size, MENU_TEXT_NO.get(fr), PMI_QNO_B, true);
}

void MainMenu::drawMessageBox()
{
    const int cx = width / 2;
    const int cy = height / 2;
    drawFrame(cx - 300, cy - 70, 600, 140);
    if (_message)
        drawText(tr(*_message), core::recti(cx - 290, cy - 55, cx + 290, cy - 15));
    drawButton(core::position2di(cx - 75, cy + 10), core::dimension2di(150, 40), tr(MENU_TEXT_BACK),
               PMI_MESSAGE_BACK_B, true);
}

void MainMenu::showMessage(const LangText& text, int back)
{
    // Keeps the address, not a copy, so the text must outlive the message box; the constants of
    // this file do.
    _message = &text;
    _messageBack = back;
    _state = MMS_MESSAGE;
    // A second click before the box is drawn would otherwise act on the button that led here.
    _activeButton = MENU_NO_BUTTON;
}

void MainMenu::showElement(int id, bool visible)
{
    // Searches nested elements too, and does nothing when the id is not found.
    if (gui::IGUIElement* e = _gui->getRootGUIElement()->getElementFromId(id, true))
        e->setVisible(visible);
}

void MainMenu::leaveTitle()
{
    // Called on any key and on each left click, so it must do nothing once the title has been
    // left; otherwise it would throw the player out of an open window.
    if (_state != MMS_TITLE)
        return;
    _state = MMS_EMPTY;
    showElement(PMI_TITLE, false);
    showElement(PMI_HERO_DIGIT, true);
}

// Works in a fixed order: a running key capture first, then keys, then left clicks. Other mouse
// buttons matter only to the capture.
void MainMenu::handle_event(int event, int keycode)
{
    // The options' key capture takes every kind of event while it runs.
    if (_state == MMS_OPTIONS_CC) {
        captureKey(event, keycode);
        return;
    }
    if (event == MME_KEY) {
        leaveTitle();
        return;
    }
    if (event != MME_LEFT_CLICK)
        return;
    // The click that leaves the title goes on into the switch, but the title draws no buttons, so
    // nothing is active and nothing else happens.
    leaveTitle();

    switch (_activeButton) {
    case PMI_SETENGLISH_B:
        chooseLanguage(LN_ENGLISH);
        break;
    case PMI_SETFRENCH_B:
        chooseLanguage(LN_FRENCH);
        break;
    case PMI_START_B:
        _state = MMS_START;
        break;
    case PMI_OPTIONS_B:
        _state = MMS_OPTIONS_GRAPHICS;
        showElement(PMI_HERO_DIGIT, false);
        break;
    case PMI_CREDITS_B:
        _state = MMS_CREDITS;
        showElement(PMI_HERO_DIGIT, false);
        break;
    case PMI_QUIT_B:
        _state = MMS_QUIT;
        break;
    case PMI_NEWGAME_B:
        _state = MMS_NEWGAME;
        break;
    case PMI_LOADGAME_B:
        _state = MMS_LOAD;
        break;
    case PMI_SLOT0_B:
    case PMI_SLOT1_B:
    case PMI_SLOT2_B:
    // Yes takes the same path as the slots; slotChosen() tells them apart by _state.
    case PMI_YES_B:
        slotChosen(_activeButton);
        break;
    case PMI_NO_B:
        // Back to the list of slots, where another one can be picked.
        _state = MMS_NEWGAME;
        break;
    case PMI_QYES_B:
        // Ends the program's run; the state need not change, as there is no screen to go to.
        _zarvel->setRun(false, false);
        break;
    case PMI_QNO_B:
        _state = MMS_EMPTY;
        break;
    case PMI_MESSAGE_BACK_B:
        _state = _messageBack;
        break;
    case PMI_SWITCHCREDITS_B:
    case PMI_QCREDITS_B:
        creditsClicked(_activeButton);
        break;
    default:
        // 0 and -1 do nothing.
        if (_activeButton >= PMI_OPT_GRAPHICS_B && _activeButton <= PMI_OPT_VALID_B)
            optionClicked(_activeButton);
        break;
    }
}

// Leaves _state alone: once the language is set, the next draw() shows the main column where the
// language box was.
void MainMenu::chooseLanguage(int language)
{
    _config->language = language;
    setLanguageKeys(*_config, language);
    *_newConfig = *_config;
    saveSettings(_config);
}

void MainMenu::saveSettings(GameConfig* config)
{
    // The settings hold for this run even when they cannot be kept.
    if (!_zarvel->saveConfigToFile(config, CONFIG_FILE))
        showMessage(SETTINGS_NOT_SAVED, MMS_EMPTY);
}

void MainMenu::slotChosen(int id)
{
    SaveSystem* saves = _zarvel->getSaveSystem();
    // The confirmation's Yes keeps the slot chosen before it.
    if (_state != MMS_NEWGAME_AREYOUSURE)
        saves->setSlot(id - PMI_SLOT0_B);
    const int slot = saves->getSlot();

    if (_state == MMS_LOAD) {
        // Read and checked before the menu is left: a damaged save is
        // refused here, and the file stays as it is.
        auto record = std::make_unique<SavedGame>();
        const int read = saves->readData(false, *record);
        // The refusal returns to the list of slots, with the game neither started nor loaded.
        if (read != SR_OK) {
            showMessage(saveRefusalText(read), MMS_LOAD);
            return;
        }
        // Only lends the record: it stays owned here and is freed after startGame() has returned.
        startGame(record.get());
        return;
    }

    // A new game over a slot that holds a save asks first, then erases both
    // of its files: an old automatic save left behind would otherwise be
    // what "Load game" brings back before the new game's first save.
    io::IFileSystem* files = _device->getFileSystem();
    const bool used = files->existFile(saveName(slot).c_str()) ||
                      files->existFile(saveName(slot, "asave").c_str());
    // Asks only on the first pass. When Yes brings the same slot back the state is
    // MMS_NEWGAME_AREYOUSURE, so the test fails and the erasing goes ahead.
    if (_state == MMS_NEWGAME && used) {
        _state = MMS_NEWGAME_AREYOUSURE;
        // Prevents a quick second click on the slot from being taken as the answer: in the new
        // state that would count as a Yes.
        _activeButton = MENU_NO_BUTTON;
        return;
    }
    // Called for an unused slot as well, so it must answer 0 there too. On a failure no game
    // starts and the player is back at the slots.
    if (saves->eraseSlot() != 0) {
        showMessage(SAVE_NOT_ERASED, MMS_NEWGAME);
        return;
    }
    startGame(nullptr);
}

// The order matters: the GUI is cleared before the game loads, so nothing the game adds is lost,
// and the record is applied after Game::load(), on top of a complete new game. A null record means
// a new game.
void MainMenu::startGame(const SavedGame* saved)
{
    log("New game launched.");
    _music->stop();
    _gui->clear();
    // These are fractions of the screen, so the cursor goes to its centre.
    _device->getCursorControl()->setPosition(0.5f, 0.5f);
    _zarvel->setState(ZS_GAME);
    log("Drawing load screen...");
    // Drawn before the long load, so the player sees the loading screen instead of the last menu
    // frame.
    _zarvel->drawLoading();
    log("Loading game...");
    _zarvel->getGame()->load();
    log("Done.");
    if (saved) {
        log("Loading saved game...");
        _zarvel->getSaveSystem()->loadRecord(*saved);
    }
    // The menu is left without an open window, not in the slot list or confirmation that started
    // the game.
    _state = MMS_EMPTY;
    log("Done.");
    _activeButton = MENU_NO_BUTTON;
}
