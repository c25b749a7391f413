// Base of every place the hero can be in: map levels and, built on them,
// the cut-scenes. A scene owns the level geometry, the four collision
// selectors, the level entities and the lookups by name that scripts use;
// the scene handler owns the current one.
#pragma once

#include "core/shadermaterials.h"

#include <irrlicht.h>

#include <memory>
#include <string>
#include <vector>

class Zarvel;
class Game;
class Player;
class AIManager;
class ProgressManager;
class Inventory;
class Object;

namespace object {
class SoundEmitter;
}

// One running explosion: two volume lights, the upper one growing upward
// and its mirror image downward, and the fireball that rises over them.
struct Explosion {
    irr::scene::IVolumeLightSceneNode* node = nullptr;
    irr::scene::IVolumeLightSceneNode* node2 = nullptr;
    irr::scene::IBillboardSceneNode* fireball = nullptr;
    irr::video::SColor color = irr::video::SColor(0);
    int power = 0;
    int radius = 0;
    float timer = 0;   // age in ms
    bool flash = false;
};

// What reaches a position from a running explosion.
struct ExpRtr {
    irr::core::vector3df position;   // the explosion's centre
    int power = 0;
    int radius = 0;
    float height = 0;
};

// A billboard that glows by itself: added to what stands behind it, lit by
// nothing, out of the fog and the depth buffer, yet hidden by what stands
// before it. Null when the engine made none.
irr::scene::IBillboardSceneNode* addGlowBillboard(irr::scene::ISceneManager* smgr,
                                                  irr::scene::ISceneNode* parent,
                                                  irr::core::dimension2df size,
                                                  irr::core::vector3df position,
                                                  irr::video::ITexture* texture);

// A light's radius at or below zero counts as this one, so that no light
// parameter divides by zero.
const float SCENE_LIGHT_MIN_RADIUS = 0.001f;

class Scene {
public:
    explicit Scene(Zarvel* zarvel);
    virtual ~Scene();

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Loads the level: map levels fill _mapName and call load_base.
    virtual void load() = 0;
    // One frame of the scene; map levels call draw_base.
    virtual void draw() = 0;

    // The level's light. Its node scale carries the light's parameters for
    // the hero's light value: (1, radius, 0) for a global light, and
    // (1 / (1.5 radius), 0, 0) for a local one.
    irr::scene::ILightSceneNode* addLight(irr::core::vector3df position, float radius,
                                          irr::video::SColorf color, bool flare, bool global);
    // A static mesh. Collision 1: the hero bumps into it and the light
    // tests meet its box; 2: shots and the camera meet its box; anything
    // else: no collision. Null when the model cannot be loaded.
    irr::scene::IMeshSceneNode* addMesh(irr::core::vector3df position, std::string modelPath,
                                        std::string texturePath, int collision, int rotation,
                                        irr::core::vector3df scale);
    // An invisible box: with gravity the hero stands on it, without it he
    // bumps into it.
    irr::scene::IMeshSceneNode* addCollisionCube(irr::core::vector3df position,
                                                 irr::core::vector3df scale, bool gravity);
    // The ambient light, raised by the configured gamma. The first call of
    // a scene without shaders also brightens the lightmaps by it.
    void setAmbientLight(irr::video::SColor color);
    // Applies the level's fog again.
    void restoreFog();

    irr::core::vector3df getStartPosition() const { return _startPosition; }
    irr::core::vector3df getStartRotation() const { return _startRotation; }
    void setStartPosition(irr::core::vector3df position, irr::core::vector3df rotation)
    {
        _startPosition = position;
        _startRotation = rotation;
    }
    // The level node; an empty node when the level mesh could not be read.
    irr::scene::ISceneNode* getNode() const { return _mapNode; }
    irr::scene::ISceneNode* getSkybox() const { return _skybox; }
    irr::scene::IMetaTriangleSelector* getSelector() const { return _selector; }
    irr::scene::IMetaTriangleSelector* getPlayerSelector() const { return _playerSelector; }
    irr::scene::IMetaTriangleSelector* getLightSelector() const { return _lightSelector; }
    // Every light of the scene, in the order it made them (each one a node
    // of the scene graph until the scene change clears it).
    const std::vector<irr::scene::ILightSceneNode*>& getLights() const { return _light; }
    irr::scene::IMetaTriangleSelector* getCameraSelector() const { return _cameraSelector; }
    bool getDecals() const { return _decals; }
    irr::video::SColor getTextColor() const { return _textColor; }
    // Callers iterate the entities and append those they create; the scene
    // owns and deletes every entity of the list.
    std::vector<Object*>* getObject() { return &_object; }
    std::vector<irr::scene::ISceneNode*>* getNodeVector() { return &_node; }

    // Lookups by exact name, first match. With `exist` true a miss gives
    // null. With `exist` false the caller needs the thing: `object` then
    // gives the scene's placeholder entity (never null; it lives as long as
    // the scene), while `node` and `sound` log an error, end the run after
    // the frame and give null.
    Object* object(const char* name, bool exist = false);
    irr::scene::ISceneNode* node(const char* name, bool exist = false);
    object::SoundEmitter* sound(const char* name, bool exist = false);
    // The file whose entities the lookups search, for their error lines;
    // map levels and cut-scenes read an entity file.
    virtual std::string entityFile() const { return _mapName; }

