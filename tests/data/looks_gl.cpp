// What a player sees of the demo data, drawn with OpenGL in a virtual
// display from the built archive the way the game puts it on screen: the
// hero in each outfit, each weapon held and aimed, blood and bullet holes
// on a wall, each realm's sky. Each picture is checked loosely (its main
// colours, no two-tone checker, a weapon's outline that is no box) and kept
// as "look_<name>.png" in the test's folder, or in ZARVEL_SHOTS_DIR.
#include "scene/cparticleaffector.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace irr;
using testing_support::gameDir;

namespace {

const u32 SIZE = 384;
const video::SColor BACKDROP(255, 0, 0, 96);

struct Outfit {
    const char* model;
    const char* texture;
};

// The hero's looks as the game pairs them (src/player/player.cpp).
const Outfit OUTFITS[] = {
    {"heros_new", "heros.png"},           {"heros_new_order", "order.png"},
    {"heros_new_order_nh", "heros_order_nh.png"}, {"heros_new_bpvest", "heros.png"},
    {"heros_new_bpvest_mask", "heros.png"}, {"heros_new_stealth", "heros.png"},
    {"heros_new_training", "heros.png"},  {"heros_new_warm", "heros_warm.png"},
    {"heros_new_snowman", "snowman.png"}, {"heros_new_insectoid", "heros_insectoid.png"},
    {"heros_new_smoking", "heros.png"},   {"heros_new_prisoner", "heros_prisoner.png"},
    {"sgb", "sgb.png"},                   {"surajaguy", "surajaguy.png"},
};

struct Gun {
    const char* model;
    const char* texture;
    s32 aimFrame; // aiming a handgun or a long gun, standing
};

// Every weapon with each accessory it can carry (src/player/weapon_models.cpp).
const Gun GUNS[] = {
    {"lock91", "lock91.png", 213},       {"lock91_l_s", "lock91.png", 213},
    {"falcon", "falcon.png", 213},       {"mamba", "mamba.png", 213},
    {"mamba_lu_l", "mamba.png", 213},    {"aze10", "aze10.png", 213},
    {"nebula", "rifle.png", 213},        {"nebula_l_s", "rifle.png", 213},
    {"shot21", "rifle.png", 240},        {"csg5", "csg5.png", 240},
    {"csg5_l_s", "csg5.png", 240},       {"csg16", "rifle.png", 240},
    {"csg16_lu_l_s", "rifle.png", 240},  {"theorder", "rifle.png", 240},
    {"hurleur", "hurleur.png", 240},     {"wpgun_l", "rifle.png", 240},
    {"hls0", "rifle.png", 240},
};

struct Sky {
    const char* name;
    const char* faces[6]; // top, bottom, left, right, front, back
};

#define SIDES(p)                                                                                \
    {                                                                                           \
        p "_zpos.png", p "_zneg.png", p "_ypos.png", p "_yneg.png", p "_xpos.png", p "_xneg.png" \
    }
#define ONE(f)                                                                                  \
    {                                                                                           \
        f, f, f, f, f, f                                                                        \
    }
const Sky SKIES[] = {
    {"vudidove", SIDES("arc")}, {"bangahar", SIDES("ban")},   {"lesna", SIDES("les")},
    {"masitek", SIDES("mas")},  {"suraja_a", ONE("sur_a.png")}, {"kant", ONE("gray75.jpg")},
};

// What a picture (or a part of it) is made of.
struct Palette {
    u32 pixels = 0;
    u32 distinct = 0;     // colours at 5 bits a channel
    double topTwo = 0;    // share of the two commonest of them
    double red = 0, green = 0, blue = 0;
};

Palette palette(video::IImage* image, bool (*keep)(video::SColor))
{
    std::map<u32, u32> counts;
    Palette p;
    const core::dimension2du size = image->getDimension();
    for (u32 y = 0; y < size.Height; ++y)
        for (u32 x = 0; x < size.Width; ++x) {
            const video::SColor c = image->getPixel(x, y);
            if (!keep(c))
                continue;
            ++p.pixels;
            ++counts[(c.getRed() >> 3) << 10 | (c.getGreen() >> 3) << 5 | (c.getBlue() >> 3)];
            p.red += c.getRed();
            p.green += c.getGreen();
            p.blue += c.getBlue();
        }
    if (!p.pixels)
        return p;
    p.red /= p.pixels;
    p.green /= p.pixels;
    p.blue /= p.pixels;
    p.distinct = static_cast<u32>(counts.size());
    std::vector<u32> n;
    for (const auto& kv : counts)
        n.push_back(kv.second);
    std::sort(n.rbegin(), n.rend());
    p.topTwo = static_cast<double>(n[0] + (n.size() > 1 ? n[1] : 0)) / p.pixels;
    return p;
}

bool notBackdrop(video::SColor c)
{
    return !(c.getRed() < 8 && c.getGreen() < 8 && c.getBlue() > 80 && c.getBlue() < 112);
}

bool anything(video::SColor) { return true; }

} // namespace

