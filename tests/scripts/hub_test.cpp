// The hub's realm script on the game's own hub maps, through the game's
// frames on the null driver: the school's progression by quest 0, the
// locker room's clothes and weapons, the centre's counters and tour, home's
// terminals, the mission giver and the transporter hall.
#include "scene/s_map.h"

#include "ai/aimanager.h"
#include "ai/npcrules.h"
#include "ai/object_follower.h"
#include "ai/object_npc.h"
#include "core/csound.h"
#include "core/game.h"
#include "core/item.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/regentry.h"
#include "core/savesystem.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "menus/bankmenu.h"
#include "menus/computermenu.h"
#include "menus/enpshopmenu.h"
#include "menus/missionmenu.h"
#include "menus/ofshopmenu.h"
#include "menus/trainingmenu.h"
#include "menus/wshopmenu.h"
#include "objects/object.h"
#include "objects/object_door.h"
#include "objects/object_soundemitter.h"
#include "objects/object_transferdoor.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace irr;
using testing_support::fileExists;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

ALint sourceState(const CSound& s)
{
    const ALint v = s.getState();
    return v;
}

// Plays the real hub maps through the game's own frames. A test sets the story and campaign
// quests, calls enter(), acts by moving the hero, marking pages read or triggering objects, and
// lets frames() carry out the script's answer. The quests and the inventory last across maps,
// while objects and nodes belong to the current scene.
class Hub : public testing_support::LoadedGameTest {
protected:
    void SetUp() override
    {
        LoadedGameTest::SetUp();
        // A fatal failure in the base SetUp just returns from that function, so it has to be asked
        // for here before the game pointer is used.
        if (HasFatalFailure())
            return;
        pmgr = game->getProgressManager();
        inv = game->getInventory();
        // Fixes the slot, so that the save files have the known names "save0" and "asave0".
        app->getSaveSystem()->setSlot(0);
    }

    Quest* quest(int id)
    {
        // The lookup gives null for a quest that has not been added, so the quest is created
        // first. A second call for the same id finds it and adds nothing.
        if (!pmgr->getQuest(id, true))
            pmgr->addQuest(id);
        return pmgr->getQuest(id, true);
    }
    Quest* story() { return quest(QUEST_STORY); }
    Quest* campaign() { return quest(QUEST_CAMPAIGN); }

    // Gives null when the current scene is not a map level, for example during a cut-scene.
    S_Map* map() { return dynamic_cast<S_Map*>(game->getSceneHandler()->getScene()); }
    // The game holds the text "null" as its scene id while no change is asked for.
    bool pending() { return std::strcmp(game->getSceneId(), "null") != 0; }

    // Enters the map as a transfer door would, and plays its first frames.
    S_Map* enter(const char* id, const char* target = "start")
    {
        // Carries out a change that a script has already requested. Otherwise it would still be
        // waiting when the new destination is set.
        settle();
        // Remembered because the name alone cannot tell when the change is done: a test may enter
        // the map it is already in.
        const Scene* before = game->getSceneHandler()->getScene();
        game->setDestination(id, target, 0);
        // The change takes several frames, and up to 50 of 20 ms, one second in all, are allowed.
        // It is done when the scene has been replaced and no request is left.
        for (int i = 0; i < 50; ++i) {
            app.pass(20);
            if (game->getSceneHandler()->getScene() != before && !pending())
                break;
        }
        EXPECT_STREQ(game->getSceneHandler()->getSceneId(), id);
        // Gives the realm script its first steps, so a test finds doors, lamps and characters
        // already set for the current progress.
        frames(2);
        return map();
    }

    // A change the script asked for is carried out.
    void settle()
    {
        // Gives up after 50 frames, so a change that never finishes cannot hang the test.
        for (int i = 0; i < 50 && pending(); ++i)
            app.pass(20);
    }

    void frames(int n, unsigned ms = 20)
    {
        for (int i = 0; i < n; ++i) {
            // Set before each frame because a menu opened in the previous one would halt the
            // scene. After the last frame the state is left alone, so a test can still see
            // GS_MENU.
            game->setState(GS_PLAY);
            app.pass(ms);
        }
    }

