// The quick menu: the overlay held open with its key, with the weapon
// panels, the equipment and power rows, the objective box and the item grid,
// and its part of a left click.
#include "hud/hudmanager.h"

#include "core/game.h"
#include "core/langtext.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "hud/hudrules.h"
#include "player/player.h"
#include "player/weapon.h"

#include <algorithm>
#include <string>

using namespace irr;

namespace {

// The texts of the quick menu, by key.
const LangText OBJECTIVE = {L"OBJECTIVE", L"OBJECTIF"};
const LangText INVENTORY = {L"INVENTORY", L"INVENTAIRE"};

// Black at 192 of 255, which dims the scene but leaves it visible. The two panel greys below
// differ only in alpha: half see-through for normal panels, opaque for the active one.
const video::SColor SHADE(0xC0000000);
const video::SColor PANEL(0x80C0C0C0);
const video::SColor PANEL_ACTIVE(0xFFC0C0C0);

// The order matters: the same index picks the overlay suffix, the loaded icon (shifted by one for
// the weapon's own picture) and the click area in handleQuickMenuClick(). The strings also serve
// as the weapon's attribute names.
const char* const ACCESSORIES[WEAPON_ACCESSORY_COUNT] = {"suppressor", "laser", "scope"};
// The weapon picture, then the overlay of each accessory in the order above.
const char* const WEAPON_ICON_SUFFIXES[1 + WEAPON_ACCESSORY_COUNT] = {".png", "_s.png", "_l.png",
                                                                     "_lu.png"};

core::stringw widen(const std::string& text)
{
    return core::stringw(text.c_str());
}

// The point of a text centred on (x, y).
core::rect<s32> centredOn(int x, int y)
{
    // With both centring flags set, the font moves the text back by half its size from this empty
    // rectangle, so no width has to be known here.
    return core::rect<s32>(x, y, x, y);
}

} // namespace

// Draws the open menu from back to front, with the shade first. Panels and rows take their
// positions from the same hud functions that handleQuickMenuClick() tests against, so a change of
// layout belongs in those functions, or the clicks no longer match the picture.
void HUDManager::drawQuickMenu()
{
    _zarvel->setCursorVisible(true);
    const int W = _width, H = _height;
    fillScreen(SHADE);

    for (int slot = 0; slot < INVENTORY_SLOT_COUNT; ++slot)
        drawWeaponInfo(core::rect<s32>(hudPanelLeft(slot, W), 0, hudPanelRight(slot, W),
                                       HUD_PANEL_HEIGHT),
                       slot);
    // The rows use just the upper left corner of the rectangle they are given.
    drawEquipmentInfo(core::rect<s32>(20, hudEquipmentRowTop(H), 232, H - 314));
    drawPowerInfo(core::rect<s32>(20, hudPowerRowTop(H), 232, H - 240));

    const int mission =
        _zarvel->getGame()->getProgressManager()->getQuest(QUEST_CAMPAIGN, false)->status;
    if (hudObjectiveApplies(mission))
        drawObjective(core::rect<s32>(20, H - 220, 420, H - 20));
    drawInventory(core::rect<s32>(W - 340, H - 440, W - 20, H - 20));

    // Set last, because the weapon panels and the grid all look up their pictures while it is
    // still false. Set any earlier, the parts drawn after it would keep the pictures of the
    // previous opening.
    _qMenuLoaded = true;
}

void HUDManager::drawObjective(core::rect<s32> r)
{
    _driver->draw2DRectangle(PANEL, r);
    drawText(_font, text(OBJECTIVE),
             centredOn(r.UpperLeftCorner.X + r.getWidth() / 2, r.UpperLeftCorner.Y + 20), HUD_WHITE,
             true, true);

    ProgressManager* pmgr = _zarvel->getGame()->getProgressManager();
    const int mission = pmgr->getQuest(QUEST_CAMPAIGN, false)->status;
    // Written on each frame, so the box follows a change of mission or objective while the menu is
    // open. Whether it is visible is decided in drawQuickMenuState().
    _objText->setText(pmgr->getQuest(mission, false)->objective.c_str());
}

