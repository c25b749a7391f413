// The save a player has once he chose a mission in the hub, late in the
// campaign: written by the game's own save writer from a running game.
#pragma once

#include <string>

namespace testing_support {

// Runs the game on the demo data in the working directory (which must hold
// it), sets up the hero as the mission giver's menu leaves him at campaign
// level 100 with mission `mission` chosen (the Order's uniform, a handgun
// with its silencer, three explosive charges and, but for mission 30 whose
// realm holds one, a radar in his slots, the school behind him), puts him
// in the hub's transporter hall and writes the game to `path` through
// SaveSystem::writeSavedGame. False when the game could not be started or
// the record not written.
bool writeMissionStartSave(int mission, const std::string& path);

} // namespace testing_support