    Object* object(const char* name)
    {
        Object* o = map()->object(name, true);
        // ASSERT cannot be used in a function that returns a value. A missing object is reported
        // here and null is returned.
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    object::TransferDoor* exit(const char* name)
    {
        auto* d = dynamic_cast<object::TransferDoor*>(object(name));
        EXPECT_NE(d, nullptr) << name;
        return d;
    }
    void read(const char* name, unsigned page)
    {
        // Sets the flag that the script looks for, as if the hero had turned to this page, without
        // playing the dialog.
        object(name)->getDialog(false)->getPage(page)->read = true;
    }
    template <class M> bool menuIs() { return dynamic_cast<M*>(game->getMenu()) != nullptr; }

    // Runs one frame with the terminal's page read; true when its menu came
    // up (the game then stands in GS_MENU).
    template <class M> bool opensMenu(const char* terminal, unsigned page = 2)
    {
        game->setState(GS_PLAY);
        read(terminal, page);
        app.pass(20);
        // Noted before the state goes back to play, since the reset would hide the answer.
        const bool opened = game->getState() == GS_MENU && menuIs<M>();
        game->setState(GS_PLAY);
        // The script must also have cleared the page's flag. If it stayed set, the menu would open
        // again in the next frame.
        return opened && !object(terminal)->getDialog(false)->getPage(page)->read;
    }

    void placeHero(float x, float y, float z)
    {
        game->getPlayer()->getNode()->setPosition(core::vector3df(x, y, z));
    }

    std::vector<object::Follower*> followers()
    {
        std::vector<object::Follower*> found;
        for (Object* o : *map()->getObject())
            if (auto* f = dynamic_cast<object::Follower*>(o))
                found.push_back(f);
        return found;
    }

    object::NPC* teacher() { return dynamic_cast<object::NPC*>(object("teacher")); }

    // The character looks 120 degrees off the hero standing at his arrival.
    void turnAway(object::NPC* npc)
    {
        // The result is wrapped below 360: a hero at 300 degrees gives 300 + 120 = 420, and so a
        // facing of 60.
        const float to = npcrules::yawTo(npc->getNode()->getPosition(),
                                         game->getPlayer()->getNode()->getPosition());
        npc->getNode()->setRotation(core::vector3df(0, std::fmod(to + 120, 360.0f), 0));
    }

    // How far, in degrees, the character's facing is off the hero.
    int offHero(const object::NPC* npc)
    {
        const int yaw = static_cast<int>(npc->getNode()->getRotation().Y);
        const int to = static_cast<int>(npcrules::yawTo(npc->getNode()->getPosition(),
                                                        game->getPlayer()->getNode()->getPosition()));
        const int d = std::abs(npcrules::reducedYaw(yaw) - to);
        // Takes the shorter way round the circle: headings of 355 and 5 differ by 350, which
        // counts as 10. Both angles are cut to whole degrees first, so the result may be off by
        // one.
        return d < 360 - d ? d : 360 - d;
    }

    ProgressManager* pmgr = nullptr;
    Inventory* inv = nullptr;
};

} // namespace

