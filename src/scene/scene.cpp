/*
 * Sets up the common ground of a level and answers lookups by name on it. load_base, which needs
 * the map name set, makes the level node, picks shader or fixed-function materials, then builds
 * the collision selectors and the wall-hit particles. Lights, meshes and cubes added later rely on
 * those choices and join the selectors according to who must collide with them. The lookups differ
 * on a miss: object can hand out a shared placeholder, while node and sound can end the run. The
 * destructor releases the selectors, the objects and the level mesh.
 */
#include "scene/scene.h"

#include "ai/aimanager.h"
#include "core/checkedmesh.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "objects/object.h"
#include "objects/object_soundemitter.h"
#include "player/player.h"
#include "scene/cparticleaffector.h"
#include "scene/linehit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace irr;

namespace {

// What `Scene::object` hands out for a name no entity bears: an entity
// with no scene node that absorbs whatever the caller does to it and is
// never drawn. It reads inactive, so that a script testing a missing
// entity does not act as if it were there and switched on.
class Placeholder : public Object {
public:
    explicit Placeholder(Zarvel* zarvel) : Object(zarvel) {}
    void draw() override {}

    // Each miss gets the placeholder as a fresh one would be, without
    // replacing the object a caller of an earlier miss may still hold.
    void reset()
    {
        _name = "null";
        _active = false;
        _trigger = false;
        _killed = false;
        _type = OT_NONE;
    }
};

object::SoundEmitter* asSoundEmitter(Object* o)
{
    return dynamic_cast<object::SoundEmitter*>(o);
}

// A null name matches nothing, not even another null, so an unnamed node is never found by a
// lookup without a name.
bool sameName(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

// The signed parameter matters: a colour channel is unsigned, so a red of 10 with a gamma of -20
// wraps to a huge number, comes back here as -10 and is clamped to 0. At the other end 300 becomes
// 255.
u32 saturate(int value)
{
    return static_cast<u32>(std::min(255, std::max(0, value)));
}

video::SColorf times(const video::SColorf& c, float f)
{
    return video::SColorf(c.r * f, c.g * f, c.b * f, c.a * f);
}

// The shader materials of the level and of static meshes, made once per
// device: their callback and the driver's programs serve every later scene.
struct SceneMaterials {
    // -1 means that there is no such material; load_base accepts the pair only when both ids are 0
    // or more.
    s32 map = -1;
    s32 mesh = -1;
};

const char* const LEVEL_MATERIAL = "Scene level";
const char* const MESH_MATERIAL = "Scene static mesh";

// Both entries are filled in one go, so testing the level's name is enough to know about the pair.
// Whatever the driver answered stays in the cache, and a refused program is not compiled again for
// the next scene.
SceneMaterials sceneShaderMaterials(ShaderMaterials& cache, video::IVideoDriver* driver)
{
    if (!cache.has(LEVEL_MATERIAL)) {
        s32& map = cache.id(LEVEL_MATERIAL);
        s32& mesh = cache.id(MESH_MATERIAL);
        // Starts with one reference, held here. If the driver offers no shader interface nobody
        // else takes one, and the drop below frees the callback.
        TextureShaderCallBack* callback = new TextureShaderCallBack();
        if (video::IGPUProgrammingServices* gpu = driver->getGPUProgrammingServices()) {
            map = gpu->addHighLevelShaderMaterialFromFiles(
                "shaders/map.vert", "main", video::EVST_VS_1_1, "shaders/map.frag", "main",
                video::EPST_PS_1_1, callback, video::EMT_SOLID, 0);
            mesh = addTextureShaderMaterial(driver, "shaders/texture.frag", video::EMT_SOLID,
                                            callback);
        }
        // The driver's materials hold the callback from here on.
        callback->drop();
    }
    return {cache.id(LEVEL_MATERIAL), cache.id(MESH_MATERIAL)};
}

const char* const WALL_PARTICLE_TEXTURE = "textures/rockpart.png";
const char* const FLARE_TEXTURE = "textures/particlewhite.bmp";
const char* const BULLETHOLE_TEXTURE = "bullethole.png";
// A dropped thing's way is probed this high over the floor, clear of the
// floor itself and of steps.
const f32 DROP_PROBE_HEIGHT = 24;

} // namespace

// Members are initialised in the order of their declaration, not of this list: _device has to be
// declared before _driver and _smgr, and _game before _player, because they are read from them.
// The managers, the selectors and the level node stay null until load_base runs.
Scene::Scene(Zarvel* zarvel)
    : _zarvel(zarvel), _game(zarvel->getGame()), _device(zarvel->getDevice()),
      _driver(_device->getVideoDriver()), _smgr(_device->getSceneManager()),
      _player(_game ? _game->getPlayer() : nullptr), _aimgr(nullptr), _pmgr(nullptr),
      _inv(nullptr), _map(nullptr), _mapNode(nullptr), _selector(nullptr),
      _playerSelector(nullptr), _lightSelector(nullptr), _cameraSelector(nullptr),
      _wallShot(nullptr), _bullethole(nullptr), _skybox(nullptr), _startPosition(0, 16, 0),
      _startRotation(0, 0, 0), _textColor(255, 255, 255, 255), _meshMat(0), _mapMat(0),
      _decals(true), _time(0), _dTime(0), _uTime(0), _fogDensity(0), _fogColor(128, 128, 128, 128),
      _b0(false), _b1(false), _b2(false), _b3(false), _b4(false), _i0(0), _i1(0), _i2(0), _i3(0),
      _i4(0), _f0(0), _f1(0), _f2(0), _f3(0), _f4(0), _random(-1), _menuTimer(0),
      _battleDustSystem(true), _pShotsTimer(0), _tShotsTimer(0), _nShotsTimer(0),
      _reloadDialog(false), _firstAmbientChange(true), _shaderMaterials(false),
      _wallShotEmitting(false)
{
    // object() casts this back to Placeholder without a check, so nothing but a Placeholder may be
    // stored here.
    _bufferObject = std::make_unique<Placeholder>(zarvel);
}

// Also works for a scene whose load_base never ran, as each pointer is tested before it is
// released.
Scene::~Scene()
{
    log("Scene destructor");
    log("Deleting _mapName...");
    _mapName.clear();

    for (scene::IMetaTriangleSelector* selector :
         {_selector, _playerSelector, _lightSelector, _cameraSelector})
        if (selector)
            selector->drop();

    // The drop gives back the reference that load_base took with grab(). The affectors go first,
    // because the splash affector was given _selector and the graph may keep the particle node
    // alive after this.
    if (_wallShot) {
        _wallShot->removeAllAffectors();
        _wallShot->drop();
    }

    // The objects in the list belong to the scene. The name is logged before the delete, so the
    // last line of the log tells which object was being destroyed if that goes wrong; a null entry
    // prints an empty name and its delete does nothing.
    for (std::size_t i = 0; i < _object.size(); ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "Deleting _object[%d] {%s}", static_cast<int>(i),
                      _object[i] ? _object[i]->getName() : "");
        log(line);
        delete _object[i];
    }
    _object.clear();

