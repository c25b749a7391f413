// The title and main menu, drawn while the application is in ZS_MENU: the
// title screen, the language choice of the first start, the main buttons,
// the new-game and load-game windows over the three save slots, the quit
// box, the options with their key binding (mainmenu_options.cpp), the
// credit pages (mainmenu_credits.cpp), and the start of a game. It is not
// an in-game Menu: it has its own event receiver, but its buttons follow the
// same click protocol.
#pragma once

#include <irrlicht.h>

class Zarvel;
class CSound;
class MainMenu;
struct GameConfig;
struct LangText;
struct SavedGame;

enum MAINMENU_STATE {
    MMS_TITLE = 0,
    MMS_EMPTY,              // the main buttons only
    MMS_START,
    MMS_NEWGAME,
    MMS_NEWGAME_AREYOUSURE, // a new game over a slot that holds a save
    MMS_LOAD,
    MMS_OPTIONS_GRAPHICS,
    MMS_OPTIONS_GAME,
    MMS_OPTIONS_INPUT,
    MMS_OPTIONS_AUDIO,
    MMS_OPTIONS_CC,         // capturing a key for an action
    MMS_QUIT,
    MMS_MESSAGE,            // a box telling what failed, with its way back
    MMS_CREDITS,
    MMS_TRUECREDITS0,
    MMS_TRUECREDITS1,
    MMS_TRUECREDITS2,
    MMS_TRUECREDITS3,
    MMS_COUNT
};

// GUI element and button ids of the main menu.
enum PRINCIPAL_MENU_ID {
    PMI_TITLE = 101,
    PMI_HERO_DIGIT = 102,
    // 103 to 105 are not used.
    PMI_SETENGLISH_B = 106,
    PMI_SETFRENCH_B,
    PMI_START_B,
    PMI_OPTIONS_B,
    PMI_CREDITS_B,
    PMI_QUIT_B,
    PMI_NEWGAME_B,
    PMI_LOADGAME_B,
    PMI_SLOT0_B,
    PMI_SLOT1_B,
    PMI_SLOT2_B,
    PMI_YES_B,
    PMI_NO_B,
    PMI_QYES_B,
    PMI_QNO_B,
    // The options' tabs and buttons.
    PMI_OPT_GRAPHICS_B = 121,
    PMI_OPT_GAME_B,
    PMI_OPT_INPUT_B,
    PMI_OPT_AUDIO_B,
    PMI_OPT_RESOLUTION_B,
    PMI_OPT_FULLSCREEN_B,
    PMI_OPT_AA_B,
    PMI_OPT_VSYNC_B,
    PMI_OPT_SHADERS_B,
    PMI_OPT_DECALS_B,
    PMI_OPT_HDT_B,
    PMI_OPT_LANGUAGE_B,
    PMI_OPT_VIOLENCE_B,
    PMI_OPT_BATTLEDUST_B,
    PMI_OPT_BATTLEDUSTLIMIT_LESS_B,
    PMI_OPT_BATTLEDUSTLIMIT_MORE_B,
    // One key button per action: 137 + the ACTION_KEYCODES index.
    PMI_OPT_MOVE_FORWARD_B = 137,
    PMI_OPT_IGMENU_B = 156,
    PMI_OPT_CANCEL_CC_B = 157,
    PMI_OPT_RESTOREDEFAULT_B,
    PMI_OPT_MSENS_LESS_B,
    PMI_OPT_MSENS_MORE_B,
    PMI_OPT_INVERT_Y_B,
    PMI_OPT_VOLUME_LESS_B,
    PMI_OPT_VOLUME_MORE_B,
    PMI_OPT_PLAYMUSIC_B,
    PMI_OPT_CANCEL_B,
    PMI_OPT_VALID_B = 166,
    PMI_SWITCHCREDITS_B = 167,
    PMI_QCREDITS_B = 168,
    PMI_MESSAGE_BACK_B = 169,
    PMI_COUNT = 170
};

// Input of the main menu until a game installs its own receiver.
class MenuEventReceiver : public irr::IEventReceiver {
public:
    MenuEventReceiver(irr::IrrlichtDevice* device, MainMenu* menu);
    ~MenuEventReceiver() override;

    MenuEventReceiver(const MenuEventReceiver&) = delete;
    MenuEventReceiver& operator=(const MenuEventReceiver&) = delete;

    // Keys (pressed or released) and mouse button releases go to the menu
    // and stop there; every other event goes on to the engine.
    bool OnEvent(const irr::SEvent& event) override;

private:
    [[maybe_unused]] irr::IrrlichtDevice* _device;
    [[maybe_unused]] void* _action;
    MainMenu* _menu;
};

