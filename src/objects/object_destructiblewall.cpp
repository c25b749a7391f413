/*
 * A textured cube that stands until an explosion stronger than its limit reaches it. load() builds
 * the cube and adds its triangles to the scene's two selectors. Each frame draw() asks the scene
 * for an explosion at the wall's position and, if one is strong enough, collapse() hides the cube
 * and takes the triangles out again.
 */
#include "objects/object_destructiblewall.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

namespace object {

DestructibleWall::DestructibleWall(Zarvel* zarvel)
    : Object(zarvel), _node(nullptr), _selector(nullptr), _minPower(50)
{
}

DestructibleWall::~DestructibleWall()
{
    // createTriangleSelector() hands over a reference, which is given back here.
    if (_selector)
        _selector->drop();
}

void DestructibleWall::load(irr::core::vector3df position, irr::core::vector3df scale,
                            const char* texturePath, int minpower)
{
    _node = _smgr->addCubeSceneNode(1, nullptr, -1);
    _node->setPosition(position);
    _node->setScale(scale);

    // Each wall builds its own shader material.
    int material = -1;
    if (_zarvel->getConfig()->shaders) {
        if (irr::video::IGPUProgrammingServices* gpu = _driver->getGPUProgrammingServices())
            material = gpu->addHighLevelShaderMaterialFromFiles(
                "shaders/texture.vert", "main", irr::video::EVST_VS_1_1, "shaders/nooutline.frag",
                "main", irr::video::EPST_PS_1_1, nullptr, irr::video::EMT_SOLID, 0);
    } else {
        _node->setMaterialFlag(irr::video::EMF_LIGHTING, true);
        _node->setMaterialFlag(irr::video::EMF_FOG_ENABLE, true);
    }
    // A refused shader (-1) is no material type: the wall is drawn solid.
    _node->setMaterialType(material >= 0 ? static_cast<irr::video::E_MATERIAL_TYPE>(material)
                                         : irr::video::EMT_SOLID);
    _node->setMaterialTexture(0, _driver->getTexture(texturePath));

    _selector = _smgr->createTriangleSelector(_node->getMesh(), _node);
    _node->setTriangleSelector(_selector);
    if (Scene* scene = currentScene()) {
        if (scene->getSelector())
            scene->getSelector()->addTriangleSelector(_selector);
        if (scene->getCameraSelector())
            scene->getCameraSelector()->addTriangleSelector(_selector);
    }

    _minPower = minpower;
    load_base();
}

void DestructibleWall::draw()
{
    draw_base();
    if (!_active || _killed || _expRtr || !_node)
        return;
    Scene* scene = currentScene();
    if (!scene)
        return;
    _expRtr = scene->checkExplosion(_node->getPosition());
    if (!_expRtr)
        return;
    // The limit itself is not enough: with 50, a power of 50 leaves the wall standing and 51
    // breaks it.
    if (_expRtr->power > _minPower) {
        _killed = true;
        collapse();
    } else {
        // Forgets the weak explosion. If it were kept, the test at the top would end each later
        // call and the wall could never break.
        _expRtr.reset();
    }
}

void DestructibleWall::collapse()
{
    // Hiding the node does not touch collision: the triangles still count in the scene's selectors
    // until they are removed from both.
    if (_node)
        _node->setVisible(false);
    Scene* scene = currentScene();
    if (!scene || !_selector)
        return;
    if (scene->getSelector())
        scene->getSelector()->removeTriangleSelector(_selector);
    if (scene->getCameraSelector())
        scene->getCameraSelector()->removeTriangleSelector(_selector);
}

} // namespace object
