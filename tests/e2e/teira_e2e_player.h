// The scripted player of Teira's end-to-end runs: a game saved in the
// Order's transporter hall is loaded from the main menu, and from there he
// plays by input events alone, as the training player does.
#pragma once

#include "training_e2e_player.h"

#include "ai/object_npc.h"
#include "core/savedgame.h"
#include "menus/missionmenu.h"
#include "objects/object_transferdoor.h"
#include "support/menu_places.h"
#include "support/saved_slot.h"

#include <functional>

class TeiraPlayer : public TrainingPlayer {
protected:
    void SetUp() override
    {
        TrainingPlayer::SetUp();
        testing_support::writeFile("zarvel.cfg", "resolution = 1024x768\n");
    }

    // The save of a recruit who left school, in uniform, with mission
    // `mission` chosen and `done` missions behind him, his pistol loaded.
    static void saveInTheHall(int mission, int done, const char* scene = "arc_trans",
                              const std::function<void(SavedGame&)>& more = {})
    {
        std::unique_ptr<SavedGame> record = testing_support::campaignRecord(scene, 8, OF_ORDER_NH);
        record->quest[1].status = mission;
        record->quest[1].level = done;
        record->equipedWeapon[0] = "lock91";
        record->clip[0] = 12;
        record->ammo[0].weapon = "lock91";
        record->ammo[0].amount = 6;
        if (more)
            more(*record);
        testing_support::writeFirstSlot(*record);
    }

    // From the title screen into the slot's scene, in `language`.
    void loadTheSlot(const char* scene, int language = LN_ENGLISH)
    {
        run = std::make_unique<testing_support::OpeningRun>(app, 20);
        ASSERT_NO_FATAL_FAILURE(run->splashToTitle());
        ASSERT_NO_FATAL_FAILURE(run->chooseLanguage(language));
        ASSERT_NO_FATAL_FAILURE(run->loadTheFirstSlot(scene));
    }

    // From the title screen into the slot's office: the mission giver's
    // menu, realm `realm` (0 for Teira), its mission on tab `tab`, Select;
    // then out to the transporter hall.
    void chooseInTheOffice(int realm, int tab, int language)
    {
        ASSERT_NO_FATAL_FAILURE(loadTheSlot("arc_admin", language));
        run->useFrom(0, 80, 0, 1);
        ASSERT_NO_FATAL_FAILURE(run->answerTheTerminal(
            language == LN_FRENCH ? L"Montrez-moi les missions." : L"Show me the missions."));
        ASSERT_EQ(game()->getState(), GS_MENU);
        run->click(menu_places::missionRealm(realm));
        run->click(irr::core::position2di(187 + 60 * tab, 113));
        run->click(menu_places::MISSION_SELECT);
        ASSERT_EQ(quest(QUEST_CAMPAIGN)->status, 10 * (realm + 1) + tab);
        ASSERT_NO_FATAL_FAILURE(run->leaveTheOffice());
        ASSERT_NO_FATAL_FAILURE(run->goToTheTransporterHall());
    }

    Quest* quest(int id) { return game()->getProgressManager()->getQuest(id, false); }
    static object::TransferDoor* exitDoor(Object* o)
    {
        return dynamic_cast<object::TransferDoor*>(o);
    }
    S_Map* map() { return static_cast<S_Map*>(game()->getSceneHandler()->getScene()); }

    // Walks along the world axes (x first unless `zFirst`) to (x, z), then
    // faces (fx, fz) and presses the action key: a door, a terminal, a talk.
    void useAt(float x, float z, float fx, float fz, bool zFirst = false)
    {
        run->useFrom(x, z, fx, fz, zFirst);
    }

    // Runs along the world direction (dx, dz) until `reached` or a scene
    // change.
    void walkUntil(float dx, float dz, const std::function<bool(irr::core::vector3df)>& reached,
                   unsigned maxMs = 20000)
    {
        const std::string here = scene();
        run->key(AKC_RUN, true);
        run->walkToward(dx, dz,
                        [&](irr::core::vector3df p) { return reached(p) || here != scene(); },
                        maxMs);
        run->key(AKC_RUN, false);
        run->frames(2);
    }

    // Walks into the exit at the end of a street (no action needed) and on
    // into the next scene.
    void leaveBy(float dx, float dz, const char* next)
    {
        walkUntil(dx, dz, [](irr::core::vector3df) { return false; }, 30000);
        ASSERT_NO_FATAL_FAILURE(run->arriveIn(next));
    }

    // Up behind a character who has his back turned, quietly, and the
    // knock-out.
    void knockOut(object::NPC* npc)
    {
        ASSERT_NE(npc, nullptr);
        const irr::core::vector3df at = npc->getNode()->getPosition();
        run->key(AKC_DISCRETE, true);
        for (int k = 0; k < 3000; ++k) {
            irr::core::vector3df gap = at - run->hero();
            gap.Y = 0;
            if (gap.getLength() < 50)
                break;
            const int key = run->keyToward(gap.X, gap.Z);
            run->key(key, true);
            run->frame();
            run->key(key, false);
        }
        run->key(AKC_DISCRETE, false);
        run->frames(3);
        run->key(AKC_ACTION2, true);
        run->frames(5);
        run->key(AKC_ACTION2, false);
        for (int k = 0; k < 1000 && !npc->getStunned() && !npc->getKilled(); ++k)
            run->frame();
        run->frames(30);
    }

