#include "cinematics/s_intro2.h"

S_Intro2::S_Intro2(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("arc_lockerroom");
}
