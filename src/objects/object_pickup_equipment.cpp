/*
 * Hands out a piece of equipment, shown as a grenade mesh or as an icon in a glass capsule. load
 * finds the kind's icon and name in a table by id. When the pickup is taken, draw first sees that
 * the equipment has an inventory slot if one is free, then raises its amount or, for kinds that
 * are not counted, records it as owned.
 */
#include "objects/object_pickup_equipment.h"

#include "core/game.h"
#include "core/langtext.h"
#include "core/progressmanager.h"
#include "core/tablerow.h"
#include "core/zarvel.h"
#include "player/inventory.h"

namespace object {

namespace {

struct EquipmentText {
    int eqp;
    const char* icon;
    LangText name;
};
// Searched by id, so the order of the rows is free. The grenade needs no icon because load gives
// it a mesh and does not call makeCapsule.
const EquipmentText EQUIPMENT_TEXTS[] = {
    {EQP_GRENADE, nullptr, {L"Grenade", L"Grenade"}},
    {EQP_EXPLOSIVE, "explosiveicn.png", {L"Explosive", L"Explosif"}},
    {EQP_FLASH, "flashicn.png", {L"Grenade flash", L"Grenade flash"}},
    {EQP_NVG, "nvgicn.png", {L"NVG", L"NVG"}},
    {EQP_XRAY, "xrayicn.png", {L"X-RAY Googles", L"Lunettes X-RAY"}},
    {EQP_MEDPAK, "medpakicn.png", {L"MEDPAK", L"MEDPAK"}},
};
const LangText ANALYZER_NAME = {L"Equipment", L"Equipement"};

const EquipmentText* equipmentText(int eqp)
{
    return findRow(EQUIPMENT_TEXTS, &EquipmentText::eqp, eqp);
}

} // namespace

PickUp_Equipment::PickUp_Equipment(Zarvel* zarvel) : PickUp(zarvel), _eqp(0) {}

void PickUp_Equipment::load(irr::core::vector3df position, int eqp)
{
    _eqp = eqp;
    load_pickup(position, 1, irr::core::vector3df(32, 64, 32));
    const EquipmentText* text = equipmentText(eqp);

    if (eqp == EQP_GRENADE) {
        _node = addMesh("grenade.b3d");
        if (_node) {
            setTextureEverywhere(_node, "rifle.png");
            _node->setScale(irr::core::vector3df(2, 2, 2));
        }
        applyClassMaterial("PickUp_Equipment", true);
    } else {
        // A kind that has no pickup of its own shows a blank icon and no text.
        makeCapsule(text ? text->icon : "empty.png");
        // The arrow is still placed below, since setDrawArrow can turn it on after load.
        _drawArrow = false;
    }

    addBobbing(position, 16, 24);
    setMessage(text ? text->name.get(french()) : L"");
    if (_message)
        _message->setPosition(position + irr::core::vector3df(0, 20, 0));
    if (_arrow)
        _arrow->setPosition(position + irr::core::vector3df(0, 40, 0));
}

void PickUp_Equipment::draw()
{
    draw_pickup();
    if (!taken() || !_inv)
        return;

    // All slots are searched before one is filled. If slot 0 is empty and slot 1 already holds
    // this kind, a single pass would put it in slot 0 as well.
    bool slotted = false;
    for (int slot = 0; slot < INVENTORY_SLOT_COUNT; ++slot)
        slotted = slotted || _inv->getEquipment(slot) == _eqp;
    // With no slot free nothing is replaced, but the amount below is still raised.
    for (int slot = 0; slot < INVENTORY_SLOT_COUNT && !slotted; ++slot) {
        if (_inv->getEquipment(slot) == EQP_NONE) {
            _inv->setEquipment(slot, _eqp);
            slotted = true;
        }
    }

    // -1 marks a kind without a count; otherwise an amount of 2 becomes 3.
    const int amount = _inv->getEquipmentAmount(_eqp);
    if (amount == -1) {
        // Not counted: owning it once is all there is.
        if (ProgressManager* pmgr = _zarvel->getGame()->getProgressManager())
            pmgr->addEquipment(_eqp);
        flash(irr::video::SColor(255, 255, 255, 255));
    } else {
        _inv->setEquipmentAmount(_eqp, amount + 1);
    }
    removeNode();
}

AnlzInfo* PickUp_Equipment::getAnalyzerInfo()
{
    if (AnlzInfo* info = analyzerRecord(2)) {
        info->name = ANALYZER_NAME.get(french());
        // These three have rows in the table, so the lookup cannot give null here.
        if (_eqp == EQP_GRENADE || _eqp == EQP_EXPLOSIVE || _eqp == EQP_XRAY) {
            const EquipmentText* text = equipmentText(_eqp);
            info->info = text->name.get(french());
        }
        info->infoColor = irr::video::SColor(192, 255, 255, 255);
    }
    return _anInfo.get();
}

} // namespace object
