#include "cinematics/s_50_major.h"

S_50_Major::S_50_Major(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("sur_a_base_n");
}
