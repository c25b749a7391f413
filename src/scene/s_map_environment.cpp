// The readers of the entity file's environment: the level settings and its
// sky, lights, billboards, clip boxes, fake walls, particle emitters, volume
// lights, water, static models and the hero's start points. They make scene
// nodes and scene settings rather than level objects.
#include "scene/s_map.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "objects/object_suneffect.h"
#include "scene/entitykeys.h"
#include "scene/mapfile.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace irr;

namespace {

using namespace entitykeys;

// Tells a vector that the entity file set from one left at its zero default. Components within
// 0.000001 of zero count as zero, so a gravity of "0 0 0" adds no affector and angles of "0 0 0"
// leave the heading in force.
bool nonZero(const core::vector3df& v)
{
    const float e = 0.000001f;
    return std::fabs(v.X) > e || std::fabs(v.Y) > e || std::fabs(v.Z) > e;
}

// The level file may give its two bounds in either order; random() gets the smaller one first, so
// "9 3" still draws from random(3, 9).
int ordered(int a, int b)
{
    return random(std::min(a, b), std::max(a, b));
}

// Material types travel through the readers as plain ints, because ids looked up by name lie
// outside the engine's own enum constants; the engine's setter accepts the enum only.
void setMaterialType(scene::ISceneNode* node, int type)
{
    node->setMaterialType(static_cast<video::E_MATERIAL_TYPE>(type));
}

// These textures are pixel art that filtering would blur.
void noBilinear(scene::ISceneNode* node)
{
    for (u32 m = 0; m < node->getMaterialCount(); ++m)
        for (u32 layer = 0; layer < 4; ++layer)
            node->getMaterial(m).TextureLayer[layer].BilinearFilter = false;
}

// Values that the engine takes unsigned, kept from wrapping round.
u32 unsignedCount(int value)
{
    // A plain cast would turn -5 into 4294967291, which as a particle rate or lifetime would be
    // enormous; here it becomes 0.
    return static_cast<u32>(std::max(0, value));
}

// Tiles along one side of a water surface: whole tiles only, at most 255 so
// that the plane's vertices stay within 16-bit indices.
u32 tileCount(float extent, float tile)
{
    // An extent of 100 with tiles of 16 gives 6.25, hence 6 tiles covering 96 units; the rest of
    // the box stays bare.
    const float n = extent / tile;
    // Written as a negated comparison so that NaN, which 0/0 yields, ends here as well. Writing n
    // < 1 instead would let NaN through to the cast.
    if (!(n >= 1.0f))
        return 0;
    // The upper bound is tested before the cast, since converting a float too large for u32 is
    // undefined. A tile size of 0 under a positive extent gives infinity and so 255. With 255
    // tiles a side has 256 vertices, and 256 x 256 = 65536 is just what 16-bit indices can
    // address.
    return n >= 255.0f ? 255u : static_cast<u32>(n);
}

// --- skies -----------------------------------------------------------------

enum SKY_EXTRA { SE_NONE, SE_DUST, SE_SNOW };

// One row describes one sky completely; addSkyboxFF interprets it, and setWorldspawnFF turns each
// row's word into a key. A new sky needs a row here, placed before any row whose word is contained
// in its own.
struct Sky {
    // Serves twice: as the key looked for in the worldspawn's lines and as the id that addSkyboxFF
    // compares for full equality.
    const char* word;
    bool light;
    // Also the place of the sun effect, so a row with sun set needs a meaningful position here.
    core::vector3df lightPosition;
    // Components from 0 to 255, handed to the light as floats without scaling: 204 arrives as
    // 204.0, not 0.8.
    int lightColor[3];
    // A face prefix ("arc" gives "arc_zpos.png" ...) or one file for all six.
    const char* prefix;
    // Read only when prefix is null, so each row must fill one of the two; with both null a
    // std::string would be built from a null pointer.
    const char* face;
    // A sky that is not shown still gets its node, merely invisible, so it occupies _skybox and
    // keeps a second sky from being added.
    bool shown;
    // Turns the box by -90 degrees about the vertical axis.
    bool turned;
    bool background;
    // Applied when background is set, and for a dust sky whatever that flag says.
    video::SColor backgroundColor;
    bool sun;
    // Picks the particle systems; SE_DUST also switches the HUD's filter level and takes its own
    // branch for visibility and background.
    SKY_EXTRA extra;
};

// Has to stand before SKIES: objects in one source file are initialised in order of definition,
// and the rows copy this value.
const core::vector3df NO_POSITION(0, 0, 0);

// Tested in this order in a worldspawn line: "lesna_ug" before "lesna".
const Sky SKIES[] = {
    {"vudidove", false, NO_POSITION, {0, 0, 0}, "arc", nullptr, true, true, false, 0, false, SE_NONE},
    {"bangahar", true, {7255, 28191, 7255}, {204, 204, 255}, "ban", nullptr, true, true, false, 0,
     false, SE_NONE},
    {"disbryd", false, NO_POSITION, {0, 0, 0}, nullptr, "gray50.jpg", false, true, true,
     video::SColor(0, 128, 128, 128), false, SE_NONE},
    {"haos", false, NO_POSITION, {0, 0, 0}, nullptr, "black.jpg", false, true, true,
     video::SColor(0), false, SE_DUST},
    {"kant", true, {8836, -15000, -24414}, {255, 255, 255}, nullptr, "gray75.jpg", true, true,
     false, 0, true, SE_NONE},
    {"lesna_ug", true, {0, 28191, 10261}, {96, 79, 100}, nullptr, "white.jpg", false, false, true,
     video::SColor(0, 41, 31, 44), false, SE_NONE},
    {"lesna", true, {0, 28191, 10261}, {255, 255, 255}, "les", nullptr, true, true, false, 0, true,
     SE_NONE},
    {"masitek", false, NO_POSITION, {0, 0, 0}, "mas", nullptr, true, true, false, 0, false, SE_NONE},
    {"suraja_a", false, NO_POSITION, {0, 0, 0}, nullptr, "sur_a.png", true, true, false, 0, false,
     SE_NONE},
    {"teira", true, {-10000, 17500, -10000}, {255, 255, 255}, nullptr, "white.jpg", false, true,
     true, video::SColor(0, 235, 235, 235), true, SE_SNOW},
};

// The particle systems that some skies bring.
struct SkyParticles {
    // Null leaves the particle system unnamed.
    const char* name;
    video::E_MATERIAL_TYPE material;
    // Null leaves the material without a texture.
    const char* texture;
    // The volume in which particles are born, relative to a system that is placed at the origin.
    core::aabbox3df box;
    core::vector3df direction;
    // The emitter picks its rate between these two; together with the lifetime they decide how
    // many particles exist at once.
    u32 minPerSecond, maxPerSecond;
    // Used as both the minimum and the maximum start colour, so all particles of a system begin
    // alike.
    video::SColor color;
    // Lifetimes are in milliseconds.
    u32 minLife, maxLife;
    s32 maxAngle;
    // Each value serves as width and height, which keeps the particles square.
    f32 minSize, maxSize;
};

// Defined ahead of the particle tables that copy it, for the same reason of initialisation order.
const video::SColor OPAQUE_WHITE(255, 255, 255, 255);

// Flakes are born in a slab two units thick and sink 0.1 units per millisecond, so a life of 500
// to 3000 ms carries them about 50 to 300 units down.
const SkyParticles SNOW_NEAR = {"snowEffect", video::EMT_TRANSPARENT_ALPHA_CHANNEL,
                                "textures/flocon.png", {-384, -1, -384, 384, 1, 384},
                                {0, -0.1f, 0}, 200, 400, OPAQUE_WHITE, 500, 3000, 5, 0.75f, 2.5f};
// With a zero direction these flakes hang where they are born. They last 10 to 50 seconds and fill
// the whole height of their box, which gives depth to the falling layer.
const SkyParticles SNOW_FLOATING = {nullptr, video::EMT_TRANSPARENT_ALPHA_CHANNEL,
                                    "textures/flocon.png", {-256, 0, -256, 256, 256, 256},
                                    {0, 0, 0}, 100, 200, OPAQUE_WHITE, 10000, 50000, 5, 0.75f, 2.5f};
// Motionless like the floating snow. A rate of 200 to 400 per second and a fixed life of 15
// seconds settle at roughly 3000 to 6000 live particles, so raising either number has a direct
// cost in drawing.
const SkyParticles DUST = {nullptr, video::EMT_SOLID, nullptr, {-256, -256, -256, 256, 256, 256},
                           {0, 0, 0}, 200, 400, video::SColor(0), 15000, 15000, 5, 1, 4};

// A sky's particle system, appended to the scene's nodes.
void addSkyParticles(scene::ISceneManager* smgr, video::IVideoDriver* driver,
                     std::vector<scene::ISceneNode*>& nodes, const SkyParticles& p)
{
    // The first argument asks for a default emitter; setEmitter below replaces it.
    scene::IParticleSystemSceneNode* system = smgr->addParticleSystemSceneNode(
        true, nullptr, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
        core::vector3df(1, 1, 1));
    if (!system)
        return;
    if (p.name)
        system->setName(p.name);
    system->setMaterialType(p.material);
    system->setMaterialFlag(video::EMF_LIGHTING, false);
    if (p.texture)
        system->setMaterialTexture(0, driver->getTexture(p.texture));
    scene::IParticleEmitter* emitter = system->createBoxEmitter(
        p.box, p.direction, p.minPerSecond, p.maxPerSecond, p.color, p.color, p.minLife,
        p.maxLife, p.maxAngle, core::dimension2df(p.minSize, p.minSize),
        core::dimension2df(p.maxSize, p.maxSize));
    // The system takes its own reference to the emitter, so the one that came with
    // createBoxEmitter is dropped right after. Dropping it before this call would destroy the
    // emitter.
    system->setEmitter(emitter);
    emitter->drop();
    nodes.push_back(system);
}

} // namespace

