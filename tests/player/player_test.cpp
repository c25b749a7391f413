// The hero's lifecycle and frame on a started game (null driver, shaders
// off unless a test turns them on): the model and skin of each outfit, the
// nodes hung on his joints, the collision against a level, the accessors,
// the display modes, the whistle and death.
#include "player/player.h"
#include "player/playershadercallback.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/weapon.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace irr;
using testing_support::inOrder;
using testing_support::logLines;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {
struct LifeTag;
}

template <>
struct PlayerTestAccess<LifeTag> {
    // These hand out the hero's own pointers without taking a reference. They are good until
    // clear() or a new load, so tests fetch them again after either.
    static scene::ISceneNode* knife(Player& p) { return p._knifeNode; }
    static scene::ITextSceneNode* message(Player& p) { return p._message; }
    static scene::IBillboardSceneNode* gunFlash(Player& p) { return p._gunFlash; }
    static scene::IParticleEmitter* bloodEmitter(Player& p) { return p._emitter; }
    static scene::IParticleEmitter* shellEmitter(Player& p) { return p._shellEm; }
    static core::position2d<float> cursor(Player& p) { return p._cursorPosition; }
    // The three flags come as references because tests set them directly; the whistle test also
    // reads its flag back to see it consumed.
    static bool& transparent(Player& p) { return p._transparent; }
    static bool& firstPerson(Player& p) { return p._firstPerson; }
    static bool& whisper(Player& p) { return p._whisper; }
    static float wTime(Player& p) { return p._wTime; }
};
using Access = PlayerTestAccess<LifeTag>;

namespace {

using testing_support::seedDraw;
const int RARE_DRAW = testing_support::RARE_LOOK_DRAW;

} // namespace

// SetUp loads the game with shaders off and then empties the scene graph, leaving a hero without a
// body. A test first sets what loading depends on, such as outfit or weapons, then calls load(),
// or enter() if it needs a level. Going the other way round would leave him with the old model.
class PlayerTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        app->setState(ZS_COUNT); // passes only measure the frame time
        app->getConfig()->shaders = 0;
        game()->load();
        player = game()->getPlayer();
        ASSERT_NE(player, nullptr);
        // Start from an empty scene graph, as a scene change does.
        game()->getSceneHandler()->deleteScene();
        // He is cleared before the graph, so he drops his references while the nodes they belong
        // to still exist.
        player->clear();
        smgr()->clear();
    }

    Game* game() { return app->getGame(); }
    Inventory* inv() { return game()->getInventory(); }
    scene::ISceneManager* smgr() { return app->getDevice()->getSceneManager(); }
    video::IVideoDriver* driver() { return app->getDevice()->getVideoDriver(); }

    // A new hero for the empty graph, with the ordinary model.
    void load()
    {
        // Loading makes a random draw for the model. Seeding it with true here gives the ordinary
        // look; with false the same draw gives the rare one. Without a seed, a test of models or
        // textures could fail now and then.
        seedDraw(RARE_DRAW, true);
        player->load();
    }

    void reload()
    {
        // The order is that of SetUp: the hero's references, then the nodes, then the new body.
        // Loading into a graph that was not emptied would leave the old nodes beside the new ones.
        player->clear();
        smgr()->clear();
        load();
    }

    // The level of a scene change: the hero, then the scene, then the hero
    // placed in it.
    Scene* enter(const char* sceneId)
    {
        SceneHandler* handler = game()->getSceneHandler();
        handler->setScene(sceneId);
        load();
        Scene* scene = handler->getScene();
        scene->load();
        // Needs the loaded hero and the loaded scene. It puts him at the scene's start position
        // and gives him the collision animator of the level, the first entry in his list.
        player->setScene(scene);
        return scene;
    }

    // One frame of the hero `ms` long.
    void frame(unsigned ms)
    {
        app.pass(ms);
        // The scene graph is not drawn, so there is no gravity, collision or animation in this
        // frame. Tests that need those call drawAll themselves, before or after it.
        player->draw();
    }

    TestApp app;
    Player* player = nullptr;
};