    if (_map)
        _smgr->getMeshCache()->removeMesh(_map);

    _bufferObject.reset();
}

void Scene::load_base()
{
    const GameConfig* config = _zarvel->getConfig();

    // A map the scene change already refused is not read, nor named, again.
    bool named = _game && _game->getRefusedMap() == _mapName;
    // named says whether the failure has been logged already. It starts true for a map refused
    // earlier, getCheckedMesh is given its address, and the message below is written only if it is
    // still false.
    _map = named ? nullptr : getCheckedMesh(_smgr, _mapName, &named);
    if (_map)
        _mapNode = _smgr->addOctreeSceneNode(_map->getMesh(0), nullptr, -1, 192);
    if (!_mapNode) {
        // The level stays playable as an empty place: every node, selector
        // and reader still has something to work with.
        if (!named)
            log("Scene::load_base() -> cannot read the level mesh \"" + _mapName + "\"", true);
        // Also reached when the mesh was read but its node could not be made. Clearing the pointer
        // keeps the selector code below from using a mesh without a level node behind it.
        _map = nullptr;
        _mapNode = _smgr->addEmptySceneNode(nullptr, -1);
    }

    // Materials: the shader pair when the settings ask for it and the driver
    // took both programs, the fixed-function pair otherwise.
    _shaderMaterials = false;
    if (config->shaders) {
        const SceneMaterials materials = sceneShaderMaterials(_game->getShaderMaterials(), _driver);
        if (materials.map >= 0 && materials.mesh >= 0) {
            _mapMat = materials.map;
            _meshMat = materials.mesh;
            _shaderMaterials = true;
        }
    }
    // The two materials are switched together: if only one program was taken, neither is used, so
    // _shaderMaterials alone tells the other methods which lighting is in force.
    if (!_shaderMaterials) {
        _mapMat = video::EMT_LIGHTMAP_M4;
        _mapNode->setMaterialFlag(video::EMF_FOG_ENABLE, true);
        _meshMat = video::EMT_SOLID;
    }
    _mapNode->setMaterialType(static_cast<video::E_MATERIAL_TYPE>(_mapMat));

    const video::SColor defaultFog(128, 128, 128, 128);
    _driver->setFog(defaultFog, video::EFT_FOG_EXP, 500, 1500, 0, true, false);
    _fogColor = defaultFog;
    _fogDensity = 0;

    // Has to follow the choice of materials, since it reads _shaderMaterials and may change the
    // textures of _mapNode. On a fixed-function level the first call is the one that is baked;
    // with black as its colour, the gamma setting is all that is added to the lightmaps.
    setAmbientLight(video::SColor(0));

    _selector = _smgr->createMetaTriangleSelector();
    scene::ITriangleSelector* level = nullptr;
    if (_map) {
        level = _smgr->createOctreeTriangleSelector(_map->getMesh(0), _mapNode, 32);
        _mapNode->setTriangleSelector(level);
        _selector->addTriangleSelector(level);
    }
    _playerSelector = _smgr->createMetaTriangleSelector();
    // The whole of _selector is nested here, so a box added to _selector later stops the hero too.
    // The light and camera selectors get only the level mesh itself and need such a box added to
    // them separately.
    _playerSelector->addTriangleSelector(_selector);
    _lightSelector = _smgr->createMetaTriangleSelector();
    _cameraSelector = _smgr->createMetaTriangleSelector();
    if (level) {
        _lightSelector->addTriangleSelector(level);
        _cameraSelector->addTriangleSelector(level);
        // The level node and the meta selectors hold their own references by now; this gives back
        // the one from the creation.
        level->drop();
    }

    // Bullet hits on walls: emits only while a hit feeds it an emitter.
    _wallShot = _smgr->addParticleSystemSceneNode(true, nullptr, -1, core::vector3df(0, 0, 0),
                                                  core::vector3df(0, 0, 0),
                                                  core::vector3df(1, 1, 1));
    // Held so that the destructor can reach it whatever cleared the graph.
    _wallShot->grab();
    _wallShot->setParent(_mapNode);
    _wallShot->setEmitter(nullptr);
    _wallShot->setMaterialTexture(0, keptTexture(_zarvel, WALL_PARTICLE_TEXTURE));
    _wallShot->setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    _wallShot->setMaterialFlag(video::EMF_LIGHTING, true);
    _wallShot->setMaterialFlag(video::EMF_ZWRITE_ENABLE, false);
    scene::IParticleAffector* gravity =
        _wallShot->createGravityAffector(core::vector3df(0, -0.7f, 0), 1000);
    _wallShot->addAffector(gravity);
    gravity->drop();

    // Rock particles that land on a floor leave a mark there.
    const int decals = config->decals;
    // With the setting at 0 there are no marks, at 1 the scene's own _decals decides, and at 2 or
    // more they are made whatever _decals says.
    if (decals > 1 || (decals != 0 && _decals)) {
        scene::IParticleAffector* splash = new scene::CParticleSplashAffector(
            keptTexture(_zarvel, WALL_PARTICLE_TEXTURE), true, _selector, _device,
            decals == 3, 2);
        _wallShot->addAffector(splash);
        splash->drop();
    }

    _bullethole = keptTexture(_zarvel, BULLETHOLE_TEXTURE);

    if (_game)
        _aimgr = _game->getAIManager();
    if (_aimgr)
        _aimgr->setScene(this);

    log("Getting ProgressManager");
    if (_game) {
        _pmgr = _game->getProgressManager();
        _inv = _game->getInventory();
    }
}

