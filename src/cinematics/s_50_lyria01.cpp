#include "cinematics/s_50_lyria01.h"

S_50_Lyria01::S_50_Lyria01(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("sur_a_base_outside");
}
