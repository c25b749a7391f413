#include "cinematics/s_testcn1.h"

S_TestCn1::S_TestCn1(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("tra_test1");
}
