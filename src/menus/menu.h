// Base of the in-game menus and of the game-over screen. The game draws the
// active one every frame over the frozen scene and forwards clicks and the
// pause key to it; a menu closes itself by setting the game state back.
#pragma once

#include <irrlicht.h>

class Zarvel;

// What the in-game event receiver passes to Menu::handle_event.
enum EVENTS {
    EVT_RETURN_PRESSED = 0,
    EVT_ESCAPE_PRESSED = 1,
    EVT_MOUSE_CLICKED = 2,
    EVT_COUNT = 3
};

class Menu {
public:
    explicit Menu(Zarvel* zarvel);
    virtual ~Menu();

    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Builds the menu's interface and textures; called again after every
    // scene change, because every texture is dropped then.
    virtual void load() = 0;
    // One frame of the menu.
    virtual void draw() = 0;
    // One EVENTS value.
    virtual void handle_event(int event) = 0;

protected:
    Zarvel* _zarvel;
    irr::IrrlichtDevice* _device;
    irr::video::IVideoDriver* _driver;
    irr::scene::ISceneManager* _smgr;
    irr::gui::IGUIEnvironment* _gui;
    irr::gui::IGUIFont* _font;
    float _time;
    float _dTime;
    float _lTime;
    int width;
    int height;
    // Sub-screen shown: 0 is the menu's main screen.
    int _state;
    // Button found under the cursor by the last draw; 0 when none.
    int _activeButton;
    int _res;
    irr::video::SColor white;
    irr::video::SColor black;
};
