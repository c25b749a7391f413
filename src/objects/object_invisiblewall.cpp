#include "objects/object_invisiblewall.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "objects/object_door.h"
#include "player/inventory.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

namespace object {

InvisibleWall::InvisibleWall(Zarvel* zarvel)
    : Object(zarvel), _node(nullptr), _selector(nullptr)
{
}

InvisibleWall::~InvisibleWall()
{
    if (_selector)
        _selector->drop();
}

void InvisibleWall::load(irr::core::vector3df position, irr::core::vector3df scale)
{
    _node = _smgr->addCubeSceneNode(1, nullptr, -1);
    _node->setPosition(position);
    _node->setScale(scale);

    if (!_zarvel->getConfig()->debug) {
        // Back faces are culled by default: with the front ones too, no
        // face is drawn.
        _node->setMaterialType(irr::video::EMT_SOLID);
        _node->setMaterialFlag(irr::video::EMF_FRONT_FACE_CULLING, true);
        // Nor is it drawn, but under the x-ray; its selector reads the place
        // it is given now, as a hidden node is not moved by the scene's
        // frames.
        _node->updateAbsolutePosition();
        _node->setVisible(false);
    } else {
        _node->setMaterialType(irr::video::EMT_TRANSPARENT_ADD_COLOR);
        _node->setMaterialFlag(irr::video::EMF_FOG_ENABLE, true);
        _node->setMaterialFlag(irr::video::EMF_LIGHTING, true);
        irr::video::SMaterial& m = _node->getMaterial(0);
        m.AmbientColor = irr::video::SColor(0);
        m.DiffuseColor = irr::video::SColor(0);
        m.SpecularColor = irr::video::SColor(0);
        m.EmissiveColor = irr::video::SColor(0x00008000);
    }

    // Only the main selector: the camera passes through.
    _selector = _smgr->createTriangleSelector(_node->getMesh(), _node);
    _node->setTriangleSelector(_selector);
    Game* game = _zarvel->getGame();
    Scene* scene = game && game->getSceneHandler() ? game->getSceneHandler()->getScene() : nullptr;
    if (scene && scene->getSelector())
        scene->getSelector()->addTriangleSelector(_selector);

    load_base();
    _material.MaterialType = irr::video::EMT_LIGHTMAP;
}

void InvisibleWall::draw()
{
    draw_base();
    Game* game = _zarvel->getGame();
    Inventory* inv = game ? game->getInventory() : nullptr;
    const bool xray = inv && inv->getUsedEquipment() == EQP_XRAY;
    swapXRayLook(_driver, _node, _material, xray, "gray25.jpg", true);
    if (_node && !_zarvel->getConfig()->debug)
        _node->setVisible(xray);
}

} // namespace object
