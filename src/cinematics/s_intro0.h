// The cut-scene "intro", played in the map "arc_intro": the legend of the
// realms, twelve lines shown one at a time over five camera shots, with
// music, leading to the classroom cut-scene "intro1".
#pragma once

#include "cinematics/s_cinematic.h"
#include "core/langtext.h"

// The legend's lines, in story order.
const int INTRO_LINE_COUNT = 12;
extern const LangText INTRO_LINES[INTRO_LINE_COUNT];

class S_Intro0 : public S_Cinematic {
public:
    explicit S_Intro0(Zarvel* zarvel);

    void load() override;
    void draw() override;
};
