// What a player sees of the demo data, drawn with OpenGL in a virtual
// display. The hero in each outfit and with each weapon held and aimed: the
// game itself puts him into the plain test room with its shader materials,
// lights and fog, as a player sees him. Blood and bullet holes on a wall and
// each realm's sky: drawn from the built archive the way the game puts them
// on screen. Each picture is checked loosely (its main colours, no two-tone
// checker, a weapon's outline that is no box) and kept as "look_<name>.png"
// in the test's folder, or in ZARVEL_SHOTS_DIR.
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/shadermaterials.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/cparticleaffector.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace irr;
using testing_support::gameDir;

namespace {

const u32 SIZE = 384;
const video::SColor BACKDROP(255, 0, 0, 96);

struct Outfit {
    const char* name;
    int outfit;
    bool rare;  // the look one load in a thousand draws, whatever the outfit
    bool white; // white all over, as a snowman is
};

const Outfit LOOKS[] = {
    {"base", OF_BASE, false, false},
    {"order", OF_ORDER, false, false},
    {"order_nh", OF_ORDER_NH, false, false},
    {"bpvest", OF_BPVEST, false, false},
    {"bpvest_mask", OF_BPVEST_MASK, false, false},
    {"stealth", OF_STEALTH, false, false},
    {"training", OF_TRAINING, false, false},
    {"warm", OF_WARM, false, false},
    {"snowman", OF_SNOWMAN, false, true},
    {"insectoid", OF_INSECTOID, false, false},
    {"smoking", OF_SMOKING, false, false},
    {"prisoner", OF_PRISONER, false, false},
    {"surajaguy", OF_SURAJAGUY, false, false},
    {"rare", OF_BASE, true, false},
};

struct Gun {
    const char* name;
    int weapon;
    std::vector<const char*> accessories;
    s32 aimFrame; // aiming a handgun or a long gun, standing
};

// Every weapon with each accessory its models show (src/player/weapon_models.cpp).
const Gun GUNS[] = {
    {"lock91", W_LOCK91, {}, 213},
    {"lock91_l_s", W_LOCK91, {"laser", "suppressor"}, 213},
    {"falcon", W_FALCON, {}, 213},
    {"mamba", W_MAMBA, {}, 213},
    {"mamba_lu_l", W_MAMBA, {"scope", "laser"}, 213},
    {"aze10", W_AZE10, {}, 213},
    {"nebula", W_NEBULA, {}, 213},
    {"nebula_l_s", W_NEBULA, {"laser", "suppressor"}, 213},
    {"shot21", W_SHOT21, {}, 240},
    {"csg5", W_CSG5, {}, 240},
    {"csg5_l_s", W_CSG5, {"laser", "suppressor"}, 240},
    {"csg16", W_CSG16, {}, 240},
    {"csg16_lu_l_s", W_CSG16, {"scope", "laser", "suppressor"}, 240},
    {"theorder", W_THEORDER, {}, 240},
    {"hurleur", W_HURLEUR, {}, 240},
    {"wpgun_l", W_WPGUN, {"laser"}, 240},
    {"hls0", W_HLS0, {}, 240},
};

void PrintTo(const Outfit& o, std::ostream* out) { *out << o.name; }
void PrintTo(const Gun& g, std::ostream* out) { *out << g.name; }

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

void PrintTo(const Sky& s, std::ostream* out) { *out << s.name; }

// What a picture (or a part of it) is made of.
struct Palette {
    u32 pixels = 0;
    u32 distinct = 0;     // colours at 5 bits a channel
    double topTwo = 0;    // share of the two commonest of them
    double red = 0, green = 0, blue = 0;
};

// The colours of the pixels `keep` picks.
Palette palette(video::IImage* image, const std::function<bool(u32, u32)>& keep)
{
    std::map<u32, u32> counts;
    Palette p;
    const core::dimension2du size = image->getDimension();
    for (u32 y = 0; y < size.Height; ++y)
        for (u32 x = 0; x < size.Width; ++x) {
            if (!keep(x, y))
                continue;
            const video::SColor c = image->getPixel(x, y);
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

Palette palette(video::IImage* image)
{
    return palette(image, [](u32, u32) { return true; });
}

int difference(video::SColor a, video::SColor b)
{
    return std::abs(int(a.getRed()) - int(b.getRed())) +
           std::abs(int(a.getGreen()) - int(b.getGreen())) +
           std::abs(int(a.getBlue()) - int(b.getBlue()));
}

// What a node covers in a picture: the pixels that change when it is hidden,
// their bounds, and their colours in the picture with it.
struct Outline {
    std::vector<bool> mask;
    u32 covered = 0;
    u32 left = ~0u, right = 0, top = ~0u, bottom = 0;
    Palette colours;

    double fill() const
    {
        return covered / (double(right - left + 1) * (bottom - top + 1));
    }
};

Outline outline(video::IImage* with, video::IImage* without)
{
    Outline o;
    const core::dimension2du size = with->getDimension();
    o.mask.assign(size.Width * size.Height, false);
    for (u32 y = 0; y < size.Height; ++y)
        for (u32 x = 0; x < size.Width; ++x)
            if (difference(with->getPixel(x, y), without->getPixel(x, y)) > 24) {
                o.mask[y * size.Width + x] = true;
                ++o.covered;
                o.left = std::min(o.left, x);
                o.right = std::max(o.right, x);
                o.top = std::min(o.top, y);
                o.bottom = std::max(o.bottom, y);
            }
    o.colours = palette(with, [&](u32 x, u32 y) { return o.mask[y * size.Width + x]; });
    return o;
}

void keep(video::IVideoDriver* driver, video::IImage* image, const std::string& name)
{
    const char* dir = std::getenv("ZARVEL_SHOTS_DIR");
    const std::string file = std::string(dir ? dir : ".") + "/look_" + name + ".png";
    driver->writeImageToFile(image, file.c_str());
}

} // namespace

// The wall marks and the skies, drawn from the archive in a window of their
// own.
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
        if (image)
            keep(driver, image, name);
        return image;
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

// The hero as the game loads him into the test room, with the shader
// materials of the default settings.
class HeroLooks : public testing_support::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        driver = app->getDevice()->getVideoDriver();
        smgr = app->getDevice()->getSceneManager();
        ASSERT_EQ(driver->getDriverType(), video::EDT_OPENGL);
        ASSERT_EQ(app->getConfig()->shaders, 1) << "the materials a player sees";
        app->setState(ZS_COUNT); // passes only keep the time
        game = app->getGame();
        game->load();
    }

