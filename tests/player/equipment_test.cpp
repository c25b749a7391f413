// The hero's equipment in use: the grenade throw from the aiming stance,
// the explosive charge planted and set off, the x-ray goggles and the
// medikit, on the null driver in the generated room "test_box".
#include "player/equipment_fixture.h"

#include "core/game.h"
#include "core/progressmanager.h"
#include "menus/menu.h"
#include "objects/object_grenade.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace irr;
using testing_support::EquipmentTest;
using testing_support::expectNear;

namespace {
// Declared but never defined, since it serves purely as a template argument. Being in the unnamed
// namespace, it is a type of this file alone, so the specialisation made with it cannot collide
// with one in another test file.
struct EquipmentTag;
}

// Gives the tests a grenade's direction and speed as they stand right after its release. Both come
// back by value, so reading them cannot disturb the flight.
template <>
struct object::GrenadeTestAccess<EquipmentTag> {
    static core::vector3df direction(const Grenade& g) { return g._direction; }
    static float speed(const Grenade& g) { return g._speed; }
};
using GrenadeAccess = object::GrenadeTestAccess<EquipmentTag>;

namespace {

// The pool grenades, in pool order: the last three entities named
// "Grenade" of the scene.
std::vector<object::Grenade*> pool(Scene* scene)
{
    std::vector<object::Grenade*> grenades;
    // The downcast is unchecked: the name comparison is what vouches for the type, so it has to
    // come first.
    for (Object* o : *scene->getObject())
        if (std::string(o->getName()) == "Grenade")
            grenades.push_back(static_cast<object::Grenade*>(o));
    // Keeps the newest three and drops whatever stood before them; with five found, the first two
    // go. The size test also guards end() - 3, which would be out of bounds for a shorter list.
    // Fewer than three are returned as they are, and SetUp() then stops the test.
    if (grenades.size() > 3)
        grenades.erase(grenades.begin(), grenades.end() - 3);
    return grenades;
}

// The charge node: the visible-or-not mesh node of "explosive.b3d".
scene::IMeshSceneNode* charge(scene::ISceneManager* smgr)
{
    // The scene manager caches meshes by name, so this is the same pointer the charge's node holds
    // and identity is enough to recognise it.
    scene::IAnimatedMesh* mesh = smgr->getMesh("explosive.b3d");
    scene::IMeshSceneNode* found = nullptr;
    // The search does not stop at a match, so the last one wins. New nodes are appended to the
    // root's children, which makes this the charge of the latest Inventory::load(); the test that
    // loads twice depends on it.
    for (scene::ISceneNode* node : smgr->getRootSceneNode()->getChildren())
        if (node->getType() == scene::ESNT_MESH &&
            static_cast<scene::IMeshSceneNode*>(node)->getMesh() == mesh)
            found = static_cast<scene::IMeshSceneNode*>(node);
    return found;
}

// Adds the grenades and the charge to the loaded inventory's fixture, with helpers that put the
// hero into the states from which a throw or a plant can begin.
class Equipment : public EquipmentTest {
protected:
    void SetUp() override
    {
        // Has to run first: it loads the inventory, which puts the grenades and the charge into
        // the scene searched below.
        EquipmentTest::SetUp();
        grenades = pool(scene);
        // A fatal failure in SetUp() keeps the test body from running, so the tests may index
        // grenades[0] to [2] and follow chargeNode unchecked.
        ASSERT_EQ(grenades.size(), 3u);
        chargeNode = charge(smgr());
        ASSERT_NE(chargeNode, nullptr);
    }

    scene::ISceneManager* smgr() { return app->getDevice()->getSceneManager(); }

    // Sets state and stance directly instead of going through the aim key. A throw needs both
    // values, as the refused cases further down show.
    void aim()
    {
        player->setGState(STA_C_AIMING);
        player->setStance(STA_C_NORMAL);
    }

    // Looks at the range of the running clip, not at the current frame, so it holds from the
    // moment the throw starts.
    bool throwClip() const
    {
        return player->getNode()->getStartFrame() == 680 &&
               player->getNode()->getEndFrame() == 687;
    }

