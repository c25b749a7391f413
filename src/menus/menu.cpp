/*
 * Draws the menus anew each frame. beginFrame clears the button under the cursor, the draw calls
 * that follow record it again as they paint, and a later click acts on what that frame left in
 * _activeButton. Frames, buttons and the confirmation box all go through drawMenuButton, so the
 * order of painting also decides which of two overlapping buttons takes the click. clickedButton
 * turns an event into a button id and deals with the pause key itself.
 */
#include "menus/menu.h"
#include "menus/menukit.h"

#include "core/game.h"
#include "core/zarvel.h"

#include <cstring>

using namespace irr;

const MenuText MENU_TEXT_QUIT = {L"Quit", L"Quitter"};
const MenuText MENU_TEXT_BACK_TO_HUB = {L"Back to the Vudidove", L"Retour \u00e0 l'Vudidove"};
const MenuText MENU_TEXT_YES = {L"Yes", L"Oui"};
const MenuText MENU_TEXT_NO = {L"No", L"Non"};
const MenuText MENU_TEXT_BACK = {L"Back", L"Retour"};
const MenuText MENU_TEXT_CANCEL = {L"Cancel", L"Annuler"};
const MenuText MENU_TEXT_CONFIRM = {L"Confirm", L"Valider"};
const MenuText MENU_TEXT_BUY = {L"BUY", L"ACHETER"};
const MenuText MENU_TEXT_SELECT = {L"SELECT", L"SELECTIONNER"};
const MenuText MENU_TEXT_ANALYZER = {L"Analyzer", L"Analyseur"};

bool menuButtonHovered(core::position2di p, core::dimension2di d, core::position2di cursor)
{
    return p.X < cursor.X && cursor.X < p.X + d.Width && p.Y < cursor.Y &&
           cursor.Y < p.Y + d.Height;
}

core::recti menuButtonFace(core::position2di p, core::dimension2di d, bool border)
{
    core::recti r(p.X, p.Y, p.X + d.Width, p.Y + d.Height);
    if (border) {
        // A 150 by 40 button at (0, 0) gets the face (9, 3) to (141, 37), so a bordered button
        // must be larger than 18 by 6.
        r.UpperLeftCorner += core::position2di(9, 3);
        r.LowerRightCorner -= core::position2di(9, 3);
    }
    return r;
}

void drawMenuButton(video::IVideoDriver* driver, gui::IGUIFont* font, core::position2di cursor,
                    core::position2di p, core::dimension2di d, const wchar_t* t, int id,
                    bool border, int& activeButton)
{
    // Overwrites what earlier buttons of the frame recorded, so the last one drawn under the
    // cursor wins. A panel must be drawn before the buttons on it; drawn after, it would replace
    // their id with its own.
    if (menuButtonHovered(p, d, cursor))
        activeButton = id;
    if (border)
        driver->draw2DRectangle(video::SColor(MENU_WHITE),
                                core::recti(p.X, p.Y, p.X + d.Width, p.Y + d.Height));
    const core::recti face = menuButtonFace(p, d, border);
    const bool lit = activeButton == id && id > MENU_NO_BUTTON;
    driver->draw2DRectangle(video::SColor(lit ? MENU_HOVER_GREY : MENU_BLACK), face);
    if (t && font)
        font->draw(t, face, video::SColor(MENU_WHITE), true, true, nullptr);
}

// A 1920 by 1080 screen gives (448, 156), an 800 by 600 one (-112, -84).
core::position2di menuCanvasOrigin(int screenWidth, int screenHeight)
{
    // Integer division truncates toward zero, also below the canvas size.
    return core::position2di((screenWidth - MENU_CANVAS_WIDTH) / 2,
                             (screenHeight - MENU_CANVAS_HEIGHT) / 2);
}

// Members are initialised in the order the class declares them, so _device must stay declared
// after _zarvel, _driver and _gui after _device, and _font after _gui. The screen size is read
// once, here.
Menu::Menu(Zarvel* zarvel)
    : _zarvel(zarvel), _device(zarvel->getDevice()), _driver(_device->getVideoDriver()),
      _smgr(_device->getSceneManager()), _gui(_device->getGUIEnvironment()),
      _font(_gui->getFont("verdana.xml")), _time(0.0f), _dTime(0.0f), _lTime(0.0f),
      width(static_cast<int>(_driver->getScreenSize().Width)),
      height(static_cast<int>(_driver->getScreenSize().Height)), _state(0),
      _activeButton(MENU_NO_BUTTON), _res(0), white(MENU_WHITE), black(MENU_BLACK)
{
}

