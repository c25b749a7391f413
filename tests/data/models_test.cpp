// The character models as the engine loads them from the built archive:
// skinned, with the joints the game looks up by name, every frame the game
// plays within reach of the scene node, and joints whose axes suit the
// hero's aim and holsters and the humans' hit boxes, head turn and weapon.
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace irr;
using testing_support::gameDir;
using testing_support::readLines;
using testing_support::sourceDir;
using testing_support::TempDirTest;

namespace {

// Highest frame the game plays on each kind of model (the hero's crawl with
// a long gun, a human killed on the ground from the front).
const s32 HERO_LAST_FRAME = 854;
const s32 HUMAN_LAST_FRAME = 1242;

const std::vector<std::string> HERO_JOINTS = {"Corps", "Bras .R", "Bras .L", "Tete"};
const std::vector<std::string> HUMAN_JOINTS = {"Tete", "Corps", "Bras .L", "Bras .R",
                                               "Jambe .L", "Jambe .R"};

// The hero's models: one per outfit, the rare look, the alternative
// character and his actor in the base's prison cut-scene; every other
// character model is a human's.
const std::vector<std::string> HERO_MODELS = {
    "models/heros_new.b3d", "models/heros_new_order.b3d", "models/heros_new_order_nh.b3d",
    "models/heros_new_bpvest.b3d", "models/heros_new_bpvest_mask.b3d",
    "models/heros_new_stealth.b3d", "models/heros_new_training.b3d",
    "models/heros_new_warm.b3d", "models/heros_new_snowman.b3d",
    "models/heros_new_insectoid.b3d", "models/heros_new_smoking.b3d",
    "models/heros_new_prisoner.b3d", "models/sgb.b3d", "models/surajaguy.b3d",
    "models/50_prison_reyk.b3d"};

bool isHero(const std::string& path)
{
    for (const std::string& hero : HERO_MODELS)
        if (hero == path)
            return true;
    return false;
}

std::vector<std::string> cataloguedModels()
{
    std::vector<std::string> models;
    for (const std::string& line : readLines(sourceDir() + "/tools/catalogue/models.txt")) {
        std::istringstream in(line);
        std::string where, path;
        if (!(in >> where >> path) || where != "archive")
            continue;
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".b3d") == 0)
            models.push_back(path);
    }
    return models;
}

core::vector3df onJoint(scene::IBoneSceneNode* joint, core::vector3df local)
{
    joint->getAbsoluteTransformation().transformVect(local);
    return local;
}

} // namespace

class Models : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        device = createDevice(video::EDT_NULL);
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->getFileSystem()->addFileArchive((gameDir() + "/data.bin").c_str(),
                                                            true, true, io::EFAT_ZIP));
        smgr = device->getSceneManager();
    }

    void TearDown() override
    {
        if (device)
            device->drop();
        TempDirTest::TearDown();
    }

    // The model on a node of its own at the origin, scale 1.
    scene::IAnimatedMeshSceneNode* load(const std::string& path)
    {
        scene::IAnimatedMesh* mesh = smgr->getMesh(path.c_str());
        return mesh ? smgr->addAnimatedMeshSceneNode(mesh) : nullptr;
    }

    // Shows one frame as the game's animate(frame, frame, ...) does, with
    // the joints placed for it.
    static void show(scene::IAnimatedMeshSceneNode* node, s32 frame)
    {
        node->setFrameLoop(frame, frame);
        node->setCurrentFrame(static_cast<f32>(frame));
        node->animateJoints(true);
    }

    static scene::IBoneSceneNode* joint(scene::IAnimatedMeshSceneNode* node, const char* name)
    {
        scene::IBoneSceneNode* j = node->getJointNode(name);
        EXPECT_NE(j, nullptr) << name;
        return j;
    }

    static void moved(scene::IBoneSceneNode* j)
    {
        j->updateAbsolutePosition();
        j->updateAbsolutePositionOfAllChildren();
    }

    IrrlichtDevice* device = nullptr;
    scene::ISceneManager* smgr = nullptr;
};