    // The pistol drawn (its slot's key), then aim and fire at the
    // character's chest until he falls, reloading when the clip runs dry.
    void shootDead(object::NPC* npc)
    {
        ASSERT_NE(npc, nullptr);
        Inventory* inv = game()->getInventory();
        app->getDevice()->postEventFromUser(testing_support::keyEvent(irr::KEY_KEY_1, true));
        app->getDevice()->postEventFromUser(testing_support::keyEvent(irr::KEY_KEY_1, false));
        run->frames(20);
        for (int shot = 0; shot < 200 && !npc->getKilled(); ++shot) {
            rightButton(true);
            lineUp(npc->getNode()->getPosition() + irr::core::vector3df(0, 40, 0), false);
            press(AKC_ACTION);
            if (inv->getActiveWeapon() && inv->getActiveWeapon()->getAttribute("clip") == 0) {
                rightButton(false);
                press(AKC_RELOAD);
                run->frames(40);
            }
        }
        rightButton(false);
        run->frames(5);
        ASSERT_TRUE(npc->getKilled());
    }

    // --- mission 10, stage by stage -------------------------------------
    // The hall's transporter, to Higanva's cellar.
    void intoHiganva()
    {
        useAt(0, 120, 0, 1);
        ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higwst_h2", 4000));
    }
    // Up the stair into the west quarter, south to the gate, into the
    // collector's house north-east of it and up its ladder to the cliff.
    void upToTheCliff()
    {
        useAt(-416, 580, 0, 1);
        ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higwst"));
        walkUntil(0, -1, [](irr::core::vector3df p) { return p.Z <= -880; });
        walkUntil(1, 0, [](irr::core::vector3df p) { return p.X >= 0; });
        ASSERT_NO_FATAL_FAILURE(leaveBy(0, -1, "tei_higgate"));
        useAt(896, 540, 0, 1, true);
        ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higgate_h3"));
        useAt(288, 200, 0, 1);
        ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higcliff"));
    }
    // Along the ledge and in by Rask's window; Rask knocked out from
    // behind at his desk.
    void inByRasksWindow()
    {
        walkUntil(1, 0, [](irr::core::vector3df p) { return p.X >= 1300; });
        useAt(1440, 384, 1, 0);
        ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higwst_sikar_1st"));
        ASSERT_NO_FATAL_FAILURE(
            knockOut(dynamic_cast<object::NPC*>(map()->object("tei_rask_bl", true))));
    }
    // The pass, dropped on the floor by the strongbox.
    void takeThePass()
    {
        run->walkToward(0, 1, [](irr::core::vector3df p) { return p.Z >= 196; }, 4000);
        run->walkToward(1, 0, [this](irr::core::vector3df p) {
            return p.X >= 440 || game()->getInventory()->getItem("orderpass");
        }, 6000);
        ASSERT_TRUE(game()->getInventory()->getItem("orderpass"));
        run->frames(2);
    }
    // Down to the Sikar's hall, out by the front door, back to the
    // transporter house.
    void backToTheTransporter()
    {
        useAt(440, 256, 1, 0);
        ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higwst_sikar"));
        useAt(0, -330, 0, -1, true);
        ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higwst"));
        walkUntil(-1, 0, [](irr::core::vector3df p) { return p.X <= -700; });
        useAt(-768, 1220, 0, 1);
        ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higwst_h2"));
    }
    // The transporter home to the Order's hall.
    void homeToTheHall()
    {
        useAt(-664, 440, 0, -1);
        ASSERT_NO_FATAL_FAILURE(run->arriveIn("arc_trans", 4000));
    }
    // From the west quarter's square, below the transporter house's door,
    // in and home to the hall.
    void fromTheSquareHome()
    {
        useAt(-768, 1220, 0, 1);
        ASSERT_NO_FATAL_FAILURE(run->arriveIn("tei_higwst_h2"));
        ASSERT_NO_FATAL_FAILURE(homeToTheHall());
    }
    // The hall paid the mission: its reward in the bank (`account` before
    // it), the campaign at `level` and no mission chosen.
    void expectPaid(int account, int reward, int level)
    {
        EXPECT_EQ(game()->getProgressManager()->getAccount(), account + reward);
        EXPECT_EQ(quest(1)->level, level);
        EXPECT_EQ(quest(1)->status, 0);
    }
    void playMissionTen()
    {
        ASSERT_NO_FATAL_FAILURE(intoHiganva());
        ASSERT_NO_FATAL_FAILURE(upToTheCliff());
        ASSERT_NO_FATAL_FAILURE(inByRasksWindow());
        ASSERT_NO_FATAL_FAILURE(takeThePass());
        ASSERT_NO_FATAL_FAILURE(backToTheTransporter());
        ASSERT_NO_FATAL_FAILURE(homeToTheHall());
    }
};
