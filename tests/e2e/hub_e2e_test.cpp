// The hub through the real program loop after the first training course,
// with only the input a player would give: a game saved in the training
// hall at the end of the test course is loaded from the main menu; the
// teacher sends the recruit to change, the centre's tour, home's computer
// and save, one purchase at each counter, the mission giver's menu and the
// way to the transporter hall; then the next run loads the slot saved at
// home.
// Every terminal and counter of the hub opens its menu by the action key
// and lets him out by its own button.
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/savedgame.h"
#include "core/savesystem.h"
#include "core/zarvel.h"
#include "menus/bankmenu.h"
#include "menus/computermenu.h"
#include "menus/enpselectormenu.h"
#include "menus/enpshopmenu.h"
#include "menus/missionmenu.h"
#include "menus/ofselectormenu.h"
#include "menus/ofshopmenu.h"
#include "menus/trainingmenu.h"
#include "menus/wselectormenu.h"
#include "menus/wshopmenu.h"
#include "objects/object_transferdoor.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/s_map.h"
#include "scene/scenehandler.h"
#include "support/harness.h"
#include "support/saved_slot.h"
#include "support/menu_places.h"
#include "support/opening_run.h"
#include "support/recording_font.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using testing_support::logLines;
using testing_support::OpeningRun;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::writeFirstSlot;
namespace places = menu_places;

namespace {

void expectNoErrorInTheLog()
{
    for (const std::string& line : logLines())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

class HubE2E : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        testing_support::writeFile("zarvel.cfg", "resolution = 1024x768\n");
        // The recruit in his training kit, back in the training hall from
        // the test course (quest 0 at step 4).
        writeFirstSlot("arc_training", 4, OF_TRAINING);
    }

    Game* game() { return app->getGame(); }
    ProgressManager* progress() { return game()->getProgressManager(); }
    int story() { return progress()->getQuest(QUEST_STORY, false)->status; }
    int score() { return progress()->getScore(); }
    template <class M> bool menuIs() { return dynamic_cast<M*>(game()->getMenu()) != nullptr; }
    bool playing() { return game()->getState() == GS_PLAY; }

    TestApp app;
};

} // namespace

