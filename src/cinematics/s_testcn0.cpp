#include "cinematics/s_testcn0.h"

S_TestCn0::S_TestCn0(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("tra_test0");
}
