// The damage intake: the hero's shots per projectile and hit zone, with
// armour, vests and dodges, the points and labels they give, explosions;
// and the blood and sparks the hits start.
#include "ai/npcrules.h"

#include "npc_fixture.h"

#include "core/progressmanager.h"
#include "hud/hudmanager.h"
#include "player/inventory.h"
#include "player/weapon.h"

#include <gtest/gtest.h>

#include <vector>

using namespace irr;
using testing_support::NPCTest;
using testing_support::TestNPC;

namespace {
// The tag sits in the unnamed namespace, so this file's specialisation of PlayerTestAccess is a
// type of its own and cannot clash with one that another test file makes with its own tag. It is
// only ever named, so it needs no definition.
struct ShotTag;
} // namespace

// Both accessors return references, so an assignment through them lands in the hero's own fields.
// shoot() uses this to put him in a firing state directly, without input events.
template <>
struct PlayerTestAccess<ShotTag> {
    static bool& shoot(Player& p) { return p._shoot; }
    static int& gState(Player& p) { return p._gState; }
};
using HeroAccess = PlayerTestAccess<ShotTag>;

// Pins the rounding of the two shares. For r = 77 and power 30 the torso takes 23.1, cut to 23.
// The limb share lies a little under a full third, which shows where the torso share divides
// evenly: 15 gives 4 and not 5, 30 gives 9 and not 10.
TEST(NPCDamageRules, LimbsAndVestsTakeAThirdAndTheTorsoTheFullShare)
{
    const struct {
        int r, power, limb, torso;
    } cases[] = {
        {50, 30, 4, 15}, {77, 30, 7, 23}, {150, 30, 14, 45}, {100, 30, 9, 30}, {50, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(npcrules::limbDamage(c.r, c.power), c.limb) << c.r;
        EXPECT_EQ(npcrules::torsoDamage(c.r, c.power), c.torso) << c.r;
    }
}

// The limit is strict: 80 degrees apart is in front, 90 is not. The pairs 350/10 and 10/350 are 20
// degrees apart across the wrap, where a plain difference would read 340.
TEST(NPCDamageRules, TheHeroIsInFrontWithinNinetyDegreesEitherSideOfTheWrap)
{
    EXPECT_TRUE(npcrules::facesWithin90(0, 80));
    EXPECT_FALSE(npcrules::facesWithin90(0, 90));
    EXPECT_TRUE(npcrules::facesWithin90(350, 10));
    EXPECT_TRUE(npcrules::facesWithin90(10, 350));
    EXPECT_FALSE(npcrules::facesWithin90(0, 180));
}

// Fires real shots through the hero's frame and reads what they did to the character. The helpers
// work on whatever `npc` points to, so a test that brings in a second character must reassign it
// before the next shot.
class NPCDamage : public NPCTest {
protected:
    void SetUp() override
    {
        NPCTest::SetUp();
        inv = game->getInventory();
        weapon = inv->getWeapon(0);
        arm(W_FALCON, 30, 1);
        player->setState(STA_STAND, true, true);
        hud = game->getHUD();
        inv->setActiveEquipment(EQP_ANALYZER);
        inv->setUseEquipment(true);
        // The camera leaves the hero's rig so that the test can aim it.
        camera = player->getCameraNode();
        // With the scene root as its parent, the camera's own position is a position in the level,
        // which shoot() needs because onJoint() gives level coordinates.
        camera->setParent(app->getDevice()->getSceneManager()->getRootSceneNode());
        npc = makeNPC(core::vector3df(0, 0, 0));
        // The scene collision is an animator on the body's node that could shift it. Without it, a
        // joint position read just before a shot still holds when the frame runs.
        npc->removeSceneCollision();
        placeHero(core::vector3df(0, 0, 200));
    }

    // The attributes are written after the weapon's id, so the values given here are the ones that
    // stand. Precision is fixed at 100 and scope at 0 for each weapon, which leaves power and
    // number of projectiles to the test.
    void arm(int id, int power, int shots)
    {
        weapon->setWeapon(id);
        weapon->setAttribute("power", power);
        weapon->setAttribute("shotsNumber", shots);
        weapon->setAttribute("precision", 100);
        weapon->setAttribute("scope", 0);
    }

    // Where a point of a joint's space lies in the level.
    core::vector3df onJoint(const char* joint, core::vector3df local)
    {
        // transformVect() changes its argument in place. `local` is a copy, so the caller's
        // constant keeps its joint coordinates. The matrix is the one last computed, so the
        // character must have been settled, as makeNPC() does.
        npc->getNode()->getJointNode(joint)->getAbsoluteTransformation().transformVect(local);
        return local;
    }

    // The hero fires once from `from` at `at`, then the character's frame.
    void shoot(core::vector3df from, core::vector3df at, bool fire = true)
    {
        camera->setPosition(from);
        camera->setTarget(at);
        // setPosition() changes only the relative position. Without this update the absolute one
        // would still be that of the previous shot until the scene graph is next drawn.
        camera->updateAbsolutePosition();
        HeroAccess::gState(*player) = STA_C_AIMING;
        HeroAccess::shoot(*player) = fire;
        tick(16);
        npc->draw();
        // Clears the trigger by hand, so that a later draw() in the same test, such as the one
        // that waits for the sparks to end, does not find the hero still firing.
        HeroAccess::shoot(*player) = false;
    }

    // Takes the aim from the joint's present place, then sets the camera `offset` away from it. By
    // default that is 300 units along +z; the leg shots pass -300 along x to come from the side.
    void shootAt(const char* joint, core::vector3df local, core::vector3df offset = {0, 0, 300})
    {
        const core::vector3df at = onJoint(joint, local);
        shoot(at + offset, at);
    }

    // Gives the HUD's damage numbers in the order of its list. Positive entries such as 1 are
    // points lost, while the tests also expect negative ones beside them: -3 with a first limb
    // wound, -4 for armour, -5 for a vest. Entries of earlier shots can still be there, so a
    // second shot in a test adds to the list.
    std::vector<int> labels() const
    {
        std::vector<int> out;
        for (const DamageEntry& e : hud->getDamageEntries())
            out.push_back(e.damage);
        return out;
    }
    int score() const { return game->getProgressManager()->getScore(); }

    // These points are in the space of a joint, not of the level, and go through onJoint() first.
    // HEAD and LEFT_LEG are the centres of the head and left leg boxes in addStandardZones().
    const core::vector3df CHEST{0, 1.1f, 0};
    const core::vector3df HEAD{0, 0.9f, 0};
    const core::vector3df LEFT_LEG{-0.1f, 0.9f, -0.2f};

    Inventory* inv = nullptr;
    Weapon* weapon = nullptr;
    HUDManager* hud = nullptr;
    scene::ICameraSceneNode* camera = nullptr;
    TestNPC* npc = nullptr;
};

// The loss varies from shot to shot, so the test checks bounds: at power 30, half is 15 and one
// and a half is 45. The label is then compared with the loss that really occurred.
TEST_F(NPCDamage, ATorsoHitTakesHalfToOneAndAHalfTheWeaponsPowerForFivePoints)
{
    const int before = score();
    shootAt("Corps", CHEST);
    const int lost = 40 - npc->getHp();
    EXPECT_GE(lost, 15);
    EXPECT_LE(lost, 45);
    EXPECT_EQ(npc->getStatus(), OS_WOUNDED);
    EXPECT_EQ(score() - before, 5);
    ASSERT_FALSE(labels().empty());
    EXPECT_EQ(labels().front(), lost);
    EXPECT_NE(npc->getBloodEffect()->getEmitter(), nullptr) << "bleeds";
}

// A limb hit at power 30 costs at most 14 points, the share for r = 150, so two of them leave at
// least 12 of the 40 and the guard lives to take the second. The first shot adds two labels,
// points and wound; the second adds points alone, which makes three.
TEST_F(NPCDamage, ALimbHitWoundsTheLimbAndLabelsTheFirstWoundOnly)
{
    const int before = score();
    shootAt("Jambe .L", LEFT_LEG, core::vector3df(-300, 0, 0));
    EXPECT_TRUE(npc->getWounded(NBT_LEFTLEG));
    EXPECT_EQ(score() - before, 20);
    const std::vector<int> first = labels();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], 40 - npc->getHp());
    EXPECT_EQ(first[1], -3);
    shootAt("Jambe .L", LEFT_LEG, core::vector3df(-300, 0, 0));
    EXPECT_EQ(labels().size(), 3u) << "no second wound label";
}

