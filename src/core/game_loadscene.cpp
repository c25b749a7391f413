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
    // The archive finds a file by its bare name, and the driver names the
    // texture by its path there: a second request by the bare name would
    // open (and inflate) the file again only to learn that path.
    const auto known = _keptTextureNames.find(file);
    if (known != _keptTextureNames.end())
        if (irr::video::ITexture* texture = _driver->findTexture(known->second.c_str()))
            return texture;
    irr::video::ITexture* texture = _driver->getTexture(file);
    if (texture) {
        const std::string name = texture->getName().getPath().c_str();
        _keptTextures.insert(name);
        _keptTextureNames[file] = name;
    }
    return texture;
}

irr::video::ITexture* keptTexture(Zarvel* zarvel, const char* file)
{
    if (Game* game = zarvel->getGame())
        return game->getKeptTexture(file);
    return zarvel->getDevice()->getVideoDriver()->getTexture(file);
}

std::set<std::string> Game::cachedMeshes(const char* scene) const
{
    std::set<std::string> names;
    irr::scene::IMeshCache* cache = _smgr->getMeshCache();
    const irr::io::path map = (std::string(scene) + ".bsp").c_str();
    for (irr::u32 i = 0; i < cache->getMeshCount(); ++i)
        if (cache->getMeshName(i).getPath() != map)
            names.insert(cache->getMeshName(i).getPath().c_str());
    return names;
}

void Game::dropLevelMeshes()
{
    irr::scene::IMeshCache* cache = _smgr->getMeshCache();
    for (irr::u32 i = cache->getMeshCount(); i-- > 0;) {
        irr::scene::IAnimatedMesh* mesh = cache->getMeshByIndex(i);
        if (mesh && mesh->getReferenceCount() == 1 &&
            _keptMeshes.count(cache->getMeshName(i).getPath().c_str()) == 0)
            cache->removeMesh(mesh);
    }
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
    _keptMeshes = cachedMeshes(scene);
    if (irr::scene::ISceneNode* node = _player->getNode())
        node->setPosition(PARKED);
    if (Scene* current = _sceneHandler->getScene())
        current->load();
    const std::set<std::string> beforeInventory = cachedMeshes(scene);
    _inventory->load();
    for (const std::string& mesh : cachedMeshes(scene))
        if (beforeInventory.count(mesh) == 0)
            _keptMeshes.insert(mesh);
    _sceneHandler->restoreNPCState(1);

    log("Game::loadScene() -> Done.");
}