// What MainMenu::handle_event is given.
enum MAINMENU_EVENT {
    MME_OTHER_BUTTON = -1, // right or middle button released
    MME_KEY = 0,           // a key pressed or released
    MME_LEFT_CLICK = 2     // left button released
};

// The moves and the use-power key of a language's keyboard: Z, S, Q, D and
// A in French, W, S, A, D and Q otherwise.
void setLanguageKeys(GameConfig& config, int language);

class MainMenu {
public:
    explicit MainMenu(Zarvel* zarvel);
    ~MainMenu();

    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // Once, when the application enters ZS_MENU: the working copy of the
    // settings, the font, the banner and hero images, and the receiver.
    void load();
    // One frame.
    void draw();
    // A MAINMENU_EVENT with the engine key code (1 left, 2 right, 4 middle
    // button for the mouse).
    void handle_event(int event, int keycode);

    // Draws one button and records it as the active one when the cursor is
    // over it.
    void drawButton(irr::core::position2di p, irr::core::dimension2di d, const wchar_t* t, int id,
                    bool border);

    int getState() const { return _state; }
    int getActiveButton() const { return _activeButton; }
    // The settings the options screens edit until Confirm.
    const GameConfig* getNewConfig() const { return _newConfig; }
    int getCommandToChange() const { return _commandToChange; }
    // The text of the message box while the state is MMS_MESSAGE, else null.
    const LangText* getMessage() const { return _state == MMS_MESSAGE ? _message : nullptr; }

    // The options' tab of the current state, and the name shown for a key
    // code ("Other" for a code without one, negative codes included).
    void drawOptions();
    const wchar_t* getStringFromKeyCode(int keycode) const;
    // The credit page of the current state.
    void drawCredits();

private:
    void drawLanguageBox();
    void drawMainColumn();
    void drawStartWindow();
    void drawSlotWindow();
    void drawAreYouSure();
    void drawQuitBox();
    void drawMessageBox();
    // Opens the message box; its Back button leads to the state `back`.
    void showMessage(const LangText& text, int back);
    // The title screen's texts, in the skin's font.
    void drawTitleScreen();
    // A frame: a bordered button that never lights up nor acts.
    void drawFrame(int x, int y, int w, int h);
    // Text in white with the menu font, centred in the rectangle (on a point
    // when both corners are the same).
    void drawText(const wchar_t* t, irr::core::recti r);
    // Any key or a click: the banner goes, the hero picture comes.
    void leaveTitle();
    void showElement(int id, bool visible);
    void chooseLanguage(int language);
    // Writes the settings file; a failure opens the message box.
    void saveSettings(GameConfig* config);
    // A slot button or the confirmation's Yes.
    void slotChosen(int id);
    // Leaves the menu for a running game; with a record (read and checked
    // while still in the menu), it is applied once the game is loaded.
    void startGame(const SavedGame* saved);
    bool french() const;
    // A text of the live language.
    const wchar_t* tr(const LangText& t) const;
    // Text with the menu font: centred on a point, or left-aligned at x and
    // centred on y.
    void drawCentred(const wchar_t* t, int x, int y, irr::u32 colour);
    void drawLeft(const wchar_t* t, int x, int y);

    // The options (mainmenu_options.cpp).
    void drawOptionTabs();
    void drawDisplayTab();
    void drawGameTab();
    void drawInputTab();
    void drawAudioTab();
    void drawKeyCapture();
    // A row of the display, game and audio tabs: its label, and the button
    // that shows the value and changes it.
    void drawOptionRow(const wchar_t* label, int y, const wchar_t* value, int id);
    // "-", the value in its box, "+", at the value box's corner (x, y).
    void drawStepper(int x, int y, const wchar_t* value, int lessId, int moreId);
    // The key capture, which takes every event while it runs.
    void captureKey(int event, int keycode);
    // A click on one of the options' buttons.
    void optionClicked(int id);
    void restoreDefaultKeys();
    // The credits' buttons.
    void creditsClicked(int id);

    Zarvel* _zarvel;
    irr::IrrlichtDevice* _device;
    irr::video::IVideoDriver* _driver;
    irr::scene::ISceneManager* _smgr;
    irr::gui::IGUIEnvironment* _gui;
    CSound* _music;
    MenuEventReceiver* _receiver;
    GameConfig* _config;
    GameConfig* _newConfig;
    irr::gui::IGUIFont* _font;
    // Spare timing fields, as the in-game menus have them.
    [[maybe_unused]] float _time;
    [[maybe_unused]] float _dTime;
    [[maybe_unused]] float _lTime;
    int width;
    int height;
    int _state;
    // Button found under the cursor by the last draw; 0 when none.
    int _activeButton;
    [[maybe_unused]] int _res;
    // The action whose key the options are capturing.
    int _commandToChange;
    // The message box's text and the state its Back button leads to.
    const LangText* _message;
    int _messageBack;
};