// Builds the sky whose word equals id: its light, box, background colour, sun and particles. A map
// has one sky, so once _skybox is set further sky words do nothing, and a null or unknown id is
// ignored. The order of the worldspawn's lines therefore decides between two skies.
void S_Map::addSkyboxFF(FILE*, const char* id)
{
    if (_skybox || !id)
        return;
    const Sky* sky = nullptr;
    // Full equality matters here: "lesna_ug" contains "lesna", yet each id must find only its own
    // row. The words are distinct, so running on after a match cannot change the result.
    for (const Sky& s : SKIES)
        if (std::string(id) == s.word)
            sky = &s;
    if (!sky)
        return;

    // The light goes in before the sky box is made, so it remains even when the box node cannot be
    // created.
    if (sky->light)
        addLight(sky->lightPosition, 3.0f,
                 video::SColorf(static_cast<f32>(sky->lightColor[0]),
                                static_cast<f32>(sky->lightColor[1]),
                                static_cast<f32>(sky->lightColor[2]), 0.0f),
                 false, true);

    // The haos sky's film filter comes before its node.
    if (sky->extra == SE_DUST && _game && _game->getHUD())
        _game->getHUD()->setFilterLevel(3);

    // Index i becomes the i-th argument of addSkyBoxSceneNode, so reordering these names would put
    // pictures on other sides of the box.
    static const char* const SIDES[6] = {"zpos", "zneg", "ypos", "yneg", "xpos", "xneg"};
    video::ITexture* faces[6];
    for (int i = 0; i < 6; ++i) {
        // The prefix "ban" gives "ban_zpos.png" up to "ban_xneg.png"; a row with a single face
        // asks for the same file six times, which the driver answers from its texture cache.
        const std::string file =
            sky->prefix ? std::string(sky->prefix) + "_" + SIDES[i] + ".png" : sky->face;
        faces[i] = _driver->getTexture(file.c_str());
    }
    _skybox = _smgr->addSkyBoxSceneNode(faces[0], faces[1], faces[2], faces[3], faces[4],
                                        faces[5], nullptr, -1);
    if (!_skybox)
        return;

    // The dust sky is always hidden and turned and always sets its background; the shown, turned
    // and background flags are consulted only in the other branch.
    if (sky->extra == SE_DUST) {
        if (_game)
            _game->setBackgroundColor(sky->backgroundColor);
        _skybox->setVisible(false);
        _skybox->setRotation(core::vector3df(0, -90, 0));
    } else {
        if (sky->turned)
            _skybox->setRotation(core::vector3df(0, -90, 0));
        if (!sky->shown)
            _skybox->setVisible(false);
        if (sky->background && _game)
            _game->setBackgroundColor(sky->backgroundColor);
    }

    // Comes after the null check on the box, so a sky without a node gets no sun either. The
    // effect joins _object, the list of level objects, rather than _node.
    if (sky->sun) {
        auto* sun = new object::SunEffect(_zarvel);
        sun->load(sky->lightPosition);
        _object.push_back(sun);
    }

    // Snow is two layers, one falling and one floating; both have to be added for the full effect.
    if (sky->extra == SE_SNOW) {
        addSkyParticles(_smgr, _driver, _node, SNOW_NEAR);
        addSkyParticles(_smgr, _driver, _node, SNOW_FLOATING);
    } else if (sky->extra == SE_DUST) {
        addSkyParticles(_smgr, _driver, _node, DUST);
    }
}