// Adds the gamma setting to red, green and blue but leaves alpha alone: a red of 250 with a gamma
// of 20 ends at 255. Later calls change only the scene manager's ambient light, as the lightmaps
// are baked once; baking again would add light on top of light.
void Scene::setAmbientLight(video::SColor color)
{
    const int gamma = _zarvel->getConfig()->gamma;
    const video::SColor ambient(color.getAlpha(), saturate(color.getRed() + gamma),
                                saturate(color.getGreen() + gamma),
                                saturate(color.getBlue() + gamma));
    _smgr->setAmbientLight(video::SColorf(ambient));

    if (_firstAmbientChange && !_shaderMaterials) {
        bakeAmbientIntoLightmaps();
        _firstAmbientChange = false;
    }
}

// The fixed-function level has no ambient term of its own: the ambient
// light is added to every lightmap texel once per scene.
void Scene::bakeAmbientIntoLightmaps()
{
    if (!_mapNode)
        return;
    const u32 count = _mapNode->getMaterialCount();
    // Remembers the original lightmaps by material index before any of them is replaced. Materials
    // without one put in a null, which keeps the indices in step.
    if (_texture.empty())
        for (u32 i = 0; i < count; ++i)
            _texture.push_back(_mapNode->getMaterial(i).getTexture(1));

    const video::SColorf ambientF = _smgr->getAmbientLight();
    const u32 add[4] = {static_cast<u32>(ambientF.a * 255), static_cast<u32>(ambientF.r * 255),
                        static_cast<u32>(ambientF.g * 255), static_cast<u32>(ambientF.b * 255)};

    for (u32 i = 0; i < count; ++i) {
        video::SMaterial& material = _mapNode->getMaterial(i);
        video::ITexture* lightmap = material.getTexture(1);
        if (!lightmap)
            continue;
        // A read lock is enough: the image made below copies the pixels, so setPixel changes the
        // copy and not the lightmap.
        void* data = lightmap->lock(video::ETLM_READ_ONLY);
        if (!data)
            continue;
        video::IImage* image = _driver->createImageFromData(
            lightmap->getColorFormat(), lightmap->getSize(), data, false, true);
        if (image) {
            const core::dimension2d<u32> size = image->getDimension();
            for (u32 y = 0; y < size.Height; ++y)
                for (u32 x = 0; x < size.Width; ++x) {
                    const video::SColor c = image->getPixel(x, y);
                    image->setPixel(x, y,
                                    video::SColor(saturate(c.getAlpha() + add[0]),
                                                  saturate(c.getRed() + add[1]),
                                                  saturate(c.getGreen() + add[2]),
                                                  saturate(c.getBlue() + add[3])));
                }
            // Only this material's slot is changed. Another material that shares the lightmap
            // still points at the original, so its own pass starts from unlit texels and does not
            // add the ambient light twice.
            video::ITexture* baked = _driver->addTexture(lightmap->getName().getPath(), image);
            if (baked)
                material.setTexture(1, baked);
        }
        // Reached whether or not an image was made, so that each successful lock is matched by an
        // unlock.
        lightmap->unlock();
        if (image)
            image->drop();
    }
}

