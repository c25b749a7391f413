/*
 * Offers an attachment for one weapon kind and marks it as owned in the inventory when taken. load
 * picks a row of the text table by the accessory number and builds a Weapon to learn the weapon's
 * name. draw and getAnalyzerInfo use the same row and Weapon again, and both cope with a load that
 * stopped early.
 */
#include "objects/object_pickup_accessory.h"

#include "core/langtext.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/weapon.h"

namespace object {

namespace {

struct AccessoryText {
    const char* mesh;
    const char* inventoryName;
    LangText message; // of the weapon's name
    LangText type;
};
// Indexed by the ACCESSORIES value, so the rows must keep the order of the enum.
const AccessoryText ACCESSORY_TEXTS[ACC_COUNT] = {
    {"suppressor.b3d", "suppressor", {L"Suppressor (%ls)", L"Silencieux pour %ls"},
     {L"Type : Suppressor", L"Type : Silencieux"}},
    {"laser.b3d", "laser", {L"Laser (%ls)", L"Laser pour %ls"}, {L"Type : Laser", L"Type : Laser"}},
    {"scope.b3d", "scope", {L"Scope (%ls)", L"Lunette pour %ls"},
     {L"Type : Scope", L"Type : Lunette"}},
};
const LangText ANALYZER_NAME = {L"Accessory", L"Accessoire"};
const LangText WEAPON = {L"Weapon:", L"Arme:"};

const AccessoryText* accessoryText(int accessory)
{
    return accessory >= 0 && accessory < ACC_COUNT ? &ACCESSORY_TEXTS[accessory] : nullptr;
}

} // namespace

PickUp_Accessory::PickUp_Accessory(Zarvel* zarvel) : PickUp(zarvel), _accessory(0) {}

PickUp_Accessory::~PickUp_Accessory() = default;

void PickUp_Accessory::load(irr::core::vector3df position, int weaponId, int accessory)
{
    load_pickup(position, 1, irr::core::vector3df(32, 128, 32));
    _accessory = accessory;
    const AccessoryText* text = accessoryText(accessory);
    // The return leaves _node and _weapon null, which is why the methods below test for them.
    if (!text) {
        log("Unknown accessory Id", true);
        _zarvel->setRun(false, true);
        return;
    }
    _node = addMesh(text->mesh);
    const irr::core::vector3df at = position + irr::core::vector3df(0, 2, 0);
    if (_node) {
        _node->setPosition(at);
        _node->setRotation(irr::core::vector3df(0, 0, 90));
        _node->setScale(irr::core::vector3df(12, 12, 12));
        setTextureEverywhere(_node, "rifle.png");
    }
    applyClassMaterial("PickUp_Accessory", false);
    _weapon = std::make_unique<Weapon>(_zarvel, weaponId);
    const std::wstring name = widen(_weapon->getName());
    // The name is widened because %ls takes a wide string. The cut to 49 characters comes after
    // formatting, so it counts the words around the name too.
    setMessage(pickupText(formatText(200, text->message.get(french()), name.c_str())).c_str());
    if (_message)
        _message->setPosition(at + irr::core::vector3df(0, 8, 0));
    // Turns off the take by touch; a caller that wants another choice must call setAuto after
    // load.
    _auto = false;
}

void PickUp_Accessory::draw()
{
    draw_pickup();
    if (!taken())
        return;
    const AccessoryText* text = accessoryText(_accessory);
    if (text && _inv && _weapon)
        _inv->setAccessory(_weapon->getWeapon(), text->inventoryName, true);
    removeNode();
}

AnlzInfo* PickUp_Accessory::getAnalyzerInfo()
{
    AnlzInfo* info = _weapon ? analyzerRecord(3) : nullptr;
    if (!info)
        return _anInfo.get();
    info->name = ANALYZER_NAME.get(french());
    info->weapon = pickupText(WEAPON.get(french()) + widen(_weapon->getName()));
    if (const AccessoryText* text = accessoryText(_accessory))
        info->info = text->type.get(french());
    return info;
}

} // namespace object
