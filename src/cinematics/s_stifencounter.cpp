#include "cinematics/s_stifencounter.h"

S_StifEncounter::S_StifEncounter(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("les_building");
}