// Puts the scene's stored colour and density back into the driver. Start and end are 0 because
// exponential fog uses the density alone.
void Scene::restoreFog()
{
    _driver->setFog(_fogColor, video::EFT_FOG_EXP, 0, 0, _fogDensity, true, false);
}

// The attenuation holds the constant, linear and quadratic terms. A global light sets only the
// constant one, so distance does not weaken it; a local light sets only the quadratic one. For a
// radius of 100 that is 1/100 with fixed lighting and 1/150 with shader lighting. Arcade mode
// takes the fixed values even when the shader materials are loaded.
scene::ILightSceneNode* Scene::addLight(core::vector3df position, float radius,
                                        video::SColorf color, bool flare, bool global)
{
    scene::ILightSceneNode* light =
        _smgr->addLightSceneNode(nullptr, position, video::SColorf(1, 1, 1, 1), 100, -1);
    if (!light)
        return nullptr;
    video::SLight& data = light->getLightData();
    data.DiffuseColor = color;

    const bool shaderLighting = _shaderMaterials && !(_game && _game->getArcadeMode());
    // Also catches a radius that is not a number.
    const float r = radius > SCENE_LIGHT_MIN_RADIUS ? radius : SCENE_LIGHT_MIN_RADIUS;

    if (global) {
        data.Attenuation = core::vector3df(100 * r, 0, 0);
        light->setScale(core::vector3df(1, r, 0));
        data.DiffuseColor = shaderLighting ? times(color, 0.35f) : color;
    } else {
        const float falloff = 1 / (1.5f * r);
        light->setScale(core::vector3df(falloff, 0, 0));
        if (shaderLighting) {
            data.Attenuation = core::vector3df(0, 0, falloff);
            data.DiffuseColor = times(color, 0.35f);
            data.AmbientColor = times(color, 0.999f);
        } else {
            data.Attenuation = core::vector3df(0, 0, 1 / r);
            data.DiffuseColor = color;
            data.AmbientColor = times(color, 0.9995f);
        }
    }

    if (flare) {
        scene::IBillboardSceneNode* glow = _smgr->addBillboardSceneNode(
            nullptr, core::dimension2d<f32>(10, 10), core::vector3df(0, 0, 0), -1,
            video::SColor(255, 255, 255, 255), video::SColor(255, 255, 255, 255));
        if (glow) {
            glow->setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
            glow->setMaterialFlag(video::EMF_FOG_ENABLE, false);
            glow->setMaterialFlag(video::EMF_LIGHTING, false);
            glow->setMaterialTexture(0, keptTexture(_zarvel, FLARE_TEXTURE));
            // A local glow grows with the radius up to a limit: 10 gives 60, while 17.5 and
            // anything larger gives 75. A global light with r at 1 gets 100 and has no limit.
            const float size = global ? 100 * r : std::min(2 * r + 40, 75.0f);
            glow->setSize(core::dimension2d<f32>(size, size));
            // The glow is no child of the light; it is placed once and does not follow if the
            // light is moved later.
            glow->setPosition(light->getPosition());
            _node.push_back(glow);
        }
    }

    _light.push_back(light);
    return light;
}