// Reads the level settings up to the next line that holds "entity", or to the end of the file.
// That line has then been consumed, so the file stands behind it on return. Ambient light, _random
// and the sky take effect as their lines are read; music, sound, fog and decals are gathered in
// locals and applied once after the loop, with defaults for absent keys.
void S_Map::setWorldspawnFF(FILE* mapfile)
{
    video::SColor fogColor(0, 128, 128, 128);
    std::string music = "none";
    float musicVolume = 1.0f;
    std::string ambient = "none";
    float ambientVolume = 1.0f;
    int nodecals = 0;
    float fogDensity = 0.0f;

    // The entries hold references to the locals above, so this list must not outlive the call.
    std::vector<Key> keys = {
        {"ambientcolor",
         [this](const std::string& line) {
             int r = 0, g = 0, b = 0;
             // Only the low eight bits of each component are used: 255 stays 255, but 256 becomes
             // 0 and 300 becomes 44.
             mapfile::scanColor(line, r, g, b);
             setAmbientLight(video::SColor(0, r & 0xFF, g & 0xFF, b & 0xFF));
         }},
        colorKey("fogcolor", fogColor),
        {"music",
         [&](const std::string& line) { mapfile::scanWordAndFloat(line, music, musicVolume); }},
        {"ambientsound",
         [&](const std::string& line) { mapfile::scanWordAndFloat(line, ambient, ambientVolume); }},
        {"random",
         [this](const std::string& line) {
             int bounds[2] = {0, 0};
             // One number is enough: the other bound stays 0, so "40" draws from random(0, 40). A
             // line without a number leaves _random as it was.
             if (mapfile::scanInts(line, bounds, 2) > 0)
                 _random = ordered(bounds[0], bounds[1]);
         }},
        intKey("nodecals", nodecals),
        floatKey("fogdensity", fogDensity),
    };
    // Appended in table order, which keeps the longer words ahead of those they contain. The word
    // is captured by value because the loop's local is gone by the time the key is applied.
    for (const Sky& sky : SKIES) {
        const char* word = sky.word;
        keys.push_back({word, [this, mapfile, word](const std::string&) { addSkyboxFF(mapfile, word); }});
    }

    // The worldspawn's brushes close with "}" too: a file that ends before
    // any is cut inside the entity.
    std::string line;
    bool closed = false;
    bool next = false;
    while (mapfile::readLine(mapfile, line)) {
        // Keys are tried before the end marks, so a value that happens to contain "entity" or "}"
        // does not end the worldspawn.
        if (const Key* hit = findKey(line, keys)) {
            // An empty text means the value was accepted; anything else is the reason for refusal,
            // and reading goes on with the next line.
            const std::string refused = hit->apply(line);
            if (!refused.empty())
                entityError(std::string("key \"") + hit->word + "\" : " + refused);
        } else if (mapfile::contains(line, "entity")) {
            next = true;
            break;
        } else if (mapfile::contains(line, "}")) {
            closed = true;
        }
    }
    // The worldspawn may be the last entity, so the end of the file counts as a cut only if no
    // closing brace was seen.
    if (!next && !closed)
        entityCut();

    // Now and then the hero's own theme plays instead of the level's.
    if (_game) {
        if (random(0, 1000) == 427)
            _game->setMusic("sgb.wav", 0.1f);
        else if (music != "SAB")
            _game->setMusic(music, musicVolume);
        // The word "SAB" skips the call, leaving the ambient sound as it is; the default "none" is
        // passed on like a file name. Music follows the same rule.
        if (ambient != "SAB")
            _game->setAmbientSound(ambient, ambientVolume);
    }

    _fogDensity = fogDensity;
    _fogColor = fogColor;
    // Exponential fog uses the density alone, hence the zero start and end distances. The default
    // density of 0 gives no visible fog, and nodes show fog only where their material has
    // EMF_FOG_ENABLE.
    _driver->setFog(_fogColor, video::EFT_FOG_EXP, 0, 0, _fogDensity, true, false);
    _decals = nodecals == 0;
}

