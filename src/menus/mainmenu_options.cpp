// The main menu's options: four tabs that edit a working copy of the
// settings, the key capture, the default keys, Cancel and Confirm. The
// engine device made at start-up keeps the display settings until the next
// start; everything else is read from the live record where it is used.
#include "menus/mainmenu.h"

#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "menus/menu.h"

#include <cstdio>
#include <string>

using namespace irr;

namespace {

// Colours here are 32-bit ARGB, alpha first, so the leading FF makes the grey opaque.
const u32 LIGHT_GREY = 0xFFC0C0C0;
const int KEY_NAME_COUNT = 166;
const char* const CONFIG_FILE = "zarvel.cfg";
// The texts of the options, by key.
const MenuText OPTIONS_CANCEL = {L"Cancel", L"Retour"};
const MenuText RESTART_TO_APPLY = {L"Restart to apply !", L"Red\u00e9marrage n\u00e9cessaire !"};
const MenuText RESOLUTION = {L"Resolution :", L"R\u00e9solution :"};
const MenuText FULLSCREEN = {L"Fullscreen :", L"Plein \u00e9cran :"};
const MenuText DECALS_INFINITE = {L"Infinite", L"Infini"};
const MenuText DECALS_ALWAYS = {L"Allways", L"Toujours"};
const MenuText LANGUAGE = {L"Language :", L"Langue :"};
const MenuText BATTLEDUST = {L"Battledust :", L"Poussi\u00e8re :"};
const MenuText MOUSE_SPEED = {L"Mouse speed", L"Vitesse souris"};
// The button for the Y axis names the setting as it stands, not what a click would change it to.
const MenuText Y_NOT_INVERTED = {L"Not inverted Y", L"Y non invers\u00e9"};
const MenuText Y_INVERTED = {L"Inverted Y", L"Y Invers\u00e9"};
const MenuText RESTORE_DEFAULT = {L"Restore default", L"Par d\u00e9faut"};
const MenuText MUSIC = {L"Music :", L"Musique :"};
const MenuText PRESS_A_KEY = {L"Press a key to bind it", L"Appuyez sur la touche voulue"};
// A language's own name, whatever the language shown.
const MenuText LANGUAGE_NAME = {L"English", L"Fran\u00e7ais"};

// The resolutions the display tab cycles through; a size read from the
// file that is not in the cycle stays as it is.
struct Resolution {
    int width, height;
    bool anyHeight; // matched on the width alone
    int nextWidth, nextHeight;
};
// Where the height is 0 the row matches on width alone, and that 0 is not compared with anything.
// The three 1280 rows need their heights to tell 800, 960 and 1024 apart. The last row leads back
// to 1024x768, which closes the cycle.
const Resolution RESOLUTIONS[] = {
    {1024, 0, true, 1152, 864},    {1152, 0, true, 1280, 800},
    {1280, 800, false, 1280, 960}, {1280, 960, false, 1280, 1024},
    {1280, 1024, false, 1366, 768}, {1366, 768, false, 1360, 1024},
    {1360, 1024, false, 1440, 900}, {1440, 0, true, 1680, 1050},
    {1680, 1050, false, 1920, 1080}, {1920, 0, true, 1024, 768},
};

// One click moves one row on: 1280x960 gives 1280x1024, and 1920x1200 gives 1024x768 since 1920
// matches on width.
void nextResolution(GameConfig& c)
{
    for (const Resolution& r : RESOLUTIONS) {
        if (c.width == r.width && (r.anyHeight || c.height == r.height)) {
            c.width = r.nextWidth;
            c.height = r.nextHeight;
            // Stop at the first match. Each row's result is matched by the row after it, so going
            // on would carry a single click down the rest of the table and end at 1024x768.
            return;
        }
    }
}

// Any value other than 0 counts as on and becomes 0, so a setting leaves here as exactly 0 or 1.
int toggled(int value)
{
    return value == 0 ? 1 : 0;
}

// A fractional setting as the tabs show it: "%f" cut after three
// characters (1.0, 0.5, 9.9).
std::wstring fraction(float value)
{
    // The text is cut, not rounded: 0.95 prints as "0.950000" and shows as "0.9". Three characters
    // suit values from 0 to 9.9; 10.0 would show as "10.".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(value));
    std::string s(buf);
    return std::wstring(s.begin(), s.begin() + std::min<std::size_t>(3, s.size()));
}

std::wstring number(int value)
{
    return std::to_wstring(value);
}

// The fractional steps: single-precision additions clamped on the result.
float stepped(float value, float step, float low, float high)
{
    // The step carries its own sign, and the ends hold instead of wrapping: 0.95 + 0.1 with a high
    // of 1.0 gives 1.0, and 0.05 - 0.1 with a low of 0 gives 0.
    const float v = value + step;
    return v < low ? low : (v > high ? high : v);
}

// One row of the input tab: its label and the action its key button binds.
struct KeyRow {
    MenuText label;
    int action;
    int y; // relative to the middle of the screen
};
// A group of key rows under its title, in one of the three columns.
struct KeyGroup {
    MenuText title;
    int column;
    // The frame's top, relative to the middle of the screen like the rows' y, and its height in
    // pixels.
    int frameY, frameHeight;
    KeyRow rows[4];
    // How many of the four rows are filled. The two-row groups leave the others
    // default-initialised, and the drawing loop must stop before them.
    int rowCount;
};
// Rows sit 40 pixels apart, the first 40 below its frame's top: a frame at -190 has its rows at
// -150, -110, -70 and -30. A row added to a two-row group needs a taller frame and a higher
// rowCount as well. Drawing goes by the action, not by the position in the table, so rows can be
// reordered freely.
const KeyGroup KEY_GROUPS[] = {
    {{L"Moves", L"D\u00e9placements"}, 0, -190, 200,
     {{{L"Forward :", L"Avancer :"}, AKC_MOVE_FORWARD, -150},
      {{L"Backward :", L"Reculer :"}, AKC_MOVE_BACKWARD, -110},
      {{L"Left :", L"Gauche :"}, AKC_MOVE_LEFT, -70},
      {{L"Right :", L"Droite :"}, AKC_MOVE_RIGHT, -30}},
     4},
    {{L"Actions", L"Actions"}, 0, 70, 200,
     {{{L"Action 1 :", L"Action 1 :"}, AKC_ACTION, 110},
      {{L"Action 2 :", L"Action 2 :"}, AKC_ACTION2, 150},
      {{L"Catch :", L"Attraper :"}, AKC_GRAB, 190},
      {{L"Distract :", L"Bruit :"}, AKC_WHISTLE, 230}},
     4},
    {{L"Weapons", L"Armes"}, 1, -190, 200,
     {{{L"Aim :", L"Viser :"}, AKC_AIM, -150},
      {{L"Equip :", L"Ranger :"}, AKC_SWITCH_WEAPON, -110},
      {{L"Reload :", L"Recharger :"}, AKC_RELOAD, -70},
      {{L"Aim opt :", L"Opt vis\u00e9e :"}, AKC_SWITCH_STANCE, -30}},
     4},
    {{L"Special moves", L"Mouvements sp\u00e9ciaux"}, 1, 70, 200,
     {{{L"Run :", L"Courir :"}, AKC_RUN, 110},
      {{L"Sneak :", L"Discret :"}, AKC_DISCRETE, 150},
      {{L"Crouch :", L"Ramper :"}, AKC_CROUCH, 190},
      {{L"Jump :", L"Sauter :"}, AKC_JUMP, 230}},
     4},
    {{L"Others", L"Autres"}, 2, -190, 120,
     {{{L"Pwr/Eqp :", L"Pvr/Eqp :"}, AKC_USE_POWER, -150},
      {{L"Info :", L"Info :"}, AKC_INFO, -110}},
     2},
    {{L"Menu", L"Menu"}, 2, -20, 120,
     {{{L"Inventory :", L"Inventaire :"}, AKC_QMENU, 20},
      {{L"Pause :", L"Pause :"}, AKC_IGMENU, 60}},
     2},
};

} // namespace

