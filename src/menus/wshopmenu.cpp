/*
 * Sells weapons, clips and accessories for score points. drawList() notes which weapon each row
 * stands for, a click on a row looks that up and opens the viewer, and the viewer shows the sale
 * of a weapon not yet owned or the equipment of one that is. Buttons and purchases both rely on
 * offered(), which compares the score with priceOf(), so a button and its click follow the same
 * rules. One _weapon object is pointed at whichever weapon is being asked about, so a method must
 * set it before reading from it.
 */
#include "menus/wshopmenu.h"

#include "core/game.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "menus/menukit.h"
#include "player/inventory.h"
#include "player/weapon.h"

#include <string>

using namespace irr;

namespace {

const MenuText TITLE = {L"ARMORY", L"ARMURERIE"};
const MenuText PAGE_LABEL[WSHOP_PAGE_COUNT] = {
    {L"Handguns", L"Armes de poing"},
    {L"Shotguns", L"Fusils"},
    {L"Submachine guns", L"Pistolets mitrailleurs"},
    {L"Assault rifles", L"Fusils d'assauts"},
    {L"Sniper rifles", L"Fusils sniper"},
};
const MenuText PRICE = {L"Price : %d pts", L"Prix : %d pts"};
const MenuText NOT_ENOUGH = {L"Not enough points...", L"Fonds insuffisants..."};
const MenuText CLIP = {L"Clip", L"Chargeur"};
const MenuText POSSESSED = {L"(Possessed : %d)", L"(Possédés : %d)"};
// The price is written into the text, so it must be changed together with WSHOP_ACCESSORY_PRICE.
const MenuText ACCESSORIES_TITLE = {L"Accessory (15000 pts) :", L"Accessoires (15000 pts) :"};

// The accessory rows of the equipment layout, in their order.
struct AccessoryRow {
    const char* name;   // the inventory's word
    const char* suffix; // of the overlay picture that says the weapon takes it
    MenuText label;
    int id;
};
const AccessoryRow ACCESSORIES[] = {
    {"suppressor", "_s", {L"Suppressor", L"Silencieux"}, WSI_BUY_SUPPRESSOR_B},
    {"laser", "_l", {L"Laser", L"Laser"}, WSI_BUY_LASER_B},
    {"scope", "_lu", {L"Lunette", L"Lunette"}, WSI_BUY_SCOPE_B},
};

const core::dimension2di BUTTON(150, 40);

const AccessoryRow* accessoryOf(int id)
{
    for (const AccessoryRow& row : ACCESSORIES)
        if (row.id == id)
            return &row;
    return nullptr;
}

} // namespace

WShopMenu::WShopMenu(Zarvel* zarvel)
    : Menu(zarvel), _page(1), _weaponId(W_NULL), _lastWeaponId(-1),
      _weapon(std::make_unique<Weapon>(zarvel, W_NULL)), _wTex(nullptr), _listed{}
{
}

WShopMenu::~WShopMenu() = default;

// A scene change drops every texture: the viewer fetches its icon again.
void WShopMenu::load()
{
    _lastWeaponId = -1;
    _wTex = nullptr;
}

// Leaves _weapon set to weaponId. While the campaign level is 1, the price is cut to four fifths
// and the fraction dropped: 1999 becomes 1599.2, then 1599.
int WShopMenu::askedPrice(int weaponId)
{
    _weapon->setWeapon(weaponId);
    const int price = _weapon->getAttribute("price");
    ProgressManager* pmgr = _zarvel->getGame()->getProgressManager();
    if (pmgr && pmgr->getQuest(QUEST_CAMPAIGN, false)->level == 1)
        return static_cast<int>(price * 0.8);
    return price;
}

// An accessory is sold for a weapon that takes it and does not have it yet.
bool WShopMenu::accessoryOnSale(int id)
{
    const AccessoryRow* row = accessoryOf(id);
    if (!row)
        return false;
    _weapon->setWeapon(_weaponId);
    // The picture's presence in the file system is what tells that a weapon takes an accessory:
    // for a tag T, the suppressor needs icnT_s.png. Adding or removing such a picture changes what
    // is sold.
    const std::string overlay = "icn" + _weapon->getTag() + row->suffix + ".png";
    return _device->getFileSystem()->existFile(overlay.c_str()) &&
           !inventory()->getAccessory(_weaponId, row->name);
}

