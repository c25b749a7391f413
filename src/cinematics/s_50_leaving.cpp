/*
 * Moves the ship along with direction -1 each frame until four seconds have passed, then silences
 * the engine, if fly returned one, and chooses the next map.
 */
#include "cinematics/s_50_leaving.h"

#include "core/game.h"
#include "objects/object_soundemitter.h"

S_50_Leaving::S_50_Leaving(Zarvel* zarvel) : S_50_Ship(zarvel)
{
}

void S_50_Leaving::load()
{
    loadShot();
}

void S_50_Leaving::draw()
{
    draw_cinematic();
    updateTimer();
    // Flies away toward -X while the engine fades.
    object::SoundEmitter* engine = fly(-1.0f);
    if (checkTimer(4000)) {
        if (engine)
            engine->stop();
        if (_game)
            _game->setDestination("arc_suraja", "fromCn", 1);
    }
}