const wchar_t* MainMenu::getStringFromKeyCode(int keycode) const
{
    return keyCodeName(keycode);
}

// The choice follows the live language, so after a click on the language button the labels keep
// their old language until Confirm copies the settings over.
const wchar_t* MainMenu::tr(const MenuText& t) const
{
    return t.get(french());
}

// The rectangle has no size: with both centring flags set, the engine centres the text on that
// point, and the null clip lets it extend past the rectangle. Without a font no text is drawn.
void MainMenu::drawCentred(const wchar_t* t, int x, int y, u32 colour)
{
    if (_font)
        _font->draw(t, core::recti(x, y, x, y), video::SColor(colour), true, true, nullptr);
}

void MainMenu::drawLeft(const wchar_t* t, int x, int y)
{
    if (_font)
        _font->draw(t, core::recti(x, y, x, y), video::SColor(MENU_WHITE), false, true, nullptr);
}

// The tabs and the panel's frame come first, then the current tab's content, then Cancel and
// Confirm. These two sit below the panel, which ends at height - 60, and Confirm's right edge
// lines up with the panel's at width - 20.
void MainMenu::drawOptions()
{
    drawOptionTabs();
    switch (_state) {
    case MMS_OPTIONS_GRAPHICS:
        drawDisplayTab();
        break;
    case MMS_OPTIONS_GAME:
        drawGameTab();
        break;
    case MMS_OPTIONS_INPUT:
        drawInputTab();
        break;
    // Any state without a case of its own gets the audio tab.
    default:
        drawAudioTab();
        break;
    }
    const core::dimension2di size(140, 40);
    drawButton(core::position2di(width - 310, height - 50), size, tr(OPTIONS_CANCEL),
               PMI_OPT_CANCEL_B, true);
    drawButton(core::position2di(width - 160, height - 50), size, tr(MENU_TEXT_CONFIRM),
               PMI_OPT_VALID_B, true);
}

