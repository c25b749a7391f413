#include "core/savesystem.h"

SaveSystem::SaveSystem(Zarvel* zarvel) : _zarvel(zarvel), _slot(0) {}
