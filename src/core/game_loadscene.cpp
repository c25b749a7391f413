// The loading step of a scene change.
#include "core/game.h"

#include "core/zarvel.h"

#include "hud/hudmanager.h"
#include "menus/gameover.h"
#include "menus/menu.h"
#include "player/animmanager.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

// Where the hero waits, out of sight, until the next frame places him.
static const irr::core::vector3df PARKED(0.0f, -10000.0f, 0.0f);

irr::video::ITexture* Game::getKeptTexture(const char* file)
{
    irr::video::ITexture* texture = _driver->getTexture(file);
    if (texture)
        _keptTextures.insert(texture->getName().getPath().c_str());
    return texture;
}

irr::video::ITexture* keptTexture(Zarvel* zarvel, const char* file)
{
    if (Game* game = zarvel->getGame())
        return game->getKeptTexture(file);
    return zarvel->getDevice()->getVideoDriver()->getTexture(file);
}

void Game::loadScene(const char* scene)
{
    log("Game::loadScene()");

    // Only the level's textures were removed: what stays on the device
    // is found again in the driver's cache, the rest loads.
    _animgr->load();
    _hudmgr->load();
    for (Menu* menu : _menu)
        menu->load();
    _gameover->load();
    // The scene manager went too: the weapons set up their models again.
    for (int i = 0; i < INVENTORY_SLOT_COUNT; ++i)
        if (Weapon* weapon = _inventory->getWeapon(i))
            weapon->configure();

    _sceneHandler->setScene(scene);
    _player->load();
    keepLoadedTextures();
    if (irr::scene::ISceneNode* node = _player->getNode())
        node->setPosition(PARKED);
    if (Scene* current = _sceneHandler->getScene())
        current->load();
    _inventory->load();
    _sceneHandler->restoreNPCState(1);

    log("Game::loadScene() -> Done.");
}
