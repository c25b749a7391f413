// Mission 20 through the real program loop, by input events alone, in both
// languages: from the office after the first mission, the mission chosen at
// the mission giver's menu; across the farm and the plain to the fallen
// building, where the Order's officer opens its hall; the visions behind
// the shimmering doorway, slow and upside down, and the fall back into the
// building; the west room's terminal that opens the great hall; the hole,
// the antechamber's goggles, the possessed tower unit and its key, the
// machine room's key and lever, the switch room's A and C that open the
// corridor's north wall; the souls of the Legion room; and home to the
// transporter and the hall, which pays the mission.
#include "lesna_e2e_player.h"

#include "objects/object_pickup_item.h"
#include "scripts/script_les.h"

#include <ostream>

namespace {

struct Language {
    const char* name;
    int language;
    const wchar_t* openWall;
    const wchar_t* powerOff;
    const wchar_t* switchA;
    const wchar_t* switchC;
};

void PrintTo(const Language& l, std::ostream* os)
{
    *os << l.name;
}

class LesnaBuildingE2E : public LesnaPlayer, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        LesnaPlayer::SetUp();
        saveAfterTheFirstMission();
    }

    // A terminal's talk: on to the answer that begins with `text`, and the
    // rest read.
    void choose(const wchar_t* text)
    {
        ASSERT_NO_FATAL_FAILURE(readPagesUntil(text));
        ASSERT_NO_FATAL_FAILURE(run->answer(text));
        ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    }

    object::NPC* named(const char* name)
    {
        return dynamic_cast<object::NPC*>(map()->object(name, true));
    }

    // Walks the visions forward, the restricted hero's only move, until the
    // scene changes.
    void walkOnIntoTheNextVision(const char* next)
    {
        run->key(AKC_MOVE_FORWARD, true);
        for (int i = 0; i < 4000 && std::strcmp(game()->getSceneId(), "null") == 0; ++i)
            run->frame();
        run->key(AKC_MOVE_FORWARD, false);
        ASSERT_NO_FATAL_FAILURE(watchInto(next));
    }
};

