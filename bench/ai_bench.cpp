// One AI frame on the null driver: every character's own frame (draw_npc),
// the AI manager's frame (perception and coordination of every routine)
// and the patrol step of each routine on the junction network, in the
// generated room "test_box" with the hero in it. Then the same with armed
// guards and the human state machine: a patrol that does not see the hero,
// guards on alert hunting an unseen hero, and a fire fight. Last, a pack of
// iargatrices hunting a hero they see and hear.
// Run it from the game folder (data.bin, sounds/, scripts/), like the game.
#include "ai/aimanager.h"
#include "ai/object_human.h"
#include "ai/object_npc.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "creatures/object_iargatrice.h"
#include "objects/object_door.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/path.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {
struct BenchTag;
}

template <>
struct PlayerTestAccess<BenchTag> {
    static int& light(Player& p) { return p._lightFactor; }
};

namespace {

const unsigned FRAME_MS = 16;
const int PATROL_SPEED = 65;
// The room spans -256..256 on x and z; the network keeps off its walls.
const float HALF = 224.0f;

enum SITUATION { PATROL = 0, ALERT, FIRE_FIGHT };

class BenchNPC : public object::NPC {
public:
    explicit BenchNPC(Zarvel* zarvel) : NPC(zarvel)
    {
        setMeshPath("models/template_new.b3d");
        _maxHp = 40;
    }
    void draw() override { draw_npc(); }
    void load(irr::core::vector3df at, int yaw)
    {
        load_npc(at);
        setType(OT_HUMAN);
        _ai = true;
        _node->setRotation(irr::core::vector3df(0, static_cast<irr::f32>(yaw), 0));
        _node->setScale(irr::core::vector3df(12, 12, 12));
    }
};

// A grid of about `count` junctions over the room, each linked to its
// neighbours.
Path* gridPath(Zarvel* zarvel, int count)
{
    const int columns = count >= 200 ? 20 : 5;
    const int rows = count / columns;
    Path* path = new Path(zarvel);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const int id = y * columns + x;
            unsigned l[4] = {255, 255, 255, 255};
            int k = 0;
            if (x + 1 < columns) l[k++] = id + 1;
            if (y + 1 < rows) l[k++] = id + columns;
            if (x > 0) l[k++] = id - 1;
            if (y > 0) l[k++] = id - columns;
            const float px = -HALF + 2 * HALF * x / (columns - 1);
            const float pz = -HALF + 2 * HALF * y / (rows - 1);
            path->addJunction(id, irr::core::vector3df(px, 0, pz), JT_NORMAL, l[0], l[1], l[2],
                              l[3]);
        }
    return path;
}

struct Room {
    Scene* scene = nullptr;
    Player* hero = nullptr;
    AIManager* ai = nullptr;
    Path* path = nullptr;
};

// Enters the room "test_box" with the hero in its middle, lit when `seen`,
// and gives the AI a grid network of about `junctions`; false, with the
// benchmark skipped, when the level did not load.
bool enterRoom(Zarvel& zarvel, bench_support::Frames& frames, int junctions, bool seen,
               benchmark::State& state, Room& room)
{
    const bool loaded = frames.enterLevel("test_box");
    Game* game = zarvel.getGame();
    room.scene = game->getSceneHandler()->getScene();
    if (!loaded || !room.scene) {
        state.SkipWithError("the level did not load");
        return false;
    }
    // From here the frames are the benchmark's own: the game stays out.
    zarvel.setState(-1);

    room.hero = game->getPlayer();
    room.hero->getNode()->setPosition(irr::core::vector3df(0, 0, 0));
    room.hero->getNode()->updateAbsolutePosition();
    room.hero->setCinematicMode(false);
    PlayerTestAccess<BenchTag>::light(*room.hero) = seen ? 60 : 0;

    room.ai = game->getAIManager();
    room.ai->setScene(room.scene);
    room.path = gridPath(&zarvel, junctions);
    room.ai->setPath(room.path);
    return true;
}

} // namespace