TEST_F(Models, EveryCharacterModelIsSkinnedWithTheJointsTheGameLooksUp)
{
    const std::vector<std::string> models = cataloguedModels();
    for (const std::string& needed : HERO_MODELS)
        EXPECT_NE(std::find(models.begin(), models.end(), needed), models.end()) << needed;
    EXPECT_NE(std::find(models.begin(), models.end(), "models/template_new.b3d"), models.end());

    for (const std::string& path : models) {
        SCOPED_TRACE(path);
        scene::IAnimatedMeshSceneNode* node = load(path);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getMesh()->getMeshType(), scene::EAMT_SKINNED);
        for (const std::string& name : isHero(path) ? HERO_JOINTS : HUMAN_JOINTS)
            EXPECT_NE(node->getJointNode(name.c_str()), nullptr) << name;
        // Joint names are matched exactly, case included.
        EXPECT_EQ(node->getJointNode("tete"), nullptr);
        node->remove();
    }
}

TEST_F(Models, TheNodeReachesTheHighestFrameTheGamePlays)
{
    for (const std::string& path : cataloguedModels()) {
        SCOPED_TRACE(path);
        const s32 last = isHero(path) ? HERO_LAST_FRAME : HUMAN_LAST_FRAME;
        scene::IAnimatedMeshSceneNode* node = load(path);
        ASSERT_NE(node, nullptr);
        EXPECT_GT(node->getMesh()->getFrameCount(), static_cast<u32>(last));

        // Hands and knees: the pose still moves into the last frame
        // instead of stopping one short.
        std::vector<scene::IBoneSceneNode*> limbs;
        for (const char* name : {"Bras .R", "Bras .L", "Jambe .R", "Jambe .L"})
            limbs.push_back(joint(node, name));
        ASSERT_EQ(std::count(limbs.begin(), limbs.end(), nullptr), 0);
        const core::vector3df end(0, 1.1f, 0);
        show(node, last - 1);
        std::vector<core::vector3df> before;
        for (scene::IBoneSceneNode* limb : limbs)
            before.push_back(onJoint(limb, end));
        show(node, last);
        EXPECT_EQ(node->getEndFrame(), last);
        EXPECT_FLOAT_EQ(node->getFrameNr(), static_cast<f32>(last));
        bool moving = false;
        for (size_t i = 0; i < limbs.size(); ++i)
            moving = moving || !onJoint(limbs[i], end).equals(before[i], 0.01f);
        EXPECT_TRUE(moving);
        node->remove();
    }
}

TEST_F(Models, HeroCrouchesLiesDownAndFallsDead)
{
    scene::IAnimatedMeshSceneNode* hero = load("models/heros_new.b3d");
    ASSERT_NE(hero, nullptr);
    scene::IBoneSceneNode* head = joint(hero, "Tete");
    ASSERT_NE(head, nullptr);
    show(hero, 1);
    const f32 standing = head->getAbsolutePosition().Y;
    EXPECT_GT(standing, 4.0f);
    show(hero, 118); // crouching
    EXPECT_LT(head->getAbsolutePosition().Y, standing - 0.8f);
    show(hero, 140); // lying down
    EXPECT_LT(head->getAbsolutePosition().Y, 2.0f);
    show(hero, 368); // end of the death
    EXPECT_LT(head->getAbsolutePosition().Y, 1.5f);
}

TEST_F(Models, HeroWalkSwingsTheLegsInTurn)
{
    scene::IAnimatedMeshSceneNode* hero = load("models/heros_new.b3d");
    ASSERT_NE(hero, nullptr);
    scene::IBoneSceneNode* right = joint(hero, "Jambe .R");
    scene::IBoneSceneNode* left = joint(hero, "Jambe .L");
    ASSERT_TRUE(right && left);
    const core::vector3df knee(0, 0.9f, 0);
    show(hero, 10); // right foot ahead
    EXPECT_GT(onJoint(right, knee).Z, onJoint(left, knee).Z + 0.3f);
    show(hero, 19); // left foot ahead
    EXPECT_GT(onJoint(left, knee).Z, onJoint(right, knee).Z + 0.3f);
}

