#include "cinematics/s_50_leaving.h"

S_50_Leaving::S_50_Leaving(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("sur_a_camp");
}
