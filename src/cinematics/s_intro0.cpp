#include "cinematics/s_intro0.h"

S_Intro0::S_Intro0(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("arc_intro");
}
