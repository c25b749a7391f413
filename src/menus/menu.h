// Base of the in-game menus and of the game-over screen. The game draws the
// active one every frame over the frozen scene and forwards clicks and the
// pause key to it; a menu closes itself by setting the game state back.
//
// Every menu screen is redrawn from its state each frame through one button
// primitive that also records which button lies under the cursor; a click
// then acts on the button the last drawn frame found there. The main menu
// draws its buttons with the same primitive.
#pragma once

#include "core/langtext.h"

#include <irrlicht.h>

class Zarvel;
class Inventory;
class ProgressManager;

// What the in-game event receiver passes to Menu::handle_event.
enum EVENTS {
    EVT_RETURN_PRESSED = 0, // never sent
    EVT_ESCAPE_PRESSED = 1,
    EVT_MOUSE_CLICKED = 2,
    EVT_COUNT = 3
};

// Button ids above 0 are clickable; MENU_NO_BUTTON is what a frame without a
// button under the cursor leaves, MENU_FRAME_ID marks frames, panels and
// disabled buttons, which never light up nor act.
const int MENU_NO_BUTTON = 0;
const int MENU_FRAME_ID = -1;

// Colours of the button primitive.
const irr::u32 MENU_WHITE = 0xFFFFFFFF;
const irr::u32 MENU_BLACK = 0xFF000000;
const irr::u32 MENU_HOVER_GREY = 0xFF808080;
// What an in-game menu lays over the frozen scene: three-quarter black.
const irr::u32 MENU_DIM = 0xC0000000;

// The shops, selectors and other boxed menus lay out their content on a
// canvas of this size, centred on the screen whatever the resolution.
const int MENU_CANVAS_WIDTH = 1024;
const int MENU_CANVAS_HEIGHT = 768;

// Whether the cursor lies strictly inside the button at p of size d: a
// cursor on the outline is outside.
bool menuButtonHovered(irr::core::position2di p, irr::core::dimension2di d,
                       irr::core::position2di cursor);

// The rectangle filled grey or black: the whole button, or with a border the
// part inside the white outline (9 pixels at the sides, 3 at top and bottom).
irr::core::recti menuButtonFace(irr::core::position2di p, irr::core::dimension2di d, bool border);

// The button primitive: sets activeButton to id when the cursor is over the
// button (whatever the id), then draws it: the white outline when bordered,
// the face grey when hovered with a clickable id and black otherwise, and
// t (when not null) in white, centred on the face. A null font skips the text.
void drawMenuButton(irr::video::IVideoDriver* driver, irr::gui::IGUIFont* font,
                    irr::core::position2di cursor, irr::core::position2di p,
                    irr::core::dimension2di d, const wchar_t* t, int id, bool border,
                    int& activeButton);

// Top-left corner of the canvas on a screen of this size; negative on a
// screen smaller than the canvas.
irr::core::position2di menuCanvasOrigin(int screenWidth, int screenHeight);

// A text of the menus, in English and in French.
using MenuText = LangText;

// Texts more than one menu shows.
extern const MenuText MENU_TEXT_QUIT;
extern const MenuText MENU_TEXT_BACK_TO_HUB;
extern const MenuText MENU_TEXT_YES;
extern const MenuText MENU_TEXT_NO;
extern const MenuText MENU_TEXT_BACK;
extern const MenuText MENU_TEXT_CANCEL;
extern const MenuText MENU_TEXT_CONFIRM;
extern const MenuText MENU_TEXT_BUY;
extern const MenuText MENU_TEXT_SELECT;
extern const MenuText MENU_TEXT_ANALYZER;

class Menu {
public:
    explicit Menu(Zarvel* zarvel);
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Builds the menu's interface and textures; called again after every
    // scene change, because every texture is dropped then.
    virtual void load() = 0;
    // One frame of the menu.
    virtual void draw() = 0;
    // One EVENTS value.
    virtual void handle_event(int event) = 0;
    virtual ~Menu();

    // Draws one button and records it as the active one when the cursor is
    // over it.
    void drawButton(irr::core::position2di p, irr::core::dimension2di d, const wchar_t* t, int id,
                    bool border);

protected:
    // The start of every frame: no button under the cursor yet, the cursor
    // asked for this frame, and the whole screen filled with `fill` (the
    // dimming black, or opaque black for the screens that hide the scene).
    void beginFrame(irr::video::SColor fill = irr::video::SColor(MENU_DIM));
    irr::core::position2di canvasOrigin() const;
    // The canvas frame, the title centred at its top and the close button
    // "X" carrying closeId.
    void drawCanvas(const wchar_t* title, int closeId);
    // Back to play, with the cursor in the middle of the window so that the
    // mouse-driven camera does not jump.
    void close();
    // Back to play as the cross leaves; a menu that starts afresh next time
    // forgets its choices here first.
    virtual void leave();
    // The start of every handle_event: the pause key leaves as the cross
    // does, without its click, since the cross lies off a screen smaller
    // than the canvas. A click gives the button that the last frame found
    // under the cursor; anything else gives MENU_NO_BUTTON.
    int clickedButton(int event);
    // The same for a menu whose buttons first to last all click alike: one
    // of them plays the click sound, any other gives MENU_NO_BUTTON.
    int clickedButton(int event, int first, int last);
    // What the shops and selectors act on.
    ProgressManager* progress() const;
    Inventory* inventory() const;
    // The text of the configured language.
    const wchar_t* text(const MenuText& t) const;
    // White text with the menu font, centred in r.
    void drawText(const wchar_t* t, irr::core::recti r);
    // The box that asks before progress is lost: the question, its warning
    // and the two answers.
    void drawConfirmBox(const wchar_t* yes, int yesId, const wchar_t* no, int noId);
    // Whether the scene change a choice of this menu asked for has reached
    // its arrival frame: the menu then hands the game back to play.
    bool arrived() const;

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
    // Sub-screen shown: 0 is the menu's main screen. It outlasts closing.
    int _state;
    // Button found under the cursor by the last draw; 0 when none.
    int _activeButton;
    int _res;
    irr::video::SColor white;
    irr::video::SColor black;
};
