// What the player waits for, against the bare engine doing the same work,
// side by side in one run on one OpenGL device:
// - BM_SceneChange: the game's scene change into each map of the hub (from
//   the room "test_box"), against the bare engine loading that map's
//   geometry with its octree and collision selector, and the models and
//   textures the game's change brought in, from a cold cache; by wall
//   clock and by the main thread's own CPU (cpu_ratio);
// - BM_SceneChangeMemory: what stays behind over 100 changes;
// - BM_StartUp: the game's start-up to its first frame, against the bare
//   engine's window with the archive mounted and one frame drawn;
// - BM_SaveLoad: the game's save and load of a slot, against a plain write
//   and read of the same record.
// Reported: the medians of both sides, in ms, and their ratio.
//
// Run it from the game folder under a display, with OpenAL's null output:
//   cd build/game && ALSOFT_DRIVERS=null \
//     xvfb-run -a -s "-screen 0 1024x768x24" ../bench/load_gl_bench
#include "core/game.h"
#include "core/savesystem.h"
#include "core/zarvel.h"

#include "bare_engine.h"
#include "bench_support.h"

#include <X11/Xlib.h>
#include <malloc.h>
#include <unistd.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const unsigned FRAME_MS = 16;
const char* const HOME = "test_box";
const char* const HUB[] = {"arc_admin",   "arc_center",     "arc_classrooms", "arc_home",
                           "arc_intro",   "arc_lockerroom", "arc_school",     "arc_stock",
                           "arc_training", "arc_trans"};

std::set<std::string> textureNames(irr::video::IVideoDriver* driver)
{
    std::set<std::string> names;
    for (irr::u32 i = 0; i < driver->getTextureCount(); ++i)
        names.insert(driver->getTextureByIndex(i)->getName().getPath().c_str());
    return names;
}

std::set<std::string> meshNames(irr::scene::IMeshCache* cache)
{
    std::set<std::string> names;
    for (irr::u32 i = 0; i < cache->getMeshCount(); ++i)
        names.insert(cache->getMeshName(i).getPath().c_str());
    return names;
}

std::vector<std::string> minus(const std::set<std::string>& a, const std::set<std::string>& b)
{
    std::vector<std::string> out;
    for (const std::string& s : a)
        if (!b.count(s))
            out.push_back(s);
    return out;
}

void report(benchmark::State& state, std::vector<double>& game, std::vector<double>& bare)
{
    const double g = bench_support::median(game);
    const double b = bench_support::median(bare);
    state.counters["game_ms"] = g;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0 ? g / b : 0;
}

// What a load took: wall clock and the main thread's own CPU, in ms.
struct LoadTime {
    double ms = 0;
    double cpuMs = 0;
};

// A change to `level` with no fader; the time of the frame that loads it.
// The frames of the arrival follow, untimed.
LoadTime changeTo(Zarvel& zarvel, bench_support::Frames& frames, const char* level)
{
    Game* game = zarvel.getGame();
    game->setDestination(level, "start", 0);
    LoadTime time;
    for (int i = 0; i < 10 && std::strcmp(game->getSceneId(), "null") != 0; ++i) {
        const bool loads = std::strcmp(game->getSceneId(), level) == 0;
        bench_support::finishPicture();
        const auto start = std::chrono::steady_clock::now();
        const double cpu = bench_support::threadMs();
        frames.pass();
        bench_support::finishPicture();
        if (loads && std::strcmp(game->getSceneId(), level) != 0)
            time = {bench_support::msSince(start), bench_support::threadMs() - cpu};
    }
    return time;
}

// The process's resident memory, in MB.
double residentMb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1.0e6;
}

// The C library's heap, in MB: what its blocks in use hold (mmapped ones
// too), and what it keeps free between them.
struct Heap {
    double inUseMb = 0;
    double freeMb = 0;
};

Heap heapNow()
{
    const struct mallinfo2 m = mallinfo2();
    return {static_cast<double>(m.uordblks + m.hblkhd) / 1.0e6, static_cast<double>(m.fordblks) / 1.0e6};
}

// The game on a window, started and in the room every change leaves from.
struct AtHome {
    bench_support::QuietStdout quiet;
    Zarvel zarvel{bench_support::glSeams()};
    std::unique_ptr<bench_support::Frames> frames;
    irr::video::IVideoDriver* driver = nullptr;
    irr::scene::IMeshCache* cache = nullptr;

