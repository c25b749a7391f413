// The common first step of every character's frame.
#include "ai/object_npc.h"

#include "core/game.h"
#include "core/zarvel.h"
#include "objects/object_door.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scene.h"

using namespace irr;

namespace object {

namespace {

const char* const XRAY_TEXTURE = "blue.jpg";
// How high the cube reaches over a jumping hero when no ceiling is found.
const f32 OPEN_SKY = 1000.0f;

} // namespace

// Returns true when the character has no node or time is stopped, and false after the full pass,
// once the head and the x-ray look have been dealt with.
bool NPC::draw_npc()
{
    draw_base();
    if (!_node)
        return true;

    // While the hero jumps, the cube reaches the ceiling so that he cannot
    // land on the character's head.
    if (_playerCollision) {
        if (_player && _player->getGState() == STA_C_JUMPING) {
            const core::vector3df p = _node->getPosition();
            // The ray starts 8 units above the node, but d is measured from the node itself, so a
            // ceiling 240 units up gives a cube of 240 and 240 / 24 = 10. The other two branches
            // keep about the same ratio: 1000 to 41, and 2Y to Y / 12.
            const core::line3df up(p + core::vector3df(0, 8, 0), p + core::vector3df(0, 1008, 0));
            Scene* scene = currentScene();
            core::vector3df hit;
            core::triangle3df triangle;
            scene::ISceneNode* hitNode = nullptr;
            if (scene && scene->getSelector() &&
                _smgr->getSceneCollisionManager()->getCollisionPoint(up, scene->getSelector(), hit,
                                                                     triangle, hitNode)) {
                const f32 d = p.getDistanceFrom(hit);
                shapeCollisionCube(d, d / 24);
            } else {
                shapeCollisionCube(OPEN_SKY, 41);
            }
        } else {
            shapeCollisionCube(2 * _boundingBox.Y, _boundingBox.Y / 12);
        }
    }

    // Milliseconds become seconds because move multiplies its speed by _dTime: a 16 ms frame gives
    // 0.016, so speed 200 covers 3.2 units.
    _dTime = _zarvel->getDeltaTime() * 0.001f;
    _time = static_cast<f32>(_device->getTimer()->getTime());

    if (_autoMessage) {
        if ((_message && _message->isVisible()) || _time - _tTime > NPC_BARK_TIME)
            _autoMessage->setVisible(false);
        if (_killed || _stunned) {
            if (_message)
                _message->setVisible(false);
            _autoMessage->setVisible(false);
        }
    }

    if (_status != OS_STAND)
        _startAnim = false;

    if (_active)
        getTouched();

    if (timeStopped()) {
        _ai = false;
        // With the blend off, the frozen pose holds at once. The fraction of the frame is cut, so
        // 37.6 holds as 37, and animate skips later calls for the same loop at the same speed.
        _node->setTransitionTime(0);
        const int f = static_cast<int>(_node->getFrameNr());
        animate(f, f, 5, false);
        _node->setTransitionTime(0.3f);
        return true;
    }

    if (!_headTurned)
        _headAngle = core::vector3df(0, 0, 0);
    // headFaceNode raises this flag, so it has to be called again each frame; otherwise the next
    // full pass turns the head back to zero.
    _headTurned = false;

    applyXRay();
    return false;
}

void NPC::applyXRay()
{
    Game* game = _zarvel->getGame();
    Inventory* inv = game ? game->getInventory() : nullptr;
    const bool xray = inv && inv->getUsedEquipment() == EQP_XRAY;
    // _material doubles as the record of the current look: type EMT_LIGHTMAP reads as normal,
    // anything else as x-ray. Comparing it with the wanted look makes the swap run only on a
    // change, though this is called every frame.
    const bool saved = _material.MaterialType != video::EMT_LIGHTMAP;
    if (xray == saved)
        return;
    if (_bloodEffect)
        _bloodEffect->setMaterialFlag(video::EMF_WIREFRAME, xray);
    swapXRayLook(_driver, _node, _material, xray, XRAY_TEXTURE, false);
}

} // namespace object
