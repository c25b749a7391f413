#include "cinematics/s_haosintroduction.h"

#include "core/game.h"

using namespace irr;

namespace {
const float HAOS_HOLD_TIME = 3000.0f;
}

S_HaosIntroduction::S_HaosIntroduction(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("hao_roads");
}

void S_HaosIntroduction::load()
{
    load_cinematic();
    // The hero waits below the map, out of sight.
    setStartPosition(core::vector3df(0, -1000, 0), core::vector3df(0, 0, 0));

    scene::ICameraSceneNode* c0 =
        addCamera(core::vector3df(384, 64, 64), core::vector3df(400, 64, 56));
    c0->setFOV(1.25664f);
    setCamera(0);
}

void S_HaosIntroduction::draw()
{
    draw_cinematic();
    switch (_s) {
    case 0:
        if (moveCameraTo(core::vector3df(-48, 64, 280), 10.5f))
            _s += 1;
        break;
    case 1:
        // The still picture holds a few seconds, then the roads are his.
        updateTimer();
        if (_t > HAOS_HOLD_TIME && _game)
            _game->setDestination("hao_roads", "start", 1);
        break;
    default:
        break;
    }
}
