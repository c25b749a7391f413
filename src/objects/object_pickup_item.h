// A quest item (a key, a pass, a sample) shown with its own model, taken by
// touch into the inventory. Its display name and message come from the
// level's dialog file.
#pragma once

#include "objects/object_pickup.h"

#include <memory>
#include <string>

struct Item;

namespace object {

class PickUp_Item : public PickUp {
public:
    explicit PickUp_Item(Zarvel* zarvel);
    ~PickUp_Item() override;

    // Before load. Each text is cut to 49 characters.
    void setItem(const char* id, const wchar_t* name, const char* icon);
    void setItem(Item i);
    // Writing through it changes what the pickup gives.
    Item* getItem() { return _item.get(); }
    // `path` is the stem of the model "<path>.b3d" and its texture
    // "<path>.png".
    void load(irr::core::vector3df position, std::string path);

    void draw() override;

private:
    std::unique_ptr<Item> _item;
};

} // namespace object
