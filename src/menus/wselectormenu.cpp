/*
 * Draws three weapon slots and, once one is chosen, a list of the owned weapons that fit it.
 * Clicks only change members: the chosen slot, the page or the weapon waiting to be applied. The
 * next draw() first writes a waiting weapon into the inventory, then refreshes the icons and draws
 * from the result. The list turns weapon ids into button ids and listedWeapon() turns them back,
 * so both must use the same arithmetic.
 */
#include "menus/wselectormenu.h"

#include "core/game.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "menus/menukit.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"

#include <string>

using namespace irr;

namespace {

const MenuText TITLE = {L"WEAPONS SELECTOR", L"CHOIX DES ARMES"};
// The two-handed slot's pages, 1 to 4: the weapon shop's pages 2 to 5.
const int TWO_HANDED_PAGES = 4;
const MenuText TWO_HANDED_LABEL[TWO_HANDED_PAGES] = {
    {L"Shotguns", L"Fusils"},
    {L"Submachine guns", L"Pistolets Mitrailleurs"},
    {L"Assault rifles", L"Fusils d'assauts"},
    {L"Sniper rifles", L"Fusils sniper"},
};
const MenuText HANDGUNS = {L"Handguns", L"Armes de poing"};
const MenuText REMOVE = {L"Remove", L"Retirer"};
const MenuText CLIPS = {L"%d clip(s)", L"%d chargeur(s)"};

struct SlotLayout {
    core::position2di button;
    core::dimension2di size;
    MenuText label;
    core::position2di labelAt;
    core::position2di iconAt;
    // Where the arrow stands beside the chosen slot, centred on y.
    core::position2di arrowAt;
};
const SlotLayout SLOTS[INVENTORY_SLOT_COUNT] = {
    {{46, 154}, {170, 140}, {L"Handgun 1", L"Arme 1"}, {131, 124}, {56, 164}, {226, 224}},
    {{296, 154}, {170, 140}, {L"Handgun 2", L"Arme 2"}, {381, 124}, {306, 164}, {476, 224}},
    {{46, 334}, {420, 140}, {L"Two handed", L"Arme à deux mains"}, {256, 304}, {56, 344},
     {476, 404}},
};

// The handgun list's button ids follow the weapon id.
const int HANDGUN_ID_BASE = WEI_W1_B - W_LOCK91;

} // namespace

WSelectorMenu::WSelectorMenu(Zarvel* zarvel)
    : Menu(zarvel), _load(false), _slot(0), _page(1), _weaponId(-1), _overWeaponId(W_NULL),
      _weapon(std::make_unique<Weapon>(zarvel, W_NULL)), _arrow(nullptr), _wTex{}
{
}

WSelectorMenu::~WSelectorMenu() = default;

void WSelectorMenu::load()
{
    _arrow = _driver->getTexture("menu_arrow.png");
    // The scene change that calls this dropped the slot icons too.
    _load = false;
    _wTex.fill(nullptr);
}

// Looks at all the slots, not just the chosen one, so that drawList() leaves out a weapon carried
// anywhere.
bool WSelectorMenu::inASlot(int weaponId) const
{
    Inventory* inv = _zarvel->getGame()->getInventory();
    for (int s = 0; s < INVENTORY_SLOT_COUNT; ++s)
        if (inv->getWeapon(s)->getWeapon() == weaponId)
            return true;
    return false;
}

// Undoes the id arithmetic of drawList(). For handguns, button 103 is W_LOCK91 + 2; for the
// two-handed slot on page 2, it is the first weapon of shop page 3, plus 2. An id past the page's
// last weapon gives W_NULL, as does any id while no slot is chosen.
int WSelectorMenu::listedWeapon(int id) const
{
    if (id < WEI_W1_B || id > WEI_W9_B)
        return W_NULL;
    int weaponId = W_NULL;
    int last = W_NULL;
    if (_slot == 1 || _slot == 2) {
        weaponId = id - HANDGUN_ID_BASE;
        last = weaponPageLast(1);
    } else if (_slot == 3) {
        weaponId = weaponPageFirst(_page + 1) + (id - WEI_W1_B);
        last = weaponPageLast(_page + 1);
    }
    return weaponId <= last ? weaponId : W_NULL;
}