    // One charge, standing normally, the use key pressed.
    void startPlant()
    {
        // With exactly one in stock, a finished plant shows as an amount of 0. On return one frame
        // has run, so the plant has started but the charge is not yet visible.
        inv->setActiveEquipment(EQP_EXPLOSIVE);
        inv->setEquipmentAmount(EQP_EXPLOSIVE, 1);
        player->setGState(STA_C_NORMAL);
        player->setStance(STA_C_NORMAL);
        pressOnce();
    }

    // Neither the grenades nor the node belong to the fixture. They are looked up once in SetUp(),
    // so a test that loads the inventory again must search anew.
    std::vector<object::Grenade*> grenades;
    scene::IMeshSceneNode* chargeNode = nullptr;
};

// Follows one throw through its three moments: the press, the release and the end of the clip. The
// amount drops at the release, not at the press.
TEST_F(Equipment, AGrenadeLeavesTheHand200msAfterTheThrowStartsAndHeAimsAgainAtItsEnd)
{
    inv->setActiveEquipment(EQP_GRENADE);
    inv->setEquipmentAmount(EQP_GRENADE, 2);
    aim();
    // Looking down 35 degrees halves the throw.
    player->getCameraCenterNode()->setRotation(core::vector3df(35, 0, 0));
    // The frame inside pressOnce() starts the throw and so marks 0 ms. The nine frames after it
    // reach 180 ms, and the single frame after those reaches 200.
    pressOnce();
    EXPECT_EQ(player->getGState(), STA_C_PAUSE_AIMING);
    EXPECT_EQ(inv->getUsedEquipment(), EQP_GRENADE);
    EXPECT_TRUE(throwClip());

    frames(180);
    for (object::Grenade* g : grenades)
        EXPECT_FALSE(g->getActive()) << "released before 200 ms";
    EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), 2);

    // Hand and sight are taken before the releasing frame, so they describe the pose the grenade
    // leaves from and not whatever that frame makes of it.
    const core::vector3df hand = player->getNode()->getPosition() + core::vector3df(0, 56, 0);
    const core::line3d<float> sight = player->getSight(true);
    frame(20);
    ASSERT_TRUE(grenades[0]->getActive());
    EXPECT_FALSE(grenades[1]->getActive());
    EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), 1);
    expectNear(grenades[0]->getNode()->getPosition(), hand);
    // The stored direction has unit length, hence the normalised sight line; the strength of the
    // throw is kept apart in the speed.
    expectNear(GrenadeAccess::direction(*grenades[0]), sight.getVector().normalize());
    EXPECT_NEAR(GrenadeAccess::speed(*grenades[0]), 0.5f, 1e-5f);

    // The clip's seven frames at 20 per second end the throw.
    for (int i = 0; i < 50 && inv->getUsedEquipment() == EQP_GRENADE; ++i)
        frame(20);
    // Frames 680 to 687 take 7 / 20 s, or 350 ms, while the loop allows 50 frames of 20 ms. A
    // throw that never ended would thus fail here instead of hanging the test.
    EXPECT_EQ(player->getNode()->getFrameNr(), 687.0f);
    EXPECT_EQ(inv->getUsedEquipment(), EQP_NONE);
    EXPECT_EQ(player->getGState(), STA_C_AIMING);
    EXPECT_EQ(player->getStance(), STA_C_NORMAL);
    EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), 1) << "one grenade per throw";
}