// The aim code sets an arm's rotation X to 90 minus the camera pitch and
// keeps Y and Z; the head takes the pitch as its rotation X.
TEST_F(Models, HeroArmAndHeadFollowTheAimCodesRotations)
{
    scene::IAnimatedMeshSceneNode* hero = load("models/heros_new.b3d");
    ASSERT_NE(hero, nullptr);
    scene::IBoneSceneNode* arm = joint(hero, "Bras .R");
    scene::IBoneSceneNode* head = joint(hero, "Tete");
    ASSERT_TRUE(arm && head);
    show(hero, 213); // aiming a handgun
    const core::vector3df shoulder = arm->getAbsolutePosition();
    const core::vector3df hand(0, 1.1f, 0);

    const core::vector3df pose = arm->getRotation();
    arm->setRotation(core::vector3df(90, pose.Y, pose.Z)); // camera level
    moved(arm);
    core::vector3df level = onJoint(arm, hand) - shoulder;
    EXPECT_GT(level.Z, 1.0f);
    EXPECT_NEAR(level.Y, 0, 0.1f);

    arm->setRotation(core::vector3df(60, pose.Y, pose.Z)); // looking 30 degrees down
    moved(arm);
    core::vector3df down = onJoint(arm, hand) - shoulder;
    EXPECT_GT(down.Z, 0.8f);
    EXPECT_LT(down.Y, -0.4f);

    const core::vector3df face(0, 0.6f, 0.7f);
    const f32 faceLevel = onJoint(head, face).Y;
    head->setRotation(core::vector3df(30, head->getRotation().Y, head->getRotation().Z));
    moved(head);
    EXPECT_LT(onJoint(head, face).Y, faceLevel - 0.2f);
}

// Weapon models: drawn on the right arm at the hold place, rotated
// (-90, 180, 0) for the hero and (-90, 0, 0) in a human's hands; holstered
// on "Corps" behind the body.
TEST_F(Models, WeaponsPointForwardAndStayUprightWhenAimedAndHolstersSitBehind)
{
    struct Case {
        const char* model;
        s32 aimFrame;
        f32 holdYaw;
    };
    for (const Case& c : {Case{"models/heros_new.b3d", 213, 180},
                          Case{"models/heros_new.b3d", 240, 180},
                          Case{"models/soldier.b3d", 250, 0},
                          Case{"models/soldier.b3d", 310, 0}}) {
        SCOPED_TRACE(std::string(c.model) + " frame " + std::to_string(c.aimFrame));
        scene::IAnimatedMeshSceneNode* node = load(c.model);
        ASSERT_NE(node, nullptr);
        show(node, c.aimFrame);
        scene::IBoneSceneNode* arm = joint(node, "Bras .R");
        ASSERT_NE(arm, nullptr);
        scene::ISceneNode* gun = smgr->addEmptySceneNode(arm);
        gun->setPosition(core::vector3df(0, 1.1f, -0.05f));
        gun->setRotation(core::vector3df(-90, c.holdYaw, 0));
        gun->updateAbsolutePosition();
        core::vector3df origin(0, 0, 0), barrel(0, 0, 1), top(0, 1, 0);
        gun->getAbsoluteTransformation().transformVect(origin);
        gun->getAbsoluteTransformation().transformVect(barrel);
        gun->getAbsoluteTransformation().transformVect(top);
        EXPECT_GT((barrel - origin).Z, 0.85f);
        EXPECT_GT((top - origin).Y, 0.85f);
        node->remove();
    }

    scene::IAnimatedMeshSceneNode* hero = load("models/heros_new.b3d");
    ASSERT_NE(hero, nullptr);
    show(hero, 1);
    scene::IBoneSceneNode* body = joint(hero, "Corps");
    ASSERT_NE(body, nullptr);
    EXPECT_LT(onJoint(body, core::vector3df(0.59f, 1, -0.73f)).Z, -0.6f);  // handgun slot
    EXPECT_GT(onJoint(body, core::vector3df(0.59f, 1, -0.73f)).X, 0.4f);   // on his right
    EXPECT_LT(onJoint(body, core::vector3df(1.14f, 1.76f, -0.8f)).Z, -0.6f); // long gun
}

