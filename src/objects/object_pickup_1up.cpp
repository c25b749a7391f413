/*
 * Puts a spinning mesh on the shared pickup and adds a life when it is taken. load calls
 * load_pickup first and then makes the mesh and its message. draw lets draw_pickup advance the
 * state and goes on only in the frame where taken() is true, so one pickup gives one life.
 */
#include "objects/object_pickup_1up.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"

namespace object {

PickUp_1Up::PickUp_1Up(Zarvel* zarvel) : PickUp(zarvel) {}

void PickUp_1Up::load(irr::core::vector3df position)
{
    load_pickup(position, 1, irr::core::vector3df(32, 64, 32));
    _node = addMesh("models/1up.b3d");
    if (_node) {
        _node->setScale(irr::core::vector3df(10, 10, 10));
        _node->setPosition(position + irr::core::vector3df(0, 16, 0));
        setTextureEverywhere(_node, "textures/life.png");
        // Built anew for every extra life; a refused shader leaves the
        // mesh's own materials.
        if (_zarvel->getConfig()->shaders != 0) {
            const int material = addTextureShaderMaterial(_driver, "shaders/texture.frag");
            if (material >= 0)
                _node->setMaterialType(static_cast<irr::video::E_MATERIAL_TYPE>(material));
        }
    }
    addSpin();
    // 24 above the spot is 8 above the mesh, which sits at 16.
    if (_message)
        _message->setPosition(position + irr::core::vector3df(0, 24, 0));
    setMessage(L"1 UP");
}

void PickUp_1Up::draw()
{
    draw_pickup();
    if (!taken())
        return;
    if (ProgressManager* pmgr = _zarvel->getGame()->getProgressManager())
        pmgr->addLife();
    flash(irr::video::SColor(255, 0, 255, 0));
    // Only the mesh goes now; the base keeps counting down the message.
    removeNode();
}

AnlzInfo* PickUp_1Up::getAnalyzerInfo()
{
    if (AnlzInfo* info = analyzerRecord(2)) {
        info->name = L"1-UP";
        info->info = L"-8UeNKNO13WN-FuNc-T10N";
        info->infoColor = irr::video::SColor(192, 128, 255, 128);
    }
    return _anInfo.get();
}

} // namespace object