// The real fight: armed hostile guards on 200 junctions and 20 doors, all
// facing a lit hero in their middle, half of them alerted at the start;
// the AI then runs its own course (sightings, routes, the alarm spreading,
// shots). Timed: the AI manager's frame alone (the guards' own frames,
// their animation and shots, run untimed around it). Reported: its median
// in ms, and how many were on alert and seeing the hero on average.
static void BM_AIFight(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    bench_support::QuietStdout quiet;
    Zarvel zarvel(bench_support::nullSeams());
    if (!bench_support::startUp(zarvel, state))
        return;
    bench_support::Frames frames(zarvel, FRAME_MS);
    Room room;
    if (!enterRoom(zarvel, frames, 200, true, state, room))
        return;
    AIManager* ai = room.ai;
    std::vector<object::Human*> guards;
    ai->setBehavior(BH_HOSTILE);
    for (int i = 0; i < count; ++i) {
        const int id = (i * 7) % room.path->getSize();
        const irr::core::vector3df at = room.path->getJunction(id).position;
        auto* h = new object::Human(&zarvel);
        h->setName("guard");
        h->setModel("soldier");
        h->setWeapon(W_LOCK91);
        h->load(at, static_cast<int>(irr::core::vector3df(-at.X, 0, -at.Z).getHorizontalAngle().Y));
        room.scene->getObject()->push_back(h);
        ai->addRoutine(h, RT_FOLLOWPATH, id);
        guards.push_back(h);
    }
    for (int d = 0; d < 20; ++d) {
        auto* door = new object::Door(&zarvel);
        door->load(irr::core::vector3df(-200.0f + 100.0f * (d % 5), 50, -200.0f + 130.0f * (d / 5)),
                   "lamp.jpg", 1, irr::core::vector3df(40, 100, 8), object::DT_SLIDE_Y, 96, 0.5f,
                   "null", "null");
        door->getNode()->updateAbsolutePosition();
        door->setNPCCanTrigger(false);
        room.scene->getObject()->push_back(door);
        ai->addDoor(door);
    }
    for (int i = 0; i < ai->getRoutineCount(); i += 2) {
        Routine* r = ai->getPointerToRoutine(i);
        r->state = AS_ALERT;
        r->lastPlayerPosition = irr::core::vector3df(0, 0, 0);
    }

    std::vector<double> aiMs;
    double alerted = 0;
    double seeing = 0;
    for (auto _ : state) {
        frames.advance();
        room.hero->setHp(room.hero->getMaxHp());
        for (object::Human* h : guards)
            h->draw();
        const auto start = std::chrono::steady_clock::now();
        ai->draw();
        aiMs.push_back(bench_support::msSince(start));
        state.SetIterationTime(aiMs.back() / 1000.0);
        for (int i = 0; i < ai->getRoutineCount(); ++i) {
            alerted += ai->getRoutine(i).state == AS_ALERT;
            seeing += ai->getRoutine(i).playerVisible > 0;
        }
    }
    const double frameCount = static_cast<double>(state.iterations());
    state.counters["ai_ms"] = bench_support::median(aiMs);
    state.counters["alerted"] = alerted / frameCount;
    state.counters["seeing"] = seeing / frameCount;
}
BENCHMARK(BM_AIFight)
    ->ArgName("guards")
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Arguments: characters, junctions, doors, hero seen (1) or unseen (0).
static void BM_AIFrame(benchmark::State& state)
{
    const int characters = static_cast<int>(state.range(0));
    const int junctions = static_cast<int>(state.range(1));
    const int doors = static_cast<int>(state.range(2));
    const bool seen = state.range(3) != 0;

    bench_support::QuietStdout quiet;
    Zarvel zarvel(bench_support::nullSeams());
    if (!bench_support::startUp(zarvel, state))
        return;
    bench_support::Frames frames(zarvel, FRAME_MS);
    // Seen: a lit hero in the middle of a room of characters facing him;
    // unseen: a hero in the dark behind every back.
    Room room;
    if (!enterRoom(zarvel, frames, junctions, seen, state, room))
        return;
    Scene* scene = room.scene;
    AIManager* ai = room.ai;
    Path* path = room.path;

    std::vector<BenchNPC*> npcs;
    for (int i = 0; i < characters; ++i) {
        const int id = (i * 7) % path->getSize();
        const irr::core::vector3df at = path->getJunction(id).position;
        auto* npc = new BenchNPC(&zarvel);
        npc->setName("guard");
        float yaw = irr::core::vector3df(-at.X, 0, -at.Z).getHorizontalAngle().Y;
        if (!seen)
            yaw += 180;
        npc->load(at, static_cast<int>(yaw));
        scene->getObject()->push_back(npc);
        ai->addRoutine(npc, RT_FOLLOWPATH, id);
        npcs.push_back(npc);
    }
    for (int d = 0; d < doors; ++d) {
        auto* door = new object::Door(&zarvel);
        const float x = -200.0f + 400.0f * (d % 5) / 4;
        const float z = -200.0f + 400.0f * (d / 5) / 3;
        door->load(irr::core::vector3df(x, 50, z), "lamp.jpg", 1,
                   irr::core::vector3df(40, 100, 8), object::DT_SLIDE_Y, 96, 0.5f, "null",
                   "null");
        door->getNode()->updateAbsolutePosition();
        door->setNPCCanTrigger(false);
        scene->getObject()->push_back(door);
        ai->addDoor(door);
    }

    for (auto _ : state) {
        frames.advance();
        for (BenchNPC* npc : npcs)
            npc->draw();
        ai->draw();
        for (int i = 0; i < ai->getRoutineCount(); ++i)
            ai->followPath(i, PATROL_SPEED);
    }
    int sighted = 0;
    for (int i = 0; i < ai->getRoutineCount(); ++i)
        sighted += ai->getRoutine(i).playerVisible > 0;
    state.counters["seeing"] = sighted;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AIFrame)
    ->ArgNames({"npcs", "junctions", "doors", "seen"})
    ->ArgsProduct({{10, 50, 100}, {20, 200}, {0, 20}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Arguments: guards, situation (0 patrol, 1 alert, 2 fire fight).
static void BM_HumansFrame(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int situation = static_cast<int>(state.range(1));

    bench_support::QuietStdout quiet;
    Zarvel zarvel(bench_support::nullSeams());
    if (!bench_support::startUp(zarvel, state))
        return;
    bench_support::Frames frames(zarvel, FRAME_MS);
    const bool seen = situation == FIRE_FIGHT;
    Room room;
    if (!enterRoom(zarvel, frames, 20, seen, state, room))
        return;
    Scene* scene = room.scene;
    Player* hero = room.hero;
    AIManager* ai = room.ai;
    Path* path = room.path;

    std::vector<object::Human*> guards;
    for (int i = 0; i < count; ++i) {
        const int id = (i * 7) % path->getSize();
        const irr::core::vector3df at = path->getJunction(id).position;
        auto* h = new object::Human(&zarvel);
        h->setName("guard");
        h->setModel("soldier");
        h->setWeapon(W_LOCK91);
        float yaw = irr::core::vector3df(-at.X, 0, -at.Z).getHorizontalAngle().Y;
        if (!seen)
            yaw += 180;
        h->load(at, static_cast<int>(yaw));
        scene->getObject()->push_back(h);
        ai->setBehavior(BH_HOSTILE);
        ai->addRoutine(h, RT_FOLLOWPATH, id);
        guards.push_back(h);
    }

    for (auto _ : state) {
        frames.advance();
        // The situation holds for the whole run: the alert never cools to a
        // search and the hero never falls.
        if (situation != PATROL)
            for (int i = 0; i < ai->getRoutineCount(); ++i) {
                Routine* r = ai->getPointerToRoutine(i);
                r->state = AS_ALERT;
                r->lastSeenTimer = seen ? 0 : 1000;
                r->lastPlayerPosition = irr::core::vector3df(0, 0, 0);
            }
        hero->setHp(hero->getMaxHp());
        for (object::Human* h : guards)
            h->draw();
        ai->draw();
    }
    int seeing = 0;
    for (int i = 0; i < ai->getRoutineCount(); ++i)
        seeing += ai->getRoutine(i).playerVisible > 0;
    state.counters["seeing"] = seeing;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HumansFrame)
    ->ArgNames({"guards", "situation"})
    ->ArgsProduct({{10, 50, 100}, {PATROL, ALERT, FIRE_FIGHT}})
    ->Unit(benchmark::kMicrosecond);

// Arguments: iargatrices, on a grid of 200 junctions, the hero in their
// middle, lit and running: seen and heard.
static void BM_CreaturesFrame(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));

    bench_support::QuietStdout quiet;
    Zarvel zarvel(bench_support::nullSeams());
    if (!bench_support::startUp(zarvel, state))
        return;
    bench_support::Frames frames(zarvel, FRAME_MS);
    Room room;
    if (!enterRoom(zarvel, frames, 200, true, state, room))
        return;
    Player* hero = room.hero;
    room.hero->setState(STA_STAND, false, true);
    room.hero->setState(STA_RUN, true, true);
    AIManager* ai = room.ai;
    Path* path = room.path;

    std::vector<object::Iargatrice*> pack;
    for (int i = 0; i < count; ++i) {
        const int id = (i * 7) % path->getSize();
        auto* beast = new object::Iargatrice(&zarvel);
        beast->setName("iargatrice");
        beast->load(path->getJunction(id).position + irr::core::vector3df(0, 40, 0));
        if (!beast->getNode()) {
            state.SkipWithError("the iargatrice did not load");
            return;
        }
        room.scene->getObject()->push_back(beast);
        ai->addRoutine(beast, RT_IARGATRICE, id);
        pack.push_back(beast);
    }

    // How many of them, on average over the frames, saw the hero and
    // were in an attack or chasing him.
    double seeing = 0;
    double hunting = 0;
    for (auto _ : state) {
        frames.advance();
        hero->setHp(hero->getMaxHp());
        for (object::Iargatrice* beast : pack)
            beast->draw();
        ai->draw();
        state.PauseTiming();
        for (int i = 0; i < ai->getRoutineCount(); ++i) {
            seeing += ai->getRoutine(i).playerVisible > 0;
            const int s = pack[i]->getStatus();
            hunting += s == OS_ATTACK || s == OS_RUN || s == OS_ANIMATE;
        }
        state.ResumeTiming();
    }
    const double frameCount = static_cast<double>(state.iterations());
    state.counters["seeing"] = seeing / frameCount;
    state.counters["hunting"] = hunting / frameCount;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreaturesFrame)
    ->ArgName("iargatrices")
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
