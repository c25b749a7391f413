// What the two ship cut-scenes of the camp share: the still camera under
// the ship's route, and the ship crossing the camp with its engine sound.
#pragma once

#include "cinematics/s_cinematic.h"

namespace object {
class SoundEmitter;
}

class S_50_Ship : public S_Cinematic {
public:
    explicit S_50_Ship(Zarvel* zarvel);

protected:
    // The cut-scene's load: the weapon holstered and the one camera.
    void loadShot();
    // One frame of the flight: the ship moves `direction` (+1 in, -1 away)
    // one unit per ms of game time, and the engine's volume rises with the
    // timer coming in or falls with it going away. Returns the engine.
    object::SoundEmitter* fly(float direction);
};
