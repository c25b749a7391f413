// The island: its transporter stands idle, dressed once, fading into the
// island's fog.
#include "scene/s_map.h"

#include "objects/object_transferdoor.h"

#include <cstring>

using namespace irr;

namespace realm {
struct Island;
}

template <>
void S_Map::realmScript<realm::Island>()
{
    if (std::strcmp(_sceneId, "dis_island") != 0 || _load)
        return;
    if (scene::IBillboardSceneNode* sprite =
            addTransporterSprite(core::vector3df(-128, 104, -1472)))
        sprite->setMaterialFlag(video::EMF_FOG_ENABLE, true);
    // The exit's lock and destination stay as the map made them.
    if (auto* exit = dynamic_cast<object::TransferDoor*>(object("transporter", true)))
        exit->setFader(2);
}