    // Enters the room in `outfit` with `weapon` (W_NULL for none) drawn in
    // the first slot and its accessories fitted; `rare` makes the load draw
    // the rare look, otherwise it is kept off.
    void enter(int outfit, bool rare = false, int weapon = W_NULL,
               const std::vector<const char*>& accessories = {})
    {
        Inventory* inv = game->getInventory();
        inv->setOutfit(outfit);
        for (int slot = 0; slot < 3; ++slot) {
            inv->getWeapon(slot)->setWeapon(slot == 0 ? weapon : W_NULL);
            inv->getWeapon(slot)->setHold(slot == 0 && weapon != W_NULL);
        }
        for (const char* accessory : accessories)
            inv->getWeapon(0)->setAttribute(accessory, 1);
        testing_support::putHeroInLevel(app.zarvel(), "test_box", [rare] {
            testing_support::seedDraw(testing_support::RARE_LOOK_DRAW, !rare);
        });
        camera = nullptr; // the scene went, and the test's camera with it
        player = game->getPlayer();
        node = player->getNode();
        ASSERT_NE(node, nullptr);
        node->updateAbsolutePosition();
    }

    // A direction of the hero's own (+z ahead, +x his right) in the world.
    core::vector3df his(core::vector3df direction) const
    {
        node->getAbsoluteTransformation().rotateVect(direction);
        return direction.normalize();
    }

    // One frame from `from` looking at `at`, read back.
    video::IImage* frame(core::vector3df from, core::vector3df at)
    {
        if (!camera) {
            camera = smgr->addCameraSceneNode(nullptr, from, at);
            camera->setNearValue(1);
        }
        camera->setPosition(from);
        camera->setTarget(at);
        smgr->setActiveCamera(camera);
        for (int i = 0; i < 2; ++i) {
            driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
            smgr->drawAll();
            driver->endScene();
        }
        video::IImage* image = driver->createScreenShot();
        EXPECT_NE(image, nullptr);
        return image;
    }