TEST_F(PlayerTest, EachOutfitWearsItsModelAndSkinWithEmptyOverlays)
{
    struct Look {
        int outfit;
        const char* model;
        const char* texture;
    };
    const Look looks[] = {
        {OF_BASE, "models/heros_new.b3d", "textures/heros.png"},
        {OF_ORDER, "models/heros_new_order.b3d", "textures/order.png"},
        {OF_ORDER_NH, "models/heros_new_order_nh.b3d", "textures/heros_order_nh.png"},
        {OF_BPVEST, "models/heros_new_bpvest.b3d", "textures/heros.png"},
        {OF_BPVEST_MASK, "models/heros_new_bpvest_mask.b3d", "textures/heros.png"},
        {OF_STEALTH, "models/heros_new_stealth.b3d", "textures/heros.png"},
        {OF_TRAINING, "models/heros_new_training.b3d", "textures/heros.png"},
        {OF_WARM, "models/heros_new_warm.b3d", "textures/heros_warm.png"},
        {OF_SNOWMAN, "models/heros_new_snowman.b3d", "textures/snowman.png"},
        {OF_INSECTOID, "models/heros_new_insectoid.b3d", "textures/heros_insectoid.png"},
        {OF_SMOKING, "models/heros_new_smoking.b3d", "heros.png"},
        {OF_PRISONER, "models/heros_new_prisoner.b3d", "textures/heros_prisoner.png"},
        {OF_SURAJAGUY, "models/surajaguy.b3d", "surajaguy.png"},
    };
    video::ITexture* black = driver()->getTexture("black.jpg");
    // Without this check a missing texture would be null, and so might the layers compared with
    // it; the comparison would then prove nothing.
    ASSERT_NE(black, nullptr);
    for (const Look& look : looks) {
        SCOPED_TRACE(look.model);
        inv()->setOutfit(look.outfit);
        reload();
        scene::IAnimatedMeshSceneNode* node = player->getNode();
        ASSERT_NE(node, nullptr);
        // Irrlicht caches meshes and textures by name, so asking again returns the object the hero
        // already uses and comparing pointers is enough.
        scene::IAnimatedMesh* mesh = smgr()->getMesh(look.model);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(node->getMesh(), mesh);
        EXPECT_EQ(node->getScale(), core::vector3df(12, 12, 12));
        video::ITexture* skin = driver()->getTexture(look.texture);
        ASSERT_NE(skin, nullptr);
        // An empty material list would skip the loop below and let the outfit pass unchecked.
        ASSERT_GT(node->getMaterialCount(), 0u);
        for (u32 i = 0; i < node->getMaterialCount(); ++i) {
            const video::SMaterial& m = node->getMaterial(i);
            EXPECT_EQ(m.MaterialType, video::EMT_SOLID) << "shaders off";
            EXPECT_TRUE(m.Lighting);
            EXPECT_TRUE(m.FogEnable);
            EXPECT_TRUE(m.NormalizeNormals);
            EXPECT_EQ(m.getTexture(0), skin);
            // Layer 0 is the skin. The three above it are the overlays, and a freshly loaded hero
            // has the plain black texture in each.
            for (u32 layer = 1; layer <= 3; ++layer)
                EXPECT_EQ(m.getTexture(layer), black);
        }
    }
}

// Shows the order of precedence. The alternative character replaces the vest outfit, and since
// that setting is still on for the second load, the rare model is seen to win over both.
TEST_F(PlayerTest, TheAlternativeCharacterAndTheRareModelOverrideTheOutfit)
{
    inv()->setOutfit(OF_BPVEST);
    player->setSurajaGuy(1);
    load();
    EXPECT_EQ(player->getNode()->getMesh(), smgr()->getMesh("models/surajaguy.b3d"));
    EXPECT_EQ(player->getNode()->getMaterial(0).getTexture(0),
              driver()->getTexture("surajaguy.png"));

    player->clear();
    smgr()->clear();
    seedDraw(RARE_DRAW, false);
    player->load();
    EXPECT_EQ(player->getNode()->getMesh(), smgr()->getMesh("models/sgb.b3d"));
    EXPECT_EQ(player->getNode()->getMaterial(0).getTexture(0), driver()->getTexture("sgb.png"));
}