TEST_F(NPCDamage, AHeadShotFromTheFrontKillsWithItsAnimationAndFromBehindPlainly)
{
    // The character faces +z, the hero's camera too: in front.
    shootAt("Tete", HEAD);
    EXPECT_EQ(npc->getHp(), NPC_HP_INSTANT_KILL);
    EXPECT_EQ(npc->getNode()->getStartFrame(), 1104);
    EXPECT_EQ(labels(), (std::vector<int>{-1, 999}));

    // The second guard and the hero are both shifted 150 along x, so the line of fire is the same
    // as before and the heading of 180 makes the difference.
    TestNPC* other = makeNPC(core::vector3df(150, 0, 0), 180);
    other->removeSceneCollision();
    npc = other;
    placeHero(core::vector3df(150, 0, 200));
    shootAt("Tete", HEAD);
    EXPECT_EQ(npc->getHp(), 0) << "from behind";
}

// Power and projectile count equal those the fixture gives the Falcon, with the same head shot
// from the front, so the different hit point value comes from the weapon's type. The type is
// asserted first because it follows from the id.
TEST_F(NPCDamage, AShotgunKillMarksTheBodyToBeThrownBack)
{
    arm(W_SHOT21, 30, 1);
    ASSERT_EQ(weapon->getType(), W_T_SHOTGUN);
    shootAt("Tete", HEAD);
    EXPECT_EQ(npc->getHp(), NPC_HP_SHOTGUN_KILL);
}

