// The few places where the engine's 1.8 interface is spelled differently
// from the one the game was first written against.
#pragma once

#include <irrlicht.h>

namespace irrcompat {

// Mounts a zip archive; case and paths ignored as asked.
inline bool addZipFileArchive(irr::io::IFileSystem* fs, const char* name, bool ignoreCase,
                              bool ignorePaths)
{
    return fs->addFileArchive(name, ignoreCase, ignorePaths, irr::io::EFAT_ZIP);
}

inline void setResizeAble(irr::IrrlichtDevice* device, bool resize)
{
    device->setResizable(resize);
}

} // namespace irrcompat