// The same throw driven by whole application passes instead of the fixture's frame(), so the
// player's own handling runs alongside the inventory's and must not break the throw off.
TEST_F(Equipment, AThrowRunsItsCourseInThePlayingGameFrame)
{
    app->setState(ZS_GAME);
    inv->setActiveEquipment(EQP_GRENADE);
    inv->setEquipmentAmount(EQP_GRENADE, 1);
    // Here the stance comes from the aim key, with a weapon in the active slot, and not from
    // aim(). The key stays down to the end, and he is expected to be aiming again after the throw.
    inv->getWeapon(0)->setWeapon(W_LOCK91);
    player->setSlot(0);
    player->setState(STA_AIM, true, true);
    for (int i = 0; i < 5; ++i)
        app.pass(20);
    // Five passes give him 100 ms to reach the stance; without it the use key would start nothing
    // and the later checks would mislead.
    ASSERT_EQ(player->getGState(), STA_C_AIMING);
    useKey(true);
    app.pass(20);
    useKey(false);
    ASSERT_EQ(inv->getUsedEquipment(), EQP_GRENADE);
    for (int i = 0; i < 50 && inv->getUsedEquipment() == EQP_GRENADE; ++i)
        app.pass(20);
    EXPECT_EQ(inv->getUsedEquipment(), EQP_NONE);
    EXPECT_TRUE(grenades[0]->getActive());
    EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), 0);
    EXPECT_EQ(player->getGState(), STA_C_AIMING);
}

// Each case spoils one condition and leaves the others met. Five grenades in stock rule out an
// empty pocket as the reason for the refusal.
TEST_F(Equipment, NoThrowStartsWithAllThreeGrenadesInFlightOrOutOfTheAimingStance)
{
    inv->setActiveEquipment(EQP_GRENADE);
    inv->setEquipmentAmount(EQP_GRENADE, 5);
    struct Case {
        const char* what;
        int gState;
        int stance;
        bool allInFlight;
    };
    for (const Case c : {Case{"all in flight", STA_C_AIMING, STA_C_NORMAL, true},
                         Case{"not aiming", STA_C_NORMAL, STA_C_NORMAL, false},
                         Case{"holding a hostage", STA_C_AIMING, STA_C_CATCHING, false}}) {
        SCOPED_TRACE(c.what);
        // Setting the flag alone marks the whole pool as flying, with no throw needed, and clears
        // it again for the cases that follow.
        for (object::Grenade* g : grenades)
            g->setActive(c.allInFlight);
        player->setGState(c.gState);
        player->setStance(c.stance);
        // The key is held for 400 ms, longer than both the 200 ms release and the 350 ms clip, so
        // a throw that started late would still show in the amount.
        useKey(true);
        frames(400);
        EXPECT_EQ(inv->getUsedEquipment(), EQP_NONE);
        EXPECT_EQ(player->getGState(), c.gState);
        EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), 5);
    }
}

// A throw is tied to its clip: once another animation takes the model over, the use has to end, or
// the equipment would stay busy for good.
TEST_F(Equipment, AThrowCutShortByAnotherAnimationFreesTheEquipment)
{
    inv->setActiveEquipment(EQP_GRENADE);
    inv->setEquipmentAmount(EQP_GRENADE, 1);
    aim();
    pressOnce();
    ASSERT_EQ(inv->getUsedEquipment(), EQP_GRENADE);
    // He dies mid-throw.
    player->animate(1090, 1101, 10, false);
    // About 20 ms into the throw, far from the release at 200 ms, so the grenade must still be
    // counted.
    frame(20);
    EXPECT_EQ(inv->getUsedEquipment(), EQP_NONE);
    EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), 1) << "the grenade never left his hand";
}

