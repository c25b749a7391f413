/*
 * Produces saved games for tests to start from, by two routes. writeGameIn plays a short-lived
 * game, lets a callback equip the hero, and has the game's own save system fill the record;
 * afterTheFirstMissionRecord edits a ready-made record without running anything. MissionStartTest
 * uses the first route to fill "save0" before its own application starts.
 */
#include "support/mission_save.h"

#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/savedgame.h"
#include "core/savesystem.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/scenehandler.h"
#include "support/harness.h"
#include "support/saved_record.h"
#include "support/saved_slot.h"

#include <cstdio>
#include <functional>
#include <memory>

namespace testing_support {

namespace {
// The campaign's level from which every realm's missions open, and the
// school's last step.
const int LATE_CAMPAIGN_LEVEL = 100;
const int SCHOOL_DONE = 8;
const char* const HALL = "arc_trans";
// The school's step while the recruit is on the test course.
const int SCHOOL_ON_THE_COURSE = 3;
const int XE89_MISSION = 30;
} // namespace

namespace {
// Starts the game on the demo data of the working directory, lets `kit`
// set up the hero, puts him in `level` and writes the game to `path`
// through SaveSystem::writeSavedGame.
bool writeGameIn(const char* level, const std::function<void(Game*)>& kit,
                 const std::string& path)
{
    // Destroyed on every return, so this game has shut down before a caller starts the next.
    auto app = std::make_unique<TestApp>();
    if (app->startUp() != -1)
        return false;
    (*app)->setState(ZS_COUNT);
    Game* game = (*app)->getGame();
    game->load();
    // Runs between the game's load, which supplies the quests and inventory it changes, and the
    // hero's load into the level.
    kit(game);
    putHeroInLevel(app->zarvel(), level);
    SavedGame record;
    // Any result but 0 is a failure, and no file is written then.
    if ((*app)->getSaveSystem()->writeSavedGame(&record) != 0)
        return false;
    writeRecord(path, record);
    return true;
}
} // namespace

bool writeMissionStartSave(int mission, const std::string& path)
{
    return writeGameIn(HALL, [mission](Game* game) {
        ProgressManager* pmgr = game->getProgressManager();
        pmgr->getQuest(QUEST_STORY, false)->status = SCHOOL_DONE;
        Quest* campaign = pmgr->getQuest(QUEST_CAMPAIGN, false);
        campaign->level = LATE_CAMPAIGN_LEVEL;
        // The campaign quest's status holds the number of the chosen mission.
        campaign->status = mission;
        pmgr->addOutfit(OF_ORDER_NH);
        pmgr->addWeapon(W_LOCK91);
        pmgr->addEquipment(EQP_EXPLOSIVE);
        // XE-89 has a radar of its own for an agent who never bought one.
        const bool radar = mission != XE89_MISSION;
        if (radar)
            pmgr->addEquipment(EQP_RADAR);

        Inventory* inv = game->getInventory();
        inv->setOutfit(OF_ORDER_NH);
        inv->getWeapon(0)->setWeapon(W_LOCK91);
        inv->setAccessory(W_LOCK91, "suppressor", true);
        // The suppressor is set twice: as an accessory owned for the weapon type, and as an
        // attribute of the weapon in slot 0.
        inv->getWeapon(0)->setAttribute("suppressor", 1);
        inv->setClipCount(W_LOCK91, 4);
        inv->setEquipment(0, EQP_EXPLOSIVE);
        inv->setEquipmentAmount(EQP_EXPLOSIVE, 3);
        // For mission 30 slot 1 is left as it was, since the radar was not added to the owned
        // equipment either.
        if (radar)
            inv->setEquipment(1, EQP_RADAR);
        inv->setActiveEquipment(EQP_EXPLOSIVE);
    }, path);
}

bool writeCourseSave(const char* scene, const std::string& path)
{
    return writeGameIn(scene, [](Game* game) {
        game->getProgressManager()->getQuest(QUEST_STORY, false)->status = SCHOOL_ON_THE_COURSE;
        // The locker room's training kit.
        Inventory* inv = game->getInventory();
        inv->setOutfit(OF_TRAINING);
        inv->getWeapon(0)->setWeapon(W_LOCK91);
        inv->getWeapon(2)->setWeapon(W_CSG5);
        inv->addClip(W_LOCK91, 2);
        inv->addClip(W_CSG5, 2);
        inv->setAccessory(W_CSG5, "suppressor", true);
        // The index must match the slot the CSG-5 was put in, 2 here and not the handgun's 0.
        inv->getWeapon(2)->setAttribute("suppressor", 1);
    }, path);
}

std::unique_ptr<SavedGame> afterTheFirstMissionRecord()
{
    std::unique_ptr<SavedGame> r = campaignRecord("arc_admin", SCHOOL_DONE, OF_ORDER_NH);
    // Status 0 stands for no mission chosen; writeMissionStartSave puts the mission's number in
    // the same field.
    r->quest[1].status = 0;
    r->quest[1].level = 1;
    r->equipedWeapon[0] = "mamba";
    r->clip[0] = 6;
    r->ammo[0].weapon = "mamba";
    r->ammo[0].amount = 40;
    r->boughtWeapon[0] = "mamba";
    r->equipment[0] = EQP_MEDPAK;
    r->activeEquipment = EQP_MEDPAK;
    r->boughtEquipment[0] = EQP_MEDPAK;
    // Clears every amount to -1 first; done after the next assignment, it would wipe out the nine
    // medpaks.
    for (int& amount : r->equipmentAmount)
        amount = -1;
    r->equipmentAmount[EQP_MEDPAK] = 9;
    // Finds the quest by its id, not its position; if the record has no quest 10, nothing changes.
    for (Quest& q : r->quest)
        if (q.id == 10)
            q.end = true;
    return r;
}

// Two applications are involved: the member `app`, built but not started, and the temporary one
// that writes the save and is gone before the test body runs.
void MissionStartTest::SetUp()
{
    TempDirTest::SetUp();
    installGameData();
    writeFile("zarvel.cfg", "resolution = 1024x768\n");
    testing::internal::CaptureStdout();
    const bool written = writeMissionStartSave(_mission, "save0");
    // Ends the capture before the assertion can return, so that later output is not swallowed.
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(written);
    std::remove("log");
}

// This and the accessors below look the object up anew at each call, and need `app` to have been
// started.
Game* MissionStartTest::game()
{
    return app->getGame();
}

Inventory* MissionStartTest::inv()
{
    return game()->getInventory();
}

Quest* MissionStartTest::mission()
{
    return game()->getProgressManager()->getQuest(_mission, false);
}

Quest* MissionStartTest::campaign()
{
    return game()->getProgressManager()->getQuest(QUEST_CAMPAIGN, false);
}

} // namespace testing_support
