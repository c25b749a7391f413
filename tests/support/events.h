// Input events as the engine's device delivers them to a receiver.
#pragma once

#include <irrlicht.h>

namespace testing_support {

// Fills in the key and its state alone; a test that needs the character, Shift or Control sets
// them on the result.
inline irr::SEvent keyEvent(irr::EKEY_CODE key, bool down)
{
    irr::SEvent e{};
    e.EventType = irr::EET_KEY_INPUT_EVENT;
    e.KeyInput.Key = key;
    e.KeyInput.PressedDown = down;
    return e;
}

// The wheel value means something for wheel events; button states and modifier keys are left to
// the caller.
inline irr::SEvent mouseEvent(irr::EMOUSE_INPUT_EVENT what,
                              irr::core::position2di at = irr::core::position2di(0, 0),
                              float wheel = 0.0f)
{
    irr::SEvent e{};
    e.EventType = irr::EET_MOUSE_INPUT_EVENT;
    e.MouseInput.Event = what;
    e.MouseInput.X = at.X;
    e.MouseInput.Y = at.Y;
    e.MouseInput.Wheel = wheel;
    return e;
}

} // namespace testing_support
