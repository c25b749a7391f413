// The title and main menu, drawn while the application is in ZS_MENU.
#pragma once

#include <irrlicht.h>

class Zarvel;
class CSound;
struct GameConfig;

enum MAINMENU_STATE {
    MMS_TITLE = 0,
    MMS_EMPTY,
    MMS_START,
    MMS_NEWGAME,
    MMS_NEWGAME_AREYOUSURE,
    MMS_LOAD,
    MMS_OPTIONS_GRAPHICS,
    MMS_OPTIONS_GAME,
    MMS_OPTIONS_INPUT,
    MMS_OPTIONS_AUDIO,
    MMS_OPTIONS_CC,
    MMS_QUIT,
    MMS_CREDITS,
    MMS_TRUECREDITS0,
    MMS_TRUECREDITS1,
    MMS_TRUECREDITS2,
    MMS_TRUECREDITS3,
    MMS_COUNT
};

class MainMenu {
public:
    explicit MainMenu(Zarvel* zarvel);
    ~MainMenu();

    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    void load();
    void draw();

    // Leaves the menu for a running game; with `saved`, the chosen slot's
    // save is applied once the game is loaded.
    void startGame(bool saved);

    int getState() const { return _state; }

private:
    Zarvel* _zarvel;
    irr::IrrlichtDevice* _device;
    irr::video::IVideoDriver* _driver;
    irr::scene::ISceneManager* _smgr;
    irr::gui::IGUIEnvironment* _gui;
    CSound* _music;
    GameConfig* _config;
    GameConfig* _newConfig;
    irr::gui::IGUIFont* _font;
    int width;
    int height;
    int _state;
    int _activeButton;
};
