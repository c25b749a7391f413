// The arena's boss shot by input events in each of his hit zones: in every
// frame his bar shows the hit points he has, each hit takes off what its
// label says, and he falls only when the bar is empty. He is told to stand
// still and hold his fire, so that the pistol finds each zone.
#include "training_e2e_player.h"

#include "hud/hudrules.h"

using namespace irr;

namespace {

struct Zone {
    const char* name;
    const char* joint; // the joint whose box is aimed at, none for the chest
    int box;           // which of that joint's boxes
    int type;          // the zone's kind, NBT_NONE for the chest
    bool fromBehind;
    bool fatal; // one hit ends the duel
};

const Zone ZONES[] = {
    {"Head", "Tete", 0, NBT_HEAD, false, true},
    {"Throat", "Tete", 1, NBT_THROAT, false, true},
    {"Back", "Corps", 0, NBT_BACK, true, true},
    {"LeftArm", "Bras .L", 0, NBT_LEFTARM, false, false},
    {"RightArm", "Bras .R", 0, NBT_RIGHTARM, false, false},
    {"LeftLeg", "Jambe .L", 0, NBT_LEFTLEG, false, false},
    {"RightLeg", "Jambe .R", 0, NBT_RIGHTLEG, false, false},
    {"Chest", nullptr, 0, NBT_NONE, false, false},
};

class ArenaZones : public TrainingPlayer, public testing::WithParamInterface<Zone> {
  protected:
    // The middle of the zone's hit box as it stands now.
    core::vector3df zoneCentre(object::NPC* boss, const Zone& zone)
    {
        scene::IAnimatedMeshSceneNode* body = boss->getNode();
        body->updateAbsolutePosition();
        if (!zone.joint) {
            scene::ISceneNode* chest = body->getJointNode("Corps");
            return chest->getAbsolutePosition() + core::vector3df(0, 10, 0);
        }
        scene::ISceneNode* joint = body->getJointNode(zone.joint);
        int n = 0;
        for (scene::ISceneNode* child : joint->getChildren()) {
            if (child->getType() != scene::ESNT_CUBE)
                continue;
            if (n++ == zone.box) {
                child->updateAbsolutePosition();
                return child->getTransformedBoundingBox().getCenter();
            }
        }
        ADD_FAILURE() << "no box " << zone.box << " on " << zone.joint;
        return body->getAbsolutePosition();
    }
};

TEST_P(ArenaZones, HisBarHisHitPointsAndTheDamageAgreeInEveryFrame)
{
    const Zone& zone = GetParam();
    ASSERT_NO_FATAL_FAILURE(startAGame());
    Inventory* inv = game()->getInventory();
    inv->setOutfit(OF_TRAINING);
    inv->getWeapon(0)->setWeapon(W_LOCK91);
    game()->setDestination("tra_test_arena", "start", 1);
    ASSERT_NO_FATAL_FAILURE(playInto("tra_test_arena", 20));
    auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
    auto* boss = dynamic_cast<object::NPC*>(map->object("boss", true));
    ASSERT_NE(boss, nullptr);

    // His talk, then the duel.
    run->key(AKC_MOVE_FORWARD, true);
    for (int i = 0; i < 200 && !game()->getHUD()->getInDialog(); ++i)
        run->frame();
    run->key(AKC_MOVE_FORWARD, false);
    ASSERT_NO_FATAL_FAILURE(readToTheEnd());
    run->frames(2);
    ASSERT_TRUE(boss->getActive());
    Routine* routine = game()->getAIManager()->getPointerToRoutine(boss->getRoutineId());
    ASSERT_NE(routine, nullptr);
    routine->behavior = BH_NICE;
    routine->type = RT_STAND;
    boss->setDodge(0);
    const core::vector3df stand = boss->getNode()->getPosition();
    if (zone.fromBehind) {
        ASSERT_NO_FATAL_FAILURE(walkTo(-120, stand.Z + 40));
        ASSERT_NO_FATAL_FAILURE(walkTo(0, stand.Z + 72, 8));
    } else {
        ASSERT_NO_FATAL_FAILURE(walkTo(0, stand.Z - 72, 8));
    }
    // He keeps where he is, facing south: the hero is in front of him or
    // behind him.
    const float away = 180.0f;
    const auto hold = [&] {
        boss->getNode()->setPosition(stand);
        boss->getNode()->setRotation(core::vector3df(0, away, 0));
    };

    // The pistol, in its slot (key 1), and the sight on the zone.
    app->getDevice()->postEventFromUser(testing_support::keyEvent(KEY_KEY_1, true));
    app->getDevice()->postEventFromUser(testing_support::keyEvent(KEY_KEY_1, false));
    run->frames(20);
    const int maxHp = boss->getMaxHp();
    ASSERT_EQ(maxHp, 100);
    int frames = 0;
    // One shot at the point, the bar checked in each of its frames.
    const auto shoot = [&](const core::vector3df& at) {
        Weapon* pistol = inv->getActiveWeapon();
        if (pistol && pistol->getAttribute("clip") == 0) {
            rightButton(false);
            press(AKC_RELOAD);
            run->frames(40);
        }
        hold();
        rightButton(true);
        lineUp(at, false);
        run->key(AKC_ACTION, true);
        for (int f = 0; f < 4; ++f) {
            run->frame();
            ++frames;
            hold();
            if (f == 1)
                run->key(AKC_ACTION, false);
            // The bar as drawn in this frame shows his hit points.
            const std::optional<int>& shown = game()->getHUD()->getGauges().boss;
            ASSERT_TRUE(shown);
            EXPECT_EQ(*shown, hudBossTarget(boss->getHp(), maxHp))
                << "frame " << frames << ": " << boss->getHp() << " hit points";
            EXPECT_EQ(boss->getHp() <= 0, *shown == 400)
                << "frame " << frames << ": he is down when, and only when, the bar is empty";
        }
    };
    const auto limbWounds = [&] {
        int n = 0;
        for (int limb : {NBT_LEFTARM, NBT_RIGHTARM, NBT_LEFTLEG, NBT_RIGHTLEG})
            n += boss->getWounded(limb) ? 1 : 0;
        return n;
    };

    // The zone, until a shot lands in it. Between tries at a fatal zone his
    // hit points are put back, so that the shot that ends him is that one.
    bool zoneHit = false;
    for (int shot = 0; shot < 150 && !zoneHit && boss->getHp() > 0; ++shot) {
        const int hp = boss->getHp();
        const int wounds = limbWounds();
        const bool wounded = zone.type != NBT_NONE && boss->getWounded(zone.type);
        ASSERT_NO_FATAL_FAILURE(shoot(zoneCentre(boss, zone)));
        if (boss->getHp() == hp)
            continue; // a miss
        if (zone.fatal)
            zoneHit = boss->getHp() == NPC_HP_INSTANT_KILL;
        else if (zone.type == NBT_NONE)
            zoneHit = limbWounds() == wounds;
        else
            zoneHit = !wounded && boss->getWounded(zone.type);
        if (zone.fatal && !zoneHit)
            boss->setHp(maxHp);
    }
    EXPECT_TRUE(zoneHit) << "no shot landed in the " << zone.name;
    // The rest in the chest, until he falls.
    for (int shot = 0; shot < 100 && boss->getHp() > 0; ++shot)
        ASSERT_NO_FATAL_FAILURE(shoot(zoneCentre(boss, ZONES[7])));
    rightButton(false);
    EXPECT_LE(boss->getHp(), 0);
    for (int i = 0; i < 100 && !boss->getKilled(); ++i)
        run->frame();
    EXPECT_TRUE(boss->getKilled()) << "he falls";
    EXPECT_EQ(*game()->getHUD()->getGauges().boss, 400);
}

INSTANTIATE_TEST_SUITE_P(Training, ArenaZones, testing::ValuesIn(ZONES),
                         [](const testing::TestParamInfo<Zone>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