void MainMenu::drawOptionTabs()
{
    struct Tab {
        MenuText label;
        int state;
        int id;
    };
    static const Tab TABS[4] = {
        {{L"Display", L"Affichage"}, MMS_OPTIONS_GRAPHICS, PMI_OPT_GRAPHICS_B},
        {{L"Game", L"Jeu"}, MMS_OPTIONS_GAME, PMI_OPT_GAME_B},
        {{L"Input", L"Commandes"}, MMS_OPTIONS_INPUT, PMI_OPT_INPUT_B},
        {{L"Audio", L"Audio"}, MMS_OPTIONS_AUDIO, PMI_OPT_AUDIO_B},
    };
    const int q = width / 4;
    // Each tab is q - 10 wide and starts where the one before it ends. At a width of 1024, q is
    // 256 and the tabs start at 20, 266, 512 and 758; the last ends at 1004, the panel's right
    // edge.
    const int x[4] = {20, q + 10, 2 * q, 3 * q - 10};

    if (_font)
        _font->draw(L"OPTIONS", core::recti(width / 2, 20, width / 2, 20),
                    video::SColor(MENU_WHITE), true, false, nullptr);
    drawFrame(20, 120, width - 40, height - 180);
    for (int i = 0; i < 4; ++i) {
        // The current tab gets the frame id instead of its own, so it neither lights up nor reacts
        // to a click.
        const bool current = TABS[i].state == _state;
        drawButton(core::position2di(x[i], 80), core::dimension2di(q - 10, 40),
                   tr(TABS[i].label), current ? MENU_FRAME_ID : TABS[i].id, true);
        // The current tab opens into the panel: the white lines between
        // them go.
        if (current)
            _driver->draw2DRectangle(video::SColor(MENU_BLACK),
                                     core::recti(x[i] + 9, 117, x[i] + q - 19, 123));
    }
}

