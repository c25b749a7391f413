#include "cinematics/s_cinematic.h"

S_Cinematic::S_Cinematic(Zarvel* zarvel) : S_Map(zarvel)
{
}
