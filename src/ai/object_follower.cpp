/*
 * Draws the companion's frame in place of the ordinary human's: no shots and no takedowns, just a
 * material choice and an animation for the current status. The transparency flag picks between two
 * material ids kept in the shared material table, which the first companion drawn fills in. The
 * checks in draw() run in a fixed order, and each may end the frame: no body, a frame taken by
 * draw_npc(), out of play, dying, and last the status.
 */
#include "ai/object_follower.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/shadermaterials.h"
#include "core/zarvel.h"

using namespace irr;

namespace object {

Follower::Follower(Zarvel* zarvel)
    : Human(zarvel), _loaded(false), _dist(FOLLOWER_DEFAULT_DIST), _transparent(false)
{
}

void Follower::makeMaterials(s32& opaque, s32& seeThrough)
{
    if (!_zarvel->getConfig()->shaders) {
        opaque = video::EMT_SOLID;
        seeThrough = video::EMT_TRANSPARENT_ADD_COLOR;
        return;
    }
    // EMT_SOLID is 0, so after the fallback below the shared id no longer reads -1 and later
    // companions do not try the shaders again.
    opaque = addTextureShaderMaterial(_driver, "shaders/texture.frag", video::EMT_SOLID);
    seeThrough =
        addTextureShaderMaterial(_driver, "shaders/texture.frag", video::EMT_TRANSPARENT_ADD_COLOR);
    // A driver that refused the shaders draws the plain materials.
    if (opaque < 0)
        opaque = video::EMT_SOLID;
    if (seeThrough < 0)
        seeThrough = video::EMT_TRANSPARENT_ADD_COLOR;
}

void Follower::draw()
{
    if (!_node)
        return;
    // These are references: what makeMaterials() writes through them lands in the shared table.
    s32& opaque = shaderMaterials().id("Follower");
    s32& seeThrough = shaderMaterials().id("Follower see-through");
    if (!_loaded) {
        removePlayerCollision();
        _loaded = true;
        if (opaque == -1)
            makeMaterials(opaque, seeThrough);
    }
    _shot = false;
    _node->setMaterialType(
        static_cast<video::E_MATERIAL_TYPE>(_transparent ? seeThrough : opaque));
    _node->animateJoints(true);

    if (draw_npc()) {
        handleHeadAngle();
        return;
    }
    if (!_active || _killed || _stunned)
        return;

    if (_hp < 1) {
        if (_status != OS_KILLED) {
            setStatus(OS_KILLED);
            if (_message)
                _message->setVisible(false);
            if (_autoMessage)
                _autoMessage->setVisible(false);
            addPoints(100);
        }
        animate(40, 48, 15, false);
        if (static_cast<int>(_node->getFrameNr()) == 48) {
            kill();
            stopBlood();
        }
        return;
    }

    const bool longGunSet = _weaponType >= HUMAN_LONG_GUN_FROM;
    switch (_status) {
    case OS_STAND:
        _ai = true;
        handleHeadAngle();
        // With a _maxHp of 40, hurt() starts at 19. It is tested before the weapon set, so a hurt
        // companion stands the same way with either.
        if (hurt())
            animate(50, 50, 5, true);
        else if (!longGunSet)
            animate(1, 8, 7, true);
        else
            animate(290, 290, 30, true);
        break;
    case OS_MOVE_FORWARD:
        _ai = true;
        handleHeadAngle();
        if (hurt())
            animate(50, 68, 30, true);
        else if (!longGunSet)
            animate(10, 28, 30, true);
        else
            animate(290, 308, 30, true);
        break;
    case OS_RUN:
        _ai = true;
        if (hurt())
            animate(50, 68, 30, true);
        else if (!longGunSet)
            animate(160, 178, 35, true);
        else
            animate(120, 138, 30, true);
        break;
    case OS_SCARED:
        _ai = true;
        animate(235, 235, 5, false);
        break;
    case OS_WOUNDED:
        _ai = false;
        animate(30, 38, 45, false);
        move(180, 100);
        // The AI stays off until the last frame of the stagger hands the status back.
        if (static_cast<int>(_node->getFrameNr()) == 38)
            setStatus(OS_STAND);
        break;
    default:
        break;
    }
}

} // namespace object