// The y given is the row's middle: the label is centred on it and the 40-pixel button starts 20
// above. A row spans 200 pixels to each side of the screen's centre.
void MainMenu::drawOptionRow(const wchar_t* label, int y, const wchar_t* value, int id)
{
    drawLeft(label, width / 2 - 200, y);
    drawButton(core::position2di(width / 2 + 30, y - 20), core::dimension2di(170, 40), value, id,
               true);
}

// The box is 70 by 40, and the 30-pixel buttons stand 10 away from it, 5 lower to share its
// middle. With x at 100, "-" covers 60 to 90 and "+" covers 180 to 210. The box has the frame id,
// so only the two buttons act.
void MainMenu::drawStepper(int x, int y, const wchar_t* value, int lessId, int moreId)
{
    const int gap = 10;
    const core::dimension2di step(30, 30);
    drawButton(core::position2di(x - gap - 30, y + 5), step, L"-", lessId, false);
    drawButton(core::position2di(x, y), core::dimension2di(70, 40), value, MENU_FRAME_ID, true);
    drawButton(core::position2di(x + 70 + gap, y + 5), step, L"+", moreId, false);
}

void MainMenu::drawDisplayTab()
{
    const GameConfig& c = *_newConfig;
    const int cy = height / 2;
    const wchar_t* yes = tr(MENU_TEXT_YES);
    const wchar_t* no = tr(MENU_TEXT_NO);

    drawCentred(tr(RESTART_TO_APPLY), width / 2,
                cy - 220, LIGHT_GREY);
    // The frame holds the four rows that need a restart: resolution, fullscreen, anti-aliasing and
    // VSync. It ends at cy + 60, above the shaders, decals and HDT rows.
    drawFrame(width / 2 - 220, cy - 200, 440, 260);

    const std::wstring resolution = number(c.width) + L"x" + number(c.height);
    drawOptionRow(tr(RESOLUTION), cy - 160, resolution.c_str(),
                  PMI_OPT_RESOLUTION_B);
    drawOptionRow(tr(FULLSCREEN), cy - 100, c.fullscreen ? yes : no,
                  PMI_OPT_FULLSCREEN_B);
    // A value other than 2, 4 or 8 reads as "no", and a click on a value outside the cycle sets it
    // to 0.
    const wchar_t* aa = c.aa == 8 ? L"8x" : c.aa == 4 ? L"4x" : c.aa == 2 ? L"2x" : no;
    drawOptionRow(L"Anti Aliasing :", cy - 40, aa, PMI_OPT_AA_B);
    drawOptionRow(L"VSync :", cy + 20, c.vsync ? yes : no, PMI_OPT_VSYNC_B);
    drawOptionRow(L"Shaders :", cy + 120, c.shaders ? yes : no, PMI_OPT_SHADERS_B);
    const wchar_t* decals = c.decals == 3   ? tr(DECALS_INFINITE)
                            : c.decals == 2 ? tr(DECALS_ALWAYS)
                            : c.decals == 1 ? yes
                                            : no;
    drawOptionRow(L"Decals :", cy + 180, decals, PMI_OPT_DECALS_B);
    drawOptionRow(L"HDT :", cy + 240, c.hdt ? yes : no, PMI_OPT_HDT_B);
}

