// Owner of the current scene: creates it by name at a scene change (a
// cut-scene for the fixed cut-scene names, a map level for any other) and
// draws it every frame of the live game. Also keeps the current and the
// previous scene name, the play timer and the three master random values
// that the level files' spawn conditions share across scenes.
#pragma once

#include <irrlicht.h>

#include <string>

class Zarvel;
class Scene;

// Master random values: how many, and their range.
const int SCENE_MASTER_RANDOM_COUNT = 3;
const int SCENE_MASTER_RANDOM_MAX = 9;
// The play timer starts again at 0 past this many milliseconds (20 min).
const float SCENE_PLAY_TIME_CYCLE = 1200000.0f;
// The master random values are drawn anew at the first scene change after
// a random time between these (ms of scene drawing).
const int SCENE_MASTER_RANDOM_MIN_TIME = 60000;
const int SCENE_MASTER_RANDOM_MAX_TIME = 300000;

class SceneHandler {
public:
    explicit SceneHandler(Zarvel* zarvel);
    ~SceneHandler();

    SceneHandler(const SceneHandler&) = delete;
    SceneHandler& operator=(const SceneHandler&) = delete;

    // Creates the scene object for the name (the game loads it next); the
    // previous scene must have been deleted. Names are cut to 49 characters.
    void setScene(const char* sceneId);
    void deleteScene();
    // One frame of the current scene, and the timers.
    void draw();

    // The current scene; null between deleteScene and setScene.
    Scene* getScene() const { return _scene; }
    const char* getSceneId() const { return _sceneId.c_str(); }
    // "null" until the second scene.
    const char* getLastSceneId() const { return _lastSceneId.c_str(); }

    void generateMasterRandom();
    // -1 for an id outside 0 to 2.
    int getMasterRandom(int id) const;
    // Ignores an id outside 0 to 2 and a value outside 0 to 9.
    void setMasterRandom(int id, int value);

    float getPlayTime() const { return _pTimer; }
    void setPlayTime(float value) { _pTimer = value; }

    bool getNPCStateActive() const { return _npcStateActive; }
    void setNPCStateActive(bool b) { _npcStateActive = b; }

private:
    Zarvel* _zarvel;
    irr::IrrlichtDevice* _device;
    irr::scene::ISceneManager* _smgr;
    irr::video::IVideoDriver* _driver;
    Scene* _scene;
    std::string _sceneId;
    std::string _lastSceneId;
    int _masterRandom[SCENE_MASTER_RANDOM_COUNT];
    float _mrTimer;
    float _pTimer;
    int _mrChangeTime;
    bool _npcStateActive;
};
