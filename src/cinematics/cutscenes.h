// The cut-scenes, by the scene name that selects one. A cut-scene has its
// own files (cinematics/s_<name>.h and .cpp) and one row in the table of
// cutscenes.cpp; nothing else changes to add one.
#pragma once

#include <cstddef>
#include <string>

class Scene;
class Zarvel;

// A new cut-scene of that name (compared exactly), or null for any other
// name, which is a map level of that name.
Scene* createCutScene(Zarvel* zarvel, const std::string& name);

// Whether the name selects a cut-scene.
bool isCutScene(const std::string& name);

// How many names select a cut-scene.
std::size_t cutSceneCount();
