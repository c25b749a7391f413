#include "cinematics/s_50_arrival.h"

S_50_Arrival::S_50_Arrival(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("sur_a_camp");
}
