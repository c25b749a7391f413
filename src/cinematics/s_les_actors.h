// What Lesna's cut-scenes share: the map's characters by name, and the
// hero's scripted walk through points. A name the map lacks, or one that
// is no character, gives no actor: the timeline goes on without him.
#pragma once

#include "ai/object_npc.h"
#include "player/player.h"
#include "scene/scene.h"

#include <irrlicht.h>

#include <initializer_list>

namespace lescn {

inline object::NPC* character(Scene* scene, const char* name)
{
    auto* npc = dynamic_cast<object::NPC*>(scene->object(name, true));
    return npc && npc->getNode() ? npc : nullptr;
}

// The path is filled anew on every frame of a walk; true once the hero
// reached its last point.
inline bool walk(Player* hero, irr::core::array<irr::core::vector3df>& path,
                 std::initializer_list<irr::core::vector3df> points, const char* stance)
{
    path.clear();
    for (const irr::core::vector3df& p : points)
        path.push_back(p);
    return hero && hero->followPath(path, stance);
}

} // namespace lescn
