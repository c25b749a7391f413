// Every asset the code loads must be in the built demo set: a missing
// required sound or node would end a run.
#include "support/harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
using namespace irr;
using testing_support::gameDir;
using testing_support::readLines;
using testing_support::sourceDir;

namespace {

// One line of the catalogue: `where` is "archive" for a file in data.bin or "disk" for one beside
// it in the game folder, and `path` is its name there.
struct Entry {
    std::string where;
    std::string path;
};

// Every line of every file of the catalogue folder.
std::vector<std::string> cataloguedLines()
{
    std::vector<fs::path> files;
    // The folder is listed in no fixed order, which does no harm here because each entry is
    // checked by itself.
    for (const auto& f : fs::directory_iterator(sourceDir() + "/tools/catalogue"))
        if (f.path().extension() == ".txt")
            files.push_back(f.path());
    std::vector<std::string> lines;
    for (const fs::path& f : files)
        for (const std::string& line : readLines(f.string()))
            lines.push_back(line);
    return lines;
}

std::vector<Entry> catalogue()
{
    std::vector<Entry> entries;
    for (const std::string& line : cataloguedLines()) {
        std::istringstream in(line);
        Entry e;
        // A blank line yields no first word and a comment starts with '#'; both are skipped. A
        // line such as "archive a.png" gives the place and then the path, which ends at the first
        // space.
        if (!(in >> e.where) || e.where[0] == '#')
            continue;
        in >> e.path;
        entries.push_back(e);
    }
    return entries;
}

// A null-driver device with the built archive mounted as the game mounts it.
IrrlichtDevice* mountedDevice()
{
    IrrlichtDevice* device = createDevice(video::EDT_NULL);
    // The two flags make the lookup ignore case and folders, so a file in the archive is found by
    // its bare name.
    if (device && !device->getFileSystem()->addFileArchive((gameDir() + "/data.bin").c_str(),
                                                           true, true, io::EFAT_ZIP)) {
        // The caller gets null and could not release the device, so it is dropped here; on success
        // the caller drops it.
        device->drop();
        return nullptr;
    }
    return device;
}

} // namespace

TEST(DemoData, HoldsEveryCataloguedAsset)
{
    const std::vector<Entry> entries = catalogue();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(entries.empty());

    IrrlichtDevice* device = mountedDevice();
    ASSERT_NE(device, nullptr);
    io::IFileSystem* files = device->getFileSystem();
    // Looked up from an empty folder so that nothing on disk can answer for
    // the archive.
    const fs::path old = fs::current_path();
    const fs::path empty = fs::temp_directory_path() / "zarvel-catalogue-check";
    // A folder left by an earlier run is no error.
    fs::create_directories(empty);
    fs::current_path(empty);

    for (const Entry& e : entries) {
        if (e.where == "archive")
            EXPECT_TRUE(files->existFile(e.path.c_str())) << e.path;
        else if (e.where == "disk")
            EXPECT_TRUE(fs::exists(fs::path(gameDir()) / e.path)) << e.path;
        else
            ADD_FAILURE() << "unknown place '" << e.where << "' for " << e.path;
    }
    // The checks in the loop never leave the test early, so the working folder is put back for the
    // tests that follow even after a failure.
    fs::current_path(old);
    device->drop();
}

TEST(DemoData, EveryCataloguedMeshAndTextureLoadsInTheEngine)
{
    IrrlichtDevice* device = mountedDevice();
    ASSERT_NE(device, nullptr);
    for (const Entry& e : catalogue()) {
        if (e.where != "archive")
            continue;
        const std::string ext = fs::path(e.path).extension().string();
        if (ext == ".b3d") {
            scene::IAnimatedMesh* mesh = device->getSceneManager()->getMesh(e.path.c_str());
            ASSERT_NE(mesh, nullptr) << e.path;
            // A mesh can load and still hold no geometry.
            EXPECT_GT(mesh->getMesh(0)->getMeshBufferCount(), 0u) << e.path;
        } else if (ext == ".png" || ext == ".jpg" || ext == ".bmp" || ext == ".tga") {
            EXPECT_NE(device->getVideoDriver()->getTexture(e.path.c_str()), nullptr) << e.path;
        }
    }
    device->drop();
}

TEST(DemoData, FontsAndLogosLoadInTheEngine)
{
    IrrlichtDevice* device = mountedDevice();
    ASSERT_NE(device, nullptr);
    gui::IGUIEnvironment* gui = device->getGUIEnvironment();
    for (const char* name : {"fonts/fontlucida.png", "fonts/verdana.xml"}) {
        gui::IGUIFont* font = gui->getFont(name);
        ASSERT_NE(font, nullptr) << name;
        // The text has 15 characters, the last beyond ASCII, so a width over 50 asks for a little
        // more than 3 pixels each.
        const core::dimension2d<u32> size = font->getDimension(L"Hello, World! \xe9");
        EXPECT_GT(size.Width, 50u) << name;
        EXPECT_GT(size.Height, 8u) << name;
    }
    for (const char* name : {"textures/qvsplash.png", "textures/isplash.png"})
        EXPECT_NE(device->getVideoDriver()->getTexture(name), nullptr) << name;
    device->drop();
}