// A weapon is sold only while it is not owned, its clips and accessories only once it is. Clips
// can be bought again and again, at a clipPrice that askedPrice() does not reduce.
int WShopMenu::priceOf(int id)
{
    if (_weaponId == W_NULL)
        return -1;
    const bool owned = progress()->getWeapon(_weaponId);
    if (id == WSI_BUY_B)
        return owned ? -1 : askedPrice(_weaponId);
    // Clips and accessories are sold for a weapon the hero owns.
    if (!owned)
        return -1;
    if (id == WSI_BUY_AMMO_B) {
        _weapon->setWeapon(_weaponId);
        return _weapon->getAttribute("clipPrice");
    }
    return accessoryOnSale(id) ? WSHOP_ACCESSORY_PRICE : -1;
}

bool WShopMenu::offered(int id)
{
    // -1 needs its own test, since any score from 0 up would pass the comparison with it. A price
    // of 0 counts as on sale.
    const int price = priceOf(id);
    return price >= 0 && progress()->getScore() >= price;
}

void WShopMenu::draw()
{
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();
    ProgressManager* pmgr = _zarvel->getGame()->getProgressManager();

    beginFrame();
    drawCanvas(TITLE.get(fr), WSI_QMENU_B);
    drawMenuScore(_font, pmgr->getScore(), o);

    for (int k = 0; k < WSHOP_PAGE_COUNT; ++k)
        drawButton(o + core::position2di(522 + 60 * k, 90), core::dimension2di(50, 40),
                   std::to_wstring(k + 1).c_str(), WSI_P1_B + k, true);
    drawButton(o + core::position2di(522, 127), core::dimension2di(472, 611), nullptr,
               MENU_FRAME_ID, true);
    // The active tab opens into the panel.
    _driver->draw2DRectangle(black, core::recti(o + core::position2di(531 + 60 * (_page - 1), 127),
                                                o + core::position2di(563 + 60 * (_page - 1), 130)));
    drawMenuText(_font, PAGE_LABEL[_page - 1].get(fr), o + core::position2di(768, 150), MTA_CENTRE);
    drawList();

    if (_weaponId != W_NULL)
        drawViewer();
}

void WShopMenu::drawList()
{
    ProgressManager* pmgr = _zarvel->getGame()->getProgressManager();
    const core::position2di o = canvasOrigin();
    // Rows left over from a longer page must not keep their weapon, so the whole table is emptied
    // before it is filled.
    _listed.fill(W_NULL);
    int n = 0;
    for (int id = weaponPageFirst(_page); id <= weaponPageLast(_page); ++id) {
        _weapon->setWeapon(id);
        // A weapon with shop 0 is listed only if the hero owns it, which still lets him open it to
        // buy clips and accessories.
        if (_weapon->getAttribute("shop") == 0 && !pmgr->getWeapon(id))
            continue;
        ++n;
        // Ids follow the row, not the weapon: if the page's first weapon is skipped, the second
        // gets WSI_W1_B and entry 0. Ids and table have room for nine rows.
        _listed[static_cast<size_t>(n - 1)] = id;
        const core::stringw name(_weapon->getName());
        drawButton(o + core::position2di(668, 150 + 50 * n), core::dimension2di(200, 40),
                   name.c_str(), WSI_W1_B + n - 1, true);
    }
}

void WShopMenu::drawViewer()
{
    const core::position2di o = canvasOrigin();
    drawButton(o + core::position2di(30, 90), core::dimension2di(472, 648), nullptr, MENU_FRAME_ID,
               true);
    drawMenuText(_font, L"VIEWER", o + core::position2di(266, 120), MTA_CENTRE);
    drawButton(o + core::position2di(452, 90), core::dimension2di(50, 40), L"X", WSI_QVIEWER_B,
               true);
    // Ownership is asked each frame, so after a purchase the viewer turns from sale to equipment
    // by itself.
    if (_zarvel->getGame()->getProgressManager()->getWeapon(_weaponId))
        drawEquipment();
    else
        drawSale();
}

void WShopMenu::drawBuyOrX(core::position2di at, int id)
{
    const bool fr = frenchLanguage(_zarvel);
    if (offered(id))
        drawButton(at, BUTTON, MENU_TEXT_BUY.get(fr), id, true);
    else
        drawButton(at, BUTTON, L"X", MENU_FRAME_ID, true);
}