// Returns null if the mesh cannot be read or the node cannot be made, and nothing is registered
// then. A collision of 1 blocks the hero and light, 2 blocks whatever uses _selector or
// _cameraSelector, and any other value leaves the model without collision.
scene::IMeshSceneNode* Scene::addMesh(core::vector3df position, std::string modelPath,
                                      std::string texturePath, int collision, int rotation,
                                      core::vector3df scale)
{
    scene::IAnimatedMesh* mesh = getCheckedMesh(_smgr, modelPath);
    if (!mesh)
        return nullptr;
    scene::IMeshSceneNode* node =
        _smgr->addMeshSceneNode(mesh, nullptr, -1, core::vector3df(0, 0, 0),
                                core::vector3df(0, 0, 0), core::vector3df(1, 1, 1));
    if (!node)
        return nullptr;
    node->setPosition(position);
    node->setRotation(core::vector3df(0, static_cast<f32>(rotation), 0));
    node->setScale(scale);

    node->setMaterialType(static_cast<video::E_MATERIAL_TYPE>(_meshMat));
    node->setMaterialTexture(0, _driver->getTexture(texturePath.c_str()));
    if (!_shaderMaterials) {
        node->setMaterialFlag(video::EMF_LIGHTING, true);
        node->setMaterialFlag(video::EMF_NORMALIZE_NORMALS, true);
        node->setMaterialFlag(video::EMF_FOG_ENABLE, true);
    }

    if (collision == 1) {
        // The hero bumps into the model; his list keeps the animator's only
        // reference.
        if (_player)
            _player->addCollisionObject(node, core::vector3df(0, 0, 0));
        if (_lightSelector) {
            scene::ITriangleSelector* box = _smgr->createTriangleSelectorFromBoundingBox(node);
            _lightSelector->addTriangleSelector(box);
            box->drop();
        }
    } else if (collision == 2) {
        // The box reaches the hero as well, through the _selector nested in _playerSelector, so he
        // is not given a separate collision object here.
        scene::ITriangleSelector* box = _smgr->createTriangleSelectorFromBoundingBox(node);
        if (_selector)
            _selector->addTriangleSelector(box);
        if (_cameraSelector)
            _cameraSelector->addTriangleSelector(box);
        box->drop();
    }
    return node;
}

