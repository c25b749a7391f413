/*
 * Sets up a level from its scene id and runs it frame by frame. load() derives the mesh name and
 * entityFile() the entity path from the id, so setScene() has to come first. The mesh is loaded
 * before the entities, and the lights are made up last, once the entities have added theirs. Each
 * draw() does the shared scene work, then the level script, then a requested dialog reload.
 */
#include "scene/s_map.h"

#include "core/game.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "scene/mapfile.h"
#include "scene/path.h"

#include <cstring>

S_Map::S_Map(Zarvel* zarvel)
    : Scene(zarvel), _load(false), _path(nullptr), _objId(0),
      _place(std::make_unique<mapfile::Place>()), _characters(0)
{
    std::strcpy(_sceneId, "null");
}

S_Map::~S_Map()
{
    // The AI manager owns the network once it was handed over.
    if (!_aimgr)
        delete _path;
}

std::string S_Map::entityFile() const
{
    return std::string("scripts/maps/") + _sceneId + ".map";
}

void S_Map::setScene(const char* id)
{
    if (!id)
        return;
    // strncpy() adds no terminator to an id of 49 characters or more, hence the explicit one.
    std::strncpy(_sceneId, id, sizeof _sceneId - 1);
    _sceneId[sizeof _sceneId - 1] = '\0';
}

void S_Map::load()
{
    if (_player) {
        _player->setActive(true);
        _player->setCinematicMode(false);
        _player->setCanKill(true);
    }
    if (_game)
        _game->drawHud(true);

    _mapName = std::string(_sceneId) + ".bsp";
    load_base();

    log("Loading from file...");
    log(std::string("SceneID : ") + _sceneId);
    loadFromFile();

    // The parked lights take the lighting's unused slots out of reach.
    while (_light.size() < static_cast<std::size_t>(MAP_MIN_LIGHTS))
        addLight(SCENE_PARKED_LIGHT, 1,
                 irr::video::SColorf(255, 255, 255, 255), false, false);
}

void S_Map::draw()
{
    draw_base();
    script();
    if (_reloadDialog) {
        for (std::size_t i = 0; i < _object.size(); ++i)
            loadDialog(_object[i]);
        _reloadDialog = false;
    }
}
