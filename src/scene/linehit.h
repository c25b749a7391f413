// Where a line meets a set of triangles: what probes, sights and shots ask
// of the level, a door or a body, without the engine's three out-values.
#pragma once

#include <irrlicht.h>

// Whether `line` meets the triangles of `selector` (false without a
// collision manager or a selector); `point`, when given, takes the meeting
// point nearest to the line's start.
inline bool lineHits(irr::scene::ISceneCollisionManager* collision,
                     irr::scene::ITriangleSelector* selector, const irr::core::line3df& line,
                     irr::core::vector3df* point = nullptr)
{
    if (!collision || !selector)
        return false;
    irr::core::vector3df at;
    irr::core::triangle3df triangle;
    irr::scene::ISceneNode* node = nullptr;
    if (!collision->getCollisionPoint(line, selector, at, triangle, node))
        return false;
    if (point)
        *point = at;
    return true;
}
