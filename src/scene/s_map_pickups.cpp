// The readers of the nine pickup entities. Each stands at its "origin", and
// the registry remembers it unless the file says "respawn", so that a taken
// pickup stays gone when the hero comes back.
#include "scene/s_map.h"

#include "core/game.h"
#include "core/progressmanager.h"
#include "objects/object_pickup_1up.h"
#include "objects/object_pickup_accessory.h"
#include "objects/object_pickup_ammo.h"
#include "objects/object_pickup_equipment.h"
#include "objects/object_pickup_health.h"
#include "objects/object_pickup_item.h"
#include "objects/object_pickup_points.h"
#include "objects/object_pickup_power.h"
#include "objects/object_pickup_weapon.h"
#include "player/inventory.h"
#include "player/weapon.h"
#include "scene/entitykeys.h"
#include "scene/mapfile.h"

#include <string>
#include <vector>

namespace {

using namespace entitykeys;

// The keys that the pickup readers share; each reader tests its own subset.
struct PickUpKeys {
    explicit PickUpKeys(int& objId) : name(mapfile::defaultName(objId)) {}

    irr::core::vector3df origin = irr::core::vector3df(0, 0, 0);
    std::string name;
    int respawn = 0;
    int blacklist = 0;
    int noarrow = 0;
    int inactive = 0;
    int notauto = 0;
    Entity entity;

    Key originKey() { return positionKey("origin", origin); }
    Key nameKey() { return wordKey("name", name); }
    Key respawnKey() { return intKey("respawn", respawn); }
    Key blacklistKey() { return intKey("blacklist", blacklist); }
    Key noarrowKey() { return intKey("noarrow", noarrow); }
    Key inactiveKey() { return intKey("inactive", inactive); }
    Key notautoKey() { return intKey("notauto", notauto); }
    bool build() const { return entity.complete && entity.spawn; }
};

// A word key whose word is turned into an id as the line is read.
Key idKey(const char* word, int& id, int (*fromWord)(const char*))
{
    return {word, [&id, fromWord](const std::string& line) {
                std::string value;
                if (mapfile::scanWord(line, value))
                    id = fromWord(value.c_str());
            }};
}

// The keys of a pickup that takes one value: power, equipment, health and
// points.
std::vector<Key> valueKeys(PickUpKeys& k, const Key& value)
{
    return {k.originKey(),  k.nameKey(),      value,          k.respawnKey(),
            k.blacklistKey(), k.inactiveKey(), k.notautoKey()};
}

} // namespace

void S_Map::keepPickUp(object::PickUp* pickup, int respawn, int blacklist)
{
    _object.push_back(pickup);
    if (respawn == 0 && _pmgr)
        _pmgr->saveToReg(pickup, blacklist != 0);
}

void S_Map::addPickUpWeaponFF(FILE* mapfile)
{
    PickUpKeys k(_objId);
    int weapon = W_LOCK91;
    int angle = mapfile::DEFAULT_ANGLE;
    // "notauto" is read but a weapon is always taken with the action input.
    const std::vector<Key> keys = {
        k.originKey(),     k.nameKey(),      idKey("weapon", weapon, getWeaponIdFromString),
        angleKey(angle, true), k.respawnKey(), k.blacklistKey(),
        k.noarrowKey(),    k.inactiveKey(),  k.notautoKey(),
    };
    readKeys(*this, mapfile, keys, CR_BEFORE_END, k.entity);
    if (!k.build())
        return;

    auto* pickup = new object::PickUp_Weapon(_zarvel);
    pickup->setName(k.name.c_str());
    pickup->load(k.origin, weapon);
    pickup->setActive(k.inactive == 0);
    pickup->setDrawArrow(k.noarrow == 0);
    if (irr::scene::IMeshSceneNode* node = pickup->getNode())
        node->setRotation(irr::core::vector3df(static_cast<float>(angle), 0, 90));
    keepPickUp(pickup, k.respawn, k.blacklist);
}

void S_Map::addPickUpItemFF(FILE* mapfile)
{
    PickUpKeys k(_objId);
    std::string model;
    std::string id;
    std::string icon;
    int angle = mapfile::DEFAULT_ANGLE;
    // "id" comes before "icon": an icon path holding those two letters
    // together is read as the item's id.
    const std::vector<Key> keys = {
        k.originKey(),   k.nameKey(),      wordKey("model", model), wordKey("id", id),
        wordKey("icon", icon), angleKey(angle, true), k.respawnKey(), k.blacklistKey(),
        k.noarrowKey(),  k.inactiveKey(),  k.notautoKey(),
    };
    readKeys(*this, mapfile, keys, CR_BEFORE_END, k.entity);
    if (!k.build())
        return;

    auto* pickup = new object::PickUp_Item(_zarvel);
    pickup->setName(k.name.c_str());
    // The display name comes from the dialog file, if it gives one.
    pickup->setItem(id.c_str(), L"null", icon.c_str());
    pickup->load(k.origin, model);
    pickup->setActive(k.inactive == 0);
    pickup->setDrawArrow(k.noarrow == 0);
    pickup->setAuto(k.notauto == 0);
    if (irr::scene::IMeshSceneNode* node = pickup->getNode())
        node->setRotation(irr::core::vector3df(0, static_cast<float>(angle), 0));
    loadDialog(pickup);
    keepPickUp(pickup, k.respawn, k.blacklist);
}

