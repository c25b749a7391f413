#include "cinematics/s_start.h"

S_Start::S_Start(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("arc_intro");
}