class Looks : public testing_support::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        SIrrlichtCreationParameters params;
        params.DriverType = video::EDT_OPENGL;
        params.WindowSize = core::dimension2du(SIZE, SIZE);
        // Single-buffered, so that a screenshot reads what was drawn.
        params.Doublebuffer = false;
        device = createDeviceEx(params);
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->getFileSystem()->addFileArchive((gameDir() + "/data.bin").c_str(),
                                                            true, true, io::EFAT_ZIP));
        driver = device->getVideoDriver();
        smgr = device->getSceneManager();
        smgr->setAmbientLight(video::SColorf(0.3f, 0.3f, 0.32f));
        smgr->addLightSceneNode(nullptr, core::vector3df(200, 300, 250),
                                video::SColorf(0.8f, 0.78f, 0.74f), 2000);
    }

    void TearDown() override
    {
        if (device)
            device->drop();
        TempDirTest::TearDown();
    }

    video::ITexture* texture(const char* file)
    {
        video::ITexture* t = driver->getTexture(file);
        EXPECT_NE(t, nullptr) << file;
        return t;
    }

    // One frame drawn and read back; the picture is kept for a person to see.
    video::IImage* shot(const std::string& name, video::SColor clear = BACKDROP)
    {
        for (int i = 0; i < 2; ++i) {
            driver->beginScene(true, true, clear);
            smgr->drawAll();
            driver->endScene();
        }
        video::IImage* image = driver->createScreenShot();
        const char* dir = std::getenv("ZARVEL_SHOTS_DIR");
        const std::string file = std::string(dir ? dir : ".") + "/look_" + name + ".png";
        if (image)
            driver->writeImageToFile(image, file.c_str());
        return image;
    }

    scene::IAnimatedMeshSceneNode* hero(const char* model, const char* skin, s32 frame)
    {
        scene::IAnimatedMesh* mesh =
            smgr->getMesh((std::string("models/") + model + ".b3d").c_str());
        EXPECT_NE(mesh, nullptr) << model;
        if (!mesh)
            return nullptr;
        scene::IAnimatedMeshSceneNode* node = smgr->addAnimatedMeshSceneNode(mesh);
        node->setScale(core::vector3df(12, 12, 12));
        // The damage layers only count with the damage shader: the plain
        // material would multiply them in.
        node->setMaterialTexture(0, texture(skin));
        // Lit as the game lights him with its shaders setting off.
        node->setMaterialFlag(video::EMF_NORMALIZE_NORMALS, true);
        node->setAnimationSpeed(0);
        node->setFrameLoop(frame, frame);
        node->setCurrentFrame(static_cast<f32>(frame));
        node->animateJoints();
        node->updateAbsolutePosition();
        return node;
    }

    void camera(core::vector3df from, core::vector3df at)
    {
        scene::ICameraSceneNode* cam = smgr->addCameraSceneNode(nullptr, from, at);
        cam->setNearValue(1);
        cam->setFarValue(5000);
    }

    IrrlichtDevice* device = nullptr;
    video::IVideoDriver* driver = nullptr;
    scene::ISceneManager* smgr = nullptr;
};

class OutfitLooks : public Looks, public testing::WithParamInterface<Outfit> {};

TEST_P(OutfitLooks, TheHeroWearsClothNotAChecker)
{
    const Outfit& o = GetParam();
    scene::IAnimatedMeshSceneNode* node = hero(o.model, o.texture, 1);
    ASSERT_NE(node, nullptr);
    camera(core::vector3df(40, 50, 110), core::vector3df(0, 36, 0));
    video::IImage* image = shot(o.model);
    ASSERT_NE(image, nullptr);
    const Palette p = palette(image, notBackdrop);
    image->drop();
    EXPECT_GT(p.pixels, SIZE * SIZE / 25) << "the hero is in view";
    EXPECT_GT(p.distinct, 40u) << "cloth, seams and shading";
    EXPECT_LT(p.topTwo, 0.6) << "no two-tone checker";
    // A person in clothes: not one flat hue, and no white square.
    EXPECT_LT(p.red + p.green + p.blue, 3 * 200.0);
}

