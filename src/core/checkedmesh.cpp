/*
 * Turns a model or level file into an engine mesh in stages: cache lookup, reading the whole file
 * into memory, checking the bytes, loading the textures they name, then parsing. Any stage that
 * rejects the file ends in one shared helper that logs the reason and sets the caller's flag. A
 * texture that fails is only logged, so the mesh still loads without it.
 */
#include "core/checkedmesh.h"

#include "core/libs.h"
#include "core/meshcheck.h"

#include <algorithm>
#include <vector>

using namespace irr;

namespace {

// Far above any model or level of the game; the file is read whole.
const long MAX_MESH_FILE = 256L << 20;

// The extensions the level loader tries for a texture name without one.
const char* const LEVEL_TEXTURE_EXTENSIONS[] = {".jpg", ".jpeg", ".png", ".dds",
                                                 ".tga", ".bmp",  ".pcx"};

// Only all-lower or all-upper case counts: "a.bsp" and "a.BSP" are levels, "a.Bsp" is treated as a
// model.
bool isLevel(const std::string& path)
{
    // The length test must come first: on a shorter path size() - 4 would wrap round and compare
    // would throw.
    return path.size() >= 4 && (path.compare(path.size() - 4, 4, ".bsp") == 0 ||
                                path.compare(path.size() - 4, 4, ".BSP") == 0);
}

// Where the engine's loaders will find a texture name, or "" when nowhere.
std::string findTexture(io::IFileSystem* fs, const std::string& name, bool level)
{
    if (level) {
        for (const char* ext : LEVEL_TEXTURE_EXTENSIONS)
            if (fs->existFile((name + ext).c_str()))
                return name + ext;
        return "";
    }
    std::string file = name;
    // A model naming "tex\wall.jpg" is tried as "tex/wall.jpg", then as plain "wall.jpg".
    std::replace(file.begin(), file.end(), '\\', '/');
    if (fs->existFile(file.c_str()))
        return file;
    const io::path base = fs->getFileBasename(file.c_str());
    if (fs->existFile(base))
        return base.c_str();
    return "";
}

// Loads the textures ahead of the engine's loader (which then finds them in
// the driver's cache) so that each one that fails is named once.
void loadTextures(scene::ISceneManager* smgr, const std::string& path,
                  std::vector<std::string> names, bool level)
{
    // unique drops only neighbouring duplicates, so the names have to be sorted first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    io::IFileSystem* fs = smgr->getFileSystem();
    video::IVideoDriver* driver = smgr->getVideoDriver();
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        const std::string file = findTexture(fs, name, level);
        if (file.empty())
            log("ERROR : " + path + " : texture \"" + name + "\" not found");
        else if (!driver->getTexture(file.c_str()))
            log("ERROR : " + path + " : texture \"" + file + "\" cannot be loaded");
    }
}

scene::IAnimatedMesh* refuseMesh(const std::string& path, const std::string& problem, bool* named)
{
    log("ERROR : " + path + " : " + problem);
    if (named)
        *named = true;
    return nullptr;
}

} // namespace

scene::IAnimatedMesh* getCheckedMesh(scene::ISceneManager* smgr, const std::string& path,
                                     bool* named)
{
    if (named)
        *named = false;
    auto refuse = [&](const std::string& problem) { return refuseMesh(path, problem, named); };
    // A cached mesh skips reading and checking, and `named` stays false.
    if (scene::IAnimatedMesh* cached = smgr->getMeshCache()->getMeshByName(path.c_str()))
        return cached;

    io::IFileSystem* fs = smgr->getFileSystem();
    io::IReadFile* file = fs->createAndOpenFile(path.c_str());
    // Nothing is logged here and `named` stays false, which tells the caller that the file is
    // missing.
    if (!file)
        return nullptr;
    const long size = file->getSize();
    // The upper limit also keeps the size within the 32-bit casts below.
    if (size < 0 || size > MAX_MESH_FILE) {
        file->drop();
        return refuse(std::to_string(size) + " bytes is no model or level");
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    // An empty file skips the read, so 0 equals 0 and the check decides on it.
    const s32 got = size > 0 ? file->read(bytes.data(), static_cast<u32>(size)) : 0;
    file->drop();
    if (got != size)
        return refuse("cannot be read");

    return loadCheckedMesh(smgr, path, bytes, named);
}

scene::IAnimatedMesh* loadCheckedMesh(scene::ISceneManager* smgr, const std::string& path,
                                      std::vector<unsigned char>& bytes, bool* named)
{
    // Reset here too, since this function can be called directly.
    if (named)
        *named = false;
    auto refuse = [&](const std::string& problem) { return refuseMesh(path, problem, named); };
    const MeshVerdict verdict = checkMeshFile(path, bytes.data(), bytes.size());
    if (!verdict.ok)
        return refuse(verdict.problem);
    loadTextures(smgr, path, verdict.textures, isLevel(path));

    // The engine reads the very bytes that were checked.
    io::IReadFile* checked = smgr->getFileSystem()->createMemoryReadFile(
        bytes.data(), static_cast<s32>(bytes.size()), path.c_str(), false);
    // The `false` above leaves the memory with `bytes`, which must therefore outlive this call.
    scene::IAnimatedMesh* mesh = smgr->getMesh(checked);
    checked->drop();
    if (!mesh)
        return refuse("the engine could not load it");
    return mesh;
}