// Adds a light from its entity. A non-zero "block" suppresses it, but the entity is read through
// first so that the reader still moves past it.
void S_Map::addLightFF(FILE* mapfile)
{
    std::printf("addLight called\n");
    core::vector3df position(0, 0, 0);
    // Read as a vector on the 0 to 255 scale and passed on unscaled, as with the sky lights.
    core::vector3df color(255, 255, 255);
    int block = 0;
    int flare = 0;
    float light = 0.0f;

    const std::vector<Key> keys = {
        positionKey("origin", position), vectorKey("color", color), intKey("block", block),
        intKey("flare", flare),          floatKey("light", light),
    };
    Entity entity;
    readKeys(*this, mapfile, keys, CR_NONE, entity, true);
    if (!entity.complete || block != 0)
        return;
    // The file's "light" value is divided by five for addLight: 300 becomes 60, and a missing key
    // gives 0.
    addLight(position, light / 5.0f, video::SColorf(color.X, color.Y, color.Z, 0.0f), flare != 0,
             false);
}

// Makes a sprite that faces the camera, unlit and blended by its texture's alpha channel. The
// values are collected first, so an incomplete or unspawned entity leaves no half-made node
// behind.
void S_Map::addBillboardFF(FILE* mapfile)
{
    std::string name = mapfile::defaultName(_objId);
    core::vector3df position(0, 0, 0);
    std::string texture = "bbflash.png";
    video::SColor color = OPAQUE_WHITE;
    core::dimension2df size(1.0f, 1.0f);

    const std::vector<Key> keys = {
        positionKey("origin", position), wordKey("name", name), wordKey("texture", texture),
        colorKey("color", color),        sizeKey("size", size),
    };
    Entity entity;
    readKeys(*this, mapfile, keys, CR_AFTER_END, entity);
    if (!entity.complete || !entity.spawn)
        return;

    // The size of 10 x 10 is only a starting value; setSize below replaces it with the entity's
    // own, 1 x 1 by default.
    scene::IBillboardSceneNode* billboard = _smgr->addBillboardSceneNode(
        nullptr, core::dimension2df(10, 10), core::vector3df(0, 0, 0), -1, OPAQUE_WHITE,
        OPAQUE_WHITE);
    if (!billboard)
        return;
    billboard->setName(name.c_str());
    billboard->setPosition(position);
    billboard->setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    billboard->setMaterialFlag(video::EMF_LIGHTING, false);
    if (texture == "arrow.png" || texture == "exittext.png")
        noBilinear(billboard);
    billboard->setMaterialTexture(0, _driver->getTexture(texture.c_str()));
    billboard->setSize(size);
    billboard->setColor(color);
    _node.push_back(billboard);
}

