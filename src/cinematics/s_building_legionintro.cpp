#include "cinematics/s_building_legionintro.h"

S_Building_LegionIntro::S_Building_LegionIntro(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("les_building_boss_cin");
}
