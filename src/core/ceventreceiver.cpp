#include "core/ceventreceiver.h"

#include "core/game.h"
#include "core/zarvel.h"
#include "scene/scenehandler.h"

CEventReceiver::CEventReceiver(Zarvel* zarvel)
    : _zarvel(zarvel), _player(nullptr), _game(zarvel->getGame()), _scene(nullptr),
      _menu(nullptr), _config(zarvel->getConfig()), _device(zarvel->getDevice()),
      _smgr(_device->getSceneManager()), _driver(_device->getVideoDriver()),
      _gui(_device->getGUIEnvironment()), _cursor(_device->getCursorControl()),
      _cursorCenter(0.0f, 0.0f), _cursorPos(0.0f, 0.0f), screenId(0), screenshot(nullptr)
{
    // Kept for reference only: every event asks the game for what is
    // current at that moment.
    log("Grabbing Scene");
    if (_game && _game->getSceneHandler())
        _scene = _game->getSceneHandler()->getScene();
    log("Grabbing Player");
    if (_game)
        _player = _game->getPlayer();
    log("Grabbing IGMenu");
    if (_game)
        _menu = _game->getMenu();
}

// Nothing here is owned.
CEventReceiver::~CEventReceiver() = default;

// The key and mouse handling is not built yet: no event is used, so every
// event goes on to the engine's GUI.
bool CEventReceiver::OnEvent(const irr::SEvent& event)
{
    return false;
}