TEST_F(HubE2E, FromTheTestCoursesEndThroughTheCentreTheCountersAndTheMissionsToTheTransporterHall)
{
    OpeningRun run(app);
    ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(LN_ENGLISH));
    ASSERT_NO_FATAL_FAILURE(run.loadTheFirstSlot("arc_training"));
    ASSERT_EQ(story(), 4);

    ASSERT_NO_FATAL_FAILURE(run.hearTheTeacherAgain());
    EXPECT_EQ(story(), 5) << "the course is done: off to change";
    ASSERT_NO_FATAL_FAILURE(run.backToTheSchool());
    ASSERT_NO_FATAL_FAILURE(run.changeIntoTheUniform());
    EXPECT_EQ(story(), 6);
    Inventory* inv = game()->getInventory();
    EXPECT_EQ(inv->getOutfit(), OF_ORDER_NH);
    EXPECT_EQ(inv->getWeapon(0)->getWeapon(), W_NULL);

    ASSERT_NO_FATAL_FAILURE(run.takeTheCentresTour());
    EXPECT_EQ(story(), 7) << "the seven stations seen";

    // Home: the computer's welcome mail, read and left by the buttons.
    ASSERT_NO_FATAL_FAILURE(run.goHome());
    ASSERT_NO_FATAL_FAILURE(run.switchOnTheComputer());
    ASSERT_TRUE(menuIs<ComputerMenu>());
    run.click(places::COMPUTER_MAILBOX);
    run.click(places::COMPUTER_FIRST_MAIL);
    EXPECT_TRUE(game()->getComputerMenu()->getMailRead(0)) << "the welcome mail was opened";
    run.click(places::COMPUTER_CLOSE_MAIL);
    run.click(places::COMPUTER_CLOSE_APP);
    run.click(places::MENU_CLOSE);
    ASSERT_TRUE(playing()) << "the computer's X lets him go";

    ASSERT_NO_FATAL_FAILURE(run.saveAtHome());
    EXPECT_EQ(story(), 8);
    // The slot now holds the game saved at home.
    const std::string saved = testing_support::readFile("save0");
    SavedGame record;
    ASSERT_TRUE(decodeSavedGame(reinterpret_cast<const unsigned char*>(saved.data()), saved.size(),
                                record));
    EXPECT_EQ(record.sceneId, "arc_home");
    EXPECT_EQ(record.quest[0].status, 8);
    EXPECT_TRUE(record.mailRead[0]);
    EXPECT_TRUE(testing_support::fileExists("asave0"));

    // The counters, the bank first: 10000 points drawn from the account.
    ASSERT_NO_FATAL_FAILURE(run.backToTheCentre());
    const int before = score();
    ASSERT_NO_FATAL_FAILURE(run.goToTheCounter(-64));
    ASSERT_TRUE(menuIs<BankMenu>());
    run.click(places::BANK_WITHDRAW);
    run.click(places::bankMore(4));
    run.click(places::BANK_CONFIRM);
    EXPECT_EQ(score(), before + 10000);
    EXPECT_EQ(progress()->getAccount(), testing_support::SLOT_ACCOUNT - 10000);
    run.click(places::MENU_CLOSE);
    ASSERT_TRUE(playing());

    // The equipment counter: one grenade.
    ASSERT_NO_FATAL_FAILURE(run.goToTheCounter(-256));
    ASSERT_TRUE(menuIs<EnPShopMenu>());
    const int grenades = inv->getEquipmentAmount(EQP_GRENADE);
    run.click(places::ENPSHOP_BUY[0]);
    EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), grenades + 1);
    EXPECT_EQ(score(), before + 10000 - 500);
    run.click(places::MENU_CLOSE);
    ASSERT_TRUE(playing());

    // The outfit counter: the warm clothes.
    ASSERT_NO_FATAL_FAILURE(run.goToTheCounter(-448));
    ASSERT_TRUE(menuIs<OfShopMenu>());
    run.click(places::OFSHOP_ROW[4]);
    run.click(places::OFSHOP_BUY);
    EXPECT_TRUE(progress()->getOutfit(OF_WARM));
    EXPECT_EQ(score(), before + 10000 - 500 - 5000);
    run.click(places::OFSHOP_CLOSE_VIEWER);
    run.click(places::MENU_CLOSE);
    ASSERT_TRUE(playing());

    // The weapons counter: the Lock 91.
    ASSERT_NO_FATAL_FAILURE(run.goToTheCounter(-640));
    ASSERT_TRUE(menuIs<WShopMenu>());
    run.click(places::WSHOP_FIRST_WEAPON);
    run.click(places::WSHOP_BUY);
    EXPECT_TRUE(progress()->getWeapon(W_LOCK91));
    EXPECT_EQ(score(), before + 10000 - 500 - 5000 - 7500);
    run.click(places::WSHOP_CLOSE_VIEWER);
    run.click(places::MENU_CLOSE);
    ASSERT_TRUE(playing());

    // The mission giver: Teira's first mission.
    ASSERT_NO_FATAL_FAILURE(run.askTheMissionGiver());
    ASSERT_TRUE(menuIs<MissionMenu>());
    run.click(places::missionRealm(0));
    run.click(places::MISSION_SELECT);
    EXPECT_EQ(progress()->getQuest(QUEST_CAMPAIGN, false)->status, 10);
    ASSERT_TRUE(playing()) << "choosing the mission closes the menu";
    ASSERT_NO_FATAL_FAILURE(run.leaveTheOffice());

    ASSERT_NO_FATAL_FAILURE(run.goToTheTransporterHall());
    // The hall's transporter stands open for Teira.
    auto* map = dynamic_cast<S_Map*>(game()->getSceneHandler()->getScene());
    ASSERT_NE(map, nullptr);
    auto* transporter = dynamic_cast<object::TransferDoor*>(map->object("transporter", true));
    ASSERT_NE(transporter, nullptr);
    EXPECT_FALSE(transporter->getLocked());
    EXPECT_EQ(transporter->getSceneId(), std::string("tei_higwst_h2"));
    expectNoErrorInTheLog();

    // The next run of the program: the load menu offers the slot (an empty
    // one is no button there), and it brings him back home at step 8.
    app.shutDown();
    TestApp again;
    OpeningRun next(again);
    ASSERT_NO_FATAL_FAILURE(next.splashToTitle());
    next.click(places::START); // any click leaves the title
    ASSERT_NO_FATAL_FAILURE(next.loadTheFirstSlot("arc_home"));
    EXPECT_EQ(again->getGame()->getProgressManager()->getQuest(QUEST_STORY, false)->status, 8);
    EXPECT_TRUE(again->getGame()->getComputerMenu()->getMailRead(0));
    expectNoErrorInTheLog();
}