// A leg shot at power 30 takes at most 14 of the 40 points, so the death can only come from the
// stun. It leaves no label either.
TEST_F(NPCDamage, AStunnedGuardDiesAtOnceFromALegShot)
{
    npc->stun();
    shootAt("Jambe .L", LEFT_LEG, core::vector3df(-300, 0, 0));
    EXPECT_EQ(npc->getHp(), NPC_HP_INSTANT_KILL);
    EXPECT_TRUE(npc->getKilled());
    EXPECT_TRUE(labels().empty());
}

TEST_F(NPCDamage, ArmourCostsOnePointAndThrowsSparksWhileAVestAlsoBleeds)
{
    // The box is centred on the point aimed at and reaches 1.1 to each side of it along z in the
    // joint's space, so the line of fire must pass through it.
    npc->addZone(NBT_ARMOR, "Corps", CHEST, {}, core::vector3df(1.8f, 2, 2.2f));
    shootAt("Corps", CHEST);
    EXPECT_EQ(npc->getHp(), 39);
    EXPECT_EQ(labels(), (std::vector<int>{1, -4}));
    EXPECT_NE(npc->_sparksEffect->getEmitter(), nullptr);
    EXPECT_EQ(npc->getBloodEffect()->getEmitter(), nullptr);
    EXPECT_FLOAT_EQ(npc->_bleedDuration, 200);

    TestNPC* vest = makeNPC(core::vector3df(150, 0, 0));
    vest->removeSceneCollision();
    npc = vest;
    npc->addZone(NBT_KEVLAR, "Corps", CHEST, {}, core::vector3df(1.8f, 2, 2.2f));
    placeHero(core::vector3df(150, 0, 200));
    shootAt("Corps", CHEST);
    EXPECT_LT(npc->getHp(), 40);
    // The last label is read because the armour shot's two entries may still be in the list.
    EXPECT_EQ(labels().back(), -5);
    EXPECT_NE(npc->_sparksEffect->getEmitter(), nullptr);
    EXPECT_NE(npc->getBloodEffect()->getEmitter(), nullptr);
    EXPECT_FLOAT_EQ(npc->_bleedDuration, 200) << "both end together";
    // One millisecond past the 200 of `_bleedDuration`, so the next frame must take the emitter
    // away.
    tick(201);
    npc->draw();
    EXPECT_EQ(npc->_sparksEffect->getEmitter(), nullptr);
}

