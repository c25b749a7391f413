// What Lesna's cut-scenes share: the map's characters by name, the hero's
// scripted walk through points, and the steps that wait on a talk. A name
// the map lacks, or one that is no character, gives no actor: the timeline
// goes on without him.
#pragma once

#include "ai/object_npc.h"
#include "cinematics/s_cinematic.h"
#include "hud/dialog.h"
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

// A step that waits on the talk: while it is open nothing runs, not even
// the step timer; once it is closed the timer runs, and past `ms` the step
// ends (true).
inline bool afterTalk(S_Cinematic* scene, Dialog* talk, float ms)
{
    if (talk->getActive())
        return false;
    scene->updateTimer();
    return scene->checkTimer(ms);
}

} // namespace lescn
