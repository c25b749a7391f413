#include "cinematics/s_1101end.h"

S_1101End::S_1101End(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("tei_higgate_h1");
}