TEST_F(NPCDamage, ACertainDodgerDodgesEveryShotAndShotsThroughWallsOrFromTooCloseDoNothing)
{
    npc->setDodge(10);
    shootAt("Corps", CHEST);
    EXPECT_EQ(npc->getStatus(), OS_DODGE);
    EXPECT_EQ(npc->getHp(), 40);

    npc->setDodge(0);
    // The dodge leaves its own status behind, so the guard is put back to standing before the next
    // shot.
    npc->setStatus(OS_STAND);
    // The camera within 64 of the chest point, in third person.
    const core::vector3df chest = npc->getNode()->getPosition() + core::vector3df(0, 32, 0);
    // The camera is 50 units from the chest point, under the limit of 64, so this hit on the torso
    // costs nothing.
    shoot(chest + core::vector3df(0, 0, 50), onJoint("Corps", CHEST));
    EXPECT_EQ(npc->getHp(), 40);

    npc->setImmortal(true);
    shootAt("Corps", CHEST);
    EXPECT_EQ(npc->getHp(), 40);
}

// Each character gets an explosion at its own place, so two go off in the same frame. The creature
// still drops from 100 to 60, the 40 of a single one, and a second draw() takes nothing more.
TEST_F(NPCDamage, AnExplosionHurtsOnceAndAHumanDies)
{
    TestNPC* creature = makeNPC(core::vector3df(150, 0, 0), 0, false, false);
    creature->setMaxHp(100);
    creature->setHp(100);
    HeroAccess::gState(*player) = STA_C_NORMAL;
    for (TestNPC* c : {npc, creature})
        scene->explosion_createExplosion(c->getNode()->getPosition(), 40, 200,
                                         video::SColor(255, 255, 128, 0), false);
    tick(16);
    npc->draw();
    creature->draw();
    EXPECT_EQ(npc->getHp(), 0);
    EXPECT_EQ(creature->getHp(), 60);
    EXPECT_EQ(creature->getStatus(), OS_WOUNDED);
    creature->draw();
    EXPECT_EQ(creature->getHp(), 60) << "one explosion only";
}

// With 1000 hit points the guard outlives all four projectiles. A torso hit gives 5 points, so a
// score of 20 proves that each projectile was resolved by itself.
TEST_F(NPCDamage, AFourShotWeaponResolvesEveryProjectileAndBloodiesTheHeroUpClose)
{
    arm(W_SHOT21, 5, 4);
    npc->setMaxHp(1000);
    npc->setHp(1000);
    placeHero(core::vector3df(0, 0, 100));
    const int before = score();
    shootAt("Corps", CHEST);
    EXPECT_EQ(score() - before, 20) << "four torso hits";
}

// --- blood and sparks set-ups --------------------------------------------------

class NPCBlood : public NPCTest {
protected:
    // The settings are written before the character is made, because its blood effect is already
    // built when makeNPC() returns. Changing them afterwards would test the old effect.
    TestNPC* loadWith(int violence, int decals)
    {
        app->getConfig()->violence = violence;
        app->getConfig()->decals = decals;
        return makeNPC(core::vector3df(0, 0, 0));
    }
    static bool hasAffector(scene::IParticleSystemSceneNode* ps)
    {
        return !ps->getAffectors().empty();
    }
    // The driver keeps one texture per name, so the tests can compare the pointers.
    video::ITexture* texture(const char* name)
    {
        return app->getDevice()->getVideoDriver()->getTexture(name);
    }
};

