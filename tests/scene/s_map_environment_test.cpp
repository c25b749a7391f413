// The entity file's environment readers: level settings and skies, lights,
// billboards, clip boxes, fake walls, particle emitters, start points,
// volume lights, water, models and placed sounds, each from a small entity
// file written by the test and read on a started game (null driver).
#include "scene/s_map.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "objects/object_soundemitter.h"
#include "objects/object_suneffect.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace irr;
using testing_support::boxBrush;
using testing_support::contains;
using testing_support::logLines;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::WORLDSPAWN_ENTITY;
using testing_support::writeFile;

namespace {

// Lifts protected members of S_Map and Scene into public view, so that a test can check what a
// reader stored without the game needing accessors for it.
class EnvMap : public S_Map {
public:
    using S_Map::S_Map;
    using S_Map::_objId;
    using Scene::_decals;
    using Scene::_fogColor;
    using Scene::_fogDensity;
    using Scene::_light;
    using Scene::_node;
    using Scene::_object;
    using Scene::_playerSelector;
    using Scene::_random;
    using Scene::_selector;
};

// One entity block of a fixture.
std::string entity(const std::string& classname, const std::string& lines)
{
    // Some tests expect an error with an exact line number, so a line added to this block, or to
    // the worldspawn before it, shifts those numbers.
    return "{\n\"classname\" \"" + classname + "\"\n" + lines + "}\n";
}

// Quotes inside a key or value are not escaped. The newline matters, because the blocks are built
// by joining these lines.
std::string key(const std::string& k, const std::string& v)
{
    return "\"" + k + "\" \"" + v + "\"\n";
}

// Used in place of WORLDSPAWN_ENTITY when the level's own settings are under test. It brings the
// comment line of entity 1 with it, so entities can follow directly.
std::string worldspawn(const std::string& lines)
{
    return "// entity 0\n{\n\"classname\" \"worldspawn\"\n" + lines + "}\n// entity 1\n";
}

// The cast is unchecked: T has to be the interface that belongs to the given node type, or plain
// ISceneNode when only the common part is needed.
template <typename T>
std::vector<T*> nodesOf(const std::vector<scene::ISceneNode*>& nodes, scene::ESCENE_NODE_TYPE type)
{
    std::vector<T*> found;
    for (scene::ISceneNode* n : nodes)
        if (n->getType() == type)
            found.push_back(static_cast<T*>(n));
    return found;
}

// A seed after which the next draw of random(0, 1000) is 427, or is not.
unsigned seedWhoseFirstDrawIs427(bool is427)
{
    // Tries the seeds from 1 upwards. The trial itself uses up the draw, so the caller must seed
    // again with the result before the code under test draws.
    for (unsigned seed = 1;; ++seed) {
        seedRandom(seed);
        if ((random(0, 1000) == 427) == is427)
            return seed;
    }
}

} // namespace

// Starts the game in a temporary directory and loads each level into a map owned by the test, so
// several maps can be held and compared in one test.
class Environment : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The data has to be in place before startUp(), which is expected to return -1 when the
        // game has started.
        installGameDataWithOwnScripts();
        ASSERT_EQ(app.startUp(), -1);
        app->getGame()->load();
    }

    // The id serves both as file name and as scene name, so a test can choose a level name that
    // changes how the entities are read.
    std::unique_ptr<EnvMap> load(const std::string& text, const char* id = "test_box")
    {
        writeFile(std::string("scripts/maps/") + id + ".map", text);
        auto map = std::make_unique<EnvMap>(&app.zarvel());
        // Must come before load(), which has only this name to find the file by.
        map->setScene(id);
        testing::internal::CaptureStdout();
        map->load();
        out = testing::internal::GetCapturedStdout();
        return map;
    }

    // Puts a plain worldspawn in front, which makes the first entity given here number 1 in error
    // lines.
    std::unique_ptr<EnvMap> loadEntities(const std::string& entities, const char* id = "test_box")
    {
        return load(std::string(WORLDSPAWN_ENTITY) + entities, id);
    }

    // What the last load printed; each load replaces it.
    std::string out;
    TestApp app;
};

