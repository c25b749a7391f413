// What the training cut-scenes share: cameras made the framework's way, a
// straight flight for a node, and a walk of the hero through given points.
#pragma once

#include "player/player.h"

#include <irrlicht.h>

#include <initializer_list>
#include <vector>

namespace testcn {

// A camera at the origin looking along +Z, appended to `cameras`, then moved.
inline irr::scene::ICameraSceneNode* camera(irr::scene::ISceneManager* smgr,
                                            std::vector<irr::scene::ICameraSceneNode*>* cameras,
                                            irr::core::vector3df position)
{
    irr::scene::ICameraSceneNode* c = smgr->addCameraSceneNode(
        nullptr, irr::core::vector3df(0, 0, 0), irr::core::vector3df(0, 0, 100), -1);
    cameras->push_back(c);
    c->setPosition(position);
    return c;
}

inline void flyStraight(irr::scene::ISceneManager* smgr, irr::scene::ISceneNode* node,
                        irr::core::vector3df from, irr::core::vector3df to, irr::u32 ms)
{
    if (!node)
        return;
    irr::scene::ISceneNodeAnimator* fly = smgr->createFlyStraightAnimator(from, to, ms, false);
    node->addAnimator(fly);
    fly->drop();
}

// The path is filled anew on every frame of the step; true once the hero
// reached its last point.
inline bool walk(Player* player, irr::core::array<irr::core::vector3df>& path,
                 std::initializer_list<irr::core::vector3df> points, const char* stance)
{
    path.clear();
    for (const irr::core::vector3df& p : points)
        path.push_back(p);
    return player && player->followPath(path, stance);
}

inline irr::core::vector3df heroPosition(Player* player)
{
    return player && player->getNode() ? player->getNode()->getPosition()
                                       : irr::core::vector3df(0, 0, 0);
}

} // namespace testcn
