/*
 * Shows and edits what the quick slots hold, writing straight to the inventory so that a change
 * counts at once. _slot carries the whole editing state: 0 means no slot is chosen, 1 to 3 an
 * equipment slot, 4 to 6 a power slot. A click on a slot sets it, draw() then opens the list of
 * goods of that kind, and a click in the list fills the slot while the list stays open. Button ids
 * become slots and table rows by subtraction, so the order of the ids in the header matters.
 */
#include "menus/enpselectormenu.h"

#include "core/game.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "menus/menukit.h"
#include "player/inventory.h"

using namespace irr;

namespace {

// The texts of the selector, by key.
const MenuText TITLE = {L"EQUIPMENT AND POWER SELECTOR", L"SELECTION DES POUVOIRS ET EQUIPEMENTS"};
const MenuText REMOVE = {L"REMOVE", L"RETIRER"};
// Used as a format string with the amount held, so both languages need exactly one integer
// conversion.
const MenuText EXPLOSIVE = {L"Explosive (x%i)", L"Explosif (x%i)"};
const MenuText XRAY = {L"X-RAY Googles", L"Lunettes X-RAY"};

// A good of the choice list: what it puts into the slot, and whether the
// hero must own it first (devices and powers).
struct Choice {
    int id;
    // An EQP_ or a PWR_ value, depending on `power`; the two ranges are separate, so it means
    // nothing without that flag.
    int value;
    bool power;
    bool owned;
    // Relative to the canvas origin, like the other positions of this menu.
    core::position2di at;
};

// Equipment and powers share screen positions, for instance 542, 145, because drawChoices() shows
// one kind at a time. A new row also needs its value in the id tables below, which are what a
// click reads.
const Choice CHOICES[] = {
    {EEI_GRENADE_B, EQP_GRENADE, false, false, {542, 145}},
    {EEI_MEDPAK_B, EQP_MEDPAK, false, false, {622, 145}},
    {EEI_EXPLOSIVE_B, EQP_EXPLOSIVE, false, false, {702, 145}},
    {EEI_ANALYZER_B, EQP_ANALYZER, false, true, {772, 145}},
    {EEI_XRAY_B, EQP_XRAY, false, true, {852, 145}},
    {EEI_RADAR_B, EQP_RADAR, false, true, {542, 225}},
    {EEI_STOPTIME_B, PWR_STOPTIME, true, true, {542, 145}},
    {EEI_INVISIBLE_B, PWR_INVISIBLE, true, true, {622, 145}},
    {EEI_TELEPORT_B, PWR_TELEPORT, true, true, {702, 145}},
};

// The value a choice button puts into the slot, by id: equipment for 108
// to 114 (the night-vision goggles have an id but no button), powers for
// 115 to 117.
const int EQUIPMENT_OF_ID[] = {EQP_GRENADE, EQP_MEDPAK, EQP_EXPLOSIVE, EQP_NVG,
                               EQP_XRAY,    EQP_RADAR,  EQP_ANALYZER};
const int POWER_OF_ID[] = {PWR_STOPTIME, PWR_INVISIBLE, PWR_TELEPORT};

// Icons are drawn 3 pixels in from the corner of such a button.
const core::dimension2di ICON_BUTTON(70, 70);

} // namespace

EnPSelectorMenu::EnPSelectorMenu(Zarvel* zarvel) : Menu(zarvel), _slot(0), _eqpTex{}, _pwrTex{}
{
}

EnPSelectorMenu::~EnPSelectorMenu() = default;

void EnPSelectorMenu::load()
{
    loadEquipmentIcons(_driver, _eqpTex);
    loadPowerIcons(_driver, _pwrTex);
}

void EnPSelectorMenu::draw()
{
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();

    beginFrame();
    drawCanvas(TITLE.get(fr), EEI_QMENU_B);
    drawRow(1, 284, 334, L": Equipment");
    drawRow(4, 394, 434, L": Power");
    // The list exists only while a slot is being edited, so its buttons cannot be hit otherwise.
    if (_slot != 0) {
        drawChoices();
        drawButton(o + core::position2di(673, 668), core::dimension2di(150, 40),
                   REMOVE.get(fr), EEI_REMOVE_B, true);
    }
    // Comes last so that the tooltip's box lies over the buttons and icons around it.
    drawTooltip();
}