TEST_F(Hub, TheSchoolsDoorsFollowTheRecruitsProgress)
{
    struct Case {
        int status;
        const char* lockerRoom; // where the locker room's door leads
        bool trainingOpen;
        bool wayOutOpen;
    };
    // The statuses stand on both sides of each step: at 1 the locker room stops leading to the
    // cut-scene and training opens, and at 5 the way out opens.
    const Case cases[] = {
        {0, "intro2", false, false},        {1, "arc_lockerroom", true, false},
        {4, "arc_lockerroom", true, false}, {5, "arc_lockerroom", true, true},
        {8, "arc_lockerroom", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        story()->status = c.status;
        enter("arc_school");
        EXPECT_STREQ(exit("tdoor_tolockerroom")->getSceneId(), c.lockerRoom);
        EXPECT_EQ(exit("tdoor_totraining")->getLocked(), !c.trainingOpen);
        EXPECT_EQ(exit("tdoor_tocenter")->getLocked(), !c.wayOutOpen);
        // The messages warn at doors that are still shut, so each is removed from the map once its
        // door is open: message0 from status 1 and message1 from status 5.
        EXPECT_EQ(map()->object("message0", true) != nullptr, c.status == 0);
        EXPECT_EQ(map()->object("message1", true) != nullptr, c.status < 5);
    }
}

TEST_F(Hub, EnteringTheSchoolCancelsAChosenTrainingAndShowsItsWarnings)
{
    story()->status = 0;
    // A training mission chosen but not begun, with its marker in var[2]. Entering the school must
    // clear both, or the choice would still be waiting at the bed.
    campaign()->status = QUEST_TRAINING_FIRST + 2;
    campaign()->var[2] = 1;
    enter("arc_school");
    EXPECT_EQ(campaign()->status, 0);
    EXPECT_EQ(campaign()->var[2], 0);

    // Walking up to the shut training hall: the warning, renewed while he
    // stands there.
    placeHero(400, 40, 0);
    frames(3);
    EXPECT_TRUE(object("message0")->getTrigger());
    // The hero moves from one shut door to the other. The first warning has to go out when he
    // leaves, so at most one of the two is on here.
    placeHero(0, 40, -280);
    frames(3);
    EXPECT_TRUE(object("message1")->getTrigger());
    EXPECT_FALSE(object("message0")->getTrigger());
}

TEST_F(Hub, TheTrainingKitLockerDressesAndArmsTheRecruit)
{
    story()->status = 0;
    enter("arc_lockerroom");
    auto* door0 = dynamic_cast<object::Door*>(object("door0"));
    ASSERT_NE(door0, nullptr);
    EXPECT_TRUE(door0->getLocked()) << "the back room stays shut during the school";
    EXPECT_EQ(map()->object("trigger1", true), nullptr);

    // Taken beforehand because the recruit may already own clips: the kit adds two of each kind to
    // what is there.
    const int lockClips = inv->getClipCount(W_LOCK91);
    const int csgClips = inv->getClipCount(W_CSG5);
    object("trigger0")->trigger();
    frames(1);
    EXPECT_EQ(inv->getOutfit(), OF_TRAINING);
    EXPECT_EQ(inv->getWeapon(0)->getWeapon(), W_LOCK91);
    EXPECT_EQ(inv->getWeapon(2)->getWeapon(), W_CSG5);
    EXPECT_EQ(inv->getClipCount(W_LOCK91), lockClips + 2);
    EXPECT_EQ(inv->getClipCount(W_CSG5), csgClips + 2);
    EXPECT_EQ(inv->getWeapon(2)->getAttribute("suppressor"), 1);
    EXPECT_EQ(story()->status, 1);
    // The script asks for the same map again, with the arrival "fromTrigger". The change is still
    // pending here, which is why the game's id can be read.
    EXPECT_STREQ(game->getSceneId(), "arc_lockerroom");
    EXPECT_STREQ(game->getTarget(), "fromTrigger");
}

TEST_F(Hub, TheUniformLockerTakesTheTrainingGearBack)
{
    story()->status = 0;
    enter("arc_lockerroom");
    object("trigger0")->trigger();
    frames(1);
    // Putting the kit on requested a reload of the locker room. It is finished before the status
    // is moved on, so that visit does not mix with the next one.
    settle();
    story()->status = 5;
    enter("arc_lockerroom", "fromTrigger");
    EXPECT_EQ(map()->object("trigger0", true), nullptr) << "the kit is not offered again";

    object("trigger1")->trigger();
    frames(1);
    EXPECT_EQ(inv->getOutfit(), OF_ORDER_NH);
    EXPECT_EQ(inv->getWeapon(0)->getWeapon(), W_NULL);
    EXPECT_EQ(inv->getWeapon(2)->getWeapon(), W_NULL);
    // The two kinds are treated differently: two W_LOCK91 clips stay with the hero, while the
    // W_CSG5 clips are all taken back.
    EXPECT_EQ(inv->getClipCount(W_LOCK91), 2);
    EXPECT_EQ(inv->getClipCount(W_CSG5), 0);
    EXPECT_EQ(story()->status, 6);
    EXPECT_STREQ(game->getSceneId(), "arc_lockerroom");
}

TEST_F(Hub, TheSmokingIsFoundOnceAndTheBackRoomOpensAfterTheTour)
{
    story()->status = 7;
    enter("arc_lockerroom");
    auto* door0 = dynamic_cast<object::Door*>(object("door0"));
    ASSERT_NE(door0, nullptr);
    EXPECT_FALSE(door0->getLocked());
    EXPECT_EQ(map()->object("trigger0", true), nullptr);
    EXPECT_EQ(map()->object("trigger1", true), nullptr);

    EXPECT_FALSE(pmgr->getOutfit(OF_SMOKING));
    object("trigger_smoking")->trigger();
    frames(1);
    EXPECT_TRUE(pmgr->getOutfit(OF_SMOKING));
    // The outfit is granted in one frame, and the locker is switched off in the next, when the
    // script finds it already owned.
    frames(1);
    EXPECT_FALSE(object("trigger_smoking")->getActive()) << "owned: the locker is spent";
}

TEST_F(Hub, TheTrainingHallsBedDoorAndExitFollowTheProgress)
{
    struct Case {
        int status;
        bool bedActive;
        bool doorOpen;
        bool exitOpen;
    };
    // The bed works at status 3 alone, the inner door is open at 3 and 4, and the exit opens from
    // 5 on. The inner door shuts again at the same step that opens the exit.
    const Case cases[] = {
        {1, false, false, false}, {3, true, true, false}, {4, false, true, false},
        {5, false, false, true},  {8, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        story()->status = c.status;
        // With no training mission chosen, the story alone decides about the bed. A chosen one
        // would send it elsewhere.
        campaign()->status = 0;
        enter("arc_training");
        object::TransferDoor* bed = exit("transbed0");
        EXPECT_EQ(bed->getActive(), c.bedActive);
        EXPECT_EQ(bed->getFader(), 3);
        EXPECT_STREQ(bed->getSceneId(), "testcn0");
        auto* doorB = dynamic_cast<object::Door*>(object("door_b"));
        ASSERT_NE(doorB, nullptr);
        EXPECT_EQ(doorB->getLocked(), !c.doorOpen);
        // The two lamps are opposites, so checking both catches a state in which both or neither
        // are lit.
        EXPECT_EQ(map()->node("blueBB")->isVisible(), c.doorOpen);
        EXPECT_EQ(map()->node("redBB")->isVisible(), !c.doorOpen);
        EXPECT_EQ(exit("tdoor_toschool")->getLocked(), !c.exitOpen);
    }
}

TEST_F(Hub, TheDoorsEffectsPlayOncePerVisit)
{
    story()->status = 3;
    enter("arc_training");
    object::SoundEmitter* unlock = map()->sound("unlockSound");
    ASSERT_NE(unlock, nullptr);
    // A source stays in AL_INITIAL until it is first played. By now the sound may be playing or
    // already over, and both count as having sounded.
    EXPECT_NE(sourceState(*unlock->getSound()), AL_INITIAL) << "it sounded on entering";
    unlock->stop();
    // Puts the lamp into the state the script had switched off. If the script set the lamps in
    // each frame, it would be hidden again after the five frames below.
    map()->node("redBB")->setVisible(true);
    frames(5);
    EXPECT_NE(sourceState(*unlock->getSound()), AL_PLAYING);
    EXPECT_TRUE(map()->node("redBB")->isVisible()) << "the lamps are set once";
}

TEST_F(Hub, AChosenTrainingMissionWaitsOnTheBedUntilItIsOver)
{
    story()->status = 8;
    campaign()->status = QUEST_TRAINING_FIRST + 3;
    campaign()->var[2] = 0;
    enter("arc_training");
    object::TransferDoor* bed = exit("transbed0");
    // The script itself turns 0 into 1 on entering, to mark that the chosen mission is ready at
    // the bed.
    EXPECT_EQ(campaign()->var[2], 1);
    // The offset 3 from QUEST_TRAINING_FIRST becomes the number in the map's name, "tra_m3_0".
    EXPECT_STREQ(bed->getSceneId(), "tra_m3_0");
    EXPECT_STREQ(bed->getTarget(), "mstart");
    EXPECT_TRUE(bed->getActive());

    // Back from the mission: the choice is over and the bed rests.
    campaign()->var[2] = 4;
    frames(1);
    EXPECT_EQ(campaign()->status, 0);
    // It takes two frames: the first clears the campaign status, and the next finds no mission and
    // switches the bed off.
    frames(1);
    EXPECT_FALSE(bed->getActive());
}

TEST_F(Hub, TheReceptionistOpensTheTrainingMenuOnceSettledIn)
{
    story()->status = 8;
    enter("arc_training");
    EXPECT_TRUE(opensMenu<TrainingMenu>("receptionist"));
    // Changed without entering again, so the script must read the status each time the page is
    // read, not once on entry.
    story()->status = 7;
    EXPECT_FALSE(opensMenu<TrainingMenu>("receptionist"));
}

TEST_F(Hub, TheCentresTourEndsWithItsSeventhStation)
{
    const char* const stations[] = {"dialog_outfits", "dialog_weapons", "dialog_bank",
                                    "dialog_equipments", "dialog_admin", "dialog_rooms",
                                    "dialog_mrset"};
    // Runs parallel to the stations: the marker at an index belongs to the dialog at the same
    // index. The last pair is the one that may not be reached early.
    const char* const markers[] = {"outfitsBB", "weaponsBB", "bankBB", "equipmentsBB",
                                   "adminBB", "roomsBB", "mrsetBB"};
    story()->status = 6;
    enter("arc_center");
    object::TransferDoor* toRooms = exit("tdoor_torooms");
    EXPECT_TRUE(toRooms->getLocked());
    for (int i = 0; i < 6; ++i) {
        read(stations[i], 0);
        frames(1);
        EXPECT_FALSE(map()->node(markers[i])->isVisible()) << stations[i];
        EXPECT_TRUE(map()->node(markers[6])->isVisible());
        EXPECT_TRUE(toRooms->getLocked());
    }
    // A station read twice counts once.
    read(stations[0], 0);
    // Six different stations and one repeat make seven readings, yet the story stays at 6. A plain
    // counter of readings would end the tour here.
    frames(1);
    EXPECT_EQ(story()->status, 6);

    read(stations[6], 0);
    frames(1);
    EXPECT_EQ(story()->status, 7);
    EXPECT_FALSE(toRooms->getLocked());
    // The closing dialog starts one frame after the status has changed, not in the same frame.
    frames(1);
    EXPECT_TRUE(object("dialog_end")->getDialog(false)->getActive()) << "the teacher's last words";
}

TEST_F(Hub, EachCounterOpensItsMenuFromItsPageTwo)
{
    story()->status = 8;
    enter("arc_center");
    EXPECT_TRUE(opensMenu<WShopMenu>("wseller"));
    EXPECT_TRUE(opensMenu<OfShopMenu>("ofseller"));
    EXPECT_TRUE(opensMenu<EnPShopMenu>("enpseller"));
    EXPECT_TRUE(opensMenu<BankMenu>("bank"));
    // Page 0 and 1 open nothing.
    EXPECT_FALSE(opensMenu<BankMenu>("bank", 1));
}

TEST_F(Hub, TheCentresLightFollowsTheHeroWithinItsBounds)
{
    story()->status = 8;
    enter("arc_center");
    scene::ISceneManager* smgr = app->getDevice()->getSceneManager();
    core::array<scene::ISceneNode*> lights;
    smgr->getSceneNodesFromType(scene::ESNT_LIGHT, lights);
    // The light the script added last, at x -384 to begin with.
    scene::ISceneNode* follower = nullptr;
    // Recognised by its height and depth, since its x changes as it follows the hero. When several
    // lights match, the last one in the list is taken.
    for (u32 i = 0; i < lights.size(); ++i)
        if (lights[i]->getPosition().Y == 128 && lights[i]->getPosition().Z == 0)
            follower = lights[i];
    ASSERT_NE(follower, nullptr);
    placeHero(200, 40, -96);
    // 200 frames of 20 ms give the light four seconds to travel from -384. The hero stands at 200,
    // but it must stop close to 0.
    frames(200, 20);
    EXPECT_GE(follower->getPosition().X, -1.0f);
    EXPECT_LE(follower->getPosition().X, 4.0f + 0.0f) << "it never rises past x 0";
    placeHero(-740, 40, -96);
    frames(250, 20);
    // The hero stands at -740, but the light stops near -704, its lower bound. Reaching it from
    // the other end takes the longer run of 250 frames.
    EXPECT_LE(follower->getPosition().X, -704.0f);
    EXPECT_GE(follower->getPosition().X, -710.0f);
}

TEST_F(Hub, HomesSaveTerminalAdvancesTheStoryOnlyAfterTheTour)
{
    // Only 7 moves on, to 8. The neighbours 6 and 8 must save as well but leave the story as it
    // was.
    for (int status : {7, 6, 8}) {
        SCOPED_TRACE(status);
        story()->status = status;
        story()->var[0] = 3;
        enter("arc_home");
        // Takes some health away first, so that the full health checked at the end must come from
        // the terminal.
        game->getPlayer()->remHp(50, false, true);
        read("save0", 2);
        frames(1);
        EXPECT_EQ(story()->status, status == 7 ? 8 : status);
        EXPECT_EQ(story()->var[0], status == 7 ? 0 : 3);
        EXPECT_FALSE(object("save0")->getDialog(false)->getPage(2)->read);
        EXPECT_TRUE(fileExists("save0"));
        EXPECT_TRUE(fileExists("asave0"));
        EXPECT_EQ(game->getPlayer()->getHp(), game->getPlayer()->getMaxHp());
    }
}

TEST_F(Hub, HomesComputerOpensItsMenuAndComesBackHalfASecondLater)
{
    story()->status = 8;
    enter("arc_home");
    Object* computer = object("computer");
    computer->trigger();
    frames(1);
    EXPECT_EQ(game->getState(), GS_MENU);
    EXPECT_TRUE(menuIs<ComputerMenu>());
    EXPECT_FALSE(computer->getActive());
    // The scene stands still while the menu is up; then 500 ms of play.
    game->setState(GS_PLAY);
    // 20 frames of 20 ms are 400 ms, short of the 500. Six more bring it to 520 ms, and the
    // terminal is on again with its trigger cleared.
    frames(20, 20);
    EXPECT_FALSE(computer->getActive());
    frames(6, 20);
    EXPECT_TRUE(computer->getActive());
    EXPECT_FALSE(computer->getTrigger());
}

TEST_F(Hub, TheMissionGiversPageTwoOpensTheMissionMenu)
{
    for (int level : {2, 3, 4}) {
        SCOPED_TRACE(level);
        campaign()->level = level;
        campaign()->status = 0;
        enter("arc_admin");
        // Entering sets this to 1 at level 3 and to 0 at the others. The first page of the dialog
        // chooses its text by it, so it must be set before the dialog is read.
        EXPECT_EQ(campaign()->var[0], level == 3 ? 1 : 0);
        const std::wstring page0 = object("mgiver")->getDialog(false)->getPage(0)->text;
        EXPECT_EQ(page0.find(L"Three missions") != std::wstring::npos, level == 3) << "the dialog reads quest 1";
        EXPECT_TRUE(opensMenu<MissionMenu>("mgiver"));
    }
}

TEST_F(Hub, TheHallPaysAnEndedMissionIntoTheBank)
{
    Quest* mission = quest(11);
    mission->end = true;
    mission->reward = 1500;
    // The campaign status names the current mission, so the hall looks at quest 11. Its end flag,
    // not the visit itself, is what releases the payment.
    campaign()->status = 11;
    campaign()->level = 2;
    const int account = pmgr->getAccount();
    inv->addItem("keycard", L"Keycard", "keycard.png");
    // Registered for another map, to show that the whole register is emptied and not just the
    // entries of the hall.
    pmgr->getRegVector()->push_back(RegEntry("crate0", "tei_higwst_h2", true));

    enter("arc_trans");
    EXPECT_EQ(campaign()->level, 3);
    EXPECT_EQ(campaign()->status, 0);
    EXPECT_EQ(pmgr->getAccount(), account + 1500);
    EXPECT_TRUE(inv->getItemVector().empty());
    EXPECT_TRUE(pmgr->getRegVector()->empty()) << "what was taken in the realms comes back";
    object::TransferDoor* transporter = exit("transporter");
    EXPECT_TRUE(transporter->getLocked()) << "no mission chosen: the map's lock stays";
    EXPECT_EQ(transporter->getFader(), 2);

    // Paid once: the next visit finds no ended mission.
    enter("arc_center", "arc_trans");
    // The payment had set the campaign status to 0, so this visit has no mission to look at. The
    // account and the level must both stay as they were.
    enter("arc_trans", "arc_center");
    EXPECT_EQ(pmgr->getAccount(), account + 1500);
    EXPECT_EQ(campaign()->level, 3);
}

TEST_F(Hub, AChosenMissionOpensTheTransporterToItsRealm)
{
    struct Case {
        int mission;
        int teira;
        const char* to;
    };
    // The tens digit chooses the realm, so 11 and 70 need no entry of their own. The two rows for
    // 11 differ in that quest's status, where 5 leads to the "_sg" map.
    const Case cases[] = {
        {11, 0, "tei_higwst_h2"}, {11, 5, "tei_higwst_h2_sg"}, {23, 0, "les_trans"},
        {31, 0, "xe8_sroom3_in"}, {41, 0, "tei_higwst_h2"},    {52, 0, "arc_suraja"},
        {61, 0, "tei_higwst_h2"}, {70, 0, "kan_bentrans"},     {85, 0, "hao_trans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        // With the flag set, the hall would pay the mission out and clear the choice instead of
        // opening the transporter.
        quest(c.mission)->end = false;
        quest(11)->status = c.teira;
        campaign()->status = c.mission;
        enter("arc_trans", "arc_center");
        object::TransferDoor* transporter = exit("transporter");
        EXPECT_FALSE(transporter->getLocked());
        EXPECT_STREQ(transporter->getSceneId(), c.to);
        EXPECT_EQ(campaign()->status, c.mission) << "nothing paid";
    }
    // Beyond the realms the map's destination stays.
    EXPECT_EQ(S_Map::hallDestination(95, 0), nullptr);
    // 95, -12 and 5 have the tens digits 9, -1 and 0, for which there is no realm. Null tells the
    // caller to keep what the map says.
    EXPECT_EQ(S_Map::hallDestination(-12, 0), nullptr);
    EXPECT_EQ(S_Map::hallDestination(5, 0), nullptr);
}

TEST_F(Hub, EveryHubExitLeadsToAMapThatHasItsArrival)
{
    // Through each transfer door of each map: the destination loads with no
    // error line, and its arrival target exists there.
    const char* const maps[] = {"arc_classrooms", "arc_school",  "arc_lockerroom", "arc_training",
                                "arc_stock",      "arc_center",  "arc_home",       "arc_admin",
                                "arc_trans",      "arc_vivarium_trans", "arc_suraja", "hao_trans",
                                "hao_roads",      "dis_island",  "tei_higwst_h2",  "les_trans",
                                "xe8_sroom3_in",  "kan_bentrans", "tei_higwst_h2_sg", "dis_marsh"};
    story()->status = 8;
    for (const char* id : maps) {
        SCOPED_TRACE(id);
        enter(id);
        // Holds copies of the ids as strings, so the checks below do not depend on the doors or on
        // the scene that owns them.
        std::vector<std::pair<std::string, std::string>> exits;
        for (Object* o : *map()->getObject())
            if (auto* d = dynamic_cast<object::TransferDoor*>(o))
                exits.emplace_back(d->getSceneId(), d->getTarget());
        EXPECT_FALSE(exits.empty()) << "a way out";
        for (const auto& e : exits) {
            SCOPED_TRACE(e.first);
            std::string scene = e.first;
            std::string target = e.second;
            // The ship to the camp sets the hero down at its landing point.
            if (scene == "50_arrival") {
                scene = "sur_a_camp";
                target = "fromCn";
            }
            // Cut-scenes on the road hand over to their map.
            if (scene == "intro2" || scene == "testcn0" || scene == "haosintroduction")
                continue;
            const std::string file = "scripts/maps/" + scene + ".map";
            ASSERT_TRUE(fileExists(file));
            const std::string text = testing_support::readFile(file);
            // The quotes are part of the search, so the arrival "start" is not found inside a
            // longer name such as "mstart".
            EXPECT_NE(text.find("\"name\" \"" + target + "\""), std::string::npos)
                << "the arrival \"" << target << "\"";
        }
    }
    // Looked at once after all the maps, so a line logged while loading any one of them fails the
    // test.
    for (const std::string& line : testing_support::logLines())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

namespace {
// Finds billboards by place, within half a unit, since they are not looked up by name. The fog
// flag is written when one is found and otherwise keeps the caller's value; with several, the last
// one counts.
int billboardsAt(scene::ISceneManager* smgr, core::vector3df at, bool* fog = nullptr)
{
    core::array<scene::ISceneNode*> found;
    smgr->getSceneNodesFromType(scene::ESNT_BILLBOARD, found);
    int n = 0;
    for (u32 i = 0; i < found.size(); ++i) {
        if (found[i]->getPosition().getDistanceFrom(at) < 0.5f) {
            ++n;
            if (fog)
                *fog = found[i]->getMaterial(0).FogEnable;
        }
    }
    return n;
}
} // namespace

TEST_F(Hub, TheIslandsTransporterStandsIdleInTheFog)
{
    campaign()->status = 11;
    // An ended mission would light a transporter that waits for it. Here the look must stay idle
    // all the same.
    quest(11)->end = true; // the island's look never asks the mission
    enter("dis_island", "arc_vivarium_trans");
    scene::ISceneManager* smgr = app->getDevice()->getSceneManager();
    bool fog = false;
    EXPECT_EQ(billboardsAt(smgr, core::vector3df(-128, 104, -1472), &fog), 1);
    EXPECT_TRUE(fog);
    object::TransferDoor* transporter = exit("transporter");
    EXPECT_EQ(transporter->getFader(), 2);
    EXPECT_FALSE(transporter->getLocked());
    EXPECT_STREQ(transporter->getSceneId(), "arc_vivarium_trans");
    // Ten more frames would add ten more billboards if the script built the look in each of them.
    frames(10);
    EXPECT_EQ(billboardsAt(smgr, core::vector3df(-128, 104, -1472)), 1) << "built once";
}

TEST_F(Hub, TheHubsOtherTransporterRoomsGetTheirLooksOnce)
{
    scene::ISceneManager* smgr = app->getDevice()->getSceneManager();
    // Counts the volume lights of the whole scene. A lit transporter shows one and an idle one
    // shows none, so the count tells the two looks apart.
    auto pillars = [smgr]() {
        core::array<scene::ISceneNode*> found;
        smgr->getSceneNodesFromType(scene::ESNT_VOLUME_LIGHT, found);
        return static_cast<int>(found.size());
    };
    // The vivarium's is always lit; Haos' and Suraja's wait for the
    // mission's end.
    campaign()->status = 85;
    quest(85)->end = false;
    enter("arc_vivarium_trans");
    EXPECT_EQ(pillars(), 1);
    EXPECT_EQ(exit("transporter")->getFader(), 2);
    enter("hao_trans");
    EXPECT_EQ(pillars(), 0);
    EXPECT_EQ(billboardsAt(smgr, core::vector3df(0, 64, 0)), 1);
    frames(10);
    EXPECT_EQ(billboardsAt(smgr, core::vector3df(0, 64, 0)), 1);
    quest(85)->end = true;
    // The look is chosen on entering, so the changed flag takes effect with a new visit and not in
    // the room already standing.
    enter("hao_trans", "arc_trans");
    EXPECT_EQ(pillars(), 1);
    EXPECT_FALSE(exit("transporter")->getLocked());

    campaign()->status = 52;
    enter("arc_suraja", "arc_trans");
    EXPECT_EQ(billboardsAt(smgr, core::vector3df(-192, 64, 0)), 1);
    EXPECT_LT(game->getAIManager()->getAlarm(), 0.0f) << "no alarm system at the post";
    inv->setOutfit(OF_PRISONER);
    // Wearing the prisoner's outfit at this post is enough: one frame later it counts among the
    // outfits the hero owns.
    frames(1);
    EXPECT_TRUE(pmgr->getOutfit(OF_PRISONER));
}

TEST_F(Hub, HaosDustStaysAboveTheHero)
{
    // Under Haos' sky its dust, the map's first extra node, hangs over the
    // hero from the first frame on. (The demo's roads have no sky: its film
    // filter would outlast the visit.)
    const std::string file = "scripts/maps/hao_roads.map";
    std::string text = testing_support::readFile(file);
    const std::string worldspawn = "\"classname\" \"worldspawn\"\n";
    ASSERT_NE(text.find(worldspawn), std::string::npos);
    // The line goes directly behind the classname, inside the first entity. It has to be in the
    // file before the map is entered, since that is when it is read.
    text.insert(text.find(worldspawn) + worldspawn.size(), "\"sky\" \"haos\"\n");
    testing_support::writeFile(file, text);
    enter("hao_roads");
    ASSERT_NE(map()->getSkybox(), nullptr);
    ASSERT_FALSE(map()->getNodeVector()->empty());
    scene::ISceneNode* dust = map()->getNodeVector()->front();
    placeHero(40, 60, -100);
    frames(1);
    // Read after the frame, because the frame may have moved the hero from where he was placed.
    // The dust is compared with his position now, 256 units higher.
    const core::vector3df hero = game->getPlayer()->getNode()->getPosition();
    EXPECT_LT(dust->getPosition().getDistanceFrom(hero + core::vector3df(0, 256, 0)), 0.5f);
}

TEST_F(Hub, TheTeacherWalksTheRecruitRoundBetweenTheCourseAndTheToursEnd)
{
    struct Case {
        const char* scene;
        int status;
        bool teacher;
    };
    // The rows cover both ends of the walk: at 4 he has not joined yet, and at 7 he has left. The
    // locker room stays without him even at 5 and 6.
    const Case cases[] = {
        {"arc_school", 4, false},     {"arc_school", 5, true},  {"arc_center", 6, true},
        {"arc_training", 5, true},    {"arc_lockerroom", 5, false},
        {"arc_lockerroom", 6, false}, {"arc_center", 7, false}, {"arc_home", 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.status));
        story()->status = c.status;
        // Called on the spot, so that the arrival can be a constant: the map is entered first and
        // the hero's position is read from the new scene.
        const core::vector3df arrival = [&] {
            enter(c.scene);
            return game->getPlayer()->getNode()->getPosition();
        }();
        const std::vector<object::Follower*> found = followers();
        ASSERT_EQ(found.size(), c.teacher ? 1u : 0u);
        if (!c.teacher)
            continue;
        // Where he follows the hero, the map's own standing teacher has to be removed, or the
        // player would meet him twice.
        EXPECT_EQ(map()->object("teacher", true), nullptr) << "one teacher, not two";
        object::Follower* f = found.front();
        EXPECT_EQ(f->getDist(), 48);
        ASSERT_NE(f->getNode(), nullptr);
        EXPECT_LT(f->getNode()->getPosition().getDistanceFrom(arrival), 64.0f)
            << "he comes in with the hero";
        // A follower has no effect without its entry in the AI manager. The pointer is looked up
        // by the id the follower carries.
        Routine* r = game->getAIManager()->getPointerToRoutine(f->getRoutineId());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->type, RT_FOLLOWER);
        EXPECT_EQ(r->startJunction, 0);
    }
}

TEST_F(Hub, TheTeacherIsMadeAgainOnEachEntryAndStaysWithTheHero)
{
    story()->status = 5;
    enter("arc_school");
    ASSERT_EQ(followers().size(), 1u);
    enter("arc_training", "arc_school");
    ASSERT_EQ(followers().size(), 1u) << "one teacher per scene, not one per visit";
    // Fetched again after the second entry, because the follower of the school went with that
    // scene.
    object::Follower* f = followers().front();
    EXPECT_NE(f->getStatus(), OS_KILLED);
    // The hero walks off: the teacher comes after him.
    const core::vector3df from = f->getNode()->getPosition();
    placeHero(from.X + 240, from.Y, from.Z);
    // 60 frames of 20 ms give him 1.2 seconds. The hero is 240 units off, far beyond the
    // follower's distance of 48, so he must have set out.
    frames(60);
    EXPECT_GT(f->getNode()->getPosition().getDistanceFrom(from), 16.0f);
}

TEST_F(Hub, TheHallsTeacherTurnsToTheHeroAfterTheCourse)
{
    for (int status : {3, 4, 8}) {
        SCOPED_TRACE(status);
        story()->status = status;
        campaign()->status = 0;
        enter("arc_training");
        object::NPC* t = teacher();
        ASSERT_NE(t, nullptr);
        // Done after entering, because the script may already have turned him to the hero in the
        // first frames.
        turnAway(t);
        const int before = offHero(t);
        frames(1);
        const int afterOne = offHero(t);
        frames(60);
        // From status 4 on he turns step by step: one frame must bring him closer, but by less
        // than 25 degrees, and after 60 more he faces the hero to within 2. Below 4 he must not
        // turn at all.
        if (status >= 4) {
            EXPECT_LT(afterOne, before) << "one step a frame";
            EXPECT_GT(afterOne, before - 25);
            EXPECT_LE(offHero(t), 2);
        } else {
            EXPECT_EQ(offHero(t), before);
        }
    }
}

TEST_F(Hub, TheStockRoomsTeacherWatchesTheHeroOnlyWithAMissionChosen)
{
    for (int mission : {0, 21}) {
        SCOPED_TRACE(mission);
        story()->status = 8;
        campaign()->status = mission;
        enter("arc_stock");
        object::NPC* t = teacher();
        ASSERT_NE(t, nullptr);
        // He is turned away in both rounds, so standing still and watching give different angles:
        // unchanged without a mission, at most 2 degrees off with one.
        turnAway(t);
        const int before = offHero(t);
        frames(60);
        if (mission != 0)
            EXPECT_LE(offHero(t), 2);
        else
            EXPECT_EQ(offHero(t), before);
    }
}

TEST_F(Hub, TheHubsPeopleStayWhereTheMapPutsThemAndKeepTheirTempers)
{
    struct Case {
        const char* scene;
        int status;
        const char* name;
        core::vector3df at; // the map's origin, height second
    };
    const Case cases[] = {
        {"arc_center", 8, "wseller_npc", {-688, 40, 280}},
        {"arc_center", 8, "ofseller_npc", {-496, 40, 280}},
        {"arc_center", 8, "enpseller_npc", {-304, 40, 280}},
        {"arc_center", 8, "banker", {-112, 40, 280}},
        {"arc_admin", 8, "mgiver_npc", {-72, 40, 208}},
        {"arc_school", 8, "student0", {-160, 40, 96}},
        {"arc_training", 8, "teacher", {-150, 40, 176}},
        {"arc_stock", 8, "teacher", {-120, 40, 96}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.name);
        story()->status = c.status;
        campaign()->status = 0;
        enter(c.scene);
        // Two seconds of play, long enough for a character that drifts, falls or starts a routine
        // to leave its place.
        frames(100);
        auto* npc = dynamic_cast<object::NPC*>(object(c.name));
        ASSERT_NE(npc, nullptr);
        ASSERT_NE(npc->getNode(), nullptr);
        EXPECT_TRUE(npc->getNode()->isVisible());
        const core::vector3df p = npc->getNode()->getPosition();
        // Measures on the floor plane alone. The map's origin and the node may differ in height,
        // so height gets its own check, which catches a character that sank through the floor.
        EXPECT_LT(core::vector2df(p.X - c.at.X, p.Z - c.at.Z).getLength(), 16.0f)
            << p.X << " " << p.Y << " " << p.Z;
        EXPECT_GT(p.Y, 0.0f) << "on the floor, not under it";
        EXPECT_NE(npc->getStatus(), OS_KILLED);
        // A negative id means the character has no routine, and then there is no temper to check.
        if (npc->getRoutineId() >= 0) {
            const Routine* r = game->getAIManager()->getPointerToRoutine(npc->getRoutineId());
            ASSERT_NE(r, nullptr);
            EXPECT_NE(r->behavior, BH_HOSTILE);
            EXPECT_EQ(r->state, AS_NORMAL);
        }
        EXPECT_LE(game->getAIManager()->getAlarm(), 0.0f);
    }
}
