// What Lesna's cut-scenes share: the map's characters by name and the steps
// that wait on a talk. A name the map lacks, or one that is no character,
// gives no actor: the timeline goes on without him.
#pragma once

#include "ai/object_npc.h"
#include "cinematics/s_cinematic.h"
#include "hud/dialog.h"
#include "scene/scene.h"

#include <irrlicht.h>

namespace lescn {

inline object::NPC* character(Scene* scene, const char* name)
{
    auto* npc = dynamic_cast<object::NPC*>(scene->object(name, true));
    return npc && npc->getNode() ? npc : nullptr;
}

// The character, held out of his own routine for this frame: the timeline
// moves him.
inline object::NPC* heldCharacter(Scene* scene, const char* name)
{
    object::NPC* npc = character(scene, name);
    if (npc)
        npc->setStatus(OS_NONE);
    return npc;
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
