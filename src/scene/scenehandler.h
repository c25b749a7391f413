// Owner of the current scene: creates it by name at a scene change (a
// cut-scene for the fixed cut-scene names, a map level for any other) and
// draws it every frame of the live game. Also keeps the current and the
// previous scene name, the play timer and the three master random values
// that the level files' spawn conditions share across scenes.
#pragma once

#include <irrlicht.h>

#include <string>
#include <vector>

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

// What a map remembers of one of its characters after the hero left.
enum STA_TO_RESTORE {
    STR_NONE = 0,
    STR_STUNNED,
    STR_DEAD,
    STR_SCARED,
    STR_SEARCH,
    STR_ALERT,
    STR_COUNT
};

// How long each state is remembered (ms of play).
const float NPC_STATE_STUNNED_TIME = 180000.0f;
const float NPC_STATE_DEAD_TIME = 300000.0f;
const float NPC_STATE_SCARED_TIME = 120000.0f;
const float NPC_STATE_SEARCH_TIME = 120000.0f;
// A body remembered with less time than this left has flies over it.
const float NPC_STATE_FLIES_BELOW = 150000.0f;

struct NPCState {
    std::string name;     // the entity's name in its map
    std::string sceneId;  // the map it belongs to
    irr::core::vector3df position = irr::core::vector3df(0, 0, 0);
    int angle = 0;
    int state = STR_NONE;
    float timer = 0;
    // The end frame of the animation when saved: the pose to freeze.
    int frame = 0;
};

// What the cut-scenes remember from one playing to the next in a game:
// Lyria's blinks, the prison's shots, the vision's flashes.
struct CutSceneMemory {
    // "50_lyria01": the blink clock (ms) and whether her eyes are closed.
    float lyriaTimer = 0;
    bool lyriaBlink = false;
    // "50_prison": Lyria's blink clock (ms) and the shots heard (0 to 5).
    float prisonLyriaTimer = 0;
    int prisonShots = 0;
    // "50_vision": ms since the last roll for a flash, and how long the
    // current flash lasts.
    float visionTimer = 0;
    float visionDuration = 0;
};

class SceneHandler {
public:
    explicit SceneHandler(Zarvel* zarvel);
    ~SceneHandler();

    SceneHandler(const SceneHandler&) = delete;
    SceneHandler& operator=(const SceneHandler&) = delete;

    // Creates the scene object for the name (the game loads it next); the
    // previous scene must have been deleted. Names are cut to 49 characters.
    void setScene(const char* sceneId);
    // Whether setScene would find something to load under the name: one of
    // the cut-scenes, or a level whose "<name>.bsp" the file system holds.
    static bool knows(irr::io::IFileSystem* files, const std::string& sceneId);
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

    // How long the hero has been on the test course since its last charge
    // for being seen (ms); it runs on over the course's scenes.
    float getCourseTimer() const { return _courseTimer; }
    void setCourseTimer(float ms) { _courseTimer = ms; }

    bool getNPCStateActive() const { return _npcStateActive; }
    void setNPCStateActive(bool b) { _npcStateActive = b; }

    // How long the hero has been out in Teira's cold since it last hurt
    // him (ms); it runs on over the realm's scenes.
    float getColdTimer() const { return _coldTimer; }
    void setColdTimer(float ms) { _coldTimer = ms; }

    // --- the characters' memory between scenes (scenehandler_npcstate.cpp) ---
    // Records the current map's humans before it is deleted.
    void saveNPCState();
    // Pass 1 lays out bodies after the load; pass 2 restores moods in the
    // frame after.
    void restoreNPCState(int pass);
    // Ages the records; the front one goes once expired.
    void handleNPCState();
    void clearNPCState() { _npcState.clear(); }

    CutSceneMemory& getCutSceneMemory() { return _cutSceneMemory; }
    const std::vector<NPCState>& getNPCStates() const { return _npcState; }

private:
    CutSceneMemory _cutSceneMemory;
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
    float _coldTimer;
    float _courseTimer;
    bool _npcStateActive;
    std::vector<NPCState> _npcState;
};