    // False, with the benchmark told why, when it could not get there.
    bool start(benchmark::State& state)
    {
        if (!bench_support::startUp(zarvel, state))
            return false;
        driver = zarvel.getDevice()->getVideoDriver();
        cache = zarvel.getDevice()->getSceneManager()->getMeshCache();
        frames = std::make_unique<bench_support::Frames>(zarvel, FRAME_MS);
        if (!frames->enterLevel(HOME)) {
            state.SkipWithError("the level did not load");
            return false;
        }
        return true;
    }

    LoadTime change(const char* level) { return changeTo(zarvel, *frames, level); }
};

} // namespace

static void BM_SceneChange(benchmark::State& state)
{
    const char* level = HUB[state.range(0)];
    state.SetLabel(level);
    AtHome home;
    if (!home.start(state))
        return;
    irr::video::IVideoDriver* driver = home.driver;
    irr::scene::IMeshCache* cache = home.cache;
    bench_support::BareEngine bare(home.zarvel.getDevice());
    irr::scene::ISceneManager* smgr = bare.sceneManager();

    std::vector<double> gameMs, bareMs, gameCpu, bareCpu;
    for (auto _ : state) {
        const LoadTime change = home.change(level);
        gameMs.push_back(change.ms);
        gameCpu.push_back(change.cpuMs);
        const std::set<std::string> textures = textureNames(driver);
        const std::set<std::string> meshes = meshNames(cache);
        home.change(HOME);
        // What the level brought in, now gone again with it.
        const std::vector<std::string> levelTextures = minus(textures, textureNames(driver));
        const std::vector<std::string> levelMeshes = minus(meshes, meshNames(cache));
        const std::set<std::string> texturesBefore = textureNames(driver);
        const std::set<std::string> meshesBefore = meshNames(cache);

        bench_support::finishPicture();
        const auto start = std::chrono::steady_clock::now();
        const double cpu = bench_support::threadMs();
        const std::string map = std::string(level) + ".bsp";
        for (const std::string& name : levelMeshes) {
            irr::scene::IAnimatedMesh* mesh = smgr->getMesh(name.c_str());
            if (!mesh)
                continue;
            if (name.size() >= map.size() &&
                name.compare(name.size() - map.size(), map.size(), map) == 0) {
                irr::scene::IMeshSceneNode* node =
                    smgr->addOctreeSceneNode(mesh->getMesh(0), nullptr, -1, 1024);
                irr::scene::ITriangleSelector* selector =
                    smgr->createOctreeTriangleSelector(mesh->getMesh(0), node, 128);
                node->setTriangleSelector(selector);
                selector->drop();
            } else {
                smgr->addAnimatedMeshSceneNode(mesh);
            }
        }
        for (const std::string& name : levelTextures)
            driver->getTexture(name.c_str());
        bench_support::finishPicture();
        bareMs.push_back(bench_support::msSince(start));
        bareCpu.push_back(bench_support::threadMs() - cpu);

        // The bare engine leaves the device as it found it.
        smgr->clear();
        for (const std::string& name : minus(meshNames(cache), meshesBefore))
            if (irr::scene::IAnimatedMesh* mesh = cache->getMeshByName(name.c_str()))
                cache->removeMesh(mesh);
        for (const std::string& name : minus(textureNames(driver), texturesBefore))
            if (irr::video::ITexture* t = driver->findTexture(name.c_str()))
                driver->removeTexture(t);
        state.SetIterationTime(gameMs.back() / 1000.0);
    }
    report(state, gameMs, bareMs);
    const double g = bench_support::median(gameCpu);
    const double b = bench_support::median(bareCpu);
    state.counters["game_cpu_ms"] = g;
    state.counters["bare_cpu_ms"] = b;
    state.counters["cpu_ratio"] = b > 0 ? g / b : 0;
}
BENCHMARK(BM_SceneChange)
    ->ArgName("map")
    ->DenseRange(0, static_cast<int>(sizeof HUB / sizeof HUB[0]) - 1)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// 100 changes between the room and a hub map: the process's resident
