#include "cinematics/s_l01fight1_start.h"

S_L01Fight1_Start::S_L01Fight1_Start(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("les_village_fight");
}
