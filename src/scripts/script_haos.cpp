// Haos: under its sky, the realm's first extra node (its storm) stays above
// the hero; the transporter room gets its transporter.
#include "scene/s_map.h"

#include "player/player.h"

#include <cstring>

using namespace irr;

namespace realm {
struct Haos;
}

template <>
void S_Map::realmScript<realm::Haos>()
{
    if (_skybox && !_node.empty() && _player && _player->getNode())
        _node.front()->setPosition(_player->getNode()->getPosition() + core::vector3df(0, 256, 0));
    if (std::strcmp(_sceneId, "hao_trans") == 0 && !_load)
        addTransporter(core::vector3df(0, 32, 0), 0);
}
