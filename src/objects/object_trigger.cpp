/*
 * Tests the hero's reach line against a fixed box and keeps a triggered flag from the result.
 * load() sets up the box and, on request, a coloured cube that shows its state. draw() first acts
 * on the flag left by the previous frame, opening a dialog or retiring a one-shot trigger, and
 * only then tests the hero anew. That order leaves a fresh flag standing for a frame, so that
 * other objects can read it.
 */
#include "objects/object_trigger.h"

#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "player/player.h"

#include <string>

namespace object {

namespace {
const irr::u32 IDLE_COLOR = 0x00800000;      // dark red
const irr::u32 TRIGGERED_COLOR = 0x00008000; // dark green
} // namespace

Trigger::Trigger(Zarvel* zarvel)
    : Object(zarvel), _node(nullptr),
      _aabbox(irr::core::vector3df(-1, -1, -1), irr::core::vector3df(1, 1, 1)),
      _retriggerable(false), _nAction(false), _offset(0), _wasTriggered(false)
{
}

void Trigger::load(irr::core::vector3df position, int size, irr::core::vector3df scale,
                   bool retriggerable, int offset, bool visible)
{
    const GameConfig* config = _zarvel->getConfig();
    // Without the cube _node stays null and setCubeColor() does nothing; detection uses _aabbox
    // alone.
    if ((config && config->debug) || visible) {
        _node = _smgr->addCubeSceneNode(static_cast<irr::f32>(size), nullptr, -1, position,
                                        irr::core::vector3df(0, 0, 0), scale);
        if (_node) {
            for (irr::u32 i = 0; i < _node->getMaterialCount(); ++i) {
                irr::video::SMaterial& m = _node->getMaterial(i);
                m.MaterialType = irr::video::EMT_TRANSPARENT_ADD_COLOR;
                m.FogEnable = true;
                m.Lighting = true;
            }
            // With the other colours black, the cube's tint comes from the emissive colour alone,
            // which setCubeColor() changes.
            irr::video::SMaterial& m = _node->getMaterial(0);
            m.AmbientColor = irr::video::SColor(0);
            m.DiffuseColor = irr::video::SColor(0);
            m.SpecularColor = irr::video::SColor(0);
            m.EmissiveColor = irr::video::SColor(IDLE_COLOR);
        }
    }

    // A position of (100, 0, 100) with a scale of (64, 64, 64) gives a box from (68, -32, 68) to
    // (132, 32, 132).
    _aabbox = irr::core::aabbox3df(position - scale / 2, position + scale / 2);

    load_base();
    _retriggerable = retriggerable;
    if (_message)
        _message->setPosition(position);

    _offset = offset != 0 ? offset : 1;
}

void Trigger::setActionNeeded(bool b)
{
    _nAction = b;
    if (b)
        _offset = 64;
}

bool Trigger::reached() const
{
    if (!_player)
        return false;
    const irr::core::line3df line = _player->getLine(_offset, false, 16, 0);
    // A segment of no length is a point: inside the box or not.
    if (line.start == line.end)
        return _aabbox.isPointInside(line.start);
    return _aabbox.intersectsWithLine(line);
}

void Trigger::setCubeColor(irr::u32 emissive)
{
    if (_node)
        _node->getMaterial(0).EmissiveColor = irr::video::SColor(emissive);
}

void Trigger::draw()
{
    draw_base();

    if (_killed || !_active) {
        if (_message)
            _message->setVisible(false);
        return;
    }

    if (_trigger) {
        // Hint dialogs are opened by the level script on the hero's
        // ask-info input, not by walking in. A trigger that stays set (the
        // hero still in a retriggerable box) opens its dialog once, not
        // again at page 0 every frame.
        if (_dialog && _name.find("hintdialog") == std::string::npos && !_wasTriggered)
            _dialog->start(0);
        if (_trigger && !_retriggerable) {
            setActive(false);
            kill();
        }
    }
    // Stored before the new test below. If the hero enters in frame 1, the dialog opens in frame 2
    // and not in frame 3; once he has left and the flag has cleared, entering again opens it
    // again.
    _wasTriggered = _trigger;

    const bool in = reached();
    if (_nAction) {
        if (in) {
            if (_message)
                _message->setVisible(true);
            // Being in the box is not enough in this mode: the hero must also be in his normal
            // state and give the action input.
            if (_player && _player->getGState() == STA_C_NORMAL && _player->getState(STA_ACTION)) {
                trigger();
                setCubeColor(TRIGGERED_COLOR);
            } else if (_retriggerable) {
                resetTrigger();
                setCubeColor(IDLE_COLOR);
            }
        } else if (_message) {
            _message->setVisible(false);
        }
    } else if (in) {
        // Runs in each frame the hero stays inside, so the flag holds until he leaves a
        // retriggerable box.
        trigger();
        setCubeColor(TRIGGERED_COLOR);
    } else if (_retriggerable) {
        resetTrigger();
        setCubeColor(IDLE_COLOR);
    }
}

} // namespace object
