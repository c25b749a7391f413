#include "cinematics/s_testcn2.h"

S_TestCn2::S_TestCn2(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("tra_test3");
}
