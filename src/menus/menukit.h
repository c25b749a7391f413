// The drawing pieces the shops, selectors and terminals share: texts in
// both languages, texts placed by a corner or a centre, pictures drawn with
// their alpha, the hidden word-wrapped description boxes, and the weapon
// characteristics both weapon menus list.
#pragma once

#include "core/langtext.h"
#include "menus/menu.h"

#include <irrlicht.h>

#include <array>
#include <string>

class Zarvel;
class Weapon;


// Where a text stands relative to the point it is drawn at.
enum MENU_TEXT_ANCHOR {
    MTA_TOP_LEFT,    // the point is its top-left corner
    MTA_CENTRE,      // centred on the point both ways
    MTA_LEFT_MIDDLE, // starts at the point, centred on it vertically
    MTA_TOP_CENTRE   // centred on the point horizontally, its top at it
};

// Draws a text in `colour` (white by default), not clipped. A null font or
// text draws nothing.
void drawMenuText(irr::gui::IGUIFont* font, const wchar_t* text, irr::core::position2di at,
                  MENU_TEXT_ANCHOR anchor,
                  irr::video::SColor colour = irr::video::SColor(0xFFFFFFFF));

// Draws the picture (or the part `source` of it) with its top-left corner at
// `at`, untinted, using its alpha channel. A missing picture draws nothing.
void drawMenuImage(irr::video::IVideoDriver* driver, irr::video::ITexture* texture,
                   irr::core::position2di at);
void drawMenuImage(irr::video::IVideoDriver* driver, irr::video::ITexture* texture,
                   irr::core::position2di at, irr::core::recti source);

// A hidden description box in `rect`: no border, word-wrapped, no
// background, the menu font, white. It belongs to the GUI environment.
irr::gui::IGUIStaticText* addMenuInfoText(irr::gui::IGUIEnvironment* gui,
                                           irr::gui::IGUIFont* font, const wchar_t* text,
                                           irr::core::recti rect);
// The same in `rect` of the canvas at `origin`, empty until the menu sets
// its own text.
irr::gui::IGUIStaticText* addMenuInfoText(irr::gui::IGUIEnvironment* gui,
                                           irr::gui::IGUIFont* font,
                                           irr::core::position2di origin,
                                           irr::core::recti rect);

// The shops' score line, "%d Pts" at (40, 30) of the canvas at `origin`.
void drawMenuScore(irr::gui::IGUIFont* font, int score, irr::core::position2di origin);

// The weapon's power, capacity, rate of fire, reload time and effective
// range, one line each, left-aligned from `at` downwards in steps of 30.
// Returns the y of the line after the last one.
int drawWeaponStats(irr::gui::IGUIFont* font, const Weapon& weapon, bool french,
                    irr::core::position2di at);
// Rounds per minute from the milliseconds between shots (0 for none).
int weaponRateOfFire(int cadence);

// The weapon ids of list page `page` (1 for handguns up to 5 for sniper
// rifles): the ids between two kind markers of WEAPONS. First > last for a
// page outside 1 to 5.
int weaponPageFirst(int page);
int weaponPageLast(int page);

// The equipment and power icons (64 x 64), the HUD's own files, indexed by
// EQUIPMENTS and POWERS value; entry 0 stays empty.
void loadEquipmentIcons(irr::video::IVideoDriver* driver,
                        std::array<irr::video::ITexture*, 9>& icons);
void loadPowerIcons(irr::video::IVideoDriver* driver, std::array<irr::video::ITexture*, 4>& icons);