// A weapon goes to the right arm only if it is drawn and its slot is active. Slot 0 meets both
// conditions, slot 1 is drawn but not active, and slot 2 is neither, so the last two hang on the
// body.
TEST_F(PlayerTest, WeaponsHangOnTheBodyAndTheDrawnOneOfTheActiveSlotInTheRightHand)
{
    Weapon* pistol = inv()->getWeapon(0);
    pistol->setWeapon(W_LOCK91);
    pistol->setHold(true);
    Weapon* rifle = inv()->getWeapon(1);
    rifle->setWeapon(W_CSG5);
    rifle->setHold(true); // drawn, but not in the active slot
    load();

    scene::IAnimatedMeshSceneNode* node = player->getNode();
    scene::ISceneNode* body = node->getJointNode("Corps");
    scene::ISceneNode* arm = node->getJointNode("Bras .R");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(player->getActiveWeaponNode(), player->getWeaponNode(0));
    EXPECT_EQ(player->getWeaponNode(0)->getParent(), arm);
    EXPECT_EQ(player->getWeaponNode(0)->getPosition(), pistol->getHoldPosition());
    EXPECT_EQ(player->getWeaponNode(0)->getRotation(), pistol->getHoldRotation());
    EXPECT_EQ(player->getWeaponNode(1)->getParent(), body);
    EXPECT_EQ(player->getWeaponNode(2)->getParent(), body);
    // Slots run from 0 to 2. Asking for a node outside that range gives null, and choosing such a
    // slot leaves the active one unchanged.
    EXPECT_EQ(player->getWeaponNode(-1), nullptr);
    EXPECT_EQ(player->getWeaponNode(3), nullptr);

    scene::ISceneNode* knife = Access::knife(*player);
    EXPECT_EQ(knife->getParent(), arm);
    // The knife is created with the hero and stays on the arm. It is shown and hidden, not
    // attached when needed.
    EXPECT_FALSE(knife->isVisible());
    player->setKnifeVisible(true);
    EXPECT_TRUE(knife->isVisible());

    player->setSlot(1);
    EXPECT_EQ(player->getActiveSlot(), 1);
    EXPECT_EQ(player->getActiveWeaponNode(), player->getWeaponNode(1));
    player->setSlot(3); // refused
    EXPECT_EQ(player->getActiveSlot(), 1);
}

TEST_F(PlayerTest, LoadBuildsTheCameraRigAndTheEffectsAroundTheHero)
{
    load();
    scene::ICameraSceneNode* camera = player->getCameraNode();
    ASSERT_NE(camera, nullptr);
    // The camera's position is relative to the centre node, 128 units behind it. Turning the
    // centre therefore swings the camera around the point 48 units up.
    EXPECT_EQ(camera->getParent(), player->getCameraCenterNode());
    EXPECT_EQ(player->getCameraCenterNode()->getPosition(), core::vector3df(0, 48, 0));
    EXPECT_EQ(camera->getPosition(), core::vector3df(0, 0, -128));
    EXPECT_FLOAT_EQ(camera->getFarValue(), 3000.0f);
    EXPECT_EQ(smgr()->getActiveCamera(), camera);

    ASSERT_NE(player->getLaserNode(), nullptr);
    // Without a depth test the dot is drawn whatever lies in front of it.
    EXPECT_FALSE(player->getLaserNode()->getMaterial(0).ZBuffer);
    EXPECT_FALSE(Access::gunFlash(*player)->isVisible());
    EXPECT_NE(Access::bloodEmitter(*player), nullptr);
    EXPECT_NE(Access::shellEmitter(*player), nullptr);

    // The shadow, the blood and the head text ride on the hero.
    int cubes = 0, particles = 0, texts = 0;
    // Only direct children are counted, so the weapons on the joints are left out. A comparison
    // adds 1 when it is true, which gives the number of nodes of each type.
    for (scene::ISceneNode* child : player->getNode()->getChildren()) {
        cubes += child->getType() == scene::ESNT_CUBE;
        particles += child->getType() == scene::ESNT_PARTICLE_SYSTEM;
        texts += child->getType() == scene::ESNT_TEXT;
    }
    EXPECT_EQ(cubes, 1);
    EXPECT_EQ(particles, 1);
    EXPECT_EQ(texts, 1);
    EXPECT_FALSE(Access::message(*player)->isVisible());
}

TEST_F(PlayerTest, LoadStartsWithNoInputAndTheNormalState)
{
    load();
    // Leaves a key down and a state set on purpose, so that the second load has something to
    // reset.
    player->setState(STA_RUN, true);
    player->setGState(STA_C_AIMING);
    reload();
    EXPECT_FALSE(player->getState(STA_RUN));
    EXPECT_EQ(player->getGState(), STA_C_NORMAL);
    EXPECT_TRUE(app->getRun()) << "every sound of the hero is there";
}