void MainMenu::drawGameTab()
{
    const GameConfig& c = *_newConfig;
    const int cx = width / 2;
    const int cy = height / 2;
    const wchar_t* yes = tr(MENU_TEXT_YES);
    const wchar_t* no = tr(MENU_TEXT_NO);

    // The value comes from the working copy while the label is in the live language, so a click
    // changes only the name on the button until Confirm.
    drawOptionRow(tr(LANGUAGE), cy - 100,
                  LANGUAGE_NAME.get(c.language == LN_FRENCH), PMI_OPT_LANGUAGE_B);
    drawOptionRow(L"Violence :", cy,
                  c.violence == 2 ? L"Flowers !" : (c.violence == 1 ? yes : no),
                  PMI_OPT_VIOLENCE_B);
    drawCentred(tr(BATTLEDUST), cx, cy + 80, MENU_WHITE);
    drawButton(core::position2di(cx - 85, cy + 120), core::dimension2di(170, 40),
               c.battledust ? yes : no, PMI_OPT_BATTLEDUST_B, true);
    // With battledust off the stepper is not drawn, so its buttons cannot become the active one
    // and the limit stays unchanged.
    if (c.battledust) {
        const std::wstring limit = number(c.battledustLimit);
        drawStepper(cx - 35, cy + 180, limit.c_str(), PMI_OPT_BATTLEDUSTLIMIT_LESS_B,
                    PMI_OPT_BATTLEDUSTLIMIT_MORE_B);
    }
}

void MainMenu::drawInputTab()
{
    const GameConfig& c = *_newConfig;
    const int cy = height / 2;
    // The three arrays keep the same offsets in every column: from the frame's left edge, the
    // label is centred at 85 and the key button starts at 150. The button is 70 wide and so ends
    // 20 short of the 240-pixel frame's right edge.
    const int frameX[3] = {60, width / 2 - 120, width - 300};
    const int labelX[3] = {145, width / 2 - 35, width - 215};
    const int keyX[3] = {210, width / 2 + 30, width - 150};

    for (const KeyGroup& g : KEY_GROUPS) {
        const int col = g.column;
        drawCentred(tr(g.title), frameX[col] + 120, cy + g.frameY - 20, MENU_WHITE);
        drawFrame(frameX[col], cy + g.frameY, 240, g.frameHeight);
        for (int r = 0; r < g.rowCount; ++r) {
            const KeyRow& row = g.rows[r];
            drawCentred(tr(row.label), labelX[col], cy + row.y, LIGHT_GREY);
            // The id carries the action: action 19 gives 137 + 19 = 156, and optionClicked
            // subtracts 137 to get it back. The key's name is read from the working copy, so a new
            // binding shows before it is confirmed.
            drawButton(core::position2di(keyX[col], cy + row.y - 20), core::dimension2di(70, 40),
                       getStringFromKeyCode(c.keyCode[row.action]),
                       PMI_OPT_MOVE_FORWARD_B + row.action, false);
        }
    }

    drawCentred(tr(MOUSE_SPEED), width - 180, cy + 150, MENU_WHITE);
    const std::wstring speed = fraction(c.mousespeed);
    drawStepper(width - 215, cy + 180, speed.c_str(), PMI_OPT_MSENS_LESS_B,
                PMI_OPT_MSENS_MORE_B);
    drawButton(core::position2di(width - 300, cy + 240), core::dimension2di(240, 40),
               c.invertYAxis == 0 ? tr(Y_NOT_INVERTED)
                                  : tr(Y_INVERTED),
               PMI_OPT_INVERT_Y_B, true);
    // The restore button's width by language, to fit its text.
    static const int RESTORE_WIDTH[LN_COUNT] = {220, 220, 180};
    // The width goes by the live language because the button's text does too.
    drawButton(core::position2di(20, height - 50),
               core::dimension2di(RESTORE_WIDTH[languageRow(_zarvel->getConfig()->language)], 40),
               tr(RESTORE_DEFAULT), PMI_OPT_RESTOREDEFAULT_B, true);
}

void MainMenu::drawAudioTab()
{
    const GameConfig& c = *_newConfig;
    const int cy = height / 2;
    drawLeft(L"Volume :", width / 2 - 200, cy - 30);
    const std::wstring volume = fraction(c.globalVolume);
    // The value box is centred at width / 2 + 115, like the buttons of the option rows, and its
    // top at cy - 50 puts its middle level with the label.
    drawStepper(width / 2 + 80, cy - 50, volume.c_str(), PMI_OPT_VOLUME_LESS_B,
                PMI_OPT_VOLUME_MORE_B);
    drawOptionRow(tr(MUSIC), cy + 30,
                  c.playMusic ? tr(MENU_TEXT_YES) : tr(MENU_TEXT_NO), PMI_OPT_PLAYMUSIC_B);
}

