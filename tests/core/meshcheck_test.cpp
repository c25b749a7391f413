/*
 * Tests of the checks that b3d models and bsp levels must pass before Irrlicht loads them. The
 * fixture starts the engine without graphics and opens the demo archive. The tests then check
 * whole files, files with one wrong field, and cut, flipped or random ones. A refusal must carry a
 * reason that names the bad field, and loadCheckedMesh may return a mesh only for bytes that
 * checkMeshFile accepts. Small models are put together in memory by the helpers below, while bad
 * levels are copies of test_box.bsp with one word overwritten.
 */
#include "core/checkedmesh.h"
#include "core/meshcheck.h"
#include "support/harness.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace irr;
using testing_support::gameDir;
using testing_support::TempDirTest;

namespace {

using Bytes = std::vector<unsigned char>;

// The engine on the null driver with the demo archive, to read the game's
// own models and levels and to load what the checks let through.
class MeshCheck : public TempDirTest {
protected:
    void SetUp() override
    {
        // The base class goes first here and last in TearDown, so the engine lives entirely inside
        // the time of the test's directory.
        TempDirTest::SetUp();
        _device = createDevice(video::EDT_NULL);
        ASSERT_NE(_device, nullptr);
        _device->getLogger()->setLogLevel(ELL_NONE);
        ASSERT_TRUE(_device->getFileSystem()->addFileArchive(
            (gameDir() + "/data.bin").c_str(), true, true, io::EFAT_ZIP));
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an assertion in SetUp failed, so the device can still
        // be null here.
        if (_device)
            _device->drop();
        TempDirTest::TearDown();
    }

    // Returns the file's bytes, or an empty vector when the name cannot be opened. The tests that
    // damage a file assert that it is not empty, since they index into it.
    Bytes demoFile(const char* name)
    {
        io::IReadFile* f = _device->getFileSystem()->createAndOpenFile(name);
        if (!f)
            return {};
        Bytes out(static_cast<std::size_t>(f->getSize()));
        f->read(out.data(), static_cast<u32>(out.size()));
        // The caller owns what createAndOpenFile returns, so it is released here once the bytes
        // are copied.
        f->drop();
        return out;
    }

    // What the checks accept must load in the engine; what they refuse never
    // reaches it. A fresh name each time keeps the cache out of it.
    void loadsOrIsRefused(const char* ext, Bytes bytes)
    {
        const std::string name = "damaged" + std::to_string(_loads++) + ext;
        const bool accepted = checkMeshFile(name, bytes.data(), bytes.size()).ok;
        scene::ISceneManager* smgr = _device->getSceneManager();
        scene::IAnimatedMesh* mesh = loadCheckedMesh(smgr, name, bytes);
        // Only one direction is required: a mesh means the checks had accepted the bytes, but
        // accepted bytes may still give no mesh. The mesh is then taken out of the cache, so that
        // hundreds of loads do not pile up in memory.
        if (mesh) {
            EXPECT_TRUE(accepted);
            smgr->getMeshCache()->removeMesh(mesh);
        }
    }

