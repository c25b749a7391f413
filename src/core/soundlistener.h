// What positional sound needs of the one who hears: where his ear is and
// which way he listens. The game hands one down (Game::getListener), so the
// sound layer never reaches for the hero.
#pragma once

#include <irrlicht.h>

class SoundListener {
public:
    virtual ~SoundListener() = default;

    // The ear's node; null while there is none (the listener then stays at
    // the origin).
    virtual irr::scene::ISceneNode* listenerNode() const = 0;
    // Whether he aims: he hears the way he faces then, else the way the
    // camera rig looks.
    virtual bool listenerAims() const = 0;
    // The point he looks at, where a sound heard alike everywhere plays.
    virtual irr::core::vector3df listenerSight() const = 0;
};
