/*
 * Keeps what the hero carries in fixed arrays and one item list, and builds the scene objects that
 * his grenades and explosive charge need. The constructor puts every slot, count and selection
 * into a valid empty state, so the getters can answer before a scene exists. load() then replaces
 * the pointers that belong to a scene and leaves counts, slots and items alone. Indexes from
 * callers pass a range check before they reach an array, and a new selection first goes through
 * switchOff(). Items pass through the name table on their way into the list.
 */
#include "player/inventory.h"

#include "core/checkedmesh.h"
#include "core/csound.h"
#include "core/game.h"
#include "core/langtext.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "objects/object_grenade.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

#include <algorithm>
#include <cstring>

namespace {

// Amounts at the start of a game: -1 for the kinds that are not counted.
const std::array<int, EQP_COUNT> START_AMOUNTS = {-1, 0, 0, -1, -1, -1, 0, -1, -1};

// One row of the name table: the id to look for, how to compare it, and the name in both
// languages.
struct ItemName {
    const char* id;
    // Whether the item's id must contain this id rather than equal it:
    // numbered copies of an item share one name.
    bool contains;
    LangText name;
};

// Tried in order; the first match wins.
const ItemName ITEM_NAMES[] = {
    {"orderpass", false, {L"Order pass", L"Pass de l'Ordre"}},
    {"lootercamp_cellkey_e", false, {L"Cell E key", L"Clé de la cellule E"}},
    {"lootercamp_cellkey_g", false, {L"Cell G key", L"Clé de la cellule G"}},
    {"lootercamp_storage", false, {L"Storage room key", L"Clé stockage"}},
    {"sikarbackkey", false, {L"Sikar HQ backdoor key", L"Clé arrière QG Sikar"}},
    {"inn_roomkey_2", false, {L"Room 2 key (inn)", L"Clé de la chambre 2 (Auberge)"}},
    {"inn_roomkey_3", false, {L"Room 3 key (inn)", L"Clé de la chambre 3 (Auberge)"}},
    {"inn_roomkey_4", false, {L"Room 4 key (inn)", L"Clé de la chambre 4 (Auberge)"}},
    {"tra_test_stockkey", false, {L"Storage room key", L"Clé stockage"}},
    {"tra_test_elvaccess", false, {L"Elevator pass", L"Pass d'accès ascenseurs"}},
    {"tra_test_cellkey", false, {L"Wire", L"Fil de fer"}},
    {"magikcarrot", false, {L"Magik carrot", L"Carotte magique"}},
    {"building_machinekey_1", false, {L"Machine key 1", L"Clé Machine 1"}},
    {"building_machinekey_2", false, {L"Machine key 2", L"Clé Machine 2"}},
    {"les_cellarkey", false, {L"Room key (basement)", L"Clé de la chambre (cave)"}},
    {"les_village_h1key", false, {L"House key (Lesna)", L"Clé de Maison (Lesna)"}},
    {"les_ugkey", false, {L"Underground key", L"Clé du souterrain"}},
    {"iargegg", true, {L"Iarg'n egg", L"Oeuf de iarg'n"}},
    {"xe8_pass_lv1", true, {L"Keycard Lvl 1", L"Carte d'accès Nv.1"}},
    {"xe8_pass_lv2", true, {L"Keycard Lvl 2", L"Carte d'accès Nv.2"}},
    {"xe8_pass_lv3", true, {L"Keycard Lvl 3", L"Carte d'accès Nv.3"}},
    {"xe8_pass_lv4", true, {L"Keycard Lvl 4", L"Carte d'accès Nv.4"}},
    {"xe8_key_room302", true, {L"Room 302 key (dormitories)", L"Clé de la chambre 302 (Dortoirs)"}},
    {"les_buildingkey", true, {L"Building key", L"Clé de l'immeuble"}},
    {"les_bottle_empty", true, {L"Empty bottle", L"Flacon (vide)"}},
    {"les_bottle_liquid", true, {L"Bottle (sample)", L"Flacon (échantillon)"}},
    {"sur_a_keycard_a", true, {L"Keycard A", L"Carte d'accès lab. A"}},
    {"sur_a_keycard_b", true, {L"Keycard B", L"Carte d'accès lab. B"}},
    {"key_a", true, {L"Key A", L"Clé A"}},
};

// Given to an item that no row matches, so its name is still a readable string.
const wchar_t* const MISSING_NAME = L"Missing string";

// One bound serves weapons, equipment and powers, since all three arrays have INVENTORY_SLOT_COUNT
// entries.
bool validSlot(int n)
{
    return n >= 0 && n < INVENTORY_SLOT_COUNT;
}

bool validWeapon(int w)
{
    return w >= 0 && w < W_COUNT;
}

bool validEquipment(int e)
{
    return e >= 0 && e < EQP_COUNT;
}

bool validPower(int p)
{
    return p >= 0 && p < PWR_COUNT;
}

// The accessory of a record by its exact name; null for any other name.
template <class A>
auto accessoryField(A& a, const char* c) -> decltype(&a.suppressor)
{
    // strcmp must not be given a null pointer, so a null name is answered first, like an unknown
    // one. The result type follows the record: a const record gives a pointer to const bool, which
    // lets the getter and the setter share this lookup.
    if (!c)
        return nullptr;
    if (std::strcmp(c, "suppressor") == 0)
        return &a.suppressor;
    if (std::strcmp(c, "laser") == 0)
        return &a.laser;
    if (std::strcmp(c, "scope") == 0)
        return &a.scope;
    return nullptr;
}

} // namespace