INSTANTIATE_TEST_SUITE_P(Hero, OutfitLooks, testing::ValuesIn(OUTFITS),
                         [](const testing::TestParamInfo<Outfit>& info) {
                             return std::string(info.param.model);
                         });

class WeaponLooks : public Looks, public testing::WithParamInterface<Gun> {};

// Held in the right hand as the game holds it, the arm aimed level, seen
// from the hero's right: the weapon points ahead and its outline is no box.
TEST_P(WeaponLooks, HeldAndAimedItReadsAsAWeapon)
{
    const Gun& g = GetParam();
    scene::IAnimatedMeshSceneNode* node = hero("heros_new", "heros.png", g.aimFrame);
    ASSERT_NE(node, nullptr);
    scene::IBoneSceneNode* arm = node->getJointNode("Bras .R");
    ASSERT_NE(arm, nullptr);
    // The aim turns the arm as the game does: the joints under control.
    node->setJointMode(scene::EJUOR_CONTROL);
    node->animateJoints();
    const core::vector3df pose = arm->getRotation();
    arm->setRotation(core::vector3df(90, pose.Y, pose.Z));
    scene::IAnimatedMesh* mesh = smgr->getMesh((std::string("models/") + g.model + ".b3d").c_str());
    ASSERT_NE(mesh, nullptr);
    scene::IMeshSceneNode* gun = smgr->addMeshSceneNode(mesh->getMesh(0), arm);
    gun->setPosition(core::vector3df(0, 1.1f, -0.05f));
    gun->setRotation(core::vector3df(-90, 180, 0));
    gun->setMaterialTexture(0, texture(g.texture));
    gun->setMaterialFlag(video::EMF_NORMALIZE_NORMALS, true);
    node->updateAbsolutePosition();
    arm->updateAbsolutePositionOfAllChildren();
    const core::vector3df hand = gun->getAbsolutePosition();
    camera(hand + core::vector3df(95, 8, 18), hand + core::vector3df(0, 0, 18));

    video::IImage* held = shot(std::string(g.model) + "_held");
    ASSERT_NE(held, nullptr);
    // The weapon's outline: what changes when it is put away.
    gun->setVisible(false);
    video::IImage* image = shot(std::string(g.model) + "_without");
    ASSERT_NE(image, nullptr);
    u32 left = SIZE, right = 0, top = SIZE, bottom = 0, covered = 0;
    for (u32 y = 0; y < SIZE; ++y)
        for (u32 x = 0; x < SIZE; ++x) {
            const video::SColor a = held->getPixel(x, y);
            const video::SColor b = image->getPixel(x, y);
            const int diff = std::abs(int(a.getRed()) - int(b.getRed())) +
                             std::abs(int(a.getGreen()) - int(b.getGreen())) +
                             std::abs(int(a.getBlue()) - int(b.getBlue()));
            if (diff > 24) {
                ++covered;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    image->drop();
    const Palette p = palette(held, notBackdrop);
    held->drop();
    ASSERT_GT(covered, 200u) << "the weapon is in view";
    const double box = double(right - left + 1) * (bottom - top + 1);
    EXPECT_LT(covered / box, 0.7) << "grip, body and barrel, not a box";
    EXPECT_GT(right - left, bottom - top) << "it points ahead, barrel level";
    EXPECT_GT(p.distinct, 40u) << "the hero and his weapon, shaded";
    EXPECT_LT(p.topTwo, 0.6) << "no two-tone checker";
}

INSTANTIATE_TEST_SUITE_P(Hero, WeaponLooks, testing::ValuesIn(GUNS),
                         [](const testing::TestParamInfo<Gun>& info) {
                             return std::string(info.param.model);
                         });

// The marks the game leaves on a wall: a bullet hole and a blood splat on
// the decal plane, drawn with their alpha over a concrete wall.
TEST_F(Looks, BulletHolesAndBloodShowOnTheWallAndTheWallAroundThem)
{
    scene::IMeshSceneNode* wall = smgr->addCubeSceneNode(200, nullptr, -1,
                                                         core::vector3df(0, 0, 100));
    wall->setMaterialTexture(0, texture("lvl_concrete.png"));
    wall->setMaterialFlag(video::EMF_LIGHTING, false);
    scene::IAnimatedMesh* plane = smgr->getMesh("plane_decal.b3d");
    ASSERT_NE(plane, nullptr);
    struct Mark {
        const char* texture;
        f32 x;
    };
    for (const Mark& m : {Mark{"bullethole.png", -40}, Mark{"bloodsplat.png", 40}}) {
        scene::IMeshSceneNode* decal = smgr->addMeshSceneNode(plane->getMesh(0));
        decal->setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
        decal->setMaterialFlag(video::EMF_LIGHTING, false);
        decal->setMaterialTexture(0, texture(m.texture));
        decal->setScale(core::vector3df(60, 60, 60));
        // Laid on the wall as a shot's decal is, facing the shooter.
        decal->setPosition(core::vector3df(m.x, 0, -0.5f));
        decal->setRotation(irr::scene::decalRotation(core::vector3df(0, 0, -1)));
    }
    camera(core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
    video::IImage* image = shot("wall_marks");
    ASSERT_NE(image, nullptr);
    // The camera's default field of view shows 2 tan 36 degrees of the
    // wall per unit of distance.
    const f32 span = 2 * 100 * std::tan(core::PI / 5);
    auto at = [&](f32 x, f32 y) {
        return image->getPixel(static_cast<u32>(SIZE / 2 + x * SIZE / span),
                               static_cast<u32>(SIZE / 2 - y * SIZE / span));
    };
    const video::SColor hole = at(-40, 0);
    const video::SColor blood = at(40, 0);
    const video::SColor wallBetween = at(0, 0);
    const video::SColor holeCorner = at(-40 + 27, 27);
    EXPECT_LT(hole.getRed() + hole.getGreen() + hole.getBlue(), 90u) << "a dark hole";
    EXPECT_GT(blood.getRed(), 2u * std::max(blood.getGreen(), blood.getBlue())) << "red blood";
    EXPECT_GT(blood.getRed(), 60u);
    EXPECT_GT(wallBetween.getRed() + wallBetween.getGreen() + wallBetween.getBlue(), 200u);
    // The decal's square corner shows the wall through its alpha.
    EXPECT_LT(std::abs(static_cast<int>(holeCorner.getRed()) - int(wallBetween.getRed())), 60);
    image->drop();
}

class SkyLooks : public Looks, public testing::WithParamInterface<Sky> {};

// The realm's sky box from its middle, looking at the horizon and half
// round: sky above, ground or haze below, no seam of flat colour.
TEST_P(SkyLooks, TheSkyHasItsHorizonAndClouds)
{
    const Sky& s = GetParam();
    video::ITexture* f[6];
    for (int i = 0; i < 6; ++i)
        f[i] = texture((std::string("sky/") + s.faces[i]).c_str());
    ASSERT_NE(smgr->addSkyBoxSceneNode(f[0], f[1], f[2], f[3], f[4], f[5]), nullptr);
    const bool oneFace = std::string(s.faces[0]) == s.faces[1];
    for (int view = 0; view < 2; ++view) {
        scene::ICameraSceneNode* cam = smgr->addCameraSceneNode(
            nullptr, core::vector3df(0, 0, 0),
            view == 0 ? core::vector3df(1, 0.25f, 1) : core::vector3df(-1, 0.25f, -0.3f));
        smgr->setActiveCamera(cam);
        video::IImage* image = shot(std::string(s.name) + (view == 0 ? "" : "_back"));
        ASSERT_NE(image, nullptr);
        const Palette all = palette(image, anything);
        EXPECT_GT(all.distinct, 30u);
        EXPECT_LT(all.topTwo, 0.7) << "no two-tone checker";
        if (!oneFace) {
            // The horizon: the top of the view differs from its bottom.
            const video::SColor up = image->getPixel(SIZE / 2, 10);
            const video::SColor down = image->getPixel(SIZE / 2, SIZE - 10);
            const int diff = std::abs(int(up.getRed()) - int(down.getRed())) +
                             std::abs(int(up.getGreen()) - int(down.getGreen())) +
                             std::abs(int(up.getBlue()) - int(down.getBlue()));
            EXPECT_GT(diff, 40);
        }
        image->drop();
    }
}

INSTANTIATE_TEST_SUITE_P(Realm, SkyLooks, testing::ValuesIn(SKIES),
                         [](const testing::TestParamInfo<Sky>& info) {
                             return std::string(info.param.name);
                         });