// memory and the driver's textures and meshes after the 10th and the 100th
// (growth_mb, texture_growth and mesh_growth: 0 when nothing piles up).
static void BM_SceneChangeMemory(benchmark::State& state)
{
    const char* level = "arc_center";
    state.SetLabel(level);
    AtHome home;
    if (!home.start(state))
        return;
    irr::video::IVideoDriver* driver = home.driver;
    irr::scene::IMeshCache* cache = home.cache;
    double mb10 = 0, mb100 = 0;
    Heap heap10, heap100;
    int textures10 = 0, textures100 = 0, meshes10 = 0, meshes100 = 0;
    for (auto _ : state) {
        for (int i = 1; i <= 100; ++i) {
            home.change(i % 2 ? level : HOME);
            if (i == 10 || i == 100) {
                const double mb = residentMb();
                const int textures = static_cast<int>(driver->getTextureCount());
                const int meshes = static_cast<int>(cache->getMeshCount());
                (i == 10 ? mb10 : mb100) = mb;
                (i == 10 ? heap10 : heap100) = heapNow();
                (i == 10 ? textures10 : textures100) = textures;
                (i == 10 ? meshes10 : meshes100) = meshes;
            }
        }
    }
    state.counters["mb_after_10"] = mb10;
    state.counters["growth_mb"] = mb100 - mb10;
    state.counters["heap_growth_mb"] = heap100.inUseMb - heap10.inUseMb;
    state.counters["heap_free_growth_mb"] = heap100.freeMb - heap10.freeMb;
    state.counters["texture_growth"] = textures100 - textures10;
    state.counters["mesh_growth"] = meshes100 - meshes10;
}
BENCHMARK(BM_SceneChangeMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_StartUp(benchmark::State& state)
{
    // The X server starts over when its last client leaves, and refuses the
    // next window meanwhile: one connection stays open between the windows.
    Display* display = XOpenDisplay(nullptr);
    bench_support::QuietStdout quiet;
    std::vector<double> gameMs, bareMs;
    for (auto _ : state) {
        {
            auto start = std::chrono::steady_clock::now();
            Zarvel zarvel(bench_support::glSeams());
            if (!bench_support::startUp(zarvel, state))
                break;
            zarvel.pass();
            bench_support::finishPicture();
            gameMs.push_back(bench_support::msSince(start));
        }
        auto start = std::chrono::steady_clock::now();
        irr::SIrrlichtCreationParameters p;
        p.DriverType = irr::video::EDT_OPENGL;
        p.WindowSize = irr::core::dimension2d<irr::u32>(1024, 768);
        p.Bits = 16;
        p.ZBufferBits = 16;
        irr::IrrlichtDevice* device = irr::createDeviceEx(p);
        if (!device) {
            state.SkipWithError("no OpenGL window");
            break;
        }
        device->getFileSystem()->addFileArchive("data.bin", true, true, irr::io::EFAT_ZIP);
        device->getVideoDriver()->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
        device->getVideoDriver()->endScene();
        bench_support::finishPicture();
        bareMs.push_back(bench_support::msSince(start));
        device->drop();
        state.SetIterationTime(gameMs.back() / 1000.0);
    }
    if (display)
        XCloseDisplay(display);
    report(state, gameMs, bareMs);
}
BENCHMARK(BM_StartUp)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Arguments: 0 save, 1 load.
static void BM_SaveLoad(benchmark::State& state)
{
    const bool load = state.range(0) != 0;
    state.SetLabel(load ? "load" : "save");
    bench_support::QuietStdout quiet;
    Zarvel zarvel(bench_support::nullSeams());
    if (!bench_support::startUp(zarvel, state))
        return;
    bench_support::Frames frames(zarvel, FRAME_MS);
    if (!frames.enterLevel(HOME)) {
        state.SkipWithError("the level did not load");
        return;
    }
    SaveSystem* saves = zarvel.getSaveSystem();
    // A slot of its own, far above the three a player has.
    saves->setSlot(97);
    const std::string path = saves->getFileName(false);
    const std::string plain = path + ".plain";
    if (saves->saveData(false) != 0) {
        state.SkipWithError("the game could not be saved in the game folder");
        return;
    }
    std::vector<unsigned char> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        unsigned char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    std::vector<double> gameMs, bareMs;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const int failed = load ? saves->loadData(false) : saves->saveData(false);
        gameMs.push_back(bench_support::msSince(start));
        if (failed) {
            state.SkipWithError("the save system failed");
            break;
        }
        // A restore leaves a scene change pending: the game's, not timed.
        state.PauseTiming();
        zarvel.getGame()->setDestination("null", "", 0);
        state.ResumeTiming();

        start = std::chrono::steady_clock::now();
        if (load) {
            std::vector<unsigned char> in(bytes.size());
            if (FILE* f = std::fopen(path.c_str(), "rb")) {
                benchmark::DoNotOptimize(std::fread(in.data(), 1, in.size(), f));
                std::fclose(f);
            }
        } else if (FILE* f = std::fopen(plain.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        bareMs.push_back(bench_support::msSince(start));
        state.SetIterationTime(gameMs.back() / 1000.0);
    }
    std::remove(path.c_str());
    std::remove(plain.c_str());
    state.counters["bytes"] = static_cast<double>(bytes.size());
    report(state, gameMs, bareMs);
}
BENCHMARK(BM_SaveLoad)
    ->ArgName("load")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