// _smgr and _driver are taken from _device, so _device must stay declared before them in the
// class.
Inventory::Inventory(Zarvel* zarvel)
    : _zarvel(zarvel), _device(zarvel->getDevice()), _smgr(_device->getSceneManager()),
      _driver(_device->getVideoDriver()), _player(nullptr), _equipment{}, _eqpAmount{}, _power{},
      _activeEquipment(EQP_NONE), _activePower(PWR_NONE), _usePower(false), _useEquipment(false),
      _lastUsedEquipment(0), _lastUsedPower(0), _grenade{}, _explosive(nullptr), _clipCount{},
      _accessory{}, _outfit(OF_SURAJAGUY)
{
    _equipment.fill(EQP_NONE);
    _power.fill(PWR_NONE);

    log("Creating ammo");
    _clipCount.fill(0);
    _accessory.fill(Accessories());
    _eqpAmount = START_AMOUNTS;

    log("Creating weapons");
    // Each slot holds a Weapon object from here on, an empty slot being one of kind W_NULL.
    // getWeapon() therefore gives null for a bad slot number, not for an empty slot.
    for (std::unique_ptr<Weapon>& weapon : _weapon)
        weapon = std::make_unique<Weapon>(zarvel, W_NULL);

    _expSound = std::make_unique<CSound>(zarvel);
    _expSound->load("grenade.wav");
    _expSound->setRelative(true);
    _expSound->setPower(2048.0f);
}

// The weapons go before the sound. The grenades and the charge's node are plain pointers into the
// scene and are not deleted here.
Inventory::~Inventory()
{
    for (std::unique_ptr<Weapon>& weapon : _weapon)
        weapon.reset();
    _expSound.reset();
}

// Old state is dropped first: a charge still counted as planted would otherwise refer to the new,
// hidden node. If the mesh is missing, _explosive stays null, which the equipment handling tests
// before using it.
void Inventory::load()
{
    forgetOldScene();
    loadGrenades();

    _explosive = _smgr->addMeshSceneNode(getCheckedMesh(_smgr, "explosive.b3d"), nullptr, -1,
                                         irr::core::vector3df(0, 0, 0),
                                         irr::core::vector3df(0, 0, 0),
                                         irr::core::vector3df(1, 1, 1));
    // Without its mesh the engine makes no node: the charge cannot be planted.
    if (!_explosive)
        return;
    _explosive->setMaterialTexture(0, keptTexture(_zarvel, "rifle.png"));
    _explosive->setScale(irr::core::vector3df(2, 2, 2));
    _explosive->setVisible(false);

    // The explosive's material type, decided once per device; a shader
    // material that the driver refused is asked for again at the next load.
    // The inventory is the game's, which holds the device's materials.
    Game* game = _zarvel->getGame();
    // A reference into the game's table, so an assignment below is remembered for later loads.
    // With shaders on and arcade mode off, any value but -1 is kept and no new material is
    // requested.
    irr::s32& material = game->getShaderMaterials().id("Inventory explosive");
    const bool arcade = game->getArcadeMode();
    const bool shaders = _zarvel->getConfig()->shaders != 0;
    if (material == -1 && shaders && !arcade) {
        material = addTextureShaderMaterial(_driver, "shaders/texture.frag");
    } else if (!shaders || arcade) {
        material = irr::video::EMT_SOLID;
    }
    _explosive->setMaterialFlag(irr::video::EMF_FOG_ENABLE, true);
    _explosive->setMaterialFlag(irr::video::EMF_NORMALIZE_NORMALS, true);
    // -1 is no material type: solid until the shader material exists.
    const int type = material >= 0 ? material : irr::video::EMT_SOLID;
    _explosive->setMaterialType(static_cast<irr::video::E_MATERIAL_TYPE>(type));
}

