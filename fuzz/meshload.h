// Shared by the model and level targets: what the checks accept is handed
// to the engine's own loader on the null driver, as the game would.
#pragma once

#include "core/meshcheck.h"

#include <irrlicht.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

inline irr::scene::ISceneManager* fuzzSceneManager()
{
    static irr::IrrlichtDevice* device = [] {
        irr::IrrlichtDevice* d = irr::createDevice(irr::video::EDT_NULL);
        if (!d)
            std::abort();
        d->getLogger()->setLogLevel(irr::ELL_NONE);
        return d;
    }();
    return device->getSceneManager();
}

// Checks the bytes and, when they pass, loads them and lets the mesh go.
inline void checkThenLoad(const char* name, const uint8_t* data, size_t size)
{
    const MeshVerdict verdict = checkMeshFile(name, data, size);
    if (!verdict.ok)
        return;
    irr::scene::ISceneManager* smgr = fuzzSceneManager();
    irr::io::IReadFile* file = smgr->getFileSystem()->createMemoryReadFile(
        const_cast<uint8_t*>(data), static_cast<irr::s32>(size), name, false);
    irr::scene::IAnimatedMesh* mesh = smgr->getMesh(file);
    file->drop();
    if (mesh) {
        // Walk what the engine built, as the game's nodes and selectors do.
        irr::scene::IMesh* frame = mesh->getMesh(0);
        for (irr::u32 b = 0; frame && b < frame->getMeshBufferCount(); ++b)
            (void)frame->getMeshBuffer(b)->getBoundingBox();
        smgr->getMeshCache()->removeMesh(mesh);
    }
}