// Covers the level settings twice: once with every key given, once with none, to fix the defaults.
TEST_F(Environment, WorldspawnSetsAmbientFogDecalsAndTheLevelsRandomNumber)
{
    auto map = load(worldspawn(key("ambientcolor", "10 20 30") + key("fogcolor", "300 40") +
                               key("fogdensity", "0.25") + key("nodecals", "1") +
                               key("random", "7 7")));
    const video::SColorf ambient = app->getDevice()->getSceneManager()->getAmbientLight();
    // The configured gamma is added to each ambient channel, so the expected value is not the
    // file's 10 but 10 plus gamma.
    const int gamma = app->getConfig()->gamma;
    // The engine keeps the light as fractions of 1. Scaling by 255 brings it back to the file's
    // range, and half a step is allowed for rounding.
    EXPECT_NEAR(ambient.r * 255, 10 + gamma, 0.5);
    EXPECT_NEAR(ambient.b * 255, 30 + gamma, 0.5);
    // Each channel takes the low 8 bits; a missing one counts as 0.
    EXPECT_EQ(map->_fogColor, video::SColor(0, 300 & 0xFF, 40, 0));
    EXPECT_FLOAT_EQ(map->_fogDensity, 0.25f);
    EXPECT_FALSE(map->_decals);
    // Both ends of the range are 7, so the draw has only one possible result.
    EXPECT_EQ(map->_random, 7);

    auto plain = load(WORLDSPAWN_ENTITY);
    EXPECT_EQ(plain->_fogColor, video::SColor(0, 128, 128, 128));
    EXPECT_FLOAT_EQ(plain->_fogDensity, 0);
    EXPECT_TRUE(plain->_decals);
}

TEST_F(Environment, OnceInAboutAThousandLevelsTheHerosThemeReplacesTheMusic)
{
    const std::string text = worldspawn(key("music", "main_theme.wav 0.5"));
    // Seeded immediately before the load, because the outcome hangs on the first draw the load
    // makes. This first pass shows the level's own music at its own volume.
    seedRandom(seedWhoseFirstDrawIs427(false));
    load(text);
    EXPECT_FLOAT_EQ(app->getGame()->getMusic()->getVolume(), 0.5f);

    seedRandom(seedWhoseFirstDrawIs427(true));
    // The returned map is dropped at once. The music is asked of the game, so it can still be
    // checked afterwards.
    load(text);
    // The volume tells the two pieces apart: 0.5 comes from the level's key, 0.1 goes with the
    // replacement.
    EXPECT_FLOAT_EQ(app->getGame()->getMusic()->getVolume(), 0.1f);
    EXPECT_TRUE(app->getGame()->getMusic()->isLoaded());
    EXPECT_TRUE(app->getRun()) << "sgb.wav is part of the game's sounds";
}