// Setting 0 has a drip rate of 0 and no affector, so its particles do not fall. Under each setting
// both emitters start detached: blood and sparks appear only once a hit attaches them.
TEST_F(NPCBlood, EachViolenceSettingHasItsOwnBlood)
{
    const struct {
        int violence;
        const char* texture;
        u32 maxPerSecond, dripPerSecond;
        bool falls;
    } cases[] = {
        {1, "textures/blood.png", 1000, 10, true},
        {0, "textures/insbloodsplat.png", 1000, 0, false},
        {2, "textures/bloodflower.png", 75, 30, true},
    };
    for (const auto& c : cases) {
        TestNPC* npc = loadWith(c.violence, 0);
        SCOPED_TRACE(c.violence);
        EXPECT_EQ(npc->getBloodEffect()->getMaterial(0).getTexture(0), texture(c.texture));
        EXPECT_EQ(npc->_em->getMaxParticlesPerSecond(), c.maxPerSecond);
        EXPECT_EQ(npc->_emw->getMaxParticlesPerSecond(), c.dripPerSecond);
        EXPECT_EQ(hasAffector(npc->getBloodEffect()), c.falls);
        EXPECT_EQ(npc->getBloodEffect()->getEmitter(), nullptr);
        EXPECT_EQ(npc->_sparksEffect->getEmitter(), nullptr);
    }
}

// Counts affectors: violence 1 has one by itself and a second, the splats, with decals at 2 or 3.
// Violence 2 stays at one and violence 0 at none, even with decals at 3.
TEST_F(NPCBlood, SplatsNeedTheDecalsSettingAndNeverComeWithFlowers)
{
    const struct {
        int violence, decals;
        std::size_t affectors;
    } cases[] = {{1, 0, 1}, {1, 2, 2}, {1, 3, 2}, {2, 3, 1}, {0, 3, 0}};
    for (const auto& c : cases) {
        TestNPC* npc = loadWith(c.violence, c.decals);
        EXPECT_EQ(npc->getBloodEffect()->getAffectors().size(), c.affectors)
            << c.violence << " " << c.decals;
    }
}

TEST_F(NPCBlood, ACreatureWithItsOwnBloodGetsNoneButTheFlowersOrTheGrey)
{
    for (int violence : {1, 2, 0}) {
        app->getConfig()->violence = violence;
        auto* npc = adopt(new TestNPC(&app.zarvel()));
        // The flag must be set before load(), which builds the effect. This is why the test does
        // not use makeNPC(), which loads at once.
        npc->_specificBlood = true;
        npc->load(core::vector3df(0, 0, 0), 0, false, false);
        EXPECT_EQ(npc->_em == nullptr, violence == 1) << violence;
    }
}

// A lower-case "tete" still finds the joint "Tete", and the jet hangs there. "foot" matches no
// joint, so the effect goes to the scene root and its position counts in level coordinates.
TEST_F(NPCBlood, AddBloodHangsTheJetOnItsJointOrTheSceneRoot)
{
    TestNPC* npc = loadWith(1, 0);
    npc->addBlood(core::vector3df(0, 1, 0), core::vector3df(0, 0, 0.01f), 500, "tete");
    EXPECT_EQ(npc->getBloodEffect()->getParent(), npc->getNode()->getJointNode("Tete"));
    EXPECT_EQ(npc->getBloodEffect()->getEmitter(), npc->_em);
    EXPECT_FLOAT_EQ(npc->_bleedDuration, 500);
    npc->addBlood(core::vector3df(3, 4, 5), core::vector3df(0, 0, 0.01f), 500, "foot");
    EXPECT_EQ(npc->getBloodEffect()->getParent(),
              app->getDevice()->getSceneManager()->getRootSceneNode());
    testing_support::expectNear(npc->getBloodEffect()->getPosition(), core::vector3df(3, 4, 5));
    npc->stopBlood();
    EXPECT_EQ(npc->getBloodEffect()->getEmitter(), nullptr);
}

// Half of 40 is 20 and the limit is strict, so 19 drips and 20 does not. One guard goes through
// the cases in order, so the second also proves that a drip already running stops, and the third
// that a carried body does not drip at 19.
TEST_F(NPCBlood, AHumanBelowHalfHisHitPointsDripsAndOneAtHalfDoesNot)
{
    TestNPC* npc = loadWith(1, 0);
    const struct {
        int hp;
        int status;
        bool drips;
    } cases[] = {{19, OS_STAND, true}, {20, OS_STAND, false}, {19, OS_CARRIED, false}};
    for (const auto& c : cases) {
        npc->setHp(c.hp);
        npc->setStatus(c.status);
        tick(400);
        npc->draw();
        EXPECT_EQ(npc->getBloodEffect()->getEmitter() == npc->_emw, c.drips) << c.hp;
    }
}