// The wardrobe at home: the clothes chosen there are worn at once, and home
// is entered again with him in front of the wardrobe.
TEST_F(HubE2E, TheWardrobeDressesHimAndBringsHimBackBesideIt)
{
    writeFirstSlot("arc_home", 8, OF_ORDER_NH);
    OpeningRun run(app);
    ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(LN_ENGLISH));
    ASSERT_NO_FATAL_FAILURE(run.loadTheFirstSlot("arc_home"));
    ASSERT_NO_FATAL_FAILURE(run.useFrom(-260, 80, -1, 0));
    for (int i = 0; i < 20 && playing(); ++i)
        run.frame();
    ASSERT_TRUE(menuIs<OfSelectorMenu>());
    run.click(places::outfitRow(OF_ORDER));
    run.click(places::OFSELECTOR_SELECT);
    EXPECT_EQ(game()->getInventory()->getOutfit(), OF_ORDER);
    EXPECT_STREQ(game()->getTarget(), "fromOfSelector");
    for (int i = 0; i < 300 && std::string(game()->getSceneId()) != "null"; ++i)
        run.frame();
    ASSERT_STREQ(game()->getSceneId(), "null") << "home is entered again";
    run.frames(20);
    const irr::core::vector3df at = game()->getPlayer()->getNode()->getPosition();
    EXPECT_NEAR(at.X, -200, 8);
    EXPECT_NEAR(at.Z, 80, 8);
    expectNoErrorInTheLog();
}

// The recruit opens the training kit's locker with a click as a player
// gives it, the button down for some frames while the room fades out: he
// is armed once, each weapon with a full clip and its two spare clips, not
// once for every frame of the click.
TEST_F(HubE2E, TheTrainingKitsLockerArmsHimOnceWhateverTheClicksLength)
{
    writeFirstSlot("arc_lockerroom", 0, OF_ORDER_NH);
    OpeningRun run(app);
    ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(LN_ENGLISH));
    ASSERT_NO_FATAL_FAILURE(run.loadTheFirstSlot("arc_lockerroom"));
    Inventory* inv = game()->getInventory();
    const int lockClips = inv->getClipCount(W_LOCK91);
    const int csgClips = inv->getClipCount(W_CSG5);
    // To the lockers of the east wall, south of the bench.
    run.walkToward(0, -1, [](irr::core::vector3df p) { return p.Z <= -40; }, 8000);
    run.walkToward(1, 0, [](irr::core::vector3df p) { return p.X >= 150; }, 8000);
    run.hold(run.keyToward(1, 0), 300);
    run.key(AKC_ACTION, true);
    run.frames(10); // a fifth of a second
    run.key(AKC_ACTION, false);
    for (int i = 0; i < 300 && std::string(game()->getSceneId()) != "null"; ++i)
        run.frame();
    ASSERT_STREQ(game()->getSceneId(), "null") << "the room is entered again";
    EXPECT_EQ(inv->getOutfit(), OF_TRAINING);
    ASSERT_EQ(inv->getWeapon(0)->getWeapon(), W_LOCK91);
    ASSERT_EQ(inv->getWeapon(2)->getWeapon(), W_CSG5);
    EXPECT_EQ(inv->getWeapon(0)->getAttribute("clip"), inv->getWeapon(0)->getAttribute("capacity"));
    EXPECT_EQ(inv->getWeapon(2)->getAttribute("clip"), inv->getWeapon(2)->getAttribute("capacity"));
    EXPECT_EQ(inv->getClipCount(W_LOCK91), lockClips + 2);
    EXPECT_EQ(inv->getClipCount(W_CSG5), csgClips + 2);
    expectNoErrorInTheLog();
}