void HUDManager::drawInventory(core::rect<s32> r)
{
    // One icon per grid cell, looked up at the first frame of each opening.
    std::vector<video::ITexture*>& tex = _gridIcons;

    _driver->draw2DRectangle(HUD_BLACK, r);
    const std::vector<Item> items = _inv->getItemVector();
    // Items beyond the grid's cells are not shown. The cap also bounds the index into the icon
    // list, which needs room for that many entries.
    const int shown = static_cast<int>(std::min<std::size_t>(items.size(), HUD_GRID_CELLS));
    if (!_qMenuLoaded) {
        // Clearing first removes the icons of the last opening; an item without an icon name then
        // keeps a null entry, which drawImage() skips. Icons are kept by position, so they match
        // the items as long as the list keeps its order until the menu closes.
        std::fill(tex.begin(), tex.end(), nullptr);
        for (int k = 0; k < shown; ++k)
            if (!items[k].icon.empty())
                tex[k] = _driver->getTexture(items[k].icon.c_str());
    }

    const core::position2di topLeft = r.UpperLeftCorner;
    drawText(_font, text(INVENTORY),
             centredOn(topLeft.X + r.getWidth() / 2, topLeft.Y + 20), HUD_WHITE, true, true);

    const core::position2di cursor = _device->getCursorControl()->getPosition();
    // Without a skin there is no font, and drawText() then leaves the name out.
    gui::IGUIFont* nameFont = _gui->getSkin() ? _gui->getSkin()->getFont() : nullptr;
    for (int k = 0; k < shown; ++k) {
        const core::position2di at = hudGridCell(k, topLeft);
        drawImage(tex[k], at, core::rect<s32>(0, 0, HUD_GRID_ICON, HUD_GRID_ICON));
        // Edges included; the icons that follow are drawn over the name.
        const core::rect<s32> cell(at, at + core::position2di(HUD_GRID_ICON, HUD_GRID_ICON));
        if (cell.isPointInside(cursor))
            drawText(nameFont, items[k].name.c_str(), centredOn(cursor.X + 20, cursor.Y + 30),
                     HUD_WHITE, true, true);
    }
}

