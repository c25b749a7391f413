#include "cinematics/s_demointro.h"

S_DemoIntro::S_DemoIntro(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("arc_intro");
}