void WSelectorMenu::applyPendingChoice()
{
    // -1 means that nothing is waiting. W_NULL cannot serve for that, because it is itself a
    // choice, the one the remove button makes.
    if (_weaponId == -1)
        return;
    const int s = _slot - 1;
    Weapon* weapon = _zarvel->getGame()->getInventory()->getWeapon(s);
    if (weapon) {
        weapon->setWeapon(_weaponId);
        weapon->configureNode(_zarvel->getGame()->getPlayer()->getWeaponNode(s), s);
        // Capacity is read after setWeapon(), so the clip is filled for the weapon just put in,
        // not for the previous one.
        weapon->setAttribute("clip", weapon->getAttribute("capacity"));
    }
    _load = false;
    _weaponId = -1;
}

// Fetches the icons only when _load is false, instead of looking up three textures each frame. A
// slot holding W_NULL gets the picture of an empty slot.
void WSelectorMenu::loadSlotIcons()
{
    if (_load)
        return;
    Inventory* inv = _zarvel->getGame()->getInventory();
    for (int i = 0; i < INVENTORY_SLOT_COUNT; ++i) {
        const Weapon* weapon = inv->getWeapon(i);
        const std::string file =
            weapon->getWeapon() == W_NULL ? "empty.png" : "icn" + weapon->getTag() + ".png";
        _wTex[static_cast<size_t>(i)] = _driver->getTexture(file.c_str());
    }
    _load = true;
}

void WSelectorMenu::draw()
{
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();

    // The order matters: with the icons loaded first, this frame would still show the picture of
    // the weapon just replaced.
    applyPendingChoice();
    loadSlotIcons();
    beginFrame();
    drawCanvas(TITLE.get(fr), WEI_QMENU_B);
    drawSlots();
    drawStats();
    if (_slot != 0) {
        drawList();
        drawButton(o + core::position2di(668, 678), core::dimension2di(200, 40),
                   REMOVE.get(fr), WEI_REMOVE_B, true);
    }

    // What the statistics show in the next frame.
    Inventory* inv = _zarvel->getGame()->getInventory();
    // Slot buttons 115 to 117 give inventory slots 0 to 2. Other ids go through listedWeapon(),
    // which returns W_NULL for what is no weapon button, and that hides the statistics.
    if (_activeButton >= WEI_SLOT1_B && _activeButton <= WEI_SLOT3_B)
        _overWeaponId = inv->getWeapon(_activeButton - WEI_SLOT1_B)->getWeapon();
    else
        _overWeaponId = listedWeapon(_activeButton);
}

void WSelectorMenu::drawSlots()
{
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();
    for (int i = 0; i < INVENTORY_SLOT_COUNT; ++i) {
        const SlotLayout& slot = SLOTS[i];
        drawButton(o + slot.button, slot.size, nullptr, WEI_SLOT1_B + i, true);
        drawMenuText(_font, slot.label.get(fr), o + slot.labelAt, MTA_TOP_CENTRE);
        drawMenuImage(_driver, _wTex[static_cast<size_t>(i)], o + slot.iconAt);
    }
    if (_slot >= 1 && _slot <= INVENTORY_SLOT_COUNT && _arrow) {
        // The arrow is raised by half its height: one 32 pixels high beside slot 1 starts at 224 -
        // 16 = 208 and so is centred on 224.
        const s32 h = static_cast<s32>(_arrow->getOriginalSize().Height);
        drawMenuImage(_driver, _arrow, o + SLOTS[_slot - 1].arrowAt - core::position2di(0, h / 2));
    }
}

