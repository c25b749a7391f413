#include "cinematics/s_12_legion.h"

S_12_Legion::S_12_Legion(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("tei_thecube_temple");
}
