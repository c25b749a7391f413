/*
 * Lays a weapon on the floor and passes it to the hero on a take. Each draw lets the base pickup
 * test for a take, then looks for the same weapon in the inventory, which sets the mode for later
 * takes and the message. Taking a weapon not yet carried re-arms one of the inventory's own weapon
 * objects, adds a clip and may be recorded; a carried one yields just the clip. The Weapon built
 * in load stays with the pickup as the source of id, type, name and statistics.
 */
#include "objects/object_pickup_weapon.h"

#include "core/game.h"
#include "core/langtext.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"

namespace object {

namespace {

// The texts of the weapon on the floor, by key.
const LangText AMMUNITION = {L"%ls ammo", L"Munitions %ls"};
const LangText REPLACES = {L"%ls (will replace %ls)", L"%ls (remplacera %ls)"};
const LangText ANALYZER_STATS = {L"Power:%d;Capacity:%dMn", L"Puissance:%d;Capacité:%dMn"};
const LangText ANALYZER_FIRE = {L"RateOF:%drnd/min;Range:%dm", L"Cadence:%dcps/min;Portée:%dm"};

// A slot counts as free both when it has no weapon object and when its object holds W_NULL.
bool holdsWeapon(const Weapon* w)
{
    return w && w->getWeapon() != W_NULL;
}

} // namespace

PickUp_Weapon::PickUp_Weapon(Zarvel* zarvel)
    : PickUp(zarvel), _weaponSlot(_inv ? _inv->getActiveWeapon() : nullptr), _addToPmgr(true)
{
}

PickUp_Weapon::~PickUp_Weapon() = default;

void PickUp_Weapon::load(irr::core::vector3df position, int weapon)
{
    load_pickup(position, 1, irr::core::vector3df(32, 128, 32));
    _node = addMesh("models/lock91.b3d");
    log("Creating weapon");
    _weapon = std::make_unique<Weapon>(_zarvel, weapon);
    log("Configuring node");
    _weapon->configureNode(_node, 0);
    log("Setting pos");
    const irr::core::vector3df at = position + irr::core::vector3df(0, 2, 0);
    // The pose is set after configureNode, so these values for the floor are the ones that stay.
    if (_node) {
        _node->setPosition(at);
        _node->setRotation(irr::core::vector3df(0, 0, 90));
        _node->setScale(irr::core::vector3df(12, 12, 12));
    }
    setMessage(pickupText(widen(_weapon->getName())).c_str());
    placeLabels(at);
    // Starts in action mode; the first draw switches to touch if the hero already carries this
    // weapon.
    _auto = false;
}

bool PickUp_Weapon::carried() const
{
    if (!_inv || !_weapon)
        return false;
    for (int slot = 0; slot < INVENTORY_SLOT_COUNT; ++slot) {
        const Weapon* w = _inv->getWeapon(slot);
        if (w && w->getWeapon() == _weapon->getWeapon())
            return true;
    }
    return false;
}

std::wstring PickUp_Weapon::describe(bool isCarried) const
{
    const std::wstring name = widen(_weapon->getName());
    if (isCarried)
        return formatText(200, AMMUNITION.get(french()), name.c_str());

    // Foretells the choice made by takeIntoSlot without changing a slot, so the two must be kept
    // in step. With both handgun slots held and slot 2 active, a handgun would go to slot 0, so
    // that weapon is named; with slot 0 or 1 active it is the active weapon. A free slot leaves
    // going null and the message shows the name alone.
    const Weapon* going = nullptr;
    if (_weapon->getType() == W_T_HANDGUN) {
        if (holdsWeapon(_inv->getWeapon(0)) && holdsWeapon(_inv->getWeapon(1)))
            going = _player && _player->getActiveSlot() == 2 ? _inv->getWeapon(0)
                                                             : _inv->getActiveWeapon();
    } else if (holdsWeapon(_inv->getWeapon(2))) {
        going = _inv->getWeapon(2);
    }
    if (!going)
        return name;
    const std::wstring other = widen(going->getName());
    return formatText(200, REPLACES.get(french()), name.c_str(), other.c_str());
}

void PickUp_Weapon::draw()
{
    draw_pickup();
    if (!_active || !_weapon || !_inv)
        return;

    // Worked out before the take is handled: afterwards the weapon would be found in a slot, and a
    // first take would pass for a refill.
    const bool isCarried = carried();
    // The mode that the next frame's take follows.
    _auto = isCarried;
    setMessage(pickupText(describe(isCarried)).c_str());

    if (!taken())
        return;
    const int id = _weapon->getWeapon();
    if (!_auto) {
        takeIntoSlot();
        _inv->addClip(id, 1);
        if (_addToPmgr)
            if (ProgressManager* pmgr = _zarvel->getGame()->getProgressManager())
                pmgr->addWeapon(id);
    } else {
        _inv->addClip(id, 1);
    }
    removeNode();
}

void PickUp_Weapon::takeIntoSlot()
{
    if (!_player)
        return;
    const int id = _weapon->getWeapon();
    if (_weapon->getType() == W_T_HANDGUN) {
        // Leaves the long-arm slot first, so that with both handgun slots full the new handgun
        // replaces slot 0 and not the long arm.
        if (_player->getActiveSlot() == 2)
            _player->setSlot(0);
        // A free handgun slot is filled first.
        if (!holdsWeapon(_inv->getWeapon(0)))
            _player->setSlot(0);
        else if (!holdsWeapon(_inv->getWeapon(1)))
            _player->setSlot(1);
        // Read after the setSlot calls, because they decide which weapon is the active one.
        _weaponSlot = _inv->getActiveWeapon();
        if (_weaponSlot) {
            _weaponSlot->setWeapon(id);
            _weaponSlot->configureNode(_player->getActiveWeaponNode(), _player->getActiveSlot());
        }
    } else {
        _player->setSlot(2);
        _weaponSlot = _inv->getWeapon(2);
        if (_weaponSlot) {
            _weaponSlot->setWeapon(id);
            _weaponSlot->configureNode(_player->getWeaponNode(2), 2);
        }
    }
}

AnlzInfo* PickUp_Weapon::getAnalyzerInfo()
{
    AnlzInfo* info = _weapon ? analyzerRecord(3) : nullptr;
    if (!info)
        return _anInfo.get();
    const int cadence = _weapon->getAttribute("cadence");
    // Shots a minute; a weapon without a cadence reads 0.
    const int rate = cadence > 0 ? static_cast<int>(1000.0f / static_cast<float>(cadence) * 60.0f) : 0;
    const int power = _weapon->getAttribute("power");
    const int capacity = _weapon->getAttribute("capacity");
    // A precision of 5 reads as a range of 50 m, just as a cadence of 100 gives 1000 / 100 * 60 =
    // 600 shots a minute.
    const int range = _weapon->getAttribute("precision") * 10;
    info->name = pickupText(widen(_weapon->getName()));
    info->weapon = pickupText(formatText(200, ANALYZER_STATS.get(french()), power, capacity));
    info->info = pickupText(formatText(200, ANALYZER_FIRE.get(french()), rate, range));
    return info;
}

} // namespace object