// The pointers are cleared before the scene is looked up, so an early return leaves nulls, which
// the throw passes over, and not grenades of the previous scene.
void Inventory::loadGrenades()
{
    _grenade.fill(nullptr);
    Game* game = _zarvel->getGame();
    SceneHandler* handler = game ? game->getSceneHandler() : nullptr;
    Scene* scene = handler ? handler->getScene() : nullptr;
    // Without a scene to own them there is nowhere to throw them.
    if (!scene)
        return;
    // Taken by reference, so the new grenade is stored in the pool itself.
    for (object::Grenade*& grenade : _grenade) {
        grenade = new object::Grenade(_zarvel);
        irr::scene::IMeshSceneNode* node = _smgr->addMeshSceneNode(
            getCheckedMesh(_smgr, "grenade.b3d"), nullptr, -1, irr::core::vector3df(0, 0, 0),
            irr::core::vector3df(0, 0, 0), irr::core::vector3df(1, 1, 1));
        // Without its mesh the engine makes no node; the grenade then flies
        // as its own small sphere.
        if (node)
            node->setMaterialTexture(0, keptTexture(_zarvel, "rifle.png"));
        // Parked far below the level, then made inactive and hidden. Inactive is what marks a
        // grenade as ready to throw. The hiding comes after load(), which is handed the node.
        grenade->load(irr::core::vector3df(0, -10000, 0), irr::core::vector3df(0, 0, 0), 1.0f,
                      node);
        grenade->setActive(false);
        grenade->getNode()->setVisible(false);
        grenade->setName("Grenade");
        // The scene's list and _grenade now hold the same pointer, so a grenade removed from the
        // list must not be used through the pool.
        scene->getObject()->push_back(grenade);
    }
}

Weapon* Inventory::getWeapon(int n) const
{
    return validSlot(n) ? _weapon[n].get() : nullptr;
}

// The slot number is the player's; getWeapon() checks it, so a bad one gives null too.
Weapon* Inventory::getActiveWeapon() const
{
    Game* game = _zarvel->getGame();
    Player* player = game ? game->getPlayer() : nullptr;
    return player ? getWeapon(player->getActiveSlot()) : nullptr;
}

int Inventory::getClipCount(int w) const
{
    return validWeapon(w) ? _clipCount[w] : 0;
}

// No upper limit is applied: the cap in handle() covers equipment amounts, not clips.
void Inventory::addClip(int w, int n)
{
    if (validWeapon(w))
        _clipCount[w] += n;
}

void Inventory::remClip(int w, int n)
{
    if (validWeapon(w))
        _clipCount[w] -= n;
}

void Inventory::setClipCount(int w, int n)
{
    if (validWeapon(w))
        _clipCount[w] = n;
}

bool Inventory::getAccessory(int w, const char* c) const
{
    if (!validWeapon(w))
        return false;
    const bool* field = accessoryField(_accessory[w], c);
    return field ? *field : false;
}

void Inventory::setAccessory(int w, const char* c, bool b)
{
    if (!validWeapon(w))
        return;
    if (bool* field = accessoryField(_accessory[w], c))
        *field = b;
}

// A number out of range leaves the current outfit as it was.
void Inventory::setOutfit(int outfit)
{
    if (outfit >= 0 && outfit < OF_COUNT)
        _outfit = outfit;
}

