// What the training cut-scenes share: a straight flight for a node and the
// hero's position.
#pragma once

#include "player/player.h"

#include <irrlicht.h>

namespace testcn {

inline void flyStraight(irr::scene::ISceneManager* smgr, irr::scene::ISceneNode* node,
                        irr::core::vector3df from, irr::core::vector3df to, irr::u32 ms)
{
    if (!node)
        return;
    irr::scene::ISceneNodeAnimator* fly = smgr->createFlyStraightAnimator(from, to, ms, false);
    node->addAnimator(fly);
    fly->drop();
}

inline irr::core::vector3df heroPosition(Player* player)
{
    return player && player->getNode() ? player->getNode()->getPosition()
                                       : irr::core::vector3df(0, 0, 0);
}

} // namespace testcn