// A human's hit boxes are placed on his joints: they must cover the body
// part they stand for, front and back the right way round.
TEST_F(Models, HumanHitBoxesLandOnTheirBodyParts)
{
    scene::IAnimatedMeshSceneNode* human = load("models/template_new.b3d");
    ASSERT_NE(human, nullptr);
    show(human, 1);
    scene::IBoneSceneNode* head = joint(human, "Tete");
    scene::IBoneSceneNode* body = joint(human, "Corps");
    scene::IBoneSceneNode* leftArm = joint(human, "Bras .L");
    scene::IBoneSceneNode* rightArm = joint(human, "Bras .R");
    scene::IBoneSceneNode* leftLeg = joint(human, "Jambe .L");
    scene::IBoneSceneNode* rightLeg = joint(human, "Jambe .R");
    ASSERT_TRUE(head && body && leftArm && rightArm && leftLeg && rightLeg);

    const core::vector3df headBox = onJoint(head, core::vector3df(0, 0.9f, 0));
    const core::vector3df throat = onJoint(head, core::vector3df(0, -0.65f, -0.4f));
    const core::vector3df back = onJoint(body, core::vector3df(0, 0.8f, 0.6f));
    EXPECT_GT(headBox.Y, head->getAbsolutePosition().Y + 0.5f);
    EXPECT_LT(throat.Y, head->getAbsolutePosition().Y);
    EXPECT_GT(throat.Z, 0.2f); // the human faces +z
    EXPECT_LT(back.Z, -0.4f);
    EXPECT_GT(back.Y, body->getAbsolutePosition().Y);
    // Blood from a knife in the chest comes out of the front.
    EXPECT_GT(onJoint(body, core::vector3df(0, 1, -0.5f)).Z, 0.3f);

    EXPECT_LT(onJoint(leftArm, core::vector3df(-0.25f, 1.2f, 0)).X,
              leftArm->getAbsolutePosition().X);
    EXPECT_GT(onJoint(rightArm, core::vector3df(0.25f, 1.2f, 0)).X,
              rightArm->getAbsolutePosition().X);
    EXPECT_LT(onJoint(leftArm, core::vector3df(-0.25f, 1.2f, 0)).Y,
              leftArm->getAbsolutePosition().Y - 0.8f);
    EXPECT_LT(onJoint(leftLeg, core::vector3df(-0.1f, 0.9f, -0.2f)).X, 0);
    EXPECT_GT(onJoint(rightLeg, core::vector3df(0.1f, 0.9f, -0.2f)).X, 0);
    EXPECT_LT(onJoint(rightLeg, core::vector3df(0.1f, 0.9f, -0.2f)).Y,
              rightLeg->getAbsolutePosition().Y - 0.5f);
}

// A human turns his head with the rotation (0, 180 + angle, 0); a positive
// angle is toward his right.
TEST_F(Models, HumanHeadTurnsByTheAngleTheGameGives)
{
    scene::IAnimatedMeshSceneNode* human = load("models/template_new.b3d");
    ASSERT_NE(human, nullptr);
    show(human, 1);
    scene::IBoneSceneNode* head = joint(human, "Tete");
    ASSERT_NE(head, nullptr);
    const core::vector3df face(0, 0.5f, -0.8f), middle(0, 0.5f, 0);
    struct Case {
        f32 angle;
        core::vector3df facing;
    };
    for (const Case& c : {Case{0, {0, 0, 1}}, Case{60, {0.866f, 0, 0.5f}},
                          Case{-60, {-0.866f, 0, 0.5f}}}) {
        head->setRotation(core::vector3df(360, 180 + c.angle, 0));
        moved(head);
        core::vector3df looking = onJoint(head, face) - onJoint(head, middle);
        looking.normalize();
        EXPECT_TRUE(looking.equals(c.facing, 0.02f))
            << c.angle << ": " << looking.X << " " << looking.Y << " " << looking.Z;
    }
}
