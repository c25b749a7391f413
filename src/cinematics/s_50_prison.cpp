#include "cinematics/s_50_prison.h"

S_50_Prison::S_50_Prison(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("sur_a_base_se_prison");
}
