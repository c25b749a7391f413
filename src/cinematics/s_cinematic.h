// Base of every cut-scene: a map level whose scripted timeline of camera
// shots, texts and actors plays instead of the hero's play. Until a
// cut-scene has its own timeline it loads and draws its map as a map
// level does.
#pragma once

#include "scene/s_map.h"

class S_Cinematic : public S_Map {
public:
    explicit S_Cinematic(Zarvel* zarvel);
};
