// An entity file of arbitrary bytes loaded into a level of the real game, on
// the null driver with the demo data, then played for a few frames: the
// scene change that reads the file, the entities' frames, the characters'
// routines and perception, the level script and the HUD. Whatever the file
// says, the game must neither crash nor reach undefined behaviour.
//
// The game is made once for the whole run (a game per input would spend the
// run starting up); each input is a new scene change into the room
// "test_box", whose entity file the input is.
#include "core/game.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "scene/scenehandler.h"

#include <irrlicht.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

const char* const LEVEL = "test_box";
// Frames of one scene change at most, then the frames played in the level.
const int CHANGE_FRAMES = 50;
const int PLAY_FRAMES = 30;
const unsigned FRAME_MS = 20;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// The game folder in the working directory: the demo archive and sounds of
// the build, entity and dialog folders of its own.
void installGame()
{
    const fs::path game(ZARVEL_FUZZ_GAME_DIR);
    std::error_code ec;
    fs::create_symlink(game / "data.bin", "data.bin", ec);
    fs::create_directory_symlink(game / "sounds", "sounds", ec);
    fs::create_directories("scripts/maps");
    fs::create_directories("scripts/dialogs/en");
    std::ofstream("zarvel.cfg") << "shaders = 0\n";
}

class Level {
public:
    Level()
    {
        installGame();
        Zarvel::Seams seams;
        seams.driverType = irr::video::EDT_NULL;
        seams.sleep = [](unsigned) {};
        _zarvel = std::make_unique<Zarvel>(seams);
        require(_zarvel->startUp() == -1);
        _zarvel->getDevice()->getTimer()->stop();
        _zarvel->getDevice()->getLogger()->setLogLevel(irr::ELL_NONE);
        _zarvel->getGame()->load();
        _zarvel->setState(ZS_GAME);
    }

    void play(const uint8_t* data, size_t size)
    {
        {
            std::ofstream file(std::string("scripts/maps/") + LEVEL + ".map", std::ios::binary);
            file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
        Game* game = _zarvel->getGame();
        // The last input may have ended the run (a missing scripted node)
        // or the hero's life.
        _zarvel->setRun(true, false);
        game->setState(GS_PLAY);
        game->getPlayer()->addHp(1000);

        game->setDestination(LEVEL, "start", 0);
        for (int i = 0; i < CHANGE_FRAMES && std::strcmp(game->getSceneId(), "null") != 0; ++i)
            frame();
        require(std::strcmp(game->getSceneHandler()->getSceneId(), LEVEL) == 0);
        for (int i = 0; i < PLAY_FRAMES; ++i)
            frame();
    }

private:
    void frame()
    {
        irr::ITimer* timer = _zarvel->getDevice()->getTimer();
        timer->setTime(timer->getTime() + FRAME_MS);
        _zarvel->getDevice()->run();
        _zarvel->pass();
    }

    std::unique_ptr<Zarvel> _zarvel;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made at the first input and kept to the end of the run on purpose:
    // the engine's device and the sound library are process-wide.
    static Level level;
    level.play(data, size);
    return 0;
}
