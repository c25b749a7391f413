// Byte-level checks of the model (.b3d) and level (.bsp) files before the
// engine reads them. The engine's loaders follow sizes, counts and indices
// as they find them, so a damaged file crashes or exhausts memory inside
// them; these checks make sure that every size lies inside its parent and
// the file, that every count fits in the bytes left, and that every index
// names something that exists. They take bytes and return a verdict.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct MeshVerdict {
    bool ok = true;
    std::string problem;               // what is wrong, when not ok
    std::vector<std::string> textures; // texture names the file asks for
};

// A Blitz3D model: BB3D with its TEXS, BRUS and NODE tree.
MeshVerdict checkB3D(const unsigned char* data, std::size_t size);

// A Quake 3 level (IBSP 46 or 47): the lump directory, the faces' ranges
// and indices, the models, the texts.
MeshVerdict checkBSP(const unsigned char* data, std::size_t size);

// By the file name's extension (case ignored); files of other kinds pass.
MeshVerdict checkMeshFile(const std::string& name, const unsigned char* data,
                          std::size_t size);