// With no wall in reach the charge goes to the ground. The first use plants it, and a second one
// sets it off although the stock is already 0.
TEST_F(Equipment, AChargeIsPlantedOnTheGroundAndGoesOffAtTheNextUse)
{
    startPlant();
    EXPECT_EQ(player->getGState(), STA_C_PAUSE);
    EXPECT_EQ(inv->getUsedEquipment(), EQP_EXPLOSIVE);
    EXPECT_EQ(player->getNode()->getStartFrame(), 110);
    EXPECT_EQ(player->getNode()->getEndFrame(), 118);
    EXPECT_FALSE(chargeNode->isVisible());

    // Long enough for the kneeling clip to finish, after which the charge appears and he stands
    // normally again.
    frames(500);
    ASSERT_TRUE(chargeNode->isVisible());
    expectNear(chargeNode->getPosition(),
               player->getNode()->getPosition() + core::vector3df(0, 2, 0));
    expectNear(chargeNode->getRotation(), core::vector3df(270, 0, 0));
    EXPECT_EQ(player->getGState(), STA_C_NORMAL);
    EXPECT_EQ(inv->getUsedEquipment(), EQP_NONE);
    EXPECT_EQ(inv->getEquipmentAmount(EQP_EXPLOSIVE), 0);

    // The 200 ms after the plant, then only a use sets it off.
    const core::vector3df at = chargeNode->getPosition();
    // Time alone must not set the charge off, so these frames run with the key up, and they also
    // outlast the delay after the plant.
    frames(400);
    EXPECT_EQ(scene->checkExplosion(at), nullptr);
    pressOnce();
    EXPECT_FALSE(chargeNode->isVisible());
    // The blast is handed over as an owned record, and null means no explosion reaches the spot.
    // It is centred where the charge lay, so the position was saved before the use.
    std::unique_ptr<ExpRtr> blast = scene->checkExplosion(at);
    ASSERT_NE(blast, nullptr);
    expectNear(blast->position, at);
    EXPECT_EQ(blast->power, 100);
    EXPECT_EQ(blast->radius, 1024);
}

TEST_F(Equipment, AChargeAgainstAWallTakesTheWallPoseAndFacesOut)
{
    // 11 units from the wall at x = -256, facing it; the negative yaw keeps
    // its sign through the remainder.
    placeHero(core::vector3df(-245, 0, 0));
    // The expected yaw of the charge is his own turned half round: -90 + 180 = 90, away from the
    // wall.
    player->getNode()->setRotation(core::vector3df(0, -90, 0));
    startPlant();
    // Start and end are the same frame, so this pose is held still, unlike the ground clip from
    // 110 to 118.
    EXPECT_EQ(player->getNode()->getStartFrame(), 240);
    EXPECT_EQ(player->getNode()->getEndFrame(), 240);

    // The end of the hero's own line towards the wall is the expected spot. It is taken while he
    // is still planting, before the charge shows.
    const core::vector3df onWall = player->getLine(15, false, 40, 0).end;
    frames(500);
    ASSERT_TRUE(chargeNode->isVisible());
    expectNear(chargeNode->getPosition(), onWall);
    expectNear(chargeNode->getRotation(), core::vector3df(0, 90, 0));
}

TEST_F(Equipment, APlantedChargeIsWithdrawnWhenTheSceneIsAboutToChange)
{
    startPlant();
    frames(500);
    ASSERT_TRUE(chargeNode->isVisible());
    const core::vector3df at = chargeNode->getPosition();

    // A pending destination is enough: the next frame hides the charge before any scene has been
    // changed.
    game->setDestination("test_box", "start", 0);
    frame(20);
    EXPECT_FALSE(chargeNode->isVisible());
    // Calls the change off, so the frames below run ordinary handling in the same scene and the
    // held key gets a real chance to set something off.
    game->setDestination("null", "null", 0);
    frames(1000);
    useKey(true);
    frames(100);
    EXPECT_EQ(scene->checkExplosion(at), nullptr) << "a withdrawn charge cannot go off";
}

TEST_F(Equipment, AChargePlantedInTheOldSceneCannotGoOffInTheNextOne)
{
    startPlant();
    frames(500);
    ASSERT_TRUE(chargeNode->isVisible());
    // The scene load makes a new, unplanted charge.
    inv->load();
    scene::IMeshSceneNode* fresh = charge(smgr());
    // Were the old node found again, the checks below would prove nothing about the new charge.
    // From here on the old pointer is compared but not followed.
    ASSERT_NE(fresh, chargeNode);
    // Outlasts the delays a plant leaves behind, so a leftover planted state would be free to
    // answer the key.
    frames(1000);
    useKey(true);
    frames(100);
    EXPECT_FALSE(fresh->isVisible());
    EXPECT_EQ(scene->checkExplosion(fresh->getPosition()), nullptr);
}

