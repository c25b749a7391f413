// The hero: his scene nodes, health, input flags and condition state, the
// stealth values the AI reads, and the damage shown on his model. The game
// creates him once per game and rebuilds his nodes at every scene.
#pragma once

#include "core/soundlistener.h"
#include "player/playershadercallback.h"

#include <irrlicht.h>

#include <memory>
#include <vector>

class Zarvel;
class Game;
class Inventory;
class Scene;
class Weapon;
class CSound;
struct GameConfig;

// Lets a test read and set the fields that no operation exposes; each test
// file specialises it with a tag of its own.
template <typename Tag>
struct PlayerTestAccess;

// 0..19 index the input flags that the in-game input, scripts and
// equipment set; 21..35 are the condition states of _gState and _stance.
enum PLAYER_STATES {
    STA_STAND = 0,
    STA_MOVE_FORWARD,
    STA_MOVE_BACKWARD,
    STA_MOVE_LEFT,
    STA_MOVE_RIGHT,
    STA_ACTION,
    STA_ACTION2,
    STA_CATCH,
    STA_SWITCH_WEAPON,
    STA_LEFT_STANCE,
    STA_USE_POWER,
    STA_RELOAD,
    STA_AIM,
    STA_CROUCH,
    STA_RUN,
    STA_DISCRETE,
    STA_JUMP,
    STA_WHISPER,
    STA_SCOPE,
    STA_ASK_INFO,
    STA_ACTIVE_COUNT,
    STA_C_NORMAL,
    STA_C_PAUSE,
    STA_C_PAUSE_AIMING,
    STA_C_MELEE,
    STA_C_AIMING,
    STA_C_RELOADING,
    STA_C_CROUCHING,
    STA_C_LYING_DOWN,
    STA_C_JUMPING,
    STA_C_FALLING,
    STA_C_WALLING,
    STA_C_CARRYING_BODY,
    STA_C_CATCHING,
    STA_C_WOUNDED,
    STA_C_INDIALOG,
    STA_COUNT
};

// The hero's weapon slots, and the first-person hand markers.
const int PLAYER_WEAPON_NODE_COUNT = 3;
const int PLAYER_HAND_NODE_COUNT = 2;
// Levels of each damage overlay above the clean one.
const int PLAYER_OVERLAY_LEVELS = 3;
// Health of a fresh hero, and his maximum.
const int PLAYER_MAX_HP = 70;
// The last frame of the death animation.
const int PLAYER_DEATH_LAST_FRAME = 368;
// How far the camera pivot stands to the side of the aiming shoulder.
const int PLAYER_SHOULDER_OFFSET = 24;

class Player : public SoundListener {
public:
    // The inventory must exist: the hero takes it from the game.
    explicit Player(Zarvel* zarvel);
    ~Player();

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // --- lifecycle ---------------------------------------------------
    // Builds the hero's nodes, materials and sounds for the scene being
    // entered (the scene graph is empty at that point).
    void load();
    // Places the hero at the scene's start, with collision against it.
    void setScene(Scene* scene);
    // One frame of the hero.
    void draw();
    // Lets go of the emitters and collision animators before the scene
    // graph is cleared; the nodes themselves go with the graph.
    void clear();

    // --- collision -----------------------------------------------------
    // Each makes the hero collide with the triangles of its source and
    // returns the new animator (kept in the collision list too); null
    // before the hero has a node.
    irr::scene::ISceneNodeAnimatorCollisionResponse*
    addCollisionObject(irr::scene::IMeshSceneNode* node, irr::core::vector3df gravity);
    irr::scene::ISceneNodeAnimatorCollisionResponse*
    addCollisionObject(irr::scene::ITriangleSelector* selector, irr::core::vector3df gravity);
    irr::scene::ISceneNodeAnimatorCollisionResponse*
    addCollisionObject(irr::scene::IAnimatedMeshSceneNode* node, irr::core::vector3df gravity);
    std::vector<irr::scene::ISceneNodeAnimator*>* getCollisionObjects()
    {
        return &_collisionObject;
    }
    irr::scene::ISceneNodeAnimatorCollisionResponse* getSceneCollisionAnimator() const
    {
        return _sceneCollisionAnimator;
    }
    // Whether the level collision lets him fall; false without one.
    bool getIsFalling() const;

