#include "cinematics/s_haosintroduction.h"

S_HaosIntroduction::S_HaosIntroduction(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("hao_roads");
}
