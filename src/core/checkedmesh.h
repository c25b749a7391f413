// The one door through which models and levels reach the engine: the file
// is read, checked (core/meshcheck.h) and only then handed to the engine's
// loader. A refused file is named in one "ERROR : ..." line and gives no
// mesh, as a missing file does, so every caller keeps its own stand-in.
#pragma once

#include <irrlicht.h>

#include <string>
#include <vector>

// The mesh of `path`, from the engine's cache when it was loaded before;
// null when the file is missing or refused. The textures the file names are
// loaded first, and each one that cannot be is named in an "ERROR : ..." line.
// `named`, when given, tells whether a null result was already logged here
// (a refused file), so that the caller's own line is kept for a missing one.
irr::scene::IAnimatedMesh* getCheckedMesh(irr::scene::ISceneManager* smgr,
                                          const std::string& path, bool* named = nullptr);

// The same for a file already read: checked, then loaded under `path`.
irr::scene::IAnimatedMesh* loadCheckedMesh(irr::scene::ISceneManager* smgr,
                                           const std::string& path,
                                           std::vector<unsigned char>& bytes,
                                           bool* named = nullptr);
