// The cut-scene "50_major", played in the map "sur_a_base_n": a sniper's
// shot, the hero runs for cover and crouches, and the camera zooms onto the
// Major, who speaks.
#pragma once

#include "cinematics/s_cinematic.h"

#include <memory>

class CSound;

class S_50_Major : public S_Cinematic {
public:
    explicit S_50_Major(Zarvel* zarvel);
    ~S_50_Major() override;

    void load() override;
    void draw() override;

private:
    std::unique_ptr<CSound> _hls0Shot;
};
