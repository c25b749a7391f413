// Every level the catalogue names loads through the engine's BSP loader as a
// scene loads it: textured, lightmapped geometry with a floor that the
// collision rays find where the level's description puts it.
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
using namespace irr;
using testing_support::gameDir;
using testing_support::readLines;
using testing_support::sourceDir;

namespace {

// A box of the level description, in its z-up axes.
struct Box {
    float lo[3];
    float hi[3];
};

struct Layout {
    bool hasRoom = false;
    Box firstRoom{};
    std::vector<Box> blocks;
};

std::vector<std::string> cataloguedLevels()
{
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(sourceDir() + "/tools/catalogue"))
        if (f.path().extension() == ".txt")
            files.push_back(f.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> levels;
    for (const fs::path& f : files)
        for (const std::string& line : readLines(f.string())) {
            std::istringstream in(line);
            std::string where, path;
            if (in >> where >> path && where == "archive" && fs::path(path).extension() == ".bsp")
                levels.push_back(path);
        }
    return levels;
}

bool readBox(std::istringstream& in, Box& box)
{
    return static_cast<bool>(in >> box.lo[0] >> box.lo[1] >> box.lo[2]
                                >> box.hi[0] >> box.hi[1] >> box.hi[2]);
}

// The first room and the blocks of data/levels/<name>.txt.
Layout readLayout(const std::string& name)
{
    Layout layout;
    for (std::string line : readLines(sourceDir() + "/data/levels/" + name + ".txt")) {
        line = line.substr(0, line.find('#'));
        std::istringstream in(line);
        std::string keyword, label;
        Box box;
        if (!(in >> keyword))
            continue;
        if (keyword == "room" && !layout.hasRoom && in >> label && readBox(in, box)) {
            layout.firstRoom = box;
            layout.hasRoom = true;
        } else if (keyword == "block" && in >> label && readBox(in, box)) {
            layout.blocks.push_back(box);
        }
    }
    return layout;
}

// Height of what stands highest at (x, y) in the first room: its floor or
// the top of a block there.
float groundAt(const Layout& layout, float x, float y)
{
    float ground = layout.firstRoom.lo[2];
    for (const Box& b : layout.blocks)
        if (b.lo[0] < x && x < b.hi[0] && b.lo[1] < y && y < b.hi[1] && b.hi[2] < layout.firstRoom.hi[2]
            && b.lo[2] >= layout.firstRoom.lo[2])
            ground = std::max(ground, b.hi[2]);
    return ground;
}

std::int32_t readInt(const std::vector<char>& data, std::size_t at)
{
    std::int32_t value = 0;
    std::memcpy(&value, data.data() + at, sizeof value);
    return value;
}

// How many triangle corners the file's polygon and mesh faces ask for, read
// from the archive; -1 when the file is too damaged to tell.
long fileIndexCount(io::IFileSystem* files, const std::string& path)
{
    io::IReadFile* file = files->createAndOpenFile(path.c_str());
    if (!file)
        return -1;
    std::vector<char> data(static_cast<std::size_t>(file->getSize()));
    const bool read = file->read(data.data(), data.size()) == static_cast<s32>(data.size());
    file->drop();
    const std::size_t facesEntry = 8 + 8 * 13;
    const std::size_t faceSize = 104;
    if (!read || data.size() < facesEntry + 8)
        return -1;
    const std::int32_t offset = readInt(data, facesEntry);
    const std::int32_t length = readInt(data, facesEntry + 4);
    if (offset < 0 || length < 0 || static_cast<std::size_t>(offset) + length > data.size())
        return -1;
    long corners = 0;
    for (std::size_t at = offset; at + faceSize <= static_cast<std::size_t>(offset) + length;
         at += faceSize) {
        const std::int32_t type = readInt(data, at + 8);
        if (type == 1 || type == 3)
            corners += readInt(data, at + 24);
    }
    return corners;
}

// A null-driver device with the built archive mounted as the game mounts it.
IrrlichtDevice* mountedDevice()
{
    IrrlichtDevice* device = createDevice(video::EDT_NULL);
    if (device && !device->getFileSystem()->addFileArchive((gameDir() + "/data.bin").c_str(),
                                                           true, true, io::EFAT_ZIP)) {
        device->drop();
        return nullptr;
    }
    return device;
}

// The name a scene asks the engine for: "<scene>.bsp", without the folder.
std::string sceneFile(const std::string& path)
{
    return fs::path(path).filename().string();
}

} // namespace

