#include "cinematics/s_testcn3.h"

S_TestCn3::S_TestCn3(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("tra_test3");
}