    // --- state ---------------------------------------------------------
    // Input flag 0..19; any other index reads false.
    bool getState(int state) const;
    // Ignored for an index outside 0..19, and in cinematic mode unless
    // forced.
    void setState(int state, bool value, bool force = false);
    int getGState() const { return _gState; }
    void setGState(int state) { _gState = state; }
    int getStance() const { return _stance; }
    void setStance(int stance) { _stance = stance; }
    bool getActive() const { return _active; }
    void setActive(bool b) { _active = b; }
    void setCameraActive(bool b) { _cameraActive = b; }
    // In cinematic mode his input flags are ignored unless forced.
    bool getCinematicMode() const { return _cinematicMode; }
    void setCinematicMode(bool b) { _cinematicMode = b; }
    // Whether his weapons and equipment can be used.
    bool getCanKill() const { return _canKill; }
    void setCanKill(bool b) { _canKill = b; }
    bool getCanJump() const { return _canJump; }
    void setCanJump(bool b) { _canJump = b; }
    // Non-zero: played as the alternative character, from the next load.
    int getSurajaGuy() const { return _surajaGuy; }
    void setSurajaGuy(int s) { _surajaGuy = s; }
    bool getFirstPerson() const { return _firstPerson; }
    // He fired this frame.
    bool shot() const { return _shoot; }
    irr::core::vector3df getTarget() const { return _target; }
    void setTransparence(bool b) { _transparence = b; }
    // Mouse position, 0..1 on each axis; mirrored when the active camera
    // shows a mirrored view (negative field of view).
    void setCursorPosition(irr::core::position2d<float> pos);

    // Shows a text over his head for `time` milliseconds.
    void setMessage(const wchar_t* message, float time);

    // --- nodes -----------------------------------------------------------
    irr::scene::IAnimatedMeshSceneNode* getNode() const { return _node; }
    irr::scene::IBillboardSceneNode* getLaserNode() const { return _billboard; }
    // The laser dot moves to where his sight meets `selector`'s triangles;
    // it stays where it was when the sight misses them.
    void pointLaserAt(irr::scene::ITriangleSelector* selector);
    // Null for a slot outside 0..2.
    irr::scene::IMeshSceneNode* getWeaponNode(int slot) const;
    irr::scene::IMeshSceneNode* getActiveWeaponNode() const;
    irr::scene::ICameraSceneNode* getCameraNode() const { return _camera; }
    irr::scene::ISceneNode* getCameraCenterNode() const { return _camCntrNode; }
    void setKnifeVisible(bool b);

    // --- weapons ---------------------------------------------------------
    int getActiveSlot() const { return _activeSlot; }
    // Makes the slot (0..2; others are refused) the active one and draws
    // its weapon.
    void setSlot(int slot);

    // --- health ----------------------------------------------------------
    int getHp() const { return _hp; }
    int getMaxHp() const { return _maxHp; }
    // Capped at the maximum; a negative bonus is not floored.
    void addHp(int bonus);
    // Ignored while in a dialog, a takedown or frozen; the vests soften
    // the blow unless forced; with the sound, also the HUD's hit flash and
    // the end of a hold or a carry.
    void remHp(int malus, bool playSound, bool force);
    void setHp(int value);

    // --- damage overlays ---------------------------------------------------
    void hdt_setDustLevel(int level) { _dustLevelToSet = level; }
    void hdt_addBlood(int a);
    void hdt_exposedToDust();
    void hdt_reset();
    // Raises the overlays by what he went through; once per frame.
    void hdt();

    // --- movement and probes -----------------------------------------------
    // Plays the frame loop; a request equal to the last one changes nothing.
    void animate(int start, int end, int speed, bool repeat);
    // One turning step toward the yaw; returns what was left to turn before
    // the step (current minus target), 0 when aligned.
    int alignToAngle(int angle, bool relativeToCam);
    void move(int angle, int speed, bool relativeToCam, bool force);
    // One step toward the point; true once there.
    bool moveTo(irr::core::vector3df target, int speed);
    // One step along the path ("run", "walk", "discrete", "lying_down");
    // true once, after its last point was reached.
    bool followPath(const irr::core::array<irr::core::vector3df>& a, const char* stance);
    int faceVector(irr::core::vector3df vec);
    int faceNode(irr::scene::ISceneNode* fNode);
    // A probe `length` ahead, `height` above his feet and `offset` to his
    // right.
    irr::core::line3d<float> getLine(int length, bool draw, int height, int offset) const;
    irr::core::line3d<float> getLine(irr::core::vector3df end, bool draw, int height) const;

