#include "cinematics/s_demoend.h"

S_DemoEnd::S_DemoEnd(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("arc_intro");
}
