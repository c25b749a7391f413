// One AI frame with armed guards on the null driver: every guard's own frame
// (animation by status, shots) and the AI manager's frame (perception,
// coordination and the human state machine), in the generated room
// "test_box" with the hero in it. Three situations: a patrol that does not
// see the hero, guards on alert hunting an unseen hero, and a fire fight.
// Run it from the game folder (data.bin, sounds/, scripts/), like the game.
#include "ai/aimanager.h"
#include "ai/object_human.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/path.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
struct HumansBenchTag;
}

template <>
struct PlayerTestAccess<HumansBenchTag> {
    static int& light(Player& p) { return p._lightFactor; }
};

namespace {

const unsigned FRAME_MS = 16;
const float HALF = 224.0f;

enum SITUATION { PATROL = 0, ALERT, FIRE_FIGHT };

Path* gridPath(Zarvel* zarvel, int columns, int rows)
{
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

} // namespace

// Arguments: guards, situation (0 patrol, 1 alert, 2 fire fight).
static void BM_HumansFrame(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int situation = static_cast<int>(state.range(1));

    bench_support::QuietStdout quiet;
    Zarvel zarvel(bench_support::nullSeams());
    if (zarvel.startUp() >= 0) {
        state.SkipWithError("start-up failed: run from the game folder");
        return;
    }
    bench_support::Frames frames(zarvel, FRAME_MS);
    const bool loaded = frames.enterLevel("test_box");
    Game* game = zarvel.getGame();
    Scene* scene = game->getSceneHandler()->getScene();
    if (!loaded || !scene) {
        state.SkipWithError("the level did not load");
        return;
    }
    zarvel.setState(-1);

    Player* hero = game->getPlayer();
    hero->getNode()->setPosition(irr::core::vector3df(0, 0, 0));
    hero->getNode()->updateAbsolutePosition();
    hero->setCinematicMode(false);
    const bool seen = situation == FIRE_FIGHT;
    PlayerTestAccess<HumansBenchTag>::light(*hero) = seen ? 60 : 0;

    AIManager* ai = game->getAIManager();
    ai->setScene(scene);
    Path* path = gridPath(&zarvel, 5, 4);
    ai->setPath(path);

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