// Cancel is the only button drawn here, so it is the only one a click can find under the cursor; a
// click elsewhere counts as a key to bind.
void MainMenu::drawKeyCapture()
{
    drawCentred(tr(PRESS_A_KEY), width / 2,
                height / 2, MENU_WHITE);
    drawButton(core::position2di(width / 2 - 70, height / 2 + 50), core::dimension2di(140, 40),
               tr(MENU_TEXT_CANCEL), PMI_OPT_CANCEL_CC_B, true);
}

// A refused input returns early and leaves the state alone, so the capture goes on waiting. A
// binding or Cancel leads back to the input tab. Other actions are not searched for the same key,
// so two actions can share one.
void MainMenu::captureKey(int event, int keycode)
{
    // The weapon, equipment and power slots keep the digits 1 to 9.
    if (keycode >= KEY_KEY_1 && keycode <= KEY_KEY_9)
        return;
    const bool mouse = keycode == KEY_LBUTTON || keycode == KEY_RBUTTON || keycode == KEY_MBUTTON;
    // This test must come before the mouse ones: a click on Cancel also arrives as the left
    // button, and would otherwise be bound to the action or, for the two menu actions, refused.
    if (event == MME_LEFT_CLICK && _activeButton == PMI_OPT_CANCEL_CC_B) {
        // Cancel: nothing bound.
    } else if (mouse &&
               (_commandToChange == AKC_QMENU || _commandToChange == AKC_IGMENU)) {
        // The menus must stay reachable from the keyboard.
        return;
    } else if (_commandToChange >= 0 && _commandToChange < AKC_COUNT) {
        _newConfig->keyCode[_commandToChange] = keycode;
    }
    _state = MMS_OPTIONS_INPUT;
    _commandToChange = 0;
    _activeButton = MENU_NO_BUTTON;
}

// Only the keys are taken from the defaults; the other settings in the copy stay. The language's
// keys must be set after the loop, which would overwrite them. Nothing reaches the live settings
// until Confirm.
void MainMenu::restoreDefaultKeys()
{
    GameConfig defaults;
    fillDefaultConfig(defaults);
    for (int i = 0; i < AKC_COUNT; ++i)
        _newConfig->keyCode[i] = defaults.keyCode[i];
    // The moves follow the keyboard of the live language, not of the copy.
    setLanguageKeys(*_newConfig, _config->language);
}