// Turns a brush into collision alone: no scene node is made, so nothing of it is drawn.
void S_Map::addClipFF(FILE* mapfile)
{
    // Declared ahead of the keys, because the brush key writes through references to the box and
    // the entity while readKeys runs. The other brush readers depend on the same order.
    std::unique_ptr<core::vector3df[]> box;
    int gravity = 0;
    Entity entity;
    const std::vector<Key> keys = {brushKey(*this, mapfile, box, entity),
                                   intKey("gravity", gravity)};
    readKeys(*this, mapfile, keys, CR_BEFORE_END, entity);
    if (!entity.complete || !entity.spawn || !hasBox(box, entity))
        return;
    // The first vector is the centre of the box and the second its full size.
    addCollisionCube(box[0], box[1], gravity != 0);
}

// The counterpart of the clip box: a textured cube that is drawn but gets no collision here, so it
// does not block by itself.
void S_Map::addFakeWallFF(FILE* mapfile)
{
    std::unique_ptr<core::vector3df[]> box;
    std::string texture;
    Entity entity;
    const std::vector<Key> keys = {brushKey(*this, mapfile, box, entity),
                                   wordKey("texture", texture)};
    readKeys(*this, mapfile, keys, CR_BEFORE_END, entity);
    if (!entity.complete || !entity.spawn || !hasBox(box, entity))
        return;
    if (texture.empty()) {
        entityErrorAtStart("a fake wall without a texture is not built");
        return;
    }

    scene::IMeshSceneNode* wall = _smgr->addCubeSceneNode(
        1.0f, nullptr, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
        core::vector3df(1, 1, 1));
    if (!wall)
        return;
    wall->setPosition(box[0]);
    // The cube is made with sides of 1, so the scale is directly the box's size: (64, 128, 8)
    // gives a wall of just those measures.
    wall->setScale(box[1]);
    setMaterialType(wall, getMaterialIdFromString("cartoon_no_outline"));
    wall->setMaterialTexture(0, _driver->getTexture(texture.c_str()));
    _node.push_back(wall);
}