void HUDManager::drawWeaponInfo(core::rect<s32> r, int slot)
{
    // The slot indexes the icon table below, so a number outside it has to be turned away first.
    if (slot < 0 || slot >= INVENTORY_SLOT_COUNT)
        return;
    Weapon* weapon = _inv->getWeapon(slot);
    WeaponIcons& icons = _weaponIcons[slot];
    if (!_qMenuLoaded) {
        // An empty slot's tag is "NULL": it has no pictures.
        const std::string stem =
            "textures/gui/hud/weapicons/icn" + (weapon ? weapon->getTag() : std::string("NULL"));
        // For a tag "X" this asks for icnX.png, icnX_s.png, icnX_l.png and icnX_lu.png. A file
        // that can't be loaded gives null, which drawTinted() skips. The icon table must not be
        // longer than the list of suffixes.
        for (std::size_t i = 0; i < icons.size(); ++i)
            icons[i] = _driver->getTexture((stem + WEAPON_ICON_SUFFIXES[i]).c_str());
    }

    const int left = r.UpperLeftCorner.X, top = r.UpperLeftCorner.Y;
    const int right = r.LowerRightCorner.X, bottom = r.LowerRightCorner.Y;
    // The active panel is opaque and a little larger, by 2 pixels at either side and 5 below.
    if (_player && _player->getActiveSlot() == slot)
        _driver->draw2DRectangle(PANEL_ACTIVE,
                                 core::rect<s32>(left - 2, top, right + 2, bottom + 5));
    else
        _driver->draw2DRectangle(PANEL, r);

    if (!weapon || weapon->getWeapon() == W_NULL) {
        // A diagonal from the top right to the bottom left corner marks the slot as empty.
        _driver->draw2DLine(core::position2di(right, top), core::position2di(left, bottom), HUD_BLACK);
        return;
    }

    std::string name = weapon->getName();
    if (name.size() > HUD_WEAPON_NAME_LENGTH)
        name.resize(HUD_WEAPON_NAME_LENGTH);
    drawText(_fontnl, widen(name).c_str(), core::rect<s32>(left + 2, top + 2, left + 100, top + 30),
             HUD_BLACK);

    // Every picture has the panel's corner as origin, so the overlays fall
    // in place on the weapon.
    const core::position2di corner(left, top);
    auto drawTinted = [&](video::ITexture* tex, video::SColor tint) {
        if (!tex)
            return;
        const core::dimension2d<u32> size = tex->getOriginalSize();
        const core::rect<s32> source(0, 0, static_cast<s32>(size.Width),
                                     static_cast<s32>(size.Height));
        // The tint multiplies the picture's colours, so black turns it into a silhouette shaped by
        // its alpha channel.
        _driver->draw2DImage(tex, corner, source, nullptr, tint, true);
    };
    drawTinted(icons[0], HUD_BLACK);
    const int id = weapon->getWeapon();
    // Accessories the player doesn't own are left out; for owned ones the tint tells whether they
    // are switched on.
    for (int a = 0; a < WEAPON_ACCESSORY_COUNT; ++a)
        if (_inv->getAccessory(id, ACCESSORIES[a]))
            drawTinted(icons[1 + a],
                       video::SColor(hudAccessoryTint(weapon->getAttribute(ACCESSORIES[a]) != 0)));

    const std::string ammo = hudWeaponAmmoText(weapon->getAttribute("clip"),
                                               weapon->getAttribute("capacity"),
                                               _inv->getClipCount(id));
    drawText(_fontnl, widen(ammo).c_str(),
             core::rect<s32>(left + 2, bottom - 20, right, bottom), HUD_BLACK);
}

// N is deduced from the icon table passed in, so the range test on the kind fits equipment and
// powers alike, although their tables may differ in length.
template <std::size_t N>
void HUDManager::drawChoiceRow(core::position2di at, const int (&slots)[INVENTORY_SLOT_COUNT],
                               int active, const std::array<video::ITexture*, N>& icons,
                               bool amounts, const wchar_t* label)
{
    const int x = at.X, y = at.Y;
    const int selected = hudSelectedSlot(slots, active);
    for (int j = 0; j < INVENTORY_SLOT_COUNT; ++j) {
        const int sx = x + HUD_SQUARE_STEP * j;
        if (j == selected)
            _driver->draw2DRectangle(PANEL_ACTIVE, core::rect<s32>(sx - 2, y - 2, sx + 66, y + 66));
        else
            _driver->draw2DRectangle(PANEL,
                                     core::rect<s32>(sx, y, sx + HUD_SQUARE, y + HUD_SQUARE));

        const int kind = slots[j];
        // Kind 0 and numbers outside the table leave the square empty.
        if (kind > 0 && kind < static_cast<int>(N) && icons[kind])
            _driver->draw2DImage(icons[kind], core::position2di(sx, y),
                                 core::rect<s32>(0, 0, HUD_SQUARE, HUD_SQUARE), nullptr, HUD_BLACK,
                                 true);
        if (!amounts)
            continue;
        // No text comes back for an amount that is not to be shown, and the corner then stays
        // free.
        if (const std::optional<std::string> amount = hudAmountText(_inv->getEquipmentAmount(kind)))
            drawText(_fontnl, widen(*amount).c_str(),
                     core::rect<s32>(sx + 48, y + 44, sx + 64, y + 60), HUD_BLACK);
    }
    drawText(_font, label, core::rect<s32>(x + 242, y + 20, x + 442, y + 50), HUD_WHITE);
}