// One row of three slots: the equipment row (slots 1 to 3) or the power
// row (4 to 6), its frame's top at y, its label centred on labelY.
void EnPSelectorMenu::drawRow(int firstSlot, int y, int labelY, const wchar_t* label)
{
    const core::position2di o = canvasOrigin();
    Inventory* inv = _zarvel->getGame()->getInventory();
    const bool powers = firstSlot == 4;

    drawButton(o + core::position2di(50, y), core::dimension2di(270, 90), nullptr, MENU_FRAME_ID,
               true);
    drawMenuText(_font, label, o + core::position2di(350, labelY),
                 MTA_LEFT_MIDDLE);
    // Drawn before the buttons and 2 pixels larger on each side, so it stands out as a rim. With
    // slot 5 in the power row x is 68 + 80 = 148, against 150 for the button.
    if (_slot >= firstSlot && _slot < firstSlot + 3) {
        const int x = 68 + 80 * (_slot - firstSlot);
        _driver->draw2DRectangle(white, core::recti(o + core::position2di(x, y + 8),
                                                    o + core::position2di(x + 74, y + 82)));
    }
    for (int i = 0; i < 3; ++i) {
        const core::position2di at = o + core::position2di(70 + 80 * i, y + 10);
        drawButton(at, ICON_BUTTON, L"", (powers ? EEI_P1_B : EEI_E1_B) + i, false);
        const int held = powers ? inv->getPower(i) : inv->getEquipment(i);
        // The range is checked before the cast: a negative value would turn into a huge index. An
        // empty slot or an unknown value leaves the button without an icon.
        if (powers && held > PWR_NONE && held < PWR_COUNT)
            drawMenuImage(_driver, _pwrTex[static_cast<size_t>(held)], at + core::position2di(3, 3));
        else if (!powers && held > EQP_NONE && held < EQP_COUNT)
            drawMenuImage(_driver, _eqpTex[static_cast<size_t>(held)], at + core::position2di(3, 3));
    }
}

void EnPSelectorMenu::drawChoices()
{
    const core::position2di o = canvasOrigin();
    Inventory* inv = _zarvel->getGame()->getInventory();
    ProgressManager* pmgr = _zarvel->getGame()->getProgressManager();

    drawButton(o + core::position2di(522, 125), core::dimension2di(452, 593), nullptr,
               MENU_FRAME_ID, true);
    drawButton(o + core::position2di(924, 125), core::dimension2di(50, 40), L"X", EEI_QLIST_B,
               true);
    const bool powers = editingPower();
    for (const Choice& c : CHOICES) {
        if (c.power != powers)
            continue;
        // A good already in one of the three slots is left out of the list, so it is not offered
        // for a second one. This also hides what the edited slot itself holds.
        bool inSlot = false;
        for (int s = 0; s < 3; ++s)
            inSlot = inSlot || (powers ? inv->getPower(s) : inv->getEquipment(s)) == c.value;
        // Grenades, medpaks and explosives pass without asking the progress manager, even when
        // none are held; their tooltips show the amount.
        const bool owned = !c.owned || (powers ? pmgr->getPower(c.value)
                                               : pmgr->getEquipment(c.value));
        if (inSlot || !owned)
            continue;
        drawButton(o + c.at, ICON_BUTTON, L"", c.id, false);
        drawMenuImage(_driver, powers ? _pwrTex[static_cast<size_t>(c.value)]
                                      : _eqpTex[static_cast<size_t>(c.value)],
                      o + c.at + core::position2di(3, 3));
    }
}