// Builds a particle system whose particles are born throughout the entity's brush. Only the brush
// is indispensable; the other keys have defaults, such as 50 to 100 particles a second living one
// to two seconds.
void S_Map::addParticleEmitterFF(FILE* mapfile)
{
    std::string name = mapfile::defaultName(_objId);
    std::unique_ptr<core::vector3df[]> box;
    std::string texture = "null";
    int material = video::EMT_SOLID;
    std::string materialWord;
    core::vector3df direction(0, 0, 0);
    core::vector3df gravity(0, 0, 0);
    video::SColor minColor = OPAQUE_WHITE;
    video::SColor maxColor = OPAQUE_WHITE;
    int minPerSecond = 50;
    int maxPerSecond = 100;
    int lifeMin = 1000;
    int lifeMax = 2000;
    core::dimension2df minSize(5.0f, 5.0f);
    core::dimension2df maxSize(5.0f, 5.0f);
    int maxAngle = 0;
    int nolight = 0;
    Entity entity;

    const std::vector<Key> keys = {
        brushKey(*this, mapfile, box, entity),
        wordKey("name", name),
        wordKey("texture", texture),
        materialKey(*this, material, materialWord),
        vectorKey("direction", direction),
        vectorKey("gravity", gravity),
        colorKey("minstartcolor", minColor),
        colorKey("maxstartcolor", maxColor),
        intKey("minpersec", minPerSecond),
        intKey("maxpersec", maxPerSecond),
        intKey("lifetimemin", lifeMin),
        intKey("lifetimemax", lifeMax),
        sizeKey("minstartsize", minSize),
        sizeKey("maxstartsize", maxSize),
        intKey("maxangledegrees", maxAngle),
        intKey("nolight", nolight),
    };
    readKeys(*this, mapfile, keys, CR_BEFORE_END, entity);
    if (!entity.complete || !entity.spawn || !hasBox(box, entity))
        return;

    scene::IParticleSystemSceneNode* system = _smgr->addParticleSystemSceneNode(
        true, nullptr, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
        core::vector3df(1, 1, 1));
    if (!system)
        return;
    system->setName(name.c_str());
    system->setMaterialTexture(0, _driver->getTexture(texture.c_str()));
    setMaterialType(system, material);
    system->setMaterialFlag(video::EMF_LIGHTING, nolight == 0);
    system->setPosition(box[0]);
    // The emitter's box is relative to the node, which already sits at the centre. A size of (64,
    // 32, 64) therefore becomes a box from (-32, -16, -32) to (32, 16, 32).
    const core::vector3df half = box[1] * 0.5f;
    scene::IParticleEmitter* emitter = system->createBoxEmitter(
        core::aabbox3df(-half, half), direction, unsignedCount(minPerSecond),
        unsignedCount(maxPerSecond), minColor, maxColor, unsignedCount(lifeMin),
        unsignedCount(lifeMax), maxAngle, minSize, maxSize);
    system->setEmitter(emitter);
    emitter->drop();
    // The affector blends each particle's start direction into the gravity vector over 1000 ms,
    // after which gravity alone moves it. With zero gravity it would bring the particles to a
    // halt, so it is left out.
    if (nonZero(gravity)) {
        scene::IParticleAffector* affector = system->createGravityAffector(gravity, 1000);
        system->addAffector(affector);
        // The system holds its own reference after addAffector; this gives back the one from
        // creation.
        affector->drop();
    }
    _node.push_back(system);
}

// A map can hold several targets, one for each way in. Only the one whose name equals the game's
// current target sets the hero's start; the others are read and passed over.
void S_Map::addTargetFF(FILE* mapfile)
{
    std::string name = mapfile::defaultName(_objId);
    core::vector3df position(0, 0, -192);
    int heading = mapfile::DEFAULT_ANGLE;

    const std::vector<Key> keys = {positionKey("origin", position), wordKey("name", name),
                                   angleKey(heading, false)};
    Entity entity;
    readKeys(*this, mapfile, keys, CR_NONE, entity);
    if (!entity.complete || !_game || name != _game->getTarget())
        return;
    // The heading turns the hero about the vertical axis only.
    setStartPosition(position, core::vector3df(0, static_cast<f32>(heading), 0));
}

// Builds a cone of light from the engine's volume light node. It needs no brush: place, size and
// direction come from origin, scale and angles.
void S_Map::addVolumeLightFF(FILE* mapfile)
{
    core::vector3df position(0, 0, 0);
    std::string texture = "null";
    core::vector3df angles(0, 0, 0);
    int heading = mapfile::DEFAULT_ANGLE;
    video::SColor foot(0);
    video::SColor tail(0);
    int subdivU = 8;
    int subdivV = 8;
    core::vector3df scale(1, 1, 1);
    int smoke = 0;

    const std::vector<Key> keys = {
        positionKey("origin", position), wordKey("texture", texture),
        vectorKey("angles", angles),     angleKey(heading, false),
        colorKey("footcolor", foot),     colorKey("tailcolor", tail),
        intKey("subdivu", subdivU),      intKey("subdivv", subdivV),
        vectorKey("scale", scale),       intKey("smoke", smoke),
    };
    Entity entity;
    readKeys(*this, mapfile, keys, CR_NONE, entity);
    if (!entity.complete)
        return;

    // The engine builds subdivU x subdivV quads: at least one, and few
    // enough that a typing slip cannot exhaust the memory.
    const u32 u = static_cast<u32>(std::min(256, std::max(1, subdivU)));
    const u32 v = static_cast<u32>(std::min(256, std::max(1, subdivV)));
    scene::IVolumeLightSceneNode* volume = _smgr->addVolumeLightSceneNode(
        nullptr, -1, u, v, foot, tail, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
        core::vector3df(1, 1, 1));
    if (!volume)
        return;
    volume->setPosition(position);
    // Full angles take precedence; the single heading counts only when they are zero.
    volume->setRotation(nonZero(angles) ? angles
                                        : core::vector3df(0, static_cast<f32>(heading), 0));
    volume->setScale(scale);
    volume->setMaterialTexture(0, _driver->getTexture(texture.c_str()));
    if (smoke != 0) {
        // The animator's speed is in degrees per 10 ms, so 0.05 is 5 degrees a second and a full
        // turn takes 72 seconds.
        scene::ISceneNodeAnimator* turn = _smgr->createRotationAnimator(core::vector3df(0, 0.05f, 0));
        volume->addAnimator(turn);
        turn->drop();
    }
    _node.push_back(volume);
}