TEST_F(Environment, SkyWordsBuildTheirSkyLightSunAndParticles)
{
    const struct {
        // As the word may stand anywhere in a line, a line with lesna_ug also contains lesna. Its
        // row has no turn and no sun, so the longer word must win.
        const char* word;
        // Some skies are built but hidden; the node exists for every word in the table.
        bool visible;
        bool turned;
        int globalLights;
        bool sun;
        int particleSystems;
        // False where the sky sets no background; the colour is then expected to be 0, not the
        // value set before the load.
        bool background;
        video::SColor color;
    } skies[] = {
        {"vudidove", true, true, 0, false, 0, false, 0},
        {"bangahar", true, true, 1, false, 0, false, 0},
        {"disbryd", false, true, 0, false, 0, true, video::SColor(0, 128, 128, 128)},
        {"haos", false, true, 0, false, 1, true, video::SColor(0)},
        {"kant", true, true, 1, true, 0, false, 0},
        {"lesna_ug", false, false, 1, false, 0, true, video::SColor(0, 41, 31, 44)},
        {"lesna", true, true, 1, true, 0, false, 0},
        {"masitek", true, true, 0, false, 0, false, 0},
        {"suraja_a", true, true, 0, false, 0, false, 0},
        {"teira", false, true, 1, true, 2, true, video::SColor(0, 235, 235, 235)},
    };
    const video::SColor unset(1, 2, 3, 4);
    for (const auto& s : skies) {
        // Given a colour none of the rows expects, so a value left over from before the load, or
        // from the previous sky, cannot pass.
        app->getGame()->setBackgroundColor(unset);
        // The word is found anywhere in a line; only the first sky counts.
        auto map = load(worldspawn(std::string("\"sky\" \"") + s.word + "\"\n" + key("x", "kant")));
        // The added kant line would bring a global light and a sun if it counted. The vudidove row
        // expects neither, which shows that it is passed over.
        scene::ISceneNode* sky = map->getSkybox();
        ASSERT_NE(sky, nullptr) << s.word;
        EXPECT_EQ(sky->getType(), scene::ESNT_SKY_BOX) << s.word;
        EXPECT_EQ(sky->isVisible(), s.visible) << s.word;
        EXPECT_EQ(sky->getRotation(), s.turned ? core::vector3df(0, -90, 0) : core::vector3df(0, 0, 0))
            << s.word;

        // _light also holds lights that are not global. The global ones are picked out by their
        // scale, with Y at 3 and Z at 0.
        int global = 0;
        for (scene::ILightSceneNode* light : map->_light)
            global += light->getScale().Z == 0 && light->getScale().Y == 3.0f;
        EXPECT_EQ(global, s.globalLights) << s.word;

        int suns = 0;
        for (Object* o : map->_object)
            suns += dynamic_cast<object::SunEffect*>(o) != nullptr;
        EXPECT_EQ(suns, s.sun ? 1 : 0) << s.word;
        EXPECT_EQ(nodesOf<scene::ISceneNode>(map->_node, scene::ESNT_PARTICLE_SYSTEM).size(),
                  static_cast<std::size_t>(s.particleSystems))
            << s.word;
        // The file loop clears the background; only some skies set it.
        EXPECT_EQ(app->getGame()->getBackgroundColor(), s.background ? s.color : video::SColor(0))
            << s.word;
    }
}

// Looks closer at the one sky of the table that has a sun and two particle systems, and fixes the
// sun's place and which system comes first.
TEST_F(Environment, TheTeiraSunStandsWhereItsLightIs)
{
    auto map = load(worldspawn(key("sky", "teira")));
    object::SunEffect* sun = nullptr;
    for (Object* o : map->_object)
        if (auto* s = dynamic_cast<object::SunEffect*>(o))
            sun = s;
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->getPosition(), core::vector3df(-10000, 17500, -10000));
    EXPECT_TRUE(contains(logLines(), "SunEffect::load()"));
    ASSERT_EQ(nodesOf<scene::ISceneNode>(map->_node, scene::ESNT_PARTICLE_SYSTEM).size(), 2u);
    // The order is part of the check: the snow must be the first node the level adds.
    EXPECT_STREQ(map->_node.front()->getName(), "snowEffect");
}

// The words are matched with case, so "Teira" is not "teira" and leaves the level without a sky
// box or any other node.
TEST_F(Environment, AnUnknownSkyWordMakesNoSky)
{
    auto map = load(worldspawn(key("sky", "Teira")));
    EXPECT_EQ(map->getSkybox(), nullptr);
    EXPECT_TRUE(map->_node.empty());
}

