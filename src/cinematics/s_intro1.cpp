#include "cinematics/s_intro1.h"

S_Intro1::S_Intro1(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("arc_classrooms");
}