void MainMenu::optionClicked(int id)
{
    // A reference to the working copy, so each case edits that record in place and the live
    // settings stay as they were until Confirm.
    GameConfig& c = *_newConfig;
    if (id >= PMI_OPT_MOVE_FORWARD_B && id <= PMI_OPT_IGMENU_B) {
        _state = MMS_OPTIONS_CC;
        _commandToChange = id - PMI_OPT_MOVE_FORWARD_B;
        // The id found by the last draw belongs to the input tab. Clearing it keeps an event that
        // arrives before the next draw from acting on it.
        _activeButton = MENU_NO_BUTTON;
        return;
    }
    switch (id) {
    // Changing tabs changes only the state, so edits made in one tab are kept while visiting the
    // others.
    case PMI_OPT_GRAPHICS_B:
        _state = MMS_OPTIONS_GRAPHICS;
        break;
    case PMI_OPT_GAME_B:
        _state = MMS_OPTIONS_GAME;
        break;
    case PMI_OPT_INPUT_B:
        _state = MMS_OPTIONS_INPUT;
        break;
    case PMI_OPT_AUDIO_B:
        _state = MMS_OPTIONS_AUDIO;
        break;
    case PMI_OPT_RESOLUTION_B:
        nextResolution(c);
        break;
    case PMI_OPT_FULLSCREEN_B:
        c.fullscreen = toggled(c.fullscreen);
        break;
    case PMI_OPT_AA_B:
        // The cycle is 0, 2, 4, 8 and back to 0.
        c.aa = c.aa == 0 ? 2 : c.aa == 2 ? 4 : c.aa == 4 ? 8 : 0;
        break;
    case PMI_OPT_VSYNC_B:
        c.vsync = toggled(c.vsync);
        break;
    case PMI_OPT_SHADERS_B:
        c.shaders = toggled(c.shaders);
        break;
    case PMI_OPT_DECALS_B:
        // The cycle is 0 to 3, shown as no, yes, always and infinite; 3 + 1 goes past the end and
        // gives 0.
        c.decals = c.decals + 1 > 3 ? 0 : c.decals + 1;
        break;
    case PMI_OPT_HDT_B:
        c.hdt = toggled(c.hdt);
        break;
    case PMI_OPT_LANGUAGE_B:
        // A language that is neither French nor English is left as it is.
        if (c.language == LN_FRENCH)
            c.language = LN_ENGLISH;
        else if (c.language == LN_ENGLISH)
            c.language = LN_FRENCH;
        break;
    case PMI_OPT_VIOLENCE_B:
        // The button switches between 0 and 1 only. A copy that holds 2, shown as "Flowers !",
        // goes to 0 and cannot get back to 2 from here.
        c.violence = c.violence == 0 ? 1 : 0;
        break;
    case PMI_OPT_BATTLEDUST_B:
        c.battledust = toggled(c.battledust);
        break;
    case PMI_OPT_BATTLEDUSTLIMIT_LESS_B:
        // The limit wraps within 0 to 30, unlike the fractional settings, which stop at their
        // ends: less from 0 gives 30, and more from 30 gives 0.
        c.battledustLimit = c.battledustLimit - 1 < 0 ? 30 : c.battledustLimit - 1;
        break;
    case PMI_OPT_BATTLEDUSTLIMIT_MORE_B:
        c.battledustLimit = c.battledustLimit + 1 > 30 ? 0 : c.battledustLimit + 1;
        break;
    case PMI_OPT_RESTOREDEFAULT_B:
        restoreDefaultKeys();
        break;
    case PMI_OPT_MSENS_LESS_B:
        c.mousespeed = stepped(c.mousespeed, -0.1f, 0.0f, 9.9f);
        break;
    case PMI_OPT_MSENS_MORE_B:
        c.mousespeed = stepped(c.mousespeed, 0.1f, 0.0f, 9.9f);
        break;
    case PMI_OPT_INVERT_Y_B:
        c.invertYAxis = toggled(c.invertYAxis);
        break;
    case PMI_OPT_VOLUME_LESS_B:
        c.globalVolume = stepped(c.globalVolume, -0.1f, 0.0f, 1.0f);
        break;
    case PMI_OPT_VOLUME_MORE_B:
        c.globalVolume = stepped(c.globalVolume, 0.1f, 0.0f, 1.0f);
        break;
    case PMI_OPT_PLAYMUSIC_B:
        c.playMusic = toggled(c.playMusic);
        break;
    case PMI_OPT_CANCEL_B:
        // Copies the live record over the working one, dropping unconfirmed edits from all the
        // tabs, so the options next open on the settings in use.
        c = *_config;
        showElement(PMI_HERO_DIGIT, true);
        _state = MMS_EMPTY;
        break;
    case PMI_OPT_VALID_B:
        *_config = c;
        showElement(PMI_HERO_DIGIT, true);
        _state = MMS_EMPTY;
        // The save comes after the state is set: if it fails it opens the message box, and setting
        // MMS_EMPTY afterwards would close that box at once. The live record has already been
        // updated by then, so the new settings hold for this run even when the file could not be
        // written.
        saveSettings(_newConfig);
        break;
    default:
        break;
    }
}
