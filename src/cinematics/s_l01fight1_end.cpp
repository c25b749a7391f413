#include "cinematics/s_l01fight1_end.h"

S_L01Fight1_End::S_L01Fight1_End(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("les_village_fight");
}