    // What `shown` covers from that view: the frames with it and without.
    Outline look(scene::ISceneNode* shown, core::vector3df from, core::vector3df at,
                 const std::string& name)
    {
        video::IImage* with = frame(from, at);
        shown->setVisible(false);
        video::IImage* without = frame(from, at);
        shown->setVisible(true);
        Outline o;
        if (with && without) {
            keep(driver, with, name);
            o = outline(with, without);
        }
        if (with)
            with->drop();
        if (without)
            without->drop();
        return o;
    }

    testing_support::TestApp app{video::EDT_OPENGL, false};
    video::IVideoDriver* driver = nullptr;
    scene::ISceneManager* smgr = nullptr;
    Game* game = nullptr;
    Player* player = nullptr;
    scene::IAnimatedMeshSceneNode* node = nullptr;
    scene::ICameraSceneNode* camera = nullptr;
};

class OutfitLooks : public HeroLooks, public testing::WithParamInterface<Outfit> {};

// From the following camera's place behind him and from the front: clothes
// with seams and shading, holsters and all, no checker and no flat white.
TEST_P(OutfitLooks, TheHeroWearsClothNotAChecker)
{
    const Outfit& o = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(o.outfit, o.rare));
    const core::vector3df chest = node->getAbsolutePosition() + core::vector3df(0, 36, 0);
    const core::vector3df up(0, 1, 0);
    struct View {
        const char* name;
        core::vector3df from;
    };
    const View views[] = {{"", chest - his({0, 0, 1}) * 110 + up * 14},
                          {"_front", chest + his({0.35f, 0, 1}) * 100 + up * 6}};
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        const Outline hero = look(node, v.from, chest, std::string("hero_") + o.name + v.name);
        const Palette& p = hero.colours;
        EXPECT_GT(p.pixels, 4000u) << "the hero is in view";
        EXPECT_GT(p.distinct, 40u) << "cloth, seams and shading";
        EXPECT_LT(p.topTwo, 0.6) << "no two-tone checker";
        if (!o.white)
            EXPECT_LT(p.red + p.green + p.blue, 3 * 200.0) << "no flat white";
    }
}

INSTANTIATE_TEST_SUITE_P(Hero, OutfitLooks, testing::ValuesIn(LOOKS),
                         [](const testing::TestParamInfo<Outfit>& info) {
                             return std::string(info.param.name);
                         });

// The outfits that share the skin heros.png differ by their colours and
// parts: seen from the front, each pair differs over much of the hero.
TEST_F(HeroLooks, OutfitsSharingOneSkinLookApart)
{
    const int outfits[] = {OF_BASE, OF_BPVEST, OF_BPVEST_MASK, OF_STEALTH, OF_TRAINING,
                           OF_SMOKING};
    std::vector<video::IImage*> pictures;
    std::vector<Outline> heroes;
    for (int outfit : outfits) {
        ASSERT_NO_FATAL_FAILURE(enter(outfit));
        const core::vector3df chest = node->getAbsolutePosition() + core::vector3df(0, 36, 0);
        const core::vector3df from = chest + his({0, 0, 1}) * 100;
        heroes.push_back(look(node, from, chest, "outfit_" + std::to_string(outfit)));
        pictures.push_back(frame(from, chest));
        ASSERT_NE(pictures.back(), nullptr);
    }
    const core::dimension2du size = pictures[0]->getDimension();
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            SCOPED_TRACE(testing::Message() << "outfits " << outfits[i] << " and " << outfits[j]);
            u32 hero = 0, apart = 0;
            for (u32 y = 0; y < size.Height; ++y)
                for (u32 x = 0; x < size.Width; ++x) {
                    const u32 at = y * size.Width + x;
                    if (!heroes[i].mask[at] && !heroes[j].mask[at])
                        continue;
                    ++hero;
                    if (difference(pictures[i]->getPixel(x, y), pictures[j]->getPixel(x, y)) > 48)
                        ++apart;
                }
            EXPECT_GT(apart, hero / 8);
        }
    for (video::IImage* picture : pictures)
        picture->drop();
}

