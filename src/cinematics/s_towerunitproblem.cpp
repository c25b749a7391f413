#include "cinematics/s_towerunitproblem.h"

S_TowerUnitProblem::S_TowerUnitProblem(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("les_building_entrance");
}