void WSelectorMenu::drawStats()
{
    if (_overWeaponId == W_NULL)
        return;
    const bool fr = frenchLanguage(_zarvel);
    _weapon->setWeapon(_overWeaponId);
    const int y = drawWeaponStats(_font, *_weapon, fr, canvasOrigin() + core::position2di(46, 514));
    const int clips = _zarvel->getGame()->getInventory()->getClipCount(_overWeaponId);
    drawMenuText(_font, formatText(100, CLIPS.get(fr), clips).c_str(),
                 core::position2di(canvasOrigin().X + 46, y), MTA_TOP_LEFT);
}

void WSelectorMenu::drawList()
{
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();
    ProgressManager* pmgr = _zarvel->getGame()->getProgressManager();
    const bool twoHanded = _slot == 3;

    if (twoHanded)
        for (int k = 0; k < TWO_HANDED_PAGES; ++k)
            drawButton(o + core::position2di(522 + 60 * k, 90), core::dimension2di(50, 40),
                       std::to_wstring(k + 1).c_str(), WEI_P1_B + k, true);
    drawButton(o + core::position2di(522, 127), core::dimension2di(472, 611), nullptr,
               MENU_FRAME_ID, true);
    drawButton(o + core::position2di(944, 127), core::dimension2di(50, 40), L"X", WEI_QSELECTOR_B,
               true);

    const wchar_t* label = HANDGUNS.get(fr);
    int first = weaponPageFirst(1);
    int last = weaponPageLast(1);
    int idBase = HANDGUN_ID_BASE;
    if (twoHanded) {
        // Covers the panel's top edge under the active tab: for page 2 the tab starts at x 582 and
        // the black strip runs from 591 to 623.
        _driver->draw2DRectangle(black,
                                 core::recti(o + core::position2di(531 + 60 * (_page - 1), 127),
                                             o + core::position2di(563 + 60 * (_page - 1), 130)));
        label = _page >= 1 && _page <= TWO_HANDED_PAGES ? TWO_HANDED_LABEL[_page - 1].get(fr)
                                                        : nullptr;
        first = weaponPageFirst(_page + 1);
        last = weaponPageLast(_page + 1);
        // With this base the page's first weapon gets WEI_W1_B whatever its own id: for a first of
        // 20 the base is 81, and weapon 22 gets button 103.
        idBase = WEI_W1_B - first;
    }
    drawMenuText(_font, label, o + core::position2di(768, 150), MTA_CENTRE);

    // n counts the rows drawn, so skipped weapons leave no gap on screen. The button id comes from
    // the weapon id instead, so it does not shift when a row is left out.
    int n = 0;
    for (int id = first; id <= last; ++id) {
        if (!pmgr->getWeapon(id) || inASlot(id))
            continue;
        ++n;
        _weapon->setWeapon(id);
        const core::stringw name(_weapon->getName());
        drawButton(o + core::position2di(668, 150 + 50 * n), core::dimension2di(200, 40),
                   name.c_str(), idBase + id, true);
    }
}

void WSelectorMenu::leave()
{
    _load = false;
    _slot = 0;
    _page = 1;
    close();
}

void WSelectorMenu::handle_event(int event)
{
    const int id = clickedButton(event, WEI_W1_B, WEI_QMENU_B);
    if (id == MENU_NO_BUTTON)
        return;

    // The ids are tested in rising order, so each branch needs only an upper bound; a new id in
    // the enum must keep to that order.
    if (id <= WEI_W9_B) {
        const int weaponId = listedWeapon(id);
        if (weaponId != W_NULL)
            _weaponId = weaponId;
    } else if (id <= WEI_P5_B) {
        _page = id - WEI_P1_B + 1;
    } else if (id <= WEI_SLOT3_B) {
        _slot = id - WEI_SLOT1_B + 1;
    } else if (id == WEI_REMOVE_B) {
        _weaponId = W_NULL;
    } else if (id == WEI_QSELECTOR_B) {
        _slot = 0;
    } else {
        leave();
    }
}
