// The cut-scene "intro1", played in the map "arc_classrooms": the first
// lesson at the Order's school. The classroom dialog plays in three parts
// with a zoom, a pan and a change of shot between them; then the classroom
// becomes playable.
#pragma once

#include "cinematics/s_cinematic.h"

class S_Intro1 : public S_Cinematic {
public:
    explicit S_Intro1(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