// A clean hero is drawn by the cartoon program that reads no damage layer;
// blood brings the layers in and shows on him, a rest takes them off and he
// looks as he did.
TEST_F(HeroLooks, DamageLayersAreReadOnlyWhileOneShows)
{
    ASSERT_EQ(app->getConfig()->hdt, 1);
    ASSERT_NO_FATAL_FAILURE(enter(OF_BASE));
    ShaderMaterials& materials = game->getShaderMaterials();
    const s32 clean = materials.id("Player");
    const s32 damaged = materials.id("Player HDT");
    ASSERT_GE(clean, 0);
    ASSERT_GE(damaged, 0);
    ASSERT_NE(clean, damaged);
    EXPECT_EQ(s32(node->getMaterial(0).MaterialType), clean);

    const core::vector3df chest = node->getAbsolutePosition() + core::vector3df(0, 36, 0);
    const core::vector3df from = chest + his({0, 0, 1}) * 100;
    const Outline hero = look(node, from, chest, "damage_clean");
    ASSERT_GT(hero.covered, 0u);
    // How much of the hero differs from `reference` in a new frame.
    auto changed = [&](video::IImage* reference) {
        video::IImage* now = frame(from, chest);
        u32 apart = 0;
        const core::dimension2du size = now->getDimension();
        for (u32 y = 0; y < size.Height; ++y)
            for (u32 x = 0; x < size.Width; ++x)
                if (hero.mask[y * size.Width + x] &&
                    difference(now->getPixel(x, y), reference->getPixel(x, y)) > 24)
                    ++apart;
        now->drop();
        return apart;
    };
    video::IImage* before = frame(from, chest);
    ASSERT_NE(before, nullptr);

    player->hdt_addBlood(200);
    for (int i = 0; i < 3; ++i)
        player->hdt(); // one level a frame
    EXPECT_EQ(s32(node->getMaterial(0).MaterialType), damaged);
    EXPECT_GT(changed(before), hero.covered / 50) << "the blood shows";

    player->hdt_reset();
    EXPECT_EQ(s32(node->getMaterial(0).MaterialType), clean);
    EXPECT_EQ(changed(before), 0u);
    before->drop();
}

class WeaponLooks : public HeroLooks, public testing::WithParamInterface<Gun> {};

// Drawn and aimed level as the game's frame does it, seen from the hero's
// right: the weapon points ahead and its outline is no box.
TEST_P(WeaponLooks, HeldAndAimedItReadsAsAWeapon)
{
    const Gun& g = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(OF_BASE, false, g.weapon, g.accessories));
    player->setGState(STA_C_AIMING);
    player->animate(g.aimFrame, g.aimFrame, 1, false);
    // The weapon follows the arm's anchor, which the aim sets for the next
    // frame; the pose blends in over the hero's transition time.
    for (int i = 0; i < 10; ++i) {
        app.pass(40);
        player->handle_weapons();
        node->updateAbsolutePosition();
        node->animateJoints(true);
        player->handle_tracking();
    }
    scene::IMeshSceneNode* gun = player->getWeaponNode(0);
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(gun->isVisible());
    // A frame drawn brings every node's place in the world up to date.
    video::IImage* first = frame(core::vector3df(0, 100, -200), core::vector3df(0, 40, 0));
    if (first)
        first->drop();
    const core::vector3df hand = gun->getAbsolutePosition();
    const core::vector3df ahead = his({0, 0, 1});
    const Outline o = look(gun, hand + his({1, 0, 0}) * 95 + core::vector3df(0, 8, 0) + ahead * 18,
                           hand + ahead * 18, std::string(g.name) + "_held");
    ASSERT_GT(o.covered, 200u) << "the weapon is in view";
    EXPECT_LT(o.fill(), 0.7) << "grip, body and barrel, not a box";
    EXPECT_GT(o.right - o.left, o.bottom - o.top) << "it points ahead, barrel level";
    EXPECT_GT(o.colours.distinct, 8u) << "its parts, shaded";
    EXPECT_LT(o.colours.topTwo, 0.8) << "no two-tone checker";
}

INSTANTIATE_TEST_SUITE_P(Hero, WeaponLooks, testing::ValuesIn(GUNS),
                         [](const testing::TestParamInfo<Gun>& info) {
                             return std::string(info.param.name);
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
        const Palette all = palette(image);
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
