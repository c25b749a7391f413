// Where a player points to press the menus' buttons on a 1024 x 768
// screen: a point inside each button.
#pragma once

#include <irrlicht.h>

namespace menu_places {

using P = irr::core::position2di;

// The main menu.
const P START(90, 40);
const P OPTIONS(90, 90);
const P QUIT(90, 140);
const P CREDITS(90, 728);
const P ENGLISH(512, 354);
const P FRENCH(512, 414);
const P NEW_GAME(512, 359);
const P LOAD_GAME(512, 409);
const P SLOT[3] = {{512, 354}, {512, 404}, {512, 454}};
// The Back button of the box that tells what failed.
const P MESSAGE_BACK(512, 414);

// The options: the four tabs, Cancel and Confirm, the key capture's Cancel
// and Restore default on the input tab.
const P TAB[4] = {{140, 100}, {390, 100}, {635, 100}, {880, 100}};
const P OPTIONS_CANCEL(784, 738);
const P OPTIONS_CONFIRM(934, 738);
const P CAPTURE_CANCEL(512, 454);
const P RESTORE_DEFAULT(100, 738);
// The value button of a display, game or audio row at this height
// (relative to the middle of the screen).
inline P optionRow(int y)
{
    return P(627, 384 + y);
}

// The credit pages.
const P CREDITS_BACK(90, 728);
const P CREDITS_SWITCH(934, 728);

// The pause box, and the confirmation box of the pause menu and of the
// game-over screen.
const P RESUME(430, 404);
const P PAUSE_QUIT(590, 404);
const P BACK_TO_HUB(512, 454);
const P CONFIRM_YES(430, 429);
const P CONFIRM_NO(590, 429);

// The game-over box: its three rows with lives left, its two rows without
// lives and in a training run.
const P GAMEOVER_ROW3[3] = {{512, 354}, {512, 404}, {512, 454}};
const P GAMEOVER_ROW2[2] = {{512, 379}, {512, 429}};

// The in-game menus on their 1024 x 768 canvas. Every one closes by the
// "X" of its top-right corner, the computer's included.
const P MENU_CLOSE(989, 30);

// The weapon shop: the first weapon of the list, the viewer's buy button
// and its own "X".
const P WSHOP_FIRST_WEAPON(768, 220);
const P WSHOP_BUY(407, 708);
const P WSHOP_CLOSE_VIEWER(477, 110);

// The outfit shop: its five rows (bullet-proof to warm), the viewer's buy
// button and "X".
const P OFSHOP_ROW[5] = {{512, 284}, {512, 334}, {512, 384}, {512, 434}, {512, 484}};
const P OFSHOP_BUY(848, 688);
const P OFSHOP_CLOSE_VIEWER(938, 110);

// The outfit selector: the row of outfit o (0 to 11) and its select button.
inline P outfitRow(int outfit)
{
    return P(140, 120 + 37 * outfit);
}
const P OFSELECTOR_SELECT(466, 620);

// The equipment shop: the buy buttons of grenades, medpaks and charges.
const P ENPSHOP_BUY[3] = {{130, 265}, {130, 465}, {130, 665}};

// The bank: the two choices, the "+" over digit i (0 the units), Confirm.
const P BANK_DEPOSIT(512, 359);
const P BANK_WITHDRAW(512, 409);
inline P bankMore(int digit)
{
    return P(712 - 25 * digit, 334);
}
const P BANK_CONFIRM(707, 494);

// The mission menu: realm k (0 to 7) in two rows of four, and a realm's
// select button.
inline P missionRealm(int k)
{
    return P(263 + 166 * (k % 4), k < 4 ? 307 : 461);
}
const P MISSION_SELECT(512, 618);

// The computer: the mailbox on the desktop, the first mail row, the open
// mail's "X" and the application's "X".
const P COMPUTER_MAILBOX(337, 384);
const P COMPUTER_FIRST_MAIL(512, 254);
const P COMPUTER_CLOSE_MAIL(887, 104);
const P COMPUTER_CLOSE_APP(837, 154);

} // namespace menu_places
