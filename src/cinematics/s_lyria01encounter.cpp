#include "cinematics/s_lyria01encounter.h"

S_Lyria01Encounter::S_Lyria01Encounter(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("les_forest");
}