TEST_F(Environment, LightsTakeAFifthOfTheirValueAsRadius)
{
    auto map = loadEntities(
        entity("light", key("origin", "10 20 30") + key("light", "100") + key("color", "255 0 128")) +
        entity("func_light_nl", key("light", "50") + key("flare", "1")) +
        entity("light", key("block", "1")) + entity("Light", key("light", "100")) +
        entity("light", ""));
    // The file's three lights and five parked ones make the eight.
    ASSERT_EQ(map->_light.size(), 8u);
    // The value 100 gives a radius of 20, and the scale's X holds 1 / (1.5 * 20), or one
    // thirtieth. The origin has its last two numbers swapped, as for every placed entity here.
    scene::ILightSceneNode* first = map->_light[0];
    EXPECT_EQ(first->getPosition(), core::vector3df(10, 30, 20));
    EXPECT_FLOAT_EQ(first->getScale().X, 1.0f / (1.5f * 20));
    EXPECT_FLOAT_EQ(first->getLightData().DiffuseColor.g, 0);
    // The colour is kept in the file's range of 0 to 255 and not divided down to fractions: 128
    // stays 128.
    EXPECT_FLOAT_EQ(first->getLightData().DiffuseColor.b, 128);
    EXPECT_FLOAT_EQ(map->_light[1]->getScale().X, 1.0f / (1.5f * 10));
    EXPECT_EQ(nodesOf<scene::ISceneNode>(map->_node, scene::ESNT_BILLBOARD).size(), 1u)
        << "the flare";
    // The scale is a division by the radius, so a radius of 0 has to be raised to the minimum
    // first.
    EXPECT_FLOAT_EQ(map->_light[2]->getScale().X, 1.0f / (1.5f * SCENE_LIGHT_MIN_RADIUS))
        << "no value gives radius 0";
    // The reader echoes its own lines, which the file loop does not.
    EXPECT_NE(out.find("addLight called"), std::string::npos);
    EXPECT_NE(out.find("\"light\" \"50\""), std::string::npos);
}