void HUDManager::drawEquipmentInfo(core::rect<s32> r)
{
    int slots[INVENTORY_SLOT_COUNT];
    for (int j = 0; j < INVENTORY_SLOT_COUNT; ++j)
        slots[j] = _inv->getEquipment(j);
    drawChoiceRow(r.UpperLeftCorner, slots, _inv->getActiveEquipment(), _eqpTex, true,
                  L": EQUIPMENT");
}

void HUDManager::drawPowerInfo(core::rect<s32> r)
{
    int slots[INVENTORY_SLOT_COUNT];
    for (int j = 0; j < INVENTORY_SLOT_COUNT; ++j)
        slots[j] = _inv->getPower(j);
    drawChoiceRow(r.UpperLeftCorner, slots, _inv->getActivePower(), _pwrTex, false, L": POWER");
}

// Applies one left click to the open menu: first the weapon panels with their accessories, then
// the equipment row and the power row.
void HUDManager::handleQuickMenuClick()
{
    if (!_qMenuActive || !_inv || !_player)
        return;
    const core::position2di cursor = _device->getCursorControl()->getPosition();
    const int x = cursor.X, y = cursor.Y;
    Game* game = _zarvel->getGame();

    for (int i = 0; i < INVENTORY_SLOT_COUNT; ++i) {
        const int px = hudPanelLeft(i, _width);
        Weapon* weapon = _inv->getWeapon(i);
        // Accessories can be switched only on the weapon already in hand. This test runs before
        // setSlot() below, so a click on another panel first selects that weapon, and its
        // accessories need a further click.
        if (weapon && _player->getActiveSlot() == i) {
            for (int a = 0; a < WEAPON_ACCESSORY_COUNT; ++a) {
                const core::rect<s32> r = weapon->getAccessoryImgPosition(a);
                // The accessory areas are relative to the panel. Only x needs shifting, since the
                // panels start at the top of the screen. With px = 200, an area from 10 to 40 is
                // hit strictly between 210 and 240.
                if (!_inv->getAccessory(weapon->getWeapon(), ACCESSORIES[a]) ||
                    !hudStrictlyInside(x, y, px + r.UpperLeftCorner.X, r.UpperLeftCorner.Y,
                                       px + r.LowerRightCorner.X, r.LowerRightCorner.Y))
                    continue;
                const bool mounted = weapon->getAttribute(ACCESSORIES[a]) != 0;
                weapon->setAttribute(ACCESSORIES[a], mounted ? 0 : 1);
                // Called after the attribute has changed, so that the node is configured from the
                // new value.
                weapon->configureNode(_player->getWeaponNode(i), i);
            }
        }
        if (hudStrictlyInside(x, y, px, 0, hudPanelRight(i, _width), HUD_PANEL_HEIGHT)) {
            game->playClick(0);
            _player->setSlot(i);
        }
    }

    // The rows are locked while something is in use.
    if (_inv->getUsedPower() != 0 || _inv->getUsedEquipment() != 0)
        return;
    const int equipment = hudSquareAt(x, y, hudEquipmentRowTop(_height));
    if (equipment >= 0) {
        game->playClick(0);
        const int kind = _inv->getEquipment(equipment);
        // Clicking the active choice again switches it off. Choosing in one row clears the other,
        // so equipment and power are not active together after a click.
        _inv->setActiveEquipment(kind == _inv->getActiveEquipment() ? EQP_NONE : kind);
        _inv->setActivePower(PWR_NONE);
    }
    const int power = hudSquareAt(x, y, hudPowerRowTop(_height));
    if (power >= 0) {
        game->playClick(0);
        const int kind = _inv->getPower(power);
        _inv->setActivePower(kind == _inv->getActivePower() ? PWR_NONE : kind);
        _inv->setActiveEquipment(EQP_NONE);
    }
}
