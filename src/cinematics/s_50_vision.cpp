#include "cinematics/s_50_vision.h"

S_50_Vision::S_50_Vision(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("sur_a_base_se_prison_cell2");
}
