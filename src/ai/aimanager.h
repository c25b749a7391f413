// The AI registry: one routine per AI-driven character of the current
// scene, run once per frame; the doors characters open and that block their
// sight; the junction network; and the level alarm.
#pragma once

#include <irrlicht.h>

#include <vector>

class Zarvel;
class Inventory;
class Path;
class Player;
class Scene;
struct Junction;

namespace object {
class NPC;
class Door;
} // namespace object

enum ROUTINE_TYPE {
    RT_ARACNEA = 0,
    RT_IARGATRICE,
    RT_PHULRA,
    RT_SOUL,
    RT_TRAI,
    RT_WRAITH,
    RT_FOLLOWER,
    RT_HUMAN,
    RT_ASLEEP,
    RT_STAND,
    RT_FOLLOWPATH,
    RT_FOLLOWPATH_TO,
    RT_CAMP,
    RT_CAMP_CROUCH,
    RT_CAMP_LYING_DOWN,
    RT_SPAWNER,
    RT_ELITE,
    RT_SCOUT,
    RT_COUNT
};

enum AI_STATE { AS_SCARED = 0, AS_NORMAL, AS_SEARCH, AS_ALERT, As_HIDDEN, AS_COUNT };

enum BEHAVIOR {
    BH_SCARED_ONVIEW = 0,
    BH_NEUTRAL,
    BH_NICE,
    BH_SUSPICIOUS,
    BH_HOSTILE,
    BH_COUNT
};

// The AI's record of one character. Times are ms of game time; junction
// values are junction ids.
struct Routine {
    object::NPC* npc = nullptr;
    Path* path = nullptr;
    ROUTINE_TYPE type = RT_HUMAN;
    BEHAVIOR behavior = BH_NEUTRAL;
    AI_STATE state = AS_NORMAL;
    int junction = 0;
    int lastJunction = 0;
    int startJunction = 0;
    int destJunction = -1;
    int startAngle = 0;
    // Junctions still to walk, front first.
    std::vector<int> savedPath;
    bool timerOn = false;
    float timer = 0;
    float lastSeenTimer = 100000;
    float catchTimer = 0;
    // Reaction pause: while above 0 the routine does not run.
    float wait = 0;
    float waitJunctionTimer = -1;
    bool reactWhileWaiting = false;
    float firstParameter = 0;
    irr::core::vector3df lastPlayerPosition = irr::core::vector3df(0, 0, 0);
    irr::core::vector3df lastPosition = irr::core::vector3df(0, 0, 0);
    // 0 not seen, 1 glimpsed, 2 seen.
    int playerVisible = 0;
    // 0 nothing to 5 an explosion.
    int playerAudible = 0;
    int distFrmPlayer = 0;
    // Scratch slots of the routine's states.
    int var[4] = {0, 0, 0, 0};
    bool bodySeen = false;
    bool blocked = false;
    bool canTalk = true;
    bool heardSomething = false;
    bool pathToStartJunction = false;
    bool searchAnimPlayed = false;
    bool scout = false;
    bool hidden = false;
    bool stayHidden = false;
    float attackTimer = 0;
    float hideTimer = 0;
    int campStance = 0;
    int lastHp = 0;
};

class AIManager {
public:
    // Starts with no routines and no alarm.
    explicit AIManager(Zarvel* zarvel);
    // Deletes the junction network it holds.
    ~AIManager();

    AIManager(const AIManager&) = delete;
    AIManager& operator=(const AIManager&) = delete;

    // --- registry (a new scene empties it) -----------------------------------
    void setScene(Scene* scene);
    // Takes ownership of the network of the map being loaded, which every
    // routine added afterwards walks; the network held before is deleted.
    void setPath(Path* gPath);
    Path* getPath() const { return _gPath; }
    // The behavior every routine added afterwards receives.
    void setBehavior(BEHAVIOR b) { _currentBehavior = b; }
    void addRoutine(object::NPC* object, ROUTINE_TYPE rtnType, int startJunction);
    void addDoor(object::Door* door);
    const std::vector<object::Door*>& getDoors() const { return _door; }

    // A copy of record `id`; an unknown id logs an error and gives an empty
    // record.
    Routine getRoutine(int id) const;
    // The record itself, valid until the next registration; an unknown id
    // logs an error and gives null.
    Routine* getPointerToRoutine(int id);
    // The same lookup without the error line, for callers that test.
    const Routine* findRoutine(int id) const;
    std::vector<Routine> getRoutineVector() const { return _routine; }
    int getRoutineCount() const { return static_cast<int>(_routine.size()); }