TEST_F(PlayerTest, ShaderMaterialsAreMadeOnceAndARefusedOneGivesSolidOnes)
{
    // Turned on after SetUp has loaded the game without shaders, so the load below is the first
    // that asks for the materials.
    app->getConfig()->shaders = 1;
    // The null driver refuses every program: each try says so.
    const auto tries = [](const std::string& out) {
        long n = 0;
        // Searching on from one character past the last hit finds the next message and ends when
        // there is none.
        for (size_t at = out.find("High level shader"); at != std::string::npos;
             at = out.find("High level shader", at + 1))
            ++n;
        return n;
    };
    testing::internal::CaptureStdout();
    load();
    const long first = tries(testing::internal::GetCapturedStdout());
    testing::internal::CaptureStdout();
    reload();
    const long second = tries(testing::internal::GetCapturedStdout());
    // The difference is used and not the first count, because messages that come with both loads
    // cancel out. What is left belongs to the materials that are made once and kept, even when the
    // driver has refused them.
    EXPECT_EQ(first - second, 7) << "the hero's seven materials, only at the first load";

    const video::SMaterial& m = player->getNode()->getMaterial(0);
    // A refused program must not leave a material type that cannot be drawn. The result is the
    // same lit, solid material as with shaders off.
    EXPECT_EQ(m.MaterialType, video::EMT_SOLID);
    EXPECT_TRUE(m.Lighting);
    EXPECT_TRUE(m.FogEnable);
}

TEST_F(PlayerTest, EachCollisionAnimatorIsHeldOnceAndClearLetsGoOfIt)
{
    Scene* scene = enter("test_box");
    EXPECT_EQ(player->getNode()->getPosition(), scene->getStartPosition());
    scene::ISceneNodeAnimatorCollisionResponse* level = player->getSceneCollisionAnimator();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(player->getCollisionObjects()->size(), 1u);
    // One reference belongs to the node, which runs the animator, and one to the hero's list. A
    // third would never be dropped and the animator would outlive both.
    EXPECT_EQ(level->getReferenceCount(), 2) << "the hero's node and the list";

    scene::IMeshSceneNode* box = smgr()->addCubeSceneNode(10);
    scene::ISceneNodeAnimatorCollisionResponse* crate =
        player->addCollisionObject(box, core::vector3df(0, 0, 0));
    ASSERT_NE(crate, nullptr);
    EXPECT_NE(box->getTriangleSelector(), nullptr);
    EXPECT_EQ(player->getCollisionObjects()->size(), 2u);

    // The test's own reference makes the count 3 and keeps the animator alive to be counted.
    // Clearing gives back the list's, so 2 remain: the node is still in the graph, as that is not
    // cleared here.
    level->grab();
    player->clear();
    EXPECT_TRUE(player->getCollisionObjects()->empty());
    EXPECT_EQ(Access::bloodEmitter(*player), nullptr);
    EXPECT_EQ(Access::shellEmitter(*player), nullptr);
    EXPECT_EQ(level->getReferenceCount(), 2) << "only the node's and this test's";
    // A second clear has to find the list empty. If it dropped the same entry again, the count
    // would go down to 1.
    player->clear(); // nothing is dropped twice
    EXPECT_EQ(level->getReferenceCount(), 2);
    // With no collision animator left there is nothing to ask, and the answer is that he is not
    // falling.
    EXPECT_FALSE(player->getIsFalling());
    level->drop();
}

TEST_F(PlayerTest, InputFlagsAreBoundedAndIgnoredInCinematicModeUnlessForced)
{
    load();
    // Flags exist from 0 up to but not including STA_ACTIVE_COUNT. The STA_C_ states share the
    // numbering but are no flags, so asking for one gives false and does not read past the array.
    for (int outside : {-1, int(STA_ACTIVE_COUNT), int(STA_C_INDIALOG), int(STA_COUNT)})
        EXPECT_FALSE(player->getState(outside)) << outside;
    player->setState(STA_COUNT, true); // ignored, no harm

    player->setCinematicMode(true);
    // The last argument decides. In cinematic mode an ordinary key is dropped, while a forced one
    // gets through, so a scene can still steer him.
    player->setState(STA_AIM, true, false);
    EXPECT_FALSE(player->getState(STA_AIM));
    player->setState(STA_AIM, true, true);
    EXPECT_TRUE(player->getState(STA_AIM));
}