// The cube is made with an edge of 1, so the scale is its size in world units: a scale of (64, 32,
// 16) gives a box of just that size, centred on the position.
scene::IMeshSceneNode* Scene::addCollisionCube(core::vector3df position, core::vector3df scale,
                                               bool gravity)
{
    scene::IMeshSceneNode* cube = _smgr->addCubeSceneNode(
        1, nullptr, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
        core::vector3df(1, 1, 1));
    if (!cube)
        return nullptr;
    cube->setPosition(position);
    cube->setScale(scale);

    if (!_zarvel->getConfig()->debug) {
        // The box is never seen: it is not drawn at all (its selectors read
        // the place it is given now, as a hidden node is not moved by the
        // scene's frames). Back faces are culled already, front ones too,
        // should it be shown.
        cube->setMaterialFlag(video::EMF_FRONT_FACE_CULLING, true);
        cube->updateAbsolutePosition();
        cube->setVisible(false);
    } else {
        // With the other colours black, only the emissive blue is added to the picture, which
        // shows the box as a see-through blue shape.
        cube->setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
        video::SMaterial& m = cube->getMaterial(0);
        m.DiffuseColor = video::SColor(0);
        m.SpecularColor = video::SColor(0);
        m.AmbientColor = video::SColor(0);
        m.EmissiveColor = video::SColor(0, 0, 0, 128);
    }

    if (gravity) {
        // Only the player's selector gets the box. Tests against _selector, such as the probe in
        // floorSpotToward, pass through it.
        if (_playerSelector) {
            scene::ITriangleSelector* box = _smgr->createTriangleSelectorFromBoundingBox(cube);
            _playerSelector->addTriangleSelector(box);
            box->drop();
        }
    } else if (_player) {
        // Without gravity the hero bumps into the cube.
        _player->addCollisionObject(cube, core::vector3df(0, 0, 0));
    }
    return cube;
}

// Returns the first object of that name. On a miss, exist asks for null; otherwise the caller gets
// the one shared placeholder, so a second miss returns the same pointer and wipes the state set
// through the first.
Object* Scene::object(const char* name, bool exist)
{
    for (Object* o : _object)
        if (o && sameName(o->getName(), name))
            return o;
    if (exist)
        return nullptr;
    static_cast<Placeholder*>(_bufferObject.get())->reset();
    return _bufferObject.get();
}

// With exist the call is a plain question and a miss is silent. Without it a miss is logged and
// ends the run, but null is still returned, so the caller must be ready for it.
scene::ISceneNode* Scene::node(const char* name, bool exist)
{
    for (scene::ISceneNode* n : _node)
        if (n && sameName(n->getName(), name))
            return n;
    if (!exist)
        missing("Scene::node()", name);
    return nullptr;
}

object::SoundEmitter* Scene::sound(const char* name, bool exist)
{
    // An entity of that name that is no sound emitter counts as a miss.
    for (Object* o : _object)
        if (o && sameName(o->getName(), name))
            if (object::SoundEmitter* emitter = asSoundEmitter(o))
                return emitter;
    if (!exist)
        missing("Scene::sound()", name);
    return nullptr;
}

// Finds how far a thing can go from one place toward another before a wall, keeping margin clear
// of it. From x = 0 to a spot at 100 with a margin of 10, a wall at 80 gives 70, and a wall at 5
// gives 0, the starting place. With no wall in the way the spot is returned unchanged.
core::vector3df Scene::floorSpotToward(core::vector3df from, core::vector3df spot, f32 margin) const
{
    core::vector3df way(spot.X - from.X, 0, spot.Z - from.Z);
    // Measured on the floor plane only. A length of 0 must leave here, as the direction is found
    // by dividing by it.
    const f32 length = way.getLength();
    if (!_selector || length == 0)
        return spot;
    way /= length;
    const core::vector3df lift(0, DROP_PROBE_HEIGHT, 0);
    // Runs past the spot by the margin, so a wall just behind it counts too: in the same example a
    // wall at 105 pulls the result back to 95.
    const core::line3df probe(from + lift, from + lift + way * (length + margin));
    core::vector3df hit;
    if (!lineHits(_smgr->getSceneCollisionManager(), _selector, probe, &hit))
        return spot;
    const f32 room = core::vector3df(hit.X - from.X, 0, hit.Z - from.Z).getLength() - margin;
    const f32 reach = core::clamp(room, 0.0f, length);
    // The height is the spot's own; only X and Z are drawn back toward the start.
    return core::vector3df(from.X + way.X * reach, spot.Y, from.Z + way.Z * reach);
}

void Scene::missing(const char* lookup, const char* name)
{
    // The level cannot play on without it: the run ends as after an error.
    log(std::string(lookup) + " -> Unknown ID \"" + (name ? name : "") + "\" : not in " +
            entityFile(),
        true);
    _zarvel->setRun(false, true);
}