TEST_P(LesnaBuildingE2E, MissionTwentyFromTheMenuThroughTheBuildingAndTheLegionRoomBackPaid)
{
    const Language& l = GetParam();
    ASSERT_NO_FATAL_FAILURE(chooseAndGo(0, l.language));
    const int account = game()->getProgressManager()->getAccount();

    // To the building, where the officer has opened the hall.
    ASSERT_NO_FATAL_FAILURE(leaveInto(0, -1, "les_farm"));
    go(650, 0);
    ASSERT_NO_FATAL_FAILURE(leaveInto(1, 0, "les_plain"));
    go(0, 0);
    ASSERT_NO_FATAL_FAILURE(leaveInto(0, 1, "les_building"));
    useAt(300, -780, 0, 1);
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    EXPECT_EQ(quest(20)->status, 1);
    go(200, -780);
    go(200, -536, true);
    ASSERT_NO_FATAL_FAILURE(leaveInto(1, 0, "les_building_entrance"));

    // The visions, slow and upside down, and the fall back into the
    // building's east room.
    go(-400, 0);
    go(-400, 900, true);
    ASSERT_NO_FATAL_FAILURE(leaveInto(-1, 0, "les_vision0"));
    EXPECT_FLOAT_EQ(game()->getSpeed(), 0.4f);
    EXPECT_EQ(game()->getPlayer()->getSurajaGuy(), 1);
    ASSERT_NO_FATAL_FAILURE(walkOnIntoTheNextVision("les_vision1"));
    ASSERT_NO_FATAL_FAILURE(walkOnIntoTheNextVision("les_vision2"));
    ASSERT_NO_FATAL_FAILURE(walkOnIntoTheNextVision("les_building_1_rd"));
    EXPECT_FLOAT_EQ(game()->getSpeed(), 1.0f);
    EXPECT_EQ(game()->getPlayer()->getSurajaGuy(), 0);

    // The west room's terminal opens the great hall.
    ASSERT_NO_FATAL_FAILURE(leaveInto(-1, 0, "les_building_entrance"));
    ASSERT_NO_FATAL_FAILURE(leaveInto(-1, 0, "les_building_1_rb"));
    useAt(0, 100, 0, 1, true);
    ASSERT_NO_FATAL_FAILURE(choose(l.openWall));
    EXPECT_EQ(quest(20)->status, 2);
    go(140, 0, true);
    ASSERT_NO_FATAL_FAILURE(leaveInto(1, 0, "les_building_entrance"));
    go(-400, 1000, true);
    go(0, 1000);
    ASSERT_NO_FATAL_FAILURE(leaveInto(0, 1, "les_building_greathall"));
    clearSpiders();
    squareTheView();
    go(0, -140);
    ASSERT_NO_FATAL_FAILURE(leaveInto(0, 1, "les_building_hole"));
    ASSERT_NO_FATAL_FAILURE(leaveInto(0, 1, "les_building_antechamber"));
    EXPECT_EQ(quest(20)->var[1], 1) << "the machine starts at A";
    EXPECT_EQ(quest(20)->var[3], 1) << "with its power on";

    // The goggles free the way on.
    ASSERT_NO_FATAL_FAILURE(leaveInto(0, 1, "les_building_corridor"));
    EXPECT_TRUE(game()->getProgressManager()->getEquipment(EQP_XRAY));

    // The possessed tower unit, shot; its key picked up.
    object::NPC* unit = named("possessed_towerunit");
    ASSERT_NE(unit, nullptr);
    fireAt([unit]() { return unit->getNode()->getPosition(); },
           [unit]() { return unit->getKilled() || unit->getHp() <= 0; }, 40);
    run->frames(120);
    object::PickUp_Item* key = nullptr;
    for (Object* o : *map()->getObject())
        if (auto* item = dynamic_cast<object::PickUp_Item*>(o))
            if (item->getItem() && item->getItem()->id == "les_buildingkey")
                key = item;
    ASSERT_NE(key, nullptr) << "the unit dropped the building key";
    const irr::core::vector3df keyAt = key->getNode()->getPosition();
    go(keyAt.X, keyAt.Z - 60, true);
    approach(keyAt);
    ASSERT_TRUE(game()->getInventory()->getItem("les_buildingkey"));

    // The machine room: its key on the way in, the power off.
    go(80, 48, true);
    ASSERT_NO_FATAL_FAILURE(leaveInto(1, 0, "les_building_machinery"));
    go(0, 32);
    ASSERT_TRUE(game()->getInventory()->getItem("building_machinekey_1"));
    useAt(-24, 0, 0, -1);
    ASSERT_NO_FATAL_FAILURE(choose(l.powerOff));
    EXPECT_EQ(quest(20)->var[3], 0);
    go(-24, 48, true);
    go(340, 48);
    ASSERT_NO_FATAL_FAILURE(leaveInto(1, 0, "les_building_corridor"));

    // The switch room: C, then A, combined while the power is off.
    go(80, 448, true);
    ASSERT_NO_FATAL_FAILURE(leaveInto(-1, 0, "les_building_switchroom1"));
    useAt(0, -30, 0, 1);
    ASSERT_NO_FATAL_FAILURE(choose(l.switchC));
    run->frames(5);
    run->act();
    ASSERT_NO_FATAL_FAILURE(choose(l.switchA));
    run->frames(5);
    EXPECT_EQ(quest(20)->var[1], 6);
    ASSERT_NO_FATAL_FAILURE(leaveInto(0, -1, "les_building_corridor"));

    // North through the open wall: the Legion's words, its room.
    go(20, 448);
    ASSERT_NO_FATAL_FAILURE(leaveInto(0, 1, "les_building_boss"));
    for (int k = 0; k < 5; ++k) {
        object::NPC* soul = named(("soul" + std::to_string(k)).c_str());
        ASSERT_NE(soul, nullptr);
        fireAt([soul]() { return soul->getNode()->getPosition(); },
               [soul]() { return soul->getHp() <= 0 || soul->getKilled(); }, 40);
        EXPECT_LE(soul->getHp(), 0) << "soul " << k;
    }
    // Their last words, three seconds after the last of them.
    for (int i = 0; i < 300 && !game()->getHUD()->getInDialog(); ++i)
        run->frame();
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    run->frames(5);
    EXPECT_EQ(quest(20)->status, 3);
    EXPECT_TRUE(quest(20)->end);
    EXPECT_TRUE(map()->object("tDoor0", true)->getActive());

    // Out, and home.
    go(-120, 1300, true);
    ASSERT_NO_FATAL_FAILURE(leaveInto(0, 1, "les_building"));
    go(0, -536);
    ASSERT_NO_FATAL_FAILURE(leaveInto(0, -1, "les_plain"));
    go(0, 0, true);
    ASSERT_NO_FATAL_FAILURE(leaveInto(-1, 0, "les_farm"));
    go(620, 620, true);
    go(0, 620);
    ASSERT_NO_FATAL_FAILURE(leaveInto(0, 1, "les_trans"));
    ASSERT_NO_FATAL_FAILURE(useInto(0, 360, 0, 1, "arc_trans", true));

    EXPECT_EQ(game()->getProgressManager()->getAccount(), account + 5000);
    EXPECT_EQ(quest(1)->level, 2);
    EXPECT_EQ(quest(1)->status, 0);
    expectACleanLog();
}

const Language LANGUAGES[] = {
    {"English", LN_ENGLISH, L"Open the wall.", L"Switch it off.", L"Switch A.", L"Switch C."},
    {"French", LN_FRENCH, L"Ouvrir le mur.", L"Le couper.", L"Commutateur A.", L"Commutateur C."}};
INSTANTIATE_TEST_SUITE_P(Languages, LesnaBuildingE2E, ::testing::ValuesIn(LANGUAGES),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