namespace {

template <class M> bool isA(Menu* menu)
{
    return dynamic_cast<M*>(menu) != nullptr;
}

// A terminal or counter of the hub: the scene it stands in, where he uses
// it from (walking to x, z, one axis after the other) and the way he faces,
// the answer that asks for the menu (none: the terminal opens it at once)
// and the menu it opens.
struct Terminal {
    const char* name;
    const char* scene;
    float x, z, fx, fz;
    bool zFirst;
    const wchar_t* answer;
    bool (*opens)(Menu*);
};

const Terminal TERMINALS[] = {
    {"Computer", "arc_home", -230, 170, 0, 1, false, nullptr, isA<ComputerMenu>},
    {"Wardrobe", "arc_home", -260, 80, -1, 0, false, nullptr, isA<OfSelectorMenu>},
    {"WeaponLocker", "arc_home", -268, -30, -1, 0, false, nullptr, isA<WSelectorMenu>},
    {"EquipmentCase", "arc_home", -268, -130, -1, 0, false, nullptr, isA<EnPSelectorMenu>},
    {"WeaponsCounter", "arc_center", -640, 190, 0, 1, true, L"Show me.", isA<WShopMenu>},
    {"OutfitsCounter", "arc_center", -448, 190, 0, 1, true, L"Show me.", isA<OfShopMenu>},
    {"EquipmentCounter", "arc_center", -256, 190, 0, 1, true, L"Show me.", isA<EnPShopMenu>},
    {"Bank", "arc_center", -64, 190, 0, 1, true, L"Open my account.", isA<BankMenu>},
    {"MissionGiver", "arc_admin", 0, 80, 0, 1, false, L"Show me the missions.", isA<MissionMenu>},
    {"TrainingReception", "arc_training", -190, -200, 0, -1, true, L"Show me the courses.",
     isA<TrainingMenu>},
};

class HubTerminal : public HubE2E, public testing::WithParamInterface<Terminal> {};

} // namespace

// After the school (step 8), loaded in the terminal's scene: the action key
// there opens its menu, its "X" lets him back into the scene, and a second
// press of the key there opens it again. Nothing floats over the one who
// serves him but what was written for it: no placeholder text is drawn.
TEST_P(HubTerminal, OpensItsMenuByTheActionKeyAndLetsHimOutByItsCross)
{
    const Terminal& t = GetParam();
    writeFirstSlot(t.scene, 8, OF_ORDER_NH);
    OpeningRun run(app);
    ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(LN_ENGLISH));
    // The texts over heads and things draw with the skin's font.
    testing_support::RecordingFont* font =
        testing_support::recordSkinFont(app->getDevice()->getGUIEnvironment());
    ASSERT_NO_FATAL_FAILURE(run.loadTheFirstSlot(t.scene));

    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit == 0 ? "first visit" : "second visit");
        ASSERT_NO_FATAL_FAILURE(run.useFrom(t.x, t.z, t.fx, t.fz, t.zFirst));
        if (t.answer)
            ASSERT_NO_FATAL_FAILURE(run.answerTheTerminal(t.answer));
        for (int i = 0; i < 20 && playing(); ++i)
            run.frame();
        ASSERT_EQ(game()->getState(), GS_MENU);
        EXPECT_TRUE(t.opens(game()->getMenu()));
        run.click(places::MENU_CLOSE);
        ASSERT_TRUE(playing()) << "its X closes the menu";
        run.frames(50);
        EXPECT_TRUE(playing()) << "and it stays closed while he stands there";
    }
    for (const wchar_t* placeholder : {L"text", L"null"})
        EXPECT_FALSE(font->has(placeholder)) << "a placeholder drawn";
    expectNoErrorInTheLog();
}

INSTANTIATE_TEST_SUITE_P(Hub, HubTerminal, testing::ValuesIn(TERMINALS),
                         [](const testing::TestParamInfo<Terminal>& info) {
                             return std::string(info.param.name);
                         });