void WShopMenu::drawSale()
{
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();
    const int price = askedPrice(_weaponId);
    _weapon->setWeapon(_weaponId);

    // The texture is looked up only when the weapon on sale changes, not each frame.
    if (_lastWeaponId != _weaponId) {
        _wTex = _driver->getTexture(
            ("textures/gui/hud/weapicons/icn" + _weapon->getTag() + ".png").c_str());
        _lastWeaponId = _weaponId;
    }
    if (_wTex) {
        // The size is unsigned, so it is cast before the subtraction. A 200 by 100 picture starts
        // at 166, 200 and is centred on 266, 250.
        const core::dimension2du size = _wTex->getOriginalSize();
        drawMenuImage(_driver, _wTex,
                      o + core::position2di(266 - static_cast<s32>(size.Width) / 2,
                                            250 - static_cast<s32>(size.Height) / 2));
    }
    const core::stringw name(_weapon->getName());
    drawMenuText(_font, name.c_str(), o + core::position2di(266, 350), MTA_CENTRE);
    drawWeaponStats(_font, *_weapon, fr, o + core::position2di(50, 384));
    drawMenuText(_font, formatText(100, PRICE.get(fr), price).c_str(),
                 o + core::position2di(50, 554), MTA_TOP_LEFT);

    // Only a weapon not owned gets here, so a refusal means that the score is short.
    if (offered(WSI_BUY_B))
        drawButton(o + core::position2di(332, 688), BUTTON, MENU_TEXT_BUY.get(fr), WSI_BUY_B, true);
    else
        drawMenuText(_font, NOT_ENOUGH.get(fr), o + core::position2di(266, 708), MTA_CENTRE);
}

void WShopMenu::drawEquipment()
{
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();
    Inventory* inv = _zarvel->getGame()->getInventory();
    _weapon->setWeapon(_weaponId);
    const int clipPrice = _weapon->getAttribute("clipPrice");

    const core::stringw name(_weapon->getName());
    drawMenuText(_font, name.c_str(), o + core::position2di(266, 150), MTA_CENTRE);
    drawMenuText(_font, CLIP.get(fr), o + core::position2di(75, 205), MTA_TOP_LEFT);
    drawBuyOrX(o + core::position2di(312, 200), WSI_BUY_AMMO_B);
    drawMenuText(_font, formatText(100, PRICE.get(fr), clipPrice).c_str(),
                 o + core::position2di(75, 250), MTA_TOP_LEFT);
    drawMenuText(_font, formatText(100, POSSESSED.get(fr), inv->getClipCount(_weaponId)).c_str(),
                 o + core::position2di(75, 300), MTA_TOP_LEFT);

    // k counts the accessories shown, so the rows close up: they stand at y 583, 633 and 683 if
    // all three are on sale.
    int k = 0;
    for (const AccessoryRow& row : ACCESSORIES) {
        if (!accessoryOnSale(row.id))
            continue;
        drawMenuText(_font, row.label.get(fr), o + core::position2di(75, 583 + 50 * k),
                     MTA_TOP_LEFT);
        drawBuyOrX(o + core::position2di(312, 578 + 50 * k), row.id);
        ++k;
    }
    // The title comes last because only now is it known whether there is any row under it.
    if (k > 0)
        drawMenuText(_font, ACCESSORIES_TITLE.get(fr), o + core::position2di(75, 528),
                     MTA_TOP_LEFT);
}

void WShopMenu::leave()
{
    _weaponId = W_NULL;
    _lastWeaponId = -1;
    _page = 1;
    close();
}

// Checked again on the click: a second click before the next frame finds
// the weapon or accessory owned, or the score short, and buys nothing.
void WShopMenu::buy(int id)
{
    if (!offered(id))
        return;
    ProgressManager* pmgr = progress();
    _zarvel->getGame()->playClick(2);
    // The points go first: once the weapon or accessory is recorded as owned, priceOf() returns -1
    // and the real price can no longer be asked.
    pmgr->remPoints(priceOf(id));
    if (id == WSI_BUY_B)
        pmgr->addWeapon(_weaponId);
    else if (id == WSI_BUY_AMMO_B)
        inventory()->addClip(_weaponId, 1);
    else if (const AccessoryRow* row = accessoryOf(id))
        inventory()->setAccessory(_weaponId, row->name, true);
}

void WShopMenu::handle_event(int event)
{
    const int id = clickedButton(event);
    Game* game = _zarvel->getGame();

    if (id >= WSI_W1_B && id <= WSI_W9_B) {
        game->playClick(0);
        // An entry that held no weapon in the last frame gives W_NULL, which closes the viewer.
        _weaponId = _listed[static_cast<size_t>(id - WSI_W1_B)];
        return;
    }
    if (id >= WSI_P1_B && id <= WSI_P5_B) {
        game->playClick(0);
        // Tab 112 gives page 3. The viewer keeps its weapon, even one from another page.
        _page = id - WSI_P1_B + 1;
        return;
    }
    // This range relies on the five buy ids standing next to each other in the enum.
    if (id >= WSI_BUY_B && id <= WSI_BUY_SCOPE_B) {
        buy(id);
        return;
    }
    switch (id) {
    case WSI_QVIEWER_B:
        game->playClick(0);
        _weaponId = W_NULL;
        _lastWeaponId = -1;
        break;
    case WSI_QMENU_B:
        game->playClick(0);
        leave();
        break;
    default:
        break;
    }
}