TEST(Levels, TheCatalogueNamesTheLevelsTheGameStartsIn)
{
    const std::vector<std::string> levels = cataloguedLevels();
    for (const char* name : {"test_box.bsp", "sur_sghouse_day.bsp", "arc_intro.bsp"})
        EXPECT_NE(std::find_if(levels.begin(), levels.end(),
                               [&](const std::string& p) { return sceneFile(p) == name; }),
                  levels.end())
            << name;
}

TEST(Levels, EveryLevelLoadsAsTexturedLightmappedGeometry)
{
    for (const std::string& path : cataloguedLevels()) {
        SCOPED_TRACE(path);
        IrrlichtDevice* device = mountedDevice();
        ASSERT_NE(device, nullptr);
        scene::IAnimatedMesh* mesh = device->getSceneManager()->getMesh(sceneFile(path).c_str());
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getMeshType(), scene::EAMT_BSP);
        scene::IMesh* world = mesh->getMesh(0);
        ASSERT_NE(world, nullptr);
        ASSERT_GT(world->getMeshBufferCount(), 0u);

        // A face whose texture is missing is dropped with its buffer, so
        // every corner the file asks for must have arrived.
        long indices = 0;
        for (u32 i = 0; i < world->getMeshBufferCount(); ++i) {
            const scene::IMeshBuffer* buffer = world->getMeshBuffer(i);
            const video::SMaterial& material = buffer->getMaterial();
            EXPECT_NE(material.getTexture(0), nullptr) << "buffer " << i;
            EXPECT_NE(material.getTexture(1), nullptr) << "buffer " << i << " has no lightmap";
            EXPECT_EQ(material.MaterialType, video::EMT_LIGHTMAP_M4) << "buffer " << i;
            indices += buffer->getIndexCount();
        }
        EXPECT_EQ(indices, fileIndexCount(device->getFileSystem(), path));

        // The engine is y-up: the level's (x, y, z) arrives as (x, z, y).
        const Layout layout = readLayout(fs::path(path).stem().string());
        ASSERT_TRUE(layout.hasRoom);
        const Box& room = layout.firstRoom;
        const core::aabbox3df bounds = world->getBoundingBox();
        EXPECT_TRUE(bounds.isPointInside(core::vector3df(room.lo[0], room.lo[2], room.lo[1])));
        EXPECT_TRUE(bounds.isPointInside(core::vector3df(room.hi[0], room.hi[2], room.hi[1])));
        device->drop();
    }
}

TEST(Levels, ARayDownFromTheFirstRoomsMiddleMeetsWhatStandsThere)
{
    for (const std::string& path : cataloguedLevels()) {
        SCOPED_TRACE(path);
        const Layout layout = readLayout(fs::path(path).stem().string());
        ASSERT_TRUE(layout.hasRoom);
        const Box& room = layout.firstRoom;
        const float x = (room.lo[0] + room.hi[0]) / 2;
        const float y = (room.lo[1] + room.hi[1]) / 2;

        IrrlichtDevice* device = mountedDevice();
        ASSERT_NE(device, nullptr);
        scene::ISceneManager* smgr = device->getSceneManager();
        scene::IAnimatedMesh* mesh = smgr->getMesh(sceneFile(path).c_str());
        ASSERT_NE(mesh, nullptr);
        scene::ITriangleSelector* selector =
            smgr->createOctreeTriangleSelector(mesh->getMesh(0), nullptr, 32);
        ASSERT_NE(selector, nullptr);

        const core::line3df ray(core::vector3df(x, room.hi[2] - 1, y),
                                core::vector3df(x, room.lo[2] - 100, y));
        core::vector3df hit;
        core::triangle3df triangle;
        scene::ISceneNode* node = nullptr;
        ASSERT_TRUE(smgr->getSceneCollisionManager()->getCollisionPoint(ray, selector, hit,
                                                                         triangle, node));
        EXPECT_NEAR(hit.Y, groundAt(layout, x, y), 0.01f);
        EXPECT_NEAR(hit.X, x, 0.01f);
        EXPECT_NEAR(hit.Z, y, 0.01f);
        // Wound to be seen from above, so the engine's normal points up.
        EXPECT_GT(triangle.getNormal().Y, 0.0f);

        selector->drop();
        device->drop();
    }
}