TEST_F(Environment, BillboardsEndAtTheirClosingLineBeforeAnyCondition)
{
    auto map = loadEntities(
        entity("func_billboard", key("origin", "1 2 3") + key("texture", "arrow.png") +
                                     key("color", "255 0 0") + key("size", "4 8")) +
        entity("func_billboard", key("name", "hidden") + key("condition", "cinematic")) +
        "{\n\"classname\" \"func_billboard\"\n\"name\" \"late\"\n} \"condition\" \"cinematic\"\n");
    const auto boards = nodesOf<scene::IBillboardSceneNode>(map->_node, scene::ESNT_BILLBOARD);
    // The second entity is held back by its condition. The third was written by hand, because
    // entity() would put the closing brace on a line by itself and leave no room for a condition
    // after it.
    ASSERT_EQ(boards.size(), 2u);
    scene::IBillboardSceneNode* b = boards[0];
    EXPECT_STREQ(b->getName(), "base0");
    EXPECT_EQ(b->getPosition(), core::vector3df(1, 3, 2));
    EXPECT_EQ(b->getSize(), core::dimension2df(4, 8));
    video::SColor top, bottom;
    b->getColor(top, bottom);
    // The file gives only red, green and blue; the alpha is filled in as 255.
    EXPECT_EQ(top, video::SColor(255, 255, 0, 0));
    EXPECT_EQ(b->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    EXPECT_FALSE(b->getMaterial(0).Lighting);
    EXPECT_FALSE(b->getMaterial(0).TextureLayer[3].BilinearFilter) << "arrow.png stays sharp";
    EXPECT_STREQ(boards[1]->getName(), "late") << "the end line comes before its condition";
    // The billboard that was not built still counts, so the default names of later entities do not
    // depend on whether a condition holds.
    EXPECT_EQ(map->_objId, 3);
}

TEST_F(Environment, ClipBoxesNeedABrushAndStandOnGravity)
{
    // A level without entities gives the triangles of the surrounding world, against which the
    // clip box is measured.
    auto bare = loadEntities("");
    const s32 before = bare->_playerSelector->getTriangleCount();
    auto map = loadEntities(entity("func_clip", key("gravity", "1") + "// brush 0\n" +
                                                    boxBrush(64, 32, 16)) +
                            entity("func_clip", key("gravity", "1")) +
                            entity("func_clip", key("gravity", "1") + key("condition", "cinematic") +
                                                    "// brush 0\n" + boxBrush(8, 8, 8)));
    // Six faces of two triangles make 12. The entity without a brush and the one whose condition
    // fails must add nothing.
    EXPECT_EQ(map->_playerSelector->getTriangleCount(), before + 12) << "one box of 12 triangles";
}

TEST_F(Environment, FakeWallsAreTexturedBoxesAndNeedATexture)
{
    auto map = loadEntities(
        entity("func_fake_wall", key("texture", "wall.png") + "// brush 0\n" + boxBrush(64, 32, 16)) +
        entity("func_fake_wall", "// brush 0\n" + boxBrush(8, 8, 8)));
    const auto walls = nodesOf<scene::ISceneNode>(map->_node, scene::ESNT_CUBE);
    ASSERT_EQ(walls.size(), 1u);
    // The box runs from 0 to 64, 32 and 16, and the node stands at its centre. The scale is the
    // full size, not half of it.
    EXPECT_EQ(walls[0]->getPosition(), core::vector3df(32, 16, 8));
    EXPECT_EQ(walls[0]->getScale(), core::vector3df(64, 32, 16));
    EXPECT_EQ(walls[0]->getMaterial(0).MaterialType, video::EMT_SOLID) << "no shaders";
    // The line is counted from the top of the file, worldspawn included, and the entity number
    // from the worldspawn as 0.
    EXPECT_TRUE(contains(logLines(),
                         "ERROR : scripts/maps/test_box.map : line 20 : entity 2 (func_fake_wall) : "
                         "a fake wall without a texture is not built"));
}

TEST_F(Environment, ParticleEmittersFillTheirBoxWithTheirSettings)
{
    auto map = loadEntities(entity(
        "func_particleemitter",
        key("name", "smoke") + key("materialtype", "transparent_add_color") +
            key("direction", "0 0.1 0") + key("gravity", "0 -0.5 0") + key("minpersec", "-5") +
            key("maxpersec", "20") + key("minstartcolor", "10 20 30") + key("nolight", "1") +
            key("minstartsize", "2 3") + "// brush 0\n" + boxBrush(64, 32, 16)));
    const auto systems =
        nodesOf<scene::IParticleSystemSceneNode>(map->_node, scene::ESNT_PARTICLE_SYSTEM);
    ASSERT_EQ(systems.size(), 1u);
    scene::IParticleSystemSceneNode* s = systems[0];
    EXPECT_STREQ(s->getName(), "smoke");
    // The node stands at the centre of the brush, and the emitter's box is given relative to it: a
    // width of 64 becomes -32 to 32.
    EXPECT_EQ(s->getPosition(), core::vector3df(32, 16, 8));
    EXPECT_EQ(s->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_FALSE(s->getMaterial(0).Lighting);
    // The one affector comes with the gravity key; the emitter without that key, further down, has
    // none.
    EXPECT_EQ(s->getAffectors().size(), 1u);

    auto* box = static_cast<scene::IParticleBoxEmitter*>(s->getEmitter());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getBox().MinEdge, core::vector3df(-32, -16, -8));
    EXPECT_EQ(box->getBox().MaxEdge, core::vector3df(32, 16, 8));
    EXPECT_EQ(box->getDirection(), core::vector3df(0, 0.1f, 0));
    EXPECT_EQ(box->getMinParticlesPerSecond(), 0u) << "a negative rate counts as none";
    EXPECT_EQ(box->getMaxParticlesPerSecond(), 20u);
    EXPECT_EQ(box->getMinStartColor(), video::SColor(255, 10, 20, 30));
    // Only the minimum colour was given, so the maximum keeps its default of white. The life times
    // below are defaults too.
    EXPECT_EQ(box->getMaxStartColor(), video::SColor(255, 255, 255, 255));
    EXPECT_EQ(box->getMinStartSize(), core::dimension2df(2, 3));
    EXPECT_EQ(box->getMinLifeTime(), 1000u);
    EXPECT_EQ(box->getMaxLifeTime(), 2000u);

    auto still = loadEntities(
        entity("func_particleemitter", "// brush 0\n" + boxBrush(8, 8, 8)));
    ASSERT_EQ(still->_node.size(), 1u);
    EXPECT_TRUE(static_cast<scene::IParticleSystemSceneNode*>(still->_node[0])->getAffectors().empty());
}

TEST_F(Environment, TheStartPointIsTheTargetNamedLikeTheArrival)
{
    // The cases rest on this: a func_target becomes the start point only when its name equals the
    // game's target.
    ASSERT_STREQ(app->getGame()->getTarget(), "start");
    const struct {
        std::string lines;
        core::vector3df position;
        core::vector3df rotation;
    } cases[] = {
        {key("name", "start") + key("origin", "10 20 30") + key("angle", "180"), {10, 30, 20}, {0, 270, 0}},
        {key("name", "start"), {0, 0, -192}, {0, 90, 0}},
        {key("name", "start") + key("angle", "90"), {0, 0, -192}, {0, 0, 0}},
        {key("name", "elsewhere") + key("origin", "10 20 30"), {0, 16, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto map = loadEntities(entity("func_target", c.lines));
        EXPECT_EQ(map->getStartPosition(), c.position) << c.lines;
        EXPECT_EQ(map->getStartRotation(), c.rotation) << c.lines;
        // A target counts as an object whether or not its name matches.
        EXPECT_EQ(map->_objId, 1);
    }

    // The last matching one counts.
    auto map = loadEntities(entity("func_target", key("name", "start") + key("origin", "1 1 1")) +
                            entity("func_target", key("name", "start") + key("origin", "2 2 2")));
    EXPECT_EQ(map->getStartPosition(), core::vector3df(2, 2, 2));
}

// Two lights share the test: one turned by its heading alone, the other given both kinds of angle.
TEST_F(Environment, VolumeLightsFaceTheirHeadingUnlessGivenAngles)
{
    auto map = loadEntities(
        entity("func_volumelight", key("origin", "1 2 3") + key("angle", "0") +
                                       key("footcolor", "255 0 0") + key("scale", "2 3 4") +
                                       key("subdivu", "-3") + key("smoke", "1")) +
        entity("func_volumelight", key("angles", "10 20 30") + key("angle", "0")));
    const auto lights =
        nodesOf<scene::IVolumeLightSceneNode>(map->_node, scene::ESNT_VOLUME_LIGHT);
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[0]->getPosition(), core::vector3df(1, 3, 2));
    // A heading of 0 becomes a yaw of 90, as with the start point.
    EXPECT_EQ(lights[0]->getRotation(), core::vector3df(0, 90, 0));
    EXPECT_EQ(lights[0]->getScale(), core::vector3df(2, 3, 4));
    EXPECT_EQ(lights[0]->getFootColor(), video::SColor(0, 255, 0, 0));
    // The engine keeps this as an unsigned number, in which -3 would turn into a huge count, so
    // the value is raised to 1 before it is handed over.
    EXPECT_EQ(lights[0]->getSubDivideU(), 1u) << "at least one subdivision";
    EXPECT_EQ(lights[0]->getSubDivideV(), 8u);
    // The single animator belongs to the smoke key; the second light has no such key and no
    // animator.
    EXPECT_EQ(lights[0]->getAnimators().size(), 1u);
    // The three angles are taken as they are, and the heading on the line after them does not
    // override them.
    EXPECT_EQ(lights[1]->getRotation(), core::vector3df(10, 20, 30));
    EXPECT_TRUE(lights[1]->getAnimators().empty());
}

TEST_F(Environment, WaterLiesAtTheBottomOfItsBoxInWholeTiles)
{
    // 256 wide, 64 deep and 128 high in engine axes (x, z, y).
    auto map = loadEntities(entity("func_water", "// brush 0\n" + boxBrush(256, 128, 64)) +
                            entity("func_water", key("texture", "water.png") + key("alpha", "64") +
                                                     "// brush 0\n" + boxBrush(8, 8, 8)));
    const auto water = nodesOf<scene::ISceneNode>(map->_node, scene::ESNT_WATER_SURFACE);
    ASSERT_EQ(water.size(), 2u);
    // Centred along X and Z, but at the lowest point of the box in Y: 0, and not the middle of its
    // height of 128.
    EXPECT_EQ(water[0]->getPosition(), core::vector3df(128, 0, 32));
    const video::SMaterial& m = water[0]->getMaterial(0);
    EXPECT_EQ(m.DiffuseColor, video::SColor(192, 255, 0, 0)) << "no texture: the plain colour";
    EXPECT_TRUE(m.Lighting);
    EXPECT_TRUE(m.FogEnable);
    EXPECT_FALSE(m.BackfaceCulling);

    // Each surface has a mesh of its own, under the first name still free.
    scene::IMeshCache* cache = app->getDevice()->getSceneManager()->getMeshCache();
    scene::IAnimatedMesh* first = cache->getMeshByName("water0");
    ASSERT_NE(first, nullptr);
    // A tile is 16 units wide, so 256 by 64 gives 16 by 4 tiles. A grid has one more row of
    // corners than of tiles each way: 17 * 5 = 85 vertices.
    EXPECT_EQ(first->getMesh(0)->getMeshBuffer(0)->getVertexCount(), 17u * 5u) << "16 x 4 tiles";
    EXPECT_NE(cache->getMeshByName("water1"), nullptr);
    // This water was given an alpha of 64, yet its diffuse alpha is still 255: with a texture the
    // alpha key does not reach the diffuse colour.
    EXPECT_EQ(water[1]->getMaterial(0).DiffuseColor.getAlpha(), 255u) << "a texture keeps the material";
}

TEST_F(Environment, ModelsAreStaticMeshesWithTheirMaterialAndRotation)
{
    auto map = loadEntities(
        entity("model", key("model", "oc1.b3d") + key("texture", "oc1.png") +
                            key("origin", "1 2 3") + key("angle", "0") + key("nolight", "1") +
                            key("doublesided", "1") + key("materialtype", "transparent_alpha_channel")) +
        entity("model", key("name", "rock") + key("model", "oc1.b3d") + key("texture", "oc1.png") +
                            key("scale", "1 123 3") + key("angles", "0 123 5")) +
        entity("model", key("model", "oc1.b3d")) +
        entity("model", key("model", "oc1.b3d") + key("texture", "oc1.png") +
                            key("condition", "cinematic")));
    const auto meshes = nodesOf<scene::IMeshSceneNode>(map->_node, scene::ESNT_MESH);
    // Of the four entities, the third has no texture and the fourth fails its condition, so two
    // meshes remain.
    ASSERT_EQ(meshes.size(), 2u);
    scene::IMeshSceneNode* ship = meshes[0];
    EXPECT_STREQ(ship->getName(), "base0");
    EXPECT_EQ(ship->getPosition(), core::vector3df(1, 3, 2));
    EXPECT_EQ(ship->getRotation(), core::vector3df(0, 90, 0));
    EXPECT_EQ(ship->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    EXPECT_FALSE(ship->getMaterial(0).Lighting);
    EXPECT_FALSE(ship->getMaterial(0).BackfaceCulling);
    EXPECT_TRUE(ship->getMaterial(0).FogEnable);

    scene::IMeshSceneNode* rock = meshes[1];
    EXPECT_STREQ(rock->getName(), "rock");
    // With 123 in the middle, the scale is not taken literally: each axis comes out as a whole
    // number from 1 to 3, the two outer values. Only the range can be checked.
    for (float axis : {rock->getScale().X, rock->getScale().Y, rock->getScale().Z}) {
        EXPECT_GE(axis, 1);
        EXPECT_LE(axis, 3);
        EXPECT_EQ(axis, static_cast<int>(axis));
    }
    const core::vector3df r = rock->getRotation();
    // Here 123 stands for Y alone: X and Z keep the file's 0 and 5, while Y may be any angle from
    // 0 to 359.
    EXPECT_EQ(r.X, 0);
    EXPECT_EQ(r.Z, 5);
    EXPECT_GE(r.Y, 0);
    EXPECT_LE(r.Y, 359);
    // All four are counted, built or not. That is why the third one is called base2 in the error
    // below, though the file numbers it as entity 3.
    EXPECT_EQ(map->_objId, 4);
    EXPECT_TRUE(contains(logLines(), "ERROR : scripts/maps/test_box.map : line 25 : entity 3 (model) : "
                                     "the model \"base2\" names no mesh or no texture and is not built"));
}

// The level's name decides: the same model with angle 0 has rotation (0, 90, 0) in test_box, but
// (-90, 0, 90) here.
TEST_F(Environment, ModelsInKanLevelsLieOnTheirSide)
{
    auto map = loadEntities(entity("model", key("model", "oc1.b3d") + key("texture", "oc1.png") +
                                                key("angle", "0")) +
                                entity("model", key("model", "oc1.b3d") + key("texture", "oc1.png") +
                                                key("angles", "1 2 3")),
                            "kan_yard");
    const auto meshes = nodesOf<scene::IMeshSceneNode>(map->_node, scene::ESNT_MESH);
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0]->getRotation(), core::vector3df(-90, 0, 90));
    // Angles that are written out in full are left alone, even in such a level.
    EXPECT_EQ(meshes[1]->getRotation(), core::vector3df(1, 2, 3));
}

TEST_F(Environment, ModelsWithSceneCollisionStopShotsAndTheCamera)
{
    // The level's own triangles are counted first, so that the difference is the model's share, 12
    // for this mesh.
    auto bare = loadEntities("");
    const s32 before = bare->_selector->getTriangleCount();
    auto map = loadEntities(entity("model", key("model", "oc1.b3d") + key("texture", "oc1.png") +
                                                key("scenecollision", "1")));
    EXPECT_EQ(map->_selector->getTriangleCount(), before + 12);
}

TEST_F(Environment, PlacedSoundsAreBuiltWithTheirSettings)
{
    auto map = loadEntities(
        entity("func_sound", key("name", "loop") + key("origin", "1 2 3") +
                                 key("path", "test_tone.wav") + key("volume", "0.5") +
                                 key("relative", "1") + key("repeat", "1")) +
        entity("func_sound", key("path", "test_tone.wav") + key("mute", "1") +
                                 key("repeat", "1") + key("delay", "500")) +
        entity("func_sound", key("name", "never") + key("path", "test_tone.wav") +
                                 key("condition", "cinematic")));
    object::SoundEmitter* loop = map->sound("loop", true);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->getPosition(), core::vector3df(1, 3, 2));
    EXPECT_TRUE(loop->getPlay());
    EXPECT_TRUE(loop->getRepeat());
    // Repeating without a delay of its own sets the delay to the loop constant; the second sound
    // repeats too, but keeps its 500.
    EXPECT_FLOAT_EQ(loop->getDelay(), CSOUND_LOOP);
    EXPECT_FLOAT_EQ(loop->getSound()->getVolume(), 0.5f);
    EXPECT_TRUE(loop->getSound()->isLoaded());

    object::SoundEmitter* muted = map->sound("base1", true);
    // Found under its default name, which has number 1 because the sound before it took 0 in spite
    // of having a name.
    ASSERT_NE(muted, nullptr);
    EXPECT_FALSE(muted->getPlay());
    EXPECT_FLOAT_EQ(muted->getDelay(), 500);
    EXPECT_EQ(map->sound("never", true), nullptr);
    // The sound whose condition fails is not made, but it still takes a number.
    EXPECT_EQ(map->_objId, 3);
    EXPECT_TRUE(app->getRun());
}
