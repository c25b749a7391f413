/*
 * Shows an item under its own model and texture and hands it to the inventory once when taken. The
 * item starts as a "null" placeholder that setItem overwrites in place, so a pointer from getItem
 * stays valid as long as the pickup lives.
 */
#include "objects/object_pickup_item.h"

#include "core/item.h"
#include "player/inventory.h"

namespace object {

PickUp_Item::PickUp_Item(Zarvel* zarvel)
    : PickUp(zarvel), _item(std::make_unique<Item>("null", L"null", "null"))
{
}

PickUp_Item::~PickUp_Item() = default;

void PickUp_Item::setItem(const char* id, const wchar_t* name, const char* icon)
{
    *_item = Item(id, name, icon);
}

void PickUp_Item::setItem(Item i)
{
    *_item = Item(i.id.c_str(), i.name.c_str(), i.icon.c_str());
}

void PickUp_Item::load(irr::core::vector3df position, std::string path)
{
    load_pickup(position, 1, irr::core::vector3df(24, 48, 24));
    _node = addMesh(path + ".b3d");
    if (_node)
        _node->setPosition(position);
    applyClassMaterial("PickUp_Item", false);
    setTextureEverywhere(_node, (path + ".png").c_str());
    placeLabels(position);
}

void PickUp_Item::draw()
{
    draw_pickup();
    if (!taken())
        return;
    // Without an inventory nothing is given, but the node still goes.
    if (_inv)
        _inv->addItem(*_item);
    removeNode();
}

} // namespace object