// Lays a flat grid of tiles over the brush's X and Z extent and hands it to the engine's water
// node, which moves the vertices. The box height becomes the wave height.
void S_Map::addWaterFF(FILE* mapfile)
{
    std::unique_ptr<core::vector3df[]> box;
    std::string texture = "null";
    int material = video::EMT_SOLID;
    std::string materialWord;
    video::SColor color(192, 255, 0, 0);
    float tileSize = 16.0f;
    float waveSpeed = 300.0f;
    float waveLength = 10.0f;
    float texSize = 0.5f;
    Entity entity;

    const std::vector<Key> keys = {
        brushKey(*this, mapfile, box, entity),
        wordKey("texture", texture),
        materialKey(*this, material, materialWord),
        colorKey("color", color),
        {"alpha",
         [&color](const std::string& line) {
             int alpha = 0;
             // The colour's alpha changes only if a number was read, and just its low eight bits
             // count, so 256 ends as 0.
             if (mapfile::scanInt(line, alpha))
                 color.setAlpha(static_cast<u32>(alpha) & 0xFF);
         }},
        floatKey("tilesize", tileSize),
        floatKey("wavespeed", waveSpeed),
        floatKey("wavelength", waveLength),
        floatKey("texsize", texSize),
    };
    readKeys(*this, mapfile, keys, CR_NONE, entity);
    if (!entity.complete || !hasBox(box, entity))
        return;

    const core::vector3df centre = box[0];
    const core::vector3df size = box[1];
    // Meshes are cached by name, and a known name gives back the mesh made
    // before: every water surface takes the first name the device's mesh
    // cache does not hold yet.
    std::string meshName;
    // The empty name makes the first round assign "water0"; the loop then counts up while the
    // cache knows the name, so with "water0" and "water1" taken the result is "water2".
    for (int n = 0; meshName.empty() || _smgr->getMeshCache()->getMeshByName(meshName.c_str());
         ++n)
        meshName = "water" + std::to_string(n);
    // The hill height is 0, so the grid starts flat. The last argument is the number of texture
    // repeats over the whole surface: a width of 128 at the default 0.5 gives 64. The mesh belongs
    // to the cache and is not dropped here.
    scene::IAnimatedMesh* mesh = _smgr->addHillPlaneMesh(
        meshName.c_str(), core::dimension2df(tileSize, tileSize),
        core::dimension2du(tileCount(size.X, tileSize), tileCount(size.Z, tileSize)), nullptr, 0,
        core::dimension2df(0, 0), core::dimension2df(texSize * size.X, texSize * size.Z));
    if (!mesh)
        return;
    scene::ISceneNode* water = _smgr->addWaterSurfaceSceneNode(
        mesh->getMesh(0, 255, -1, -1), size.Y, waveSpeed, waveLength, nullptr, -1,
        core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(1, 1, 1));
    if (!water)
        return;
    setMaterialType(water, material);
    water->setMaterialFlag(video::EMF_LIGHTING, true);
    water->setMaterialFlag(video::EMF_FOG_ENABLE, true);
    water->setMaterialFlag(video::EMF_NORMALIZE_NORMALS, true);
    // Leaves the surface visible from below as well.
    water->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);
    // The word "null" stands for no texture; the colour then goes into the material, and for
    // textured water the "color" and "alpha" keys have no effect.
    if (texture == "null") {
        if (water->getMaterialCount() > 0) {
            water->getMaterial(0).DiffuseColor = color;
            water->getMaterial(0).AmbientColor = color;
        }
    } else {
        water->setMaterialTexture(0, _driver->getTexture(texture.c_str()));
    }
    // The surface lies at the bottom of the box and its waves rise to the top.
    water->setPosition(core::vector3df(centre.X, centre.Y - size.Y * 0.5f, centre.Z));
    _node.push_back(water);
}