// The limit of 70 holds for adding as well as for setting: 50 plus 100 and a plain 90 both end at
// 70. Downwards there is none, so 70 minus 80 gives -10 and code that looks for death has to
// accept negative values.
TEST_F(PlayerTest, HealthNeverRisesAboveTheMaximum)
{
    player->setHp(50);
    player->addHp(100);
    EXPECT_EQ(player->getHp(), 70);
    player->setHp(90);
    EXPECT_EQ(player->getHp(), 70);
    player->addHp(-80);
    EXPECT_EQ(player->getHp(), -10) << "no floor";
    EXPECT_EQ(player->getMaxHp(), 70);
}

TEST_F(PlayerTest, TheCursorIsMirroredUnderAMirroredCamera)
{
    load();
    player->setCursorPosition(core::position2d<float>(0.2f, 0.3f));
    EXPECT_FLOAT_EQ(Access::cursor(*player).X, 0.2f);
    // A negative field of view mirrors the camera, and each coordinate then becomes 1 minus
    // itself: 0.2 turns into 0.8 and 0.3 into 0.7. It is applied when the cursor is set, so the
    // position has to be given again after the change.
    player->getCameraNode()->setFOV(-1.0f);
    player->setCursorPosition(core::position2d<float>(0.2f, 0.3f));
    EXPECT_FLOAT_EQ(Access::cursor(*player).X, 0.8f);
    EXPECT_FLOAT_EQ(Access::cursor(*player).Y, 0.7f);
}

// The modes are switched on over each other to show which one wins, and each change is visible
// after the next frame. At the end all of them are taken back, and the normal skin and material
// have to return completely.
TEST_F(PlayerTest, DisplayModesFollowAimScopeXRayAndSeeThrough)
{
    inv()->setOutfit(OF_BASE);
    load();
    frame(20); // the normal look, whatever an earlier frame left
    scene::IAnimatedMeshSceneNode* node = player->getNode();
    scene::IMeshSceneNode* weapon = player->getWeaponNode(0);

    Access::transparent(*player) = true;
    frame(20);
    EXPECT_EQ(node->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);

    inv()->setActiveEquipment(EQP_XRAY);
    // See-through is still on here, yet the material is solid again: the x-ray look takes
    // precedence.
    inv()->setUseEquipment(true);
    frame(20);
    EXPECT_EQ(node->getMaterial(0).MaterialType, video::EMT_SOLID);
    EXPECT_TRUE(node->getMaterial(0).Wireframe);
    EXPECT_FALSE(node->getMaterial(0).Lighting);
    EXPECT_EQ(node->getMaterial(0).getTexture(0), driver()->getTexture("blue.jpg"));

    // First person while aiming keeps the x-ray weapons, culls the hero.
    Access::firstPerson(*player) = true;
    player->setGState(STA_C_AIMING);
    frame(20);
    EXPECT_TRUE(node->getMaterial(0).FrontfaceCulling);
    // A weapon model may come without materials, and then there is nothing to compare.
    if (weapon->getMaterialCount() > 0)
        EXPECT_TRUE(weapon->getMaterial(0).Wireframe);

    Access::firstPerson(*player) = false;
    inv()->setUseEquipment(false);
    Access::transparent(*player) = false;
    player->setGState(STA_C_NORMAL);
    frame(20);
    EXPECT_EQ(node->getMaterial(0).MaterialType, video::EMT_SOLID);
    EXPECT_FALSE(node->getMaterial(0).Wireframe);
    EXPECT_FALSE(node->getMaterial(0).FrontfaceCulling);
    EXPECT_EQ(node->getMaterial(0).getTexture(0), driver()->getTexture("textures/heros.png"));

    // A drawn scoped weapon in the aim, in first person too.
    Weapon* rifle = inv()->getWeapon(0);
    rifle->setWeapon(W_CSG16);
    rifle->setAttribute("scope", 1);
    rifle->setHold(true);
    Access::firstPerson(*player) = true;
    // Aiming during a pause counts as aiming too, so the first-person view does not change when
    // the game is halted.
    player->setGState(STA_C_PAUSE_AIMING);
    frame(20);
    EXPECT_TRUE(node->getMaterial(0).FrontfaceCulling);
    EXPECT_EQ(node->getMaterial(0).MaterialType, video::EMT_SOLID);
}