    bool getPlayerSeen() const { return _playerSeen; }
    // The alarm time left, in ms: above 0 while an alarm runs, 0 once it
    // has run out, -1 when none was ever raised (below 0: the scene has no
    // alarm system).
    void setAlarm(float alarm) { _alarm = alarm; }
    float getAlarm() const { return _alarm; }
    // Some registered character fired this frame.
    bool getShots() const;

    // The AI frame.
    void draw();
    // Debug view of every routine's network.
    void drawPath();

    // --- perception -------------------------------------------------------------
    int isPlayerVisible(int i);
    int isPlayerAudible(int i);
    bool isVectorVisible(int i, irr::core::vector3df v);

    // --- the routines' shared frames ------------------------------------------
    void humanAI(int i);
    void monsterAI(int i);

    // --- the human states -------------------------------------------------------
    void normalAI(int i);
    void searchAI(int i);
    void alertAI(int i);
    void scaredAI(int i);
    void eliteAI(int i);
    // Fires at the hero by the weapon's cadence; `move` lets him strafe.
    void attack(int i, bool move);
    // The companion keeps near the hero.
    void followerAI(int i);

    // --- the creatures' routines ----------------------------------------------
    // Each sets its creature's status and moves it; false when the creature
    // stands because another is in its way (and for the iargatrice's
    // alert), true otherwise.
    bool aracneaAI(int i);
    bool iargatriceAI(int i);
    bool phulraAI(int i);
    bool soulAI(int i);
    bool traiAI(int i);
    bool wraithAI(int i);

    // --- navigation -------------------------------------------------------------
    void findPathTo(int i, irr::core::vector3df target, int dJunction);
    bool followSavedPath(int i, int speed);
    void followPath(int i, int speed);
    void handle_junctions(int i);
    void nextJunction(int i);
    void filterJunctions(int i, std::vector<int> type, int lastJunction);
    int getNearestJunction(int i, bool set, irr::core::vector3df target, bool nocollision);
    int getCoverJunctionFrom(int i, irr::core::vector3df target);
    void nextJunctionAwayFrom(int i, irr::core::vector3df target);
    void followPathAwayFrom(int i, irr::core::vector3df target);
    void nextJunctionTo(int i, irr::core::vector3df target);
    void followPathTo(int i, irr::core::vector3df target);
    Junction getActualJunction(int i) const;
    Junction getLastJunction(int i) const;
    void handle_doors(int i);

    // --- coordination -----------------------------------------------------------
    void handle_npc(int i);

private:
    // The creature or companion routine of the record's type.
    void dispatchMonster(int i);
    // Routine i exists and is not blocked; a blocked creature stands.
    bool creatureMayGo(int i, const char* operation);
    // How far the creature of routine r stands from a point.
    static irr::f32 distanceTo(const Routine& r, irr::core::vector3df point);

    // The human states by the record's state (the elite's own routine first).
    void dispatchHuman(int i);
    // Hurt since the last AI frame.
    bool hurt(const Routine& r) const;
    irr::core::vector3df heroPosition() const;
    void takeCampStance(Routine& r);
    // A guard who was hit: alert, heading for cover from the hero.
    void takeCover(int i);
    void backToNormal(Routine& r);

    // Routine i exists; else an error line names the operation.
    bool known(int i, const char* operation) const;
    // The segment meets the level geometry; with `doors`, or a registered
    // door.
    bool blocked(const irr::core::line3df& segment, bool doors) const;
    // The record's network: its own, else the manager's.
    Path* pathOf(const Routine& r) const;
    // The network of routine i; null when i is unknown (the error line names
    // the operation) or the routine has no network.
    Path* knownPath(int i, const char* operation) const;
    // Goes to junction c: the current leg starts where the last one ended.
    static void goTo(Routine& r, int c);
    // The character leaves the level at an exit.
    static void leaveLevel(object::NPC* npc);
    float frameTime() const;

    Zarvel* _zarvel;
    Player* _player;
    irr::IrrlichtDevice* _device;
    irr::scene::ISceneManager* _smgr;
    irr::video::IVideoDriver* _driver;
    Inventory* _inv;
    irr::scene::ITriangleSelector* _mapSelector;
    Scene* _scene;
    std::vector<Routine> _routine;
    std::vector<object::Door*> _door;
    Path* _gPath;
    BEHAVIOR _currentBehavior;
    float _time;
    float _dTime;
    float _alarm;
    bool _playerSeen;
    bool _knifeAttack;
    bool _stunAttack;
    // The action key was held at the last talk check: one press of it talks
    // to one character.
    bool _actionHeld;
};