// Places a static mesh. addMesh does the loading and the collision; this method then settles the
// material flags and the rotation, where later steps deliberately override earlier ones, so their
// order matters.
void S_Map::addModelFF(FILE* mapfile)
{
    std::string name = mapfile::defaultName(_objId);
    core::vector3df position(0, 0, 0);
    core::vector3df scale(1, 1, 1);
    std::string model;
    std::string texture;
    int material = video::EMT_SOLID;
    std::string materialWord;
    int sceneCollision = 0;
    int collision = 0;
    core::vector3df angles(0, 0, 0);
    int heading = mapfile::DEFAULT_ANGLE;
    int nolight = 0;
    int doublesided = 0;

    const std::vector<Key> keys = {
        positionKey("origin", position),
        wordKey("name", name),
        {"scale",
         [&scale](const std::string& line) {
             float v[3] = {scale.X, scale.Y, scale.Z};
             mapfile::scanFloats(line, v, 3);
             // Checked before the values are stored: a refused line leaves the previous scale
             // whole, and the int conversions below get only finite, bounded numbers.
             if (!mapfile::withinLimit(v, 3, mapfile::COORDINATE_LIMIT))
                 return "\"" + mapfile::valueText(line) + "\" refused: a scale is finite and within " +
                        std::to_string(static_cast<long>(mapfile::COORDINATE_LIMIT));
             scale.set(v[0], v[1], v[2]);
             // 123 in the middle: each axis its own size between the others.
             if (v[1] == 123.0f) {
                 // For "2 123 6" each axis gets its own draw from random(2, 6), so the model may
                 // come out stretched. Fractions are cut off first: 2.9 counts as 2.
                 const int low = static_cast<int>(v[0]);
                 const int high = static_cast<int>(v[2]);
                 scale.X = static_cast<f32>(ordered(low, high));
                 scale.Y = static_cast<f32>(ordered(low, high));
                 scale.Z = static_cast<f32>(ordered(low, high));
             }
             return std::string();
         }},
        wordKey("model", model),
        wordKey("texture", texture),
        materialKey(*this, material, materialWord),
        intKey("scenecollision", sceneCollision),
        intKey("collision", collision),
        vectorKey("angles", angles),
        angleKey(heading, true),
        intKey("nolight", nolight),
        intKey("doublesided", doublesided),
    };
    Entity entity;
    readKeys(*this, mapfile, keys, CR_BEFORE_END, entity);
    if (!entity.complete || !entity.spawn)
        return;
    if (model.empty() || texture.empty()) {
        entityErrorAtStart("the model \"" + name + "\" names no mesh or no texture and is not built");
        return;
    }

    // A non-zero "scenecollision" wins over whatever "collision" says.
    if (sceneCollision != 0)
        collision = 2;
    scene::IMeshSceneNode* node = addMesh(position, model, texture, collision, heading, scale);
    if (!node) {
        entityErrorAtStart("key \"model\" : cannot load the mesh \"" + model + "\"");
        return;
    }
    node->setName(name.c_str());
    setMaterialType(node, material);
    node->setMaterialFlag(video::EMF_LIGHTING, nolight == 0);
    // A cartoon material counts as such only while shaders are switched on; otherwise the model
    // gets normalised normals and fog like any other.
    const bool cartoon = _zarvel->getConfig()->shaders != 0 &&
                         materialWord.find("cartoon") != std::string::npos;
    if (!cartoon) {
        node->setMaterialFlag(video::EMF_NORMALIZE_NORMALS, true);
        node->setMaterialFlag(video::EMF_FOG_ENABLE, true);
    }
    // Must follow the block above, which may just have switched fog on for this node.
    if (model == "lamp_line.b3d" && nolight != 0)
        node->setMaterialFlag(video::EMF_FOG_ENABLE, false);
    if (texture == "exitmarker.png")
        noBilinear(node);
    node->setMaterialFlag(video::EMF_BACK_FACE_CULLING, doublesided == 0);
    // In scenes whose id contains "kan_" the models are tipped by -90 degrees about X, and the
    // heading turns them about Z instead of Y.
    if (std::string(_sceneId).find("kan_") != std::string::npos)
        node->setRotation(core::vector3df(-90, 0, static_cast<f32>(heading)));
    // Comes last so that explicit angles replace the heading and the "kan_" rotation alike. A Y of
    // exactly 123 asks for a random yaw, while X and Z stay as given.
    if (nonZero(angles)) {
        if (angles.Y == 123.0f)
            angles.Y = static_cast<f32>(random(0, 359));
        node->setRotation(angles);
    }
    _node.push_back(node);
}