TEST_F(PlayerTest, AWhistleShowsItsTextForTwoSecondsAndWhistlingAgainRestartsThem)
{
    load();
    scene::ITextSceneNode* text = Access::message(*player);
    for (int language : {int(LN_ENGLISH), int(LN_FRENCH)}) {
        app->getConfig()->language = language;
        Access::whisper(*player) = true;
        frame(20);
        EXPECT_FALSE(Access::whisper(*player)) << "consumed";
        EXPECT_TRUE(text->isVisible());
        frame(1000);
        // About 1000 ms of the first whistle are left at this point. If the second did not restart
        // the time, the text would be gone after some 12 frames.
        Access::whisper(*player) = true; // within the two seconds
        frame(20);
        int frames = 1;
        while (text->isVisible() && frames < 1000) {
            frame(100);
            ++frames;
        }
        // 2000 ms from the last whistle's frame on, hidden on the frame after.
        EXPECT_EQ(frames, 22);
    }

    player->setMessage(L"Hello", 500);
    EXPECT_TRUE(text->isVisible());
    frame(400);
    EXPECT_TRUE(text->isVisible());
    // 400 of the 500 ms are gone, so this frame takes the time below zero. The text is only hidden
    // by the frame that finds the time used up.
    frame(200);
    EXPECT_TRUE(text->isVisible()) << "the frame that used the time up";
    frame(20);
    EXPECT_FALSE(text->isVisible());
}

TEST_F(PlayerTest, DeathPlaysItsAnimationOutThenTheGameIsOverWithHealthBack)
{
    enter("test_box");
    // One second of scene passes alone, since gravity works there and the hero's handlers are not
    // needed. Dying on the ground and in the air take different paths, so the check that follows
    // matters.
    for (int i = 0; i < 50; ++i) { // let him land
        app.pass(20);
        smgr()->drawAll();
    }
    ASSERT_FALSE(player->getIsFalling());
    player->setState(STA_RUN, true);
    // More than the full 70, so one hit is enough to kill him.
    player->remHp(100, false, true);

    // The first frame starts the death clip at frame 350 without looping and makes him inactive,
    // but the game goes on. The run key set above is gone after the second.
    frame(20);
    EXPECT_FALSE(player->getActive());
    EXPECT_EQ(player->getNode()->getStartFrame(), 350);
    EXPECT_FALSE(player->getNode()->getLoopMode());
    EXPECT_NE(game()->getState(), GS_GAMEOVER);
    frame(20);
    EXPECT_FALSE(player->getState(STA_RUN)) << "no input while dying";
    int frames = 0;
    while (game()->getState() != GS_GAMEOVER && frames < 500) {
        app.pass(200); // long frames jump over frames of the animation
        // The scene pass advances the clip before the hero looks at it. With 200 ms at a time it
        // need not stop at each frame, so his end check has to work without seeing a particular
        // one.
        smgr()->drawAll();
        player->draw();
        ++frames;
    }
    EXPECT_EQ(game()->getState(), GS_GAMEOVER);
    EXPECT_GE(player->getNode()->getFrameNr(), 368.0f);
    EXPECT_LT(frames, 20);
    // Health and activity are restored when the game ends, so that he is not still dead when play
    // starts again.
    EXPECT_EQ(player->getHp(), 70);
    EXPECT_TRUE(player->getActive());
}

TEST_F(PlayerTest, DyingInTheAirEndsTheGameAtOnce)
{
    enter("test_box");
    player->getNode()->setPosition(core::vector3df(0, 200, 0));
    // Two passes in mid-air let the level collision notice that there is no ground under him.
    app.pass(20);
    smgr()->drawAll();
    app.pass(20);
    smgr()->drawAll();
    ASSERT_TRUE(player->getIsFalling());
    player->remHp(100, false, true);
    // One frame is enough: in the air no death clip is waited for, and the health is given back in
    // the same step.
    frame(20);
    EXPECT_EQ(game()->getState(), GS_GAMEOVER);
    EXPECT_EQ(player->getHp(), 70);
}