// The font belongs to the GUI environment's cache; nothing else is held.
Menu::~Menu() = default;

void Menu::drawButton(core::position2di p, core::dimension2di d, const wchar_t* t, int id,
                      bool border)
{
    drawMenuButton(_driver, _font, _device->getCursorControl()->getPosition(), p, d, t, id, border,
                   _activeButton);
}

void Menu::beginFrame(video::SColor fill)
{
    // drawMenuButton sets this but does not clear it; without the reset a click would still act on
    // a button the cursor has left.
    _activeButton = MENU_NO_BUTTON;
    _zarvel->setCursorVisible(true);
    _driver->draw2DRectangle(fill, core::recti(0, 0, width, height));
}

core::position2di Menu::canvasOrigin() const
{
    return menuCanvasOrigin(width, height);
}

void Menu::drawCanvas(const wchar_t* title, int closeId)
{
    const core::position2di o = canvasOrigin();
    drawButton(o + core::position2di(10, 10), core::dimension2di(1004, 748), nullptr,
               MENU_FRAME_ID, true);
    if (title && _font) {
        const core::position2di c = o + core::position2di(512, 50);
        // The rectangle is empty: with both centring flags set and no clipping, the title spreads
        // evenly around the point.
        _font->draw(title, core::recti(c, c), white, true, true, nullptr);
    }
    drawButton(o + core::position2di(964, 10), core::dimension2di(50, 40), L"X", closeId, true);
}

void Menu::close()
{
    _zarvel->getGame()->setState(GS_PLAY);
    // Float arguments choose the overload relative to the window; integers would be taken as
    // pixels.
    _device->getCursorControl()->setPosition(0.5f, 0.5f);
}

void Menu::leave()
{
    close();
}

int Menu::clickedButton(int event)
{
    if (event == EVT_ESCAPE_PRESSED) {
        // A virtual call, so a menu's override runs here too. The caller then gets the same answer
        // as for a click on nothing.
        leave();
        return MENU_NO_BUTTON;
    }
    return event == EVT_MOUSE_CLICKED ? _activeButton : MENU_NO_BUTTON;
}

int Menu::clickedButton(int event, int first, int last)
{
    // first must be above 0: the pause key and a miss both come back as 0 and a frame as -1, and
    // the range test has to drop them before the sound plays.
    const int id = clickedButton(event);
    if (id < first || id > last)
        return MENU_NO_BUTTON;
    _zarvel->getGame()->playClick(0);
    return id;
}

ProgressManager* Menu::progress() const
{
    return _zarvel->getGame()->getProgressManager();
}

Inventory* Menu::inventory() const
{
    return _zarvel->getGame()->getInventory();
}

const wchar_t* Menu::text(const MenuText& t) const
{
    return t.get(frenchLanguage(_zarvel));
}

void Menu::drawText(const wchar_t* t, core::recti r)
{
    if (t && _font)
        _font->draw(t, r, white, true, true, nullptr);
}

void Menu::drawConfirmBox(const wchar_t* yes, int yesId, const wchar_t* no, int noId)
{
    static const MenuText SURE = {L"Are you sure ?", L"\u00cates vous s\u00fbr ?"};
    static const MenuText LOSE = {L"(You'll lose your progress)",
                                  L"(Toute progression sera perdue)"};
    const int cx = width / 2;
    const int cy = height / 2;
    // On a 1024 by 768 screen the box spans (287, 304) to (737, 464). The answers come after it so
    // that their ids win, at x 357 to 507 and 517 to 667.
    drawButton(core::position2di(cx - 225, cy - 80), core::dimension2di(450, 160), nullptr,
               MENU_FRAME_ID, true);
    drawText(text(SURE), core::recti(cx - 50, cy - 75, cx + 50, cy - 35));
    drawText(text(LOSE), core::recti(cx - 50, cy - 45, cx + 50, cy - 5));
    const core::dimension2di size(150, 40);
    drawButton(core::position2di(cx - 155, cy + 25), size, yes, yesId, true);
    drawButton(core::position2di(cx + 5, cy + 25), size, no, noId, true);
}

bool Menu::arrived() const
{
    return std::strcmp(_zarvel->getGame()->getSceneId(), "lp2") == 0;
}