    // The checks report through the log; without an application the test
    // holds the log itself (it opens in the test's directory at its first
    // line).
    LogFile _log;
    IrrlichtDevice* _device = nullptr;
    int _loads = 0;
};

// Overwrites four bytes at any offset, aligned or not, which is why it copies instead of casting a
// pointer. Nothing checks the range: at + 4 must not pass the end. The bytes go in the machine's
// own order, which fits the two formats on a little-endian machine.
void put32(Bytes& b, std::size_t at, std::int32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

std::int32_t get32(const Bytes& b, std::size_t at)
{
    std::int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Builds a four-letter tag, the payload's size and the payload. The size leaves out the 8 header
// bytes: a BONE with two ints is 16 bytes long and says 8. Chunks nest by passing one as the
// payload of another.
Bytes chunk(const char* tag, const Bytes& payload)
{
    Bytes out(tag, tag + 4);
    out.resize(8);
    put32(out, 4, static_cast<std::int32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Packs each value into four bytes. Floats are passed as their bit pattern, as oneBits is below.
Bytes ints(std::initializer_list<std::int32_t> values)
{
    Bytes out(values.size() * 4);
    std::size_t at = 0;
    for (std::int32_t v : values) {
        put32(out, at, v);
        at += 4;
    }
    return out;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Keeps the closing zero byte, so text("") is one byte long and not empty.
Bytes text(const char* s)
{
    return Bytes(s, s + std::strlen(s) + 1);
}

// A one-triangle model with one texture and brush, a bone and keys, in the
// layout of tools/b3d.py; `tweak` names a field to spoil.
Bytes smallModel(const std::string& tweak = "", const char* texture = "box.png")
{
    const float one = 1.0f;
    std::int32_t oneBits;
    std::memcpy(&oneBits, &one, 4);
    // The same texture is entered twice on purpose, so the tests can see that the checks list both
    // entries and that the log names a bad one once. Valid texture numbers are therefore 0 and 1.
    const Bytes texs = chunk("TEXS", text(texture) + ints({1, 2, 0, 0, oneBits, oneBits, 0}) +
                                         text(texture) + ints({1, 2, 0, 0, oneBits, oneBits, 0}));
    // The leading 1 says how many texture numbers end each brush. The spoiled number 5 lies beyond
    // the two textures above.
    const Bytes brus = chunk("BRUS", ints({1}) + text("mat") +
                                         ints({oneBits, oneBits, oneBits, oneBits, 0, 1, 0,
                                               tweak == "brush texture" ? 5 : 0}));
    // Three header values, then three vertices of three floats each, 36 bytes in all. The tweak
    // adds 4 bytes, and 40 is not a multiple of 12.
    const Bytes vrts = chunk("VRTS", ints({0, 0, 0}) + ints({0, 0, 0, 0, 0, oneBits, oneBits, 0, 0}) +
                                         (tweak == "half vertex" ? ints({0}) : Bytes()));
    // A brush number followed by three vertex numbers. With three vertices the last valid one is
    // 2, so 3 is the smallest number that must be refused.
    const Bytes tris = chunk("TRIS", ints({0, 0, 1, tweak == "triangle index" ? 3 : 2}));
    const Bytes mesh = chunk("MESH", ints({tweak == "mesh brush" ? 1 : 0}) + vrts + tris);
    const Bytes bone = chunk("BONE", ints({tweak == "bone vertex" ? 9 : 2, oneBits}));
    // The second value is the frame. Frames count from 1, so 0 is out of range.
    const Bytes keys = chunk("KEYS", ints({1, tweak == "key frame" ? 0 : 1, 0, 0, 0}));
    const Bytes nodeFields = ints({0, 0, 0, oneBits, oneBits, oneBits, oneBits, 0, 0, 0});
    const Bytes inner = chunk("NODE", text("bone") + nodeFields + bone + keys);
    // The empty name leaves a single zero byte to overwrite further down. The ANIM payload is
    // three values, 12 bytes, and the tweak makes it 16.
    const Bytes root = chunk("NODE", text(tweak == "endless name" ? "" : "root") + nodeFields +
                                         mesh +
                                         chunk("ANIM", ints({0, 2, oneBits}) +
                                                           (tweak == "long anim" ? ints({0}) : Bytes())) +
                                         inner);
    Bytes file = chunk("BB3D", ints({1}) + texs + brus + root);
    if (tweak == "endless name") {
        // The root's name loses its terminator: the name runs into the fields.
        const std::size_t at = 8 + 4 + texs.size() + brus.size() + 8;
        // The offset passes the outer header, the version, both chunks and the NODE header, and so
        // lands on the first byte of the root's name. Everything from there to the end becomes x,
        // so that no later zero byte can end the name by chance.
        file[at] = 'x';
        std::fill(file.begin() + static_cast<long>(at) + 1, file.end(), 'x');
    }
    // Offset 16 is the size field of the first inner chunk, TEXS: 8 bytes of outer header, 4 of
    // version and 4 of tag.
    if (tweak == "negative size")
        put32(file, 8 + 4 + 4, -5);
    // The right size is the file's length less the 8 header bytes, so the outer chunk now claims 8
    // bytes too many.
    if (tweak == "oversize")
        put32(file, 4, static_cast<std::int32_t>(file.size()));
    return file;
}

} // namespace

TEST_F(MeshCheck, TheGamesOwnModelsAndLevelsPassAndLoad)
{
    io::IFileArchive* archive = _device->getFileSystem()->getFileArchive(0);
    const io::IFileList* list = archive->getFileList();
    int checked = 0;
    for (u32 i = 0; i < list->getFileCount(); ++i) {
        const std::string name = list->getFullFileName(i).c_str();
        // Without this, size() - 4 would wrap round for a short name and substr would throw.
        if (name.size() < 4)
            continue;
        const std::string ext = name.substr(name.size() - 4);
        if (ext != ".b3d" && ext != ".bsp")
            continue;
        Bytes bytes = demoFile(name.c_str());
        const MeshVerdict verdict = checkMeshFile(name, bytes.data(), bytes.size());
        EXPECT_TRUE(verdict.ok) << name << ": " << verdict.problem;
        ++checked;
    }
    // Guards against passing for nothing, should the archive list hold few models or none.
    EXPECT_GT(checked, 20);
    EXPECT_NE(getCheckedMesh(_device->getSceneManager(), "models/heros_new.b3d"), nullptr);
    EXPECT_NE(getCheckedMesh(_device->getSceneManager(), "test_box.bsp"), nullptr);
}

TEST_F(MeshCheck, ModelsWithAFieldOutOfPlaceAreRefusedWithTheReason)
{
    // The untouched model has to pass first, or the refusals below would prove nothing about the
    // spoiled fields.
    ASSERT_TRUE(checkB3D(smallModel().data(), smallModel().size()).ok)
        << checkB3D(smallModel().data(), smallModel().size()).problem;
    EXPECT_EQ(checkB3D(smallModel().data(), smallModel().size()).textures,
              (std::vector<std::string>{"box.png", "box.png"}));
    const struct {
        const char* tweak;
        const char* problem; // a piece of the reason
    } cases[] = {
        {"brush texture", "names texture 5"},
        {"mesh brush", "names brush 1"},
        {"triangle index", "names vertex 3"},
        {"half vertex", "not whole vertices"},
        {"bone vertex", "weighs vertex 9"},
        {"key frame", "at frame 0"},
        {"endless name", "not terminated"},
        {"negative size", "claims -5 bytes"},
        {"oversize", "claims"},
        {"long anim", "not 12"}, // the engine reads 12 and goes on inside it
    };
    for (const auto& c : cases) {
        // A tweak name that smallModel does not know gives back the good model, so a misspelt one
        // fails at the next expectation.
        const Bytes b = smallModel(c.tweak);
        const MeshVerdict v = checkB3D(b.data(), b.size());
        EXPECT_FALSE(v.ok) << c.tweak;
        EXPECT_NE(v.problem.find(c.problem), std::string::npos) << c.tweak << ": " << v.problem;
    }
}

TEST_F(MeshCheck, LevelsWithAFieldOutOfPlaceAreRefusedWithTheReason)
{
    const Bytes box = demoFile("test_box.bsp");
    ASSERT_FALSE(box.empty());
    ASSERT_TRUE(checkBSP(box.data(), box.size()).ok);
    // The table of lumps starts at byte 8, with an offset and a length for each. Lump 13 has its
    // offset at byte 112 and its length at byte 116.
    auto lumpAt = [&](int lump) { return static_cast<std::size_t>(get32(box, 8 + 8 * lump)); };
    auto lumpLength = [&](int lump) { return get32(box, 12 + 8 * lump); };
    // Each of these points at the first record of its lump, and the cases add the place of a field
    // within it: face + 8 is the first face's type.
    const std::size_t face = lumpAt(13), model = lumpAt(7), meshverts = lumpAt(11);
    const std::size_t entities = lumpAt(0);
    const struct {
        const char* what;
        std::size_t at;
        std::int32_t value;
        const char* problem;
    } cases[] = {
        {"version", 4, 38, "version 38"},
        {"a lump past the end", 8 + 8 * 10, static_cast<std::int32_t>(box.size()), "outside the file"},
        {"a lump length of no whole records", 12 + 8 * 13, lumpLength(13) - 1, "not whole records"},
        {"no world model", 12 + 8 * 7, 0, "no world model"},
        {"a model's faces", model + 28, 99, "outside the face lump"},
        {"a face's type", face + 8, 7, "unknown type 7"},
        {"a face's texture", face, 4, "names texture 4"},
        {"a face's fog", face + 4, 0, "names fog 0"},
        {"a face's lightmap", face + 28, 3, "names lightmap 3"},
        {"a face's vertices", face + 16, 1000, "outside the vertex lump"},
        {"a face's triangles", face + 24, 7, "outside the meshvert lump"},
        {"a meshvert", meshverts, 4, "names vertex 4"},
        {"an even patch", face + 8, 2, "patch of 0 x 0"},
        {"the entity text's end", entities + static_cast<std::size_t>(lumpLength(0)) - 4,
         0x41414141, "not terminated"},
    };
    for (const auto& c : cases) {
        // Every case spoils a new copy, so just one word is wrong at a time and the reason must
        // come from that word.
        Bytes b = box;
        put32(b, c.at, c.value);
        const MeshVerdict v = checkBSP(b.data(), b.size());
        EXPECT_FALSE(v.ok) << c.what;
        EXPECT_NE(v.problem.find(c.problem), std::string::npos) << c.what << ": " << v.problem;
    }
}

// A model whose texture is missing or broken still loads, and each such
// texture is named once, however many times the model names it.
TEST_F(MeshCheck, ATextureTheEngineCannotLoadIsNamedOnce)
{
    // The signature is that of a PNG but no picture follows. This file is found and then fails to
    // load, while nowhere.png is not found at all, and the log must tell the two apart.
    testing_support::writeFile("broken.png", "\x89PNG\r\n\x1a\n this is no picture");
    scene::ISceneManager* smgr = _device->getSceneManager();
    for (const char* texture : {"nowhere.png", "broken.png"}) {
        Bytes model = smallModel("", texture);
        const std::string name = std::string("with_") + texture + ".b3d";
        EXPECT_NE(loadCheckedMesh(smgr, name, model), nullptr) << texture;
    }
    const auto lines = testing_support::logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "ERROR : with_nowhere.png.b3d : texture \"nowhere.png\" not found"),
              1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "ERROR : with_broken.png.b3d : texture \"broken.png\" cannot be loaded"),
              1);
}

// The kinds of damage a copied or downloaded file meets: cut short, bits
// flipped, or nothing but noise. Every damaged copy is either refused or
// loads in the engine; the sanitizer build catches a load that misbehaves.
TEST_F(MeshCheck, CutFlippedAndRandomFilesAreRefusedOrLoadCleanly)
{
    struct Source {
        const char* name;
        const char* ext;
    };
    for (const Source s : {Source{"models/heros_new.b3d", ".b3d"}, Source{"test_box.bsp", ".bsp"}}) {
        SCOPED_TRACE(s.name);
        const Bytes whole = demoFile(s.name);
        ASSERT_FALSE(whole.empty());
        // The step gives at most 40 cuts, starting with the empty file: 4000 bytes are cut at 0,
        // 101, 202 and so on up to 3939. The whole file is never reached, so each cut must be
        // refused.
        for (std::size_t n = 0; n < whole.size(); n += 1 + whole.size() / 40) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(n));
            EXPECT_FALSE(checkMeshFile(s.name, cut.data(), cut.size()).ok) << "cut at " << n;
            loadsOrIsRefused(s.ext, cut);
        }
        // A fixed seed makes each run damage the same bytes, so a failure can be repeated. The
        // shift drops the low bits, which repeat quickly in this kind of generator; the lowest one
        // merely alternates.
        unsigned seed = 7;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return seed >> 8;
        };
        for (int i = 0; i < 300; ++i) {
            Bytes flipped = whole;
            // Most flips land in the first kilobyte, where the sizes and counts are.
            const std::size_t at = (i % 2 ? next() % 1024 : next()) % whole.size();
            // Flips exactly one bit. No refusal is expected here, because a changed coordinate,
            // for example, still leaves a valid file.
            flipped[at] ^= static_cast<unsigned char>(1u << (next() % 8));
            loadsOrIsRefused(s.ext, flipped);
        }
        // Noise as long as the real file must be refused every time, unlike a file with a single
        // bit flipped.
        for (int i = 0; i < 20; ++i) {
            Bytes noise(whole.size());
            for (unsigned char& c : noise)
                c = static_cast<unsigned char>(next());
            EXPECT_FALSE(checkMeshFile(s.name, noise.data(), noise.size()).ok);
            loadsOrIsRefused(s.ext, noise);
        }
    }
}