    // --- light, noise and aim -------------------------------------------------
    void setLightFactor();
    int getLightFactor() const { return _lightFactor; }
    // 0 (silent) to 5 (gunshot).
    int getNoiseFactor() const;
    // The aim line from the camera; spread at random unless clean.
    irr::core::line3d<float> getSight(bool clean) const;

    // --- the ear positional sound hears with -------------------------------
    irr::scene::ISceneNode* listenerNode() const override { return _node; }
    bool listenerAims() const override { return getState(STA_AIM); }
    irr::core::vector3df listenerSight() const override { return getSight(true).end; }

    // --- per-frame handlers ------------------------------------------------
    void handle_states();
    void handle_jump();
    void handle_camera();
    void handle_weapons();
    void handle_tracking();

private:
    template <typename Tag>
    friend struct PlayerTestAccess;

    // The inventory's weapon of the active slot.
    Weapon* activeWeapon() const;
    // An attribute of the active weapon; 0 without one.
    int activeWeaponAttribute(const char* key) const;
    // A new model node takes the next animation request in full.
    void forgetAnimation();
    // Shared by the three collision forms.
    irr::scene::ISceneNodeAnimatorCollisionResponse*
    addCollisionAnimator(irr::scene::ITriangleSelector* selector, irr::core::vector3df gravity);
    // One step along the node's yaw, unless a jump runs into a wall.
    bool stepForward(float distance, float angle);
    // Display modes of the hero and his weapons (0..5, see draw).
    void applyDisplayMode(int mode);
    void setOverlay(int layer, int level);
    // The hero's opaque look: with the damage layers only while one of them
    // shows; a clean hero is drawn the same without reading them.
    irr::s32 cartoonLook() const;
    // Puts the opaque look that suits the damage on the hero, unless he is
    // drawn otherwise (see-through, x-ray).
    void showDamageLayers();