TEST_F(PlayerTest, TheDestructorLogsItsSteps)
{
    load();
    // Shutting down here and not at the end of the test destroys the hero while the log can still
    // be read. The last expected line shows that he goes before the menu.
    app.shutDown();
    EXPECT_TRUE(inOrder(logLines(), {"Deleting Player...", "1", "2", "3", "4", "5", "6", "7",
                                     "Deleting Menu..."}));
}

namespace {

// Keeps what the callback hands to the shader programs.
class RecordingServices : public video::IMaterialRendererServices {
public:
    explicit RecordingServices(video::IVideoDriver* driver) : _driver(driver) {}
    void setBasicRenderStates(const video::SMaterial&, const video::SMaterial&, bool) override {}
    bool setVertexShaderConstant(const c8* name, const f32* floats, int count) override
    {
        // Copies the values, since the callback's pointer need not be valid once it has returned.
        // A name that was never handed over reads as an empty list, which differs from any 16
        // floats.
        matrices[name].assign(floats, floats + count);
        return true;
    }
    bool setVertexShaderConstant(const c8*, const bool*, int) override { return false; }
    bool setVertexShaderConstant(const c8*, const s32*, int) override { return false; }
    void setVertexShaderConstant(const f32*, s32, s32) override {}
    bool setPixelShaderConstant(const c8*, const f32*, int) override { return false; }
    bool setPixelShaderConstant(const c8*, const bool*, int) override { return false; }
    bool setPixelShaderConstant(const c8* name, const s32* ints, int count) override
    {
        // Only a single integer is a proper value here. Another count is kept as -1, which is
        // neither a texture unit nor a number of lights.
        samplers[name] = count == 1 ? *ints : -1;
        return true;
    }
    void setPixelShaderConstant(const f32*, s32, s32) override {}
    video::IVideoDriver* getVideoDriver() override { return _driver; }

    std::map<std::string, std::vector<f32>> matrices;
    std::map<std::string, s32> samplers;

private:
    video::IVideoDriver* _driver;
};

std::vector<f32> floats(const core::matrix4& m)
{
    // As a plain list of 16 values a matrix can be compared with a recorded one exactly, without a
    // tolerance.
    return std::vector<f32>(m.pointer(), m.pointer() + 16);
}

} // namespace

TEST_F(PlayerTest, TheShaderConstantsAreTheMatricesAndTheFourTextureUnits)
{
    // The null driver keeps no transforms: every one reads as the identity.
    PlayerShaderCallBack callback;
    RecordingServices services(driver());
    callback.OnSetConstants(&services, 0);
    // The inverse of the identity and the product of identities are again the identity, so both
    // constants must match it to the last bit.
    EXPECT_EQ(services.matrices["mInvWorld"], floats(core::IdentityMatrix));
    EXPECT_EQ(services.matrices["mWorldViewProj"], floats(core::IdentityMatrix));
    for (int unit = 0; unit < 4; ++unit)
        EXPECT_EQ(services.samplers["Texture" + std::to_string(unit)], unit);
    EXPECT_EQ(services.samplers["LightCount"], 0) << "no light on the device";
}

// The count handed over is the position of the last light that is not parked, starting from 1, and
// not the number of lights in use. With near, parked, near it is 3, because a count of 2 would
// make the shaders stop before the third. Parked lights at the end are left out.
TEST_F(PlayerTest, TheShadersGoThroughTheLightsUpToTheLastOneNotParked)
{
    auto light = [](core::vector3df at) {
        video::SLight l;
        l.Position = at;
        return l;
    };
    struct Case {
        const char* what;
        std::vector<core::vector3df> lights;
        s32 count;
    };
    const core::vector3df parked(0, -10000, 0);
    const core::vector3df near(10, 20, 30);
    const Case cases[] = {
        {"only parked ones", {parked, parked}, 0},
        {"two in use, then the parked", {near, near, parked, parked}, 2},
        {"a far light after a parked one still counts", {near, parked, near}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lights stay on the driver until they are deleted, so those of the last case would
        // otherwise come first in this one.
        driver()->deleteAllDynamicLights();
        for (const core::vector3df& at : c.lights)
            driver()->addDynamicLight(light(at));
        PlayerShaderCallBack callback;
        RecordingServices services(driver());
        callback.OnSetConstants(&services, 0);
        EXPECT_EQ(services.samplers["LightCount"], c.count);
    }
    driver()->deleteAllDynamicLights();
}
