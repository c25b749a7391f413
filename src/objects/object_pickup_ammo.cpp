/*
 * Shows a small spinning crate that adds one clip to the inventory when touched. load builds a
 * Weapon of the given type, which supplies the name for the message, the id for addClip and the
 * capacity for the analyzer. It is the pickup's own object, apart from any weapon the hero
 * carries.
 */
#include "objects/object_pickup_ammo.h"

#include "core/langtext.h"
#include "player/inventory.h"
#include "player/weapon.h"

namespace object {

namespace {

// The texts of the crate, by key.
const LangText MESSAGE = {L"Clip (%ls)", L"Chargeur %ls"};
const LangText ANALYZER_NAME = {L"Clip", L"Chargeur"};
const LangText CAPACITY = {L"Capacity:", L"Capacité:"};

} // namespace

PickUp_Ammo::PickUp_Ammo(Zarvel* zarvel) : PickUp(zarvel) {}

PickUp_Ammo::~PickUp_Ammo() = default;

void PickUp_Ammo::load(irr::core::vector3df position, int weaponType)
{
    load_pickup(position, 1, irr::core::vector3df(32, 128, 32));
    const irr::core::vector3df at = position + irr::core::vector3df(0, 24, 0);
    _node = _smgr->addCubeSceneNode(16);
    if (_node) {
        // The cube of 16 becomes a crate 16 wide, 8 high and 12 deep.
        _node->setScale(irr::core::vector3df(1, 0.5f, 0.75f));
        _node->setPosition(at);
        setTextureEverywhere(_node, "crate06_front.jpg");
    }
    applyClassMaterial("PickUp_Ammo", true);
    addSpin();
    _weapon = std::make_unique<Weapon>(_zarvel, weaponType);
    const std::wstring name = widen(_weapon->getName());
    setMessage(pickupText(formatText(200, MESSAGE.get(french()), name.c_str())).c_str());
    // Measured from the raised crate: the message ends up 32 above the spot and the arrow 36,
    // instead of the 12 that load_pickup gave it.
    placeLabels(at);
}

void PickUp_Ammo::draw()
{
    draw_pickup();
    if (!taken())
        return;
    if (_inv && _weapon)
        _inv->addClip(_weapon->getWeapon(), 1);
    removeNode();
}

AnlzInfo* PickUp_Ammo::getAnalyzerInfo()
{
    // Null before load has made the weapon, or once the clip is taken.
    AnlzInfo* info = _weapon ? analyzerRecord(3) : nullptr;
    if (!info)
        return _anInfo.get();
    const std::wstring capacity = std::to_wstring(_weapon->getAttribute("capacity"));
    info->name = ANALYZER_NAME.get(french());
    info->weapon = pickupText(L"Arme:" + widen(_weapon->getName()));
    info->info = pickupText(CAPACITY.get(french()) + capacity + L"Mn");
    return info;
}

} // namespace object