    Zarvel* _zarvel;
    Game* _game;
    Inventory* _inv;
    irr::IrrlichtDevice* _device;
    irr::video::IVideoDriver* _driver;
    irr::scene::ISceneManager* _smgr;
    GameConfig* _config;
    irr::scene::IAnimatedMeshSceneNode* _node;
    irr::scene::ISceneNode* _lightSphere;
    irr::scene::ITextSceneNode* _message;
    irr::video::ITexture* _texture;
    irr::scene::IAnimatedMesh* _mesh;
    irr::scene::ICameraSceneNode* _camera;
    irr::scene::ISceneNode* _camCntrNode;
    irr::scene::ISceneNode* _armPositionNode;
    irr::scene::IMeshSceneNode* _wNode[PLAYER_WEAPON_NODE_COUNT];
    irr::scene::IMeshSceneNode* _fpsHandNode[PLAYER_HAND_NODE_COUNT];
    irr::scene::IMeshSceneNode* _knifeNode;
    irr::scene::IBillboardSceneNode* _billboard;
    irr::scene::IParticleSystemSceneNode* _bloodEffect;
    irr::scene::IParticleEmitter* _emitter;
    irr::scene::IMeshSceneNode* _shadow;
    irr::scene::IParticleSystemSceneNode* _shellPs;
    irr::scene::IParticleEmitter* _shellEm;
    irr::scene::IBillboardSceneNode* _gunFlash;
    PlayerShaderCallBack* _callback;
    // The hero's look with the damage layers (when the setting shows them),
    // the same look without them for a clean hero, and the see-through one.
    irr::s32 _cartoonMat;
    irr::s32 _cartoonMatClean;
    irr::s32 _cartoonMatTransp;
    irr::s32 _weaponMat;
    irr::s32 _weaponMatTransp;
    irr::scene::ITriangleSelector* _selector;
    irr::scene::ISceneNodeAnimatorCollisionResponse* _sceneCollisionAnimator;
    std::vector<irr::scene::ISceneNodeAnimator*> _collisionObject;
    int _activeSlot;
    int _hp;
    int _maxHp;
    int _gState;
    int _lastGState;
    irr::core::vector3df _lastPosition;
    std::unique_ptr<bool[]> _state;
    std::unique_ptr<bool[]> _lastState;
    float _time;
    float _dTime;
    float _uTime;
    float _pTime;
    float _wTime;
    irr::core::position2d<float> _cursorPosition;
    irr::core::position2d<float> _cursorCenter;
    irr::core::vector3df _target;
    bool _transparence;
    bool _transparent;
    bool _shoot;
    bool _reload;
    bool _active;
    bool _cameraActive;
    bool _cinematicMode;
    bool _headTracking;
    bool _bleeding;
    bool _whisper;
    int _jumpForce;
    int _jumpStep;
    float _jumpSpeed;
    float _jumpTimer;
    float _baseY;
    bool _showShadow;
    int _wallAngle;
    int _lightFactor;
    // Whether the way from his eye to each of the scene's lights is open,
    // found once a frame by setLightFactor (0 not yet, 1 open, 2 blocked).
    std::vector<unsigned char> _lightRays;
    int _stance;
    bool _leftStance;
    int _fpIterator;
    bool _canKill;
    bool _canJump;
    int _surajaGuy;
    bool _firstPerson;
    Weapon* _activeWeapon;
    std::unique_ptr<CSound> _footStep;
    std::unique_ptr<CSound> _jumpEnd;
    std::unique_ptr<CSound> _switchWeapon;
    std::unique_ptr<CSound> _playerTouched;
    int _bloodLevel;
    int _woundsLevel;
    int _dustLevel;
    int _dustLevelToSet;
    int _bloodCount;
    float _battleDustTimer;
    float _lyingDownTimer;
    irr::video::ITexture* _bloodTex[PLAYER_OVERLAY_LEVELS];
    irr::video::ITexture* _woundsTex[PLAYER_OVERLAY_LEVELS];
    irr::video::ITexture* _dustTex[PLAYER_OVERLAY_LEVELS];

    // --- combat and grab states (player_combat.cpp) ---------------------
    // The state machine runs each in its condition state: reloading,
    // aiming (`changed`: some input flag differs from the previous frame),
    // holding a hostage, carrying a body.
    void handle_reloading();
    void handle_aiming(bool changed);
    void handle_catching();
    void handle_carrying();
    // At the start of each hero frame (from handle_weapons): out of both
    // grab sequences, the next one starts from its first phase.
    void combat_frameStart();

    // --- state machine, movement and jump (player_states.cpp, player_moves.cpp)
    // Moves him by the held direction keys at `speed` (camera-relative with
    // turning, or strafing along his facing); false when no direction is
    // followed.
    bool handle_moves(int speed, bool relativeToCam);

    // --- kept from one frame to the next for the hero's life, which is the
    // game's: a new model node at a scene change finds them as they were.
    // The display mode last applied (draw).
    int _displayMode = -1;
    // Explosion damage waits this long before it can hurt again (ms).
    float _expTimer = 0.0f;
    // Recoil kick and first-person sway (handle_weapons).
    float _wRel = 0.0f;
    float _wMove = 0.0f;
    bool _wMoveUp = false;
    // Milliseconds in the air with no ground close below.
    float _fallTimer = 0.0f;
    // The arc of the jump under way.
    float _jumpElevation = 56.0f;
    float _jumpDuration = 300.0f;
    // Sideways shift of the camera pivot over the aiming shoulder:
    // positive to his right.
    int _camXOffset = PLAYER_SHOULDER_OFFSET;
    // How long the shoulder key has been held while aiming (ms); -1 after a
    // first-person switch until the key is let go.
    float _switchStanceTimer = 0.0f;
    // Phase (0, 1, 2) of the hostage or carried-body sequence, and which of
    // the two sequences it belongs to.
    int _grabStep = 0;
    int _grabSequence = 0;
    // The last animation request, as the model node was given it. A new
    // model node has seen none of it, so load makes the next request go
    // through in full.
    struct AnimationRequest {
        int start = 0;
        int end = 0;
        int speed = 0;
        bool repeat = false;
        bool forwarded = true;
    };
    AnimationRequest _lastRequest;
};
