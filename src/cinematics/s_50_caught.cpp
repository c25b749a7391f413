#include "cinematics/s_50_caught.h"

S_50_Caught::S_50_Caught(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("sur_a_base_stocks");
}
