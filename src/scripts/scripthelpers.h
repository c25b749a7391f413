// Small lookups the realm scripts share: a dialog page read once, and a map
// object taken as a door or an exit when it is one.
#pragma once

#include "hud/dialog.h"
#include "objects/object.h"
#include "objects/object_door.h"
#include "objects/object_transferdoor.h"

// Page `page` of the object's dialog was read: the mark is cleared, so a
// terminal or a character answers once per reading.
inline bool takeRead(Object* o, unsigned int page)
{
    Page* p = o->getDialog(false)->getPage(page);
    if (!p->read)
        return false;
    p->read = false;
    return true;
}

// Page `page` of the object's dialog is read; the mark stays.
inline bool pageRead(Object* o, unsigned int page)
{
    return o->getDialog(false)->getPage(page)->read;
}

// The object as an exit or a door; null when it is neither (the scene's
// placeholder for a name the map lacks, or an entity of another class).
inline object::TransferDoor* exitDoor(Object* o)
{
    return dynamic_cast<object::TransferDoor*>(o);
}

inline object::Door* door(Object* o)
{
    return dynamic_cast<object::Door*>(o);
}