    // Where a thing dropped from `from` toward `spot` comes to rest on floor
    // the hero can reach: the spot itself, or, when a wall stands before it
    // (or within `margin` beyond it), pulled back along the way to `margin`
    // short of that wall, never past `from`. Keeps the spot's height.
    irr::core::vector3df floorSpotToward(irr::core::vector3df from, irr::core::vector3df spot,
                                         irr::f32 margin) const;

    // Asks the map level to read every entity's dialog again at the end of
    // its frame.
    void reloadDialog() { _reloadDialog = true; }

    // Explosions: grenades, projectiles and the explosive charge start them;
    // characters, walls, the hero and scripts ask whether one reaches them.
    void explosion_createExplosion(irr::core::vector3df position, int power, int radius,
                                   irr::video::SColor colour, bool flash);
    // The oldest running explosion whose centre lies closer than a quarter
    // of its radius; null when none does.
    std::unique_ptr<ExpRtr> checkExplosion(irr::core::vector3df position) const;
    // The oldest running explosion's centre, or (0, -10000, 0).
    irr::core::vector3df getExplosionPosition() const;
    // A dust cloud at the position, within the configured limit.
    void battleDust_createDust(irr::core::vector3df position);
    // A bullet hit on a wall that the dust counts.
    void battleDust_setTargetPos(irr::core::vector3df position);

protected:
    // The error line of a needed node or sound that the scene lacks, and
    // the end of the run.
    void missing(const char* lookup, const char* name);
    // Level mesh, materials, fog, gamma, selectors, wall-hit particles and
    // module pointers; _mapName holds the mesh file name.
    void load_base();
    // The frame work every map level and cut-scene shares: the clocks, the
    // hero's shots on the walls, each entity's frame and the laser dot.
    void draw_base();
    // One hit ray of the hero's shot: where it meets the level, rock
    // particles and, where decals are allowed, a bullet hole. A ray that
    // meets nothing leaves no trace.
    void wallImpact(const irr::core::line3d<irr::f32>& sight);
    // The explosions' frame: growth, fading and removal.
    void explosion();
    // The dust's frame: shot counts turn into clouds, clouds grow and fade.
    void battleDust();
    // Where a ray 1000 units straight down from the position meets the
    // level; the position itself when it meets nothing.
    irr::core::vector3df groundBelow(irr::core::vector3df position) const;

    Zarvel* _zarvel;
    Game* _game;
    irr::IrrlichtDevice* _device;
    irr::video::IVideoDriver* _driver;
    irr::scene::ISceneManager* _smgr;
    Player* _player;
    AIManager* _aimgr;
    ProgressManager* _pmgr;
    Inventory* _inv;
    irr::scene::IAnimatedMesh* _map;
    irr::scene::ISceneNode* _mapNode;
    irr::scene::IMetaTriangleSelector* _selector;
    irr::scene::IMetaTriangleSelector* _playerSelector;
    irr::scene::IMetaTriangleSelector* _lightSelector;
    irr::scene::IMetaTriangleSelector* _cameraSelector;
    irr::scene::IParticleSystemSceneNode* _wallShot;
    irr::video::ITexture* _bullethole;
    irr::scene::ISceneNode* _skybox;
    // What `object` gives for a name it does not find; owned.
    std::unique_ptr<Object> _bufferObject;
    std::vector<Object*> _object;
    std::vector<irr::scene::ILightSceneNode*> _light;
    std::vector<irr::scene::ISceneNode*> _node;
    std::vector<irr::video::ITexture*> _texture;
    std::vector<irr::scene::ICameraSceneNode*> _camera;
    irr::core::vector3df _startPosition;
    irr::core::vector3df _startRotation;
    irr::video::SColor _textColor;
    irr::s32 _meshMat;
    irr::s32 _mapMat;
    // The level mesh file name, filled by the subclass before load_base.
    std::string _mapName;
    bool _decals;
    float _time;
    float _dTime;
    float _uTime;
    float _fogDensity;
    irr::video::SColor _fogColor;
    // Scratch values of level scripts and cut-scenes.
    bool _b0, _b1, _b2, _b3, _b4;
    int _i0, _i1, _i2, _i3, _i4;
    float _f0, _f1, _f2, _f3, _f4;
    int _random;
    float _menuTimer;
    bool _battleDustSystem;
    std::vector<irr::core::vector3df> _playerShots;
    std::vector<irr::core::vector3df> _targetShots;
    std::vector<irr::core::vector3df> _npcShots;
    float _pShotsTimer;
    float _tShotsTimer;
    float _nShotsTimer;
    bool _reloadDialog;
    bool _firstAmbientChange;
    std::vector<irr::scene::IVolumeLightSceneNode*> _vLight;
    std::vector<float> _vLightTimer;
    std::vector<Explosion> _explosion;

private:
    void bakeAmbientIntoLightmaps();

    // The level and its meshes use the shader materials (the settings ask
    // for them and the driver took both programs).
    bool _shaderMaterials;
    // The wall-hit particles have an emitter.
    bool _wallShotEmitting;
};