int Inventory::getEquipment(int id) const
{
    return validSlot(id) ? _equipment[id] : -1;
}

// Fills the slot without selecting it, and does not check whether another slot holds the same
// kind.
void Inventory::setEquipment(int id, int equipment)
{
    if (validSlot(id) && validEquipment(equipment))
        _equipment[id] = equipment;
}

int Inventory::getEquipmentAmount(int id) const
{
    return validEquipment(id) ? _eqpAmount[id] : -1;
}

void Inventory::setEquipmentAmount(int id, int a)
{
    if (!validEquipment(id))
        return;
    // An amount of 5 for EQP_XRAY is stored as -1. An amount of 12 for EQP_GRENADE is stored as 12
    // and cut to 9 by the next handle().
    if (id == EQP_NVG || id == EQP_XRAY || id == EQP_RADAR)
        a = -1;
    _eqpAmount[id] = a;
}

void Inventory::setActiveEquipment(int e)
{
    if (!validEquipment(e))
        return;
    // Must come before the assignment: switchOff() reads the old selection to choose the ending
    // steps. Selecting the same kind again also ends its use.
    switchOff();
    _activeEquipment = e;
}

int Inventory::getUsedEquipment() const
{
    return _useEquipment ? _activeEquipment : EQP_NONE;
}

// Sets the bare flag without any switching-off steps. As selecting also clears it, the flag is
// never true while EQP_NONE is selected.
void Inventory::setUseEquipment(bool use)
{
    if (_activeEquipment != EQP_NONE)
        _useEquipment = use;
}

int Inventory::getPower(int id) const
{
    return validSlot(id) ? _power[id] : -1;
}

void Inventory::setPower(int id, int power)
{
    if (validSlot(id) && validPower(power))
        _power[id] = power;
}

void Inventory::setActivePower(int p)
{
    if (!validPower(p))
        return;
    // Before the assignment, as for equipment: ending stop-time also restores the look of the
    // scene, and that depends on the old power.
    switchOff();
    _activePower = p;
}

int Inventory::getUsedPower() const
{
    return _usePower ? _activePower : PWR_NONE;
}

void Inventory::setUsePower(bool use)
{
    if (_activePower != PWR_NONE)
        _usePower = use;
}

// The id is cut as the stored ones are, so an overlong id still finds its item.
bool Inventory::getItem(const char* id) const
{
    const std::string key = Item::cut(id);
    return std::any_of(_item.begin(), _item.end(),
                       [&key](const Item& item) { return item.id == key; });
}

void Inventory::addItem(const char* id, const wchar_t* name, const char* icon)
{
    // The name passed is not used: the table gives it.
    (void)name;
    Item item(id, L"", icon);
    setItemName(&item);
    _item.push_back(item);
}

void Inventory::addItem(Item item)
{
    // The record may have been filled field by field: keep it to size.
    item.id = Item::cut(item.id.c_str());
    item.icon = Item::cut(item.icon.c_str());
    setItemName(&item);
    _item.push_back(item);
}

// Removes the oldest match. With two entries of the same id, one remains and getItem() still
// returns true.
void Inventory::remItem(const char* id)
{
    const std::string key = Item::cut(id);
    auto it = std::find_if(_item.begin(), _item.end(),
                           [&key](const Item& item) { return item.id == key; });
    if (it != _item.end())
        _item.erase(it);
}

void Inventory::setItemName(Item* item)
{
    if (!item)
        return;
    // The language is read when the item is named and the text is stored in it, so a later change
    // of language shows only after the item is named again.
    const bool french = frenchLanguage(_zarvel);
    for (const ItemName& row : ITEM_NAMES) {
        // "xe8_pass_lv1_2" contains "xe8_pass_lv1" and becomes the level 1 keycard, while
        // "orderpass_2" fails the exact test. Order matters for short ids: "les_buildingkey_a"
        // also contains "key_a", but the building key's row stands earlier and wins.
        const bool match = row.contains ? item->id.find(row.id) != std::string::npos
                                        : item->id == row.id;
        if (match) {
            item->name = row.name.get(french);
            return;
        }
    }
    item->name = MISSING_NAME;
}