void S_Map::addPickUpAmmoFF(FILE* mapfile)
{
    PickUpKeys k(_objId);
    int weapon = W_NULL;
    Inventory* inv = _game ? _game->getInventory() : nullptr;
    const std::vector<Key> keys = {
        k.originKey(),
        k.nameKey(),
        {"weapon",
         [&weapon, inv](const std::string& line) {
             std::string word;
             if (!mapfile::scanWord(line, word))
                 return;
             // The weapon the hero holds in that slot as the level loads.
             static const char* const SLOTS[INVENTORY_SLOT_COUNT] = {"slot0", "slot1", "slot2"};
             for (int slot = 0; slot < INVENTORY_SLOT_COUNT; ++slot) {
                 if (word == SLOTS[slot]) {
                     const Weapon* held = inv ? inv->getWeapon(slot) : nullptr;
                     weapon = held ? held->getWeapon() : W_NULL;
                     return;
                 }
             }
             weapon = getWeaponIdFromString(word.c_str());
         }},
        k.respawnKey(),
        k.blacklistKey(),
        k.noarrowKey(),
        k.inactiveKey(),
        k.notautoKey(),
    };
    readKeys(*this, mapfile, keys, CR_BEFORE_END, k.entity);
    // No clip for no weapon.
    if (!k.build() || weapon == W_NULL)
        return;

    auto* pickup = new object::PickUp_Ammo(_zarvel);
    pickup->setName(k.name.c_str());
    pickup->load(k.origin, weapon);
    pickup->setActive(k.inactive == 0);
    pickup->setDrawArrow(k.noarrow == 0);
    pickup->setAuto(k.notauto == 0);
    keepPickUp(pickup, k.respawn, k.blacklist);
}

void S_Map::addPickUpAccessoryFF(FILE* mapfile)
{
    PickUpKeys k(_objId);
    int weapon = W_LOCK91;
    int accessory = 0;
    // "notauto" is read but an accessory is always taken with the action
    // input.
    const std::vector<Key> keys = {
        k.originKey(),    k.nameKey(),       idKey("weapon", weapon, getWeaponIdFromString),
        intKey("accessory", accessory), k.respawnKey(), k.blacklistKey(),
        k.noarrowKey(),   k.inactiveKey(),   k.notautoKey(),
    };
    readKeys(*this, mapfile, keys, CR_BEFORE_END, k.entity);
    if (!k.build())
        return;

    auto* pickup = new object::PickUp_Accessory(_zarvel);
    pickup->setName(k.name.c_str());
    pickup->load(k.origin, weapon, accessory);
    pickup->setActive(k.inactive == 0);
    pickup->setDrawArrow(k.noarrow == 0);
    keepPickUp(pickup, k.respawn, k.blacklist);
}

template <class P>
void S_Map::readValuePickUp(FILE* mapfile, int& value, const entitykeys::Key& valueKey)
{
    PickUpKeys k(_objId);
    readKeys(*this, mapfile, valueKeys(k, valueKey), CR_BEFORE_END, k.entity);
    if (!k.build())
        return;
    auto* pickup = new P(_zarvel);
    pickup->setName(k.name.c_str());
    pickup->load(k.origin, value);
    pickup->setActive(k.inactive == 0);
    pickup->setAuto(k.notauto == 0);
    keepPickUp(pickup, k.respawn, k.blacklist);
}

void S_Map::addPickUpPowerFF(FILE* mapfile)
{
    int power = PWR_NONE;
    readValuePickUp<object::PickUp_Power>(mapfile, power,
                                          idKey("power", power, getPowerIdFromString));
}

void S_Map::addPickUpEquipmentFF(FILE* mapfile)
{
    int equipment = EQP_NONE;
    readValuePickUp<object::PickUp_Equipment>(
        mapfile, equipment, idKey("equipment", equipment, getEquipmentIdFromString));
}

void S_Map::addPickUpHealthFF(FILE* mapfile)
{
    int amount = 5;
    readValuePickUp<object::PickUp_Health>(mapfile, amount, intKey("amount", amount));
}

void S_Map::addPointsFF(FILE* mapfile)
{
    int amount = 500;
    readValuePickUp<object::PickUp_Points>(mapfile, amount, intKey("amount", amount));
}

void S_Map::add1UpFF(FILE* mapfile)
{
    PickUpKeys k(_objId);
    const std::vector<Key> keys = {k.originKey(), k.nameKey(), k.respawnKey(), k.blacklistKey()};
    readKeys(*this, mapfile, keys, CR_BEFORE_END, k.entity);
    if (!k.build())
        return;

    // An extra life always starts active, with its arrow, taken by touch.
    auto* pickup = new object::PickUp_1Up(_zarvel);
    pickup->setName(k.name.c_str());
    pickup->load(k.origin);
    keepPickUp(pickup, k.respawn, k.blacklist);
}