void EnPSelectorMenu::drawTooltip()
{
    const bool fr = frenchLanguage(_zarvel);
    Inventory* inv = _zarvel->getGame()->getInventory();
    std::wstring text;
    // Only the goods of the choice list have a tooltip. Slots, frames and the remaining buttons
    // end in the default case and draw nothing.
    switch (_activeButton) {
    case EEI_GRENADE_B:
        text = formatText(50, L"Grenade (x%i)", inv->getEquipmentAmount(EQP_GRENADE));
        break;
    case EEI_MEDPAK_B:
        text = formatText(50, L"Medpak (x%i)", inv->getEquipmentAmount(EQP_MEDPAK));
        break;
    case EEI_EXPLOSIVE_B:
        text = formatText(50, EXPLOSIVE.get(fr), inv->getEquipmentAmount(EQP_EXPLOSIVE));
        break;
    case EEI_XRAY_B:
        text = XRAY.get(fr);
        break;
    case EEI_RADAR_B:
        text = L"Radar";
        break;
    case EEI_ANALYZER_B:
        text = MENU_TEXT_ANALYZER.get(fr);
        break;
    case EEI_STOPTIME_B:
        text = L"PWR::STOPTIME";
        break;
    case EEI_INVISIBLE_B:
        text = L"PWR::INVISIBLE";
        break;
    case EEI_TELEPORT_B:
        text = L"PWR::TELEPORT";
        break;
    default:
        return;
    }
    if (!_font)
        return;
    const core::dimension2du size = _font->getDimension(text.c_str());
    const core::position2di cursor = _device->getCursorControl()->getPosition();
    // Centred under the cursor: a text 120 pixels wide with the cursor at 600 runs from 540 to
    // 660. The cast keeps the subtraction signed, as the result can be negative near the left
    // edge.
    const core::position2di at(cursor.X - static_cast<s32>(size.Width) / 2, cursor.Y + 48);
    _driver->draw2DRectangle(black, core::recti(at, at + core::position2di(static_cast<s32>(size.Width),
                                                                           static_cast<s32>(size.Height))));
    drawMenuText(_font, text.c_str(), at, MTA_TOP_LEFT);
}

void EnPSelectorMenu::leave()
{
    Inventory* inv = _zarvel->getGame()->getInventory();
    // With no slot chosen the next opening shows the two rows without a choice list.
    _slot = 0;
    inv->setActiveEquipment(0);
    inv->setActivePower(0);
    close();
}

void EnPSelectorMenu::handle_event(int event)
{
    const int id = clickedButton(event, EEI_BASE_B, EEI_QMENU_B);
    if (id == MENU_NO_BUTTON)
        return;
    Inventory* inv = inventory();

    if (id == EEI_BASE_B) {
        // No button carries it.
    } else if (id <= EEI_P3_B) {
        // The first slot button, 102, gives 1 and the last, 107, gives 6. Choosing another slot
        // while the list is open simply switches the list.
        _slot = id - EEI_BASE_B;
    } else if (id <= EEI_ANALYZER_B) {
        // The kind of the chosen slot is checked before it is used as an index: equipment slots 1
        // to 3 become 0 to 2, and a power slot would fall outside that range.
        if (editingEquipment())
            inv->setEquipment(_slot - 1, EQUIPMENT_OF_ID[id - EEI_GRENADE_B]);
    } else if (id <= EEI_TELEPORT_B) {
        // Id 116 clicked while slot 5 is edited stores POWER_OF_ID[1], PWR_INVISIBLE, at power
        // index 1.
        if (editingPower())
            inv->setPower(_slot - 4, POWER_OF_ID[id - EEI_STOPTIME_B]);
    } else if (id == EEI_REMOVE_B) {
        // The same button serves both kinds; the chosen slot decides which one is emptied. The
        // slot stays chosen, so the removed good can reappear in the list on the next frame.
        if (editingEquipment())
            inv->setEquipment(_slot - 1, EQP_NONE);
        else if (editingPower())
            inv->setPower(_slot - 4, PWR_NONE);
    } else if (id == EEI_QLIST_B) {
        _slot = 0;
    } else {
        leave();
    }
}