TEST_F(Equipment, TheXRayTurnsTheLevelGreyWireframeAndASecondUseRestoresIt)
{
    scene::ISceneNode* level = scene->getNode();
    ASSERT_GT(level->getMaterialCount(), 0u);
    // Copies, not references: the goggles change the node's materials in place, and the end of the
    // test compares against these.
    std::vector<video::SMaterial> original;
    for (u32 i = 0; i < level->getMaterialCount(); ++i)
        original.push_back(level->getMaterial(i));
    // A node listed beside the level, to show that the goggles reach the scene's node vector as
    // well as the level itself.
    scene::ISceneNode* extra = smgr()->addCubeSceneNode();
    scene->getNodeVector()->push_back(extra);
    // A colour unlike the goggles' own background, so that both the change and its restoring can
    // be seen.
    const video::SColor background(255, 10, 20, 30);
    game->setBackgroundColor(background);
    video::ITexture* gray = app->getDevice()->getVideoDriver()->getTexture("gray25.jpg");
    ASSERT_NE(gray, nullptr);

    inv->setActiveEquipment(EQP_XRAY);
    pressOnce();
    ASSERT_EQ(inv->getUsedEquipment(), EQP_XRAY);
    for (u32 i = 0; i < level->getMaterialCount(); ++i) {
        const video::SMaterial& m = level->getMaterial(i);
        EXPECT_EQ(m.MaterialType, video::EMT_SOLID);
        EXPECT_EQ(m.getTexture(0), gray);
        EXPECT_TRUE(m.Wireframe);
        EXPECT_FALSE(m.Lighting);
        EXPECT_FALSE(m.FogEnable);
    }
    EXPECT_TRUE(extra->getMaterial(0).Wireframe);
    EXPECT_EQ(game->getBackgroundColor(), video::SColor(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(smgr()->getActiveCamera()->getFarValue(), 384.0f);

    // A second use counts once the goggles' second has run out.
    frames(500);
    // The key goes down about 500 ms into the use and stays down. It has no effect at 520 ms and
    // switches the goggles off by 1020 ms, once their first 1000 ms are over.
    useKey(true);
    frame(20);
    EXPECT_EQ(inv->getUsedEquipment(), EQP_XRAY);
    frames(500);
    EXPECT_EQ(inv->getUsedEquipment(), EQP_NONE);
    // Compares whole materials, so a setting the goggles touched and failed to put back would show
    // here too.
    for (u32 i = 0; i < level->getMaterialCount(); ++i)
        EXPECT_TRUE(level->getMaterial(i) == original[i]) << "material " << i;
    EXPECT_FALSE(extra->getMaterial(0).Wireframe);
    EXPECT_EQ(game->getBackgroundColor(), background);
    EXPECT_FLOAT_EQ(smgr()->getActiveCamera()->getFarValue(), 3000.0f);
}

// A menu or a script may choose other equipment while something is in
// use: what was in use ends as its own end would end it.
TEST_F(Equipment, AChoiceMadeByAMenuOrAScriptSwitchesOffWhatIsInUse)
{
    scene::ISceneNode* level = scene->getNode();
    std::vector<video::SMaterial> original;
    for (u32 i = 0; i < level->getMaterialCount(); ++i)
        original.push_back(level->getMaterial(i));
    const video::SColor background(255, 10, 20, 30);
    const auto byScript = [this] { inv->setActiveEquipment(EQP_MEDPAK); };
    // The equipment selector's way out chooses nothing.
    const auto byTheSelectorMenu = [this] {
        // Goes through the real menu: it is opened by name and then left with the escape event,
        // which chooses nothing yet must still end the use.
        game->setMenu("enp_selector");
        ASSERT_NE(game->getMenu(), nullptr);
        game->getMenu()->handle_event(EVT_ESCAPE_PRESSED);
    };
    // Each row starts a use, makes a choice by one of the two routes and checks what that use
    // leaves behind. The lambdas capture locals by reference, which holds because they run inside
    // this test.
    const struct {
        const char* what;
        std::function<void()> start;
        std::function<void()> choose;
        std::function<void()> check;
    } cases[] = {
        {"the goggles, by a script",
         [this] {
             inv->setActiveEquipment(EQP_XRAY);
             pressOnce();
         },
         byScript,
         [&] {
             for (u32 i = 0; i < level->getMaterialCount(); ++i)
                 EXPECT_TRUE(level->getMaterial(i) == original[i]) << "material " << i;
             EXPECT_FLOAT_EQ(smgr()->getActiveCamera()->getFarValue(), 3000.0f);
             EXPECT_EQ(game->getBackgroundColor(), background);
         }},
        {"stop-time, by the selector menu",
         [this] {
             game->getProgressManager()->setScore(5000);
             inv->setActivePower(PWR_STOPTIME);
             pressOnce();
         },
         byTheSelectorMenu, [&] { EXPECT_EQ(game->getBackgroundColor(), background); }},
        {"a grenade throw, by a script",
         [this] {
             inv->setActiveEquipment(EQP_GRENADE);
             inv->setEquipmentAmount(EQP_GRENADE, 1);
             aim();
             pressOnce();
         },
         byScript, [this] { EXPECT_EQ(player->getGState(), STA_C_AIMING) << "he aims again"; }},
        {"a charge being planted, by the selector menu", [this] { startPlant(); },
         byTheSelectorMenu, [this] {
             EXPECT_EQ(player->getGState(), STA_C_NORMAL) << "he stands up";
             EXPECT_FALSE(chargeNode->isVisible());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set afresh for each row, since the goggles and stop-time are both judged by whether this
        // colour comes back.
        game->setBackgroundColor(background);
        // Lets any waiting time left by the previous row run out, or the press in start() might be
        // ignored.
        frames(1000);
        c.start();
        // Proves that something was in use; otherwise the checks after the choice would pass
        // without testing anything.
        ASSERT_TRUE(inv->getUsedEquipment() != EQP_NONE || inv->getUsedPower() != PWR_NONE);
        c.choose();
        EXPECT_EQ(inv->getUsedEquipment(), EQP_NONE);
        EXPECT_EQ(inv->getUsedPower(), PWR_NONE);
        c.check();
        // Puts the game back into play after a row that went through the menu, so the next one
        // starts from the same state.
        game->setState(GS_PLAY);
        frames(1000);
    }
}

TEST_F(Equipment, AMedikitGivesThirtyFiveHealthUpToTheMaximumAndIsKeptAtFullHealth)
{
    inv->setActiveEquipment(EQP_MEDPAK);
    struct Case {
        int hp;
        int after;
        int amountAfter;
    };
    // 20 + 35 is 55, while 50 + 35 is cut to the maximum. At full health nothing is gained and
    // both medikits remain.
    for (const Case c : {Case{20, 55, 1}, Case{50, PLAYER_MAX_HP, 1},
                         Case{PLAYER_MAX_HP, PLAYER_MAX_HP, 2}}) {
        SCOPED_TRACE(c.hp);
        inv->setEquipmentAmount(EQP_MEDPAK, 2);
        player->setHp(c.hp);
        pressOnce();
        EXPECT_EQ(player->getHp(), c.after);
        EXPECT_EQ(inv->getEquipmentAmount(EQP_MEDPAK), c.amountAfter);
        EXPECT_EQ(inv->getUsedEquipment(), EQP_NONE);
        // Spent or not, the next one waits half a second.
        player->setHp(20);
        // Held from just after the first use: 480 ms bring nothing, and the frame that completes
        // 500 ms heals 20 to 55. The first two cases spend their second medikit here.
        useKey(true);
        frames(480);
        EXPECT_EQ(player->getHp(), 20);
        frame(20);
        EXPECT_EQ(player->getHp(), 55);
        useKey(false);
        // Lets the half second run out again, so the first press of the next case counts.
        frames(500);
    }
}

// The limit is applied by the per-frame handling and not by the setter, which is why a frame must
// pass. An amount of exactly 9 is left alone.
TEST_F(Equipment, AmountsRaisedAboveNineAreNineFromTheNextFrame)
{
    inv->setEquipmentAmount(EQP_GRENADE, 12);
    inv->setEquipmentAmount(EQP_MEDPAK, 9);
    frame(20);
    EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), 9);
    EXPECT_EQ(inv->getEquipmentAmount(EQP_MEDPAK), 9);
}

} // namespace
