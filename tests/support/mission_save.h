// The save a player has once he chose a mission in the hub, late in the
// campaign: written by the game's own save writer from a running game.
#pragma once

#include "support/harness.h"

#include <memory>
#include <string>

class Game;
struct SavedGame;
class Inventory;
struct Quest;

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

// The recruit on the school's test course at the start of its scene
// `scene` (the range "tra_test_wne", the stealth hall "tra_test_stealth"):
// the school's step 3, the locker room's training kit (the training
// outfit, the Lock 91 and the silenced CSG-5 with two spare clips each).
// Written as writeMissionStartSave writes its game.
bool writeCourseSave(const char* scene, const std::string& path);

// The recruit after the first mission, paid and back in the mission giver's
// office: campaign level 1, no mission chosen, the Mamba with 6 rounds in
// its clip and 40 spare, nine medpaks ready to use; the realms of the second
// tier (Lesna's missions 20 and 21 among them) open at the giver's menu.
std::unique_ptr<SavedGame> afterTheFirstMissionRecord();

// A test that plays from that save: the demo data and a 1024 x 768 window
// of its own, the save of the mission's start on the first slot (its own
// log removed, so that the run's log is the game's alone), and the
// application, not started yet.
class MissionStartTest : public TempDirTest {
protected:
    explicit MissionStartTest(int mission) : _mission(mission) {}
    void SetUp() override;

    Game* game();
    Inventory* inv();
    Quest* mission();
    Quest* campaign();

    TestApp app;

private:
    int _mission;
};

} // namespace testing_support
