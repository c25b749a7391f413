// The base of every character, human or creature: the animated body, the
// collision cube that stops the hero, the level collision, hit points and
// wounds, the status the AI sets, the hit zones, blood and sparks, the bark
// above the head and the two hit sounds all characters share.
#pragma once

#include "objects/object.h"

#include <irrlicht.h>

#include <memory>
#include <string>
#include <vector>

class CSound;
struct ExpRtr;

enum OBJ_STATE {
    OS_NONE = 0,
    OS_STAND,
    OS_MOVE_FORWARD,
    OS_MOVE_BACKWARD,
    OS_MOVE_LEFT,
    OS_MOVE_RIGHT,
    OS_ATTACK,
    OS_ATTACK_POSITION,
    OS_ATTACK_MOVE,
    OS_ATTACK_CROUCH,
    OS_ATTACK_LYING_DOWN,
    OS_ATTACK_NOLEGS,
    OS_WOUNDED,
    OS_RELOAD,
    OS_SEARCH,
    OS_SPEAK,
    OS_SCARED,
    OS_RUN,
    OS_RUN_SCARED,
    OS_DODGE,
    OS_SURPRISED,
    OS_SURPRISED_LONG,
    OS_SEARCH_ANIM,
    OS_CAUGHT,
    OS_ATTACKED_MELEE,
    OS_KILLED,
    OS_CARRIED,
    OS_ANIMATE,
    OS_FLY,
    OS_LAND,
    OS_EAT,
    OS_SLEEP,
    OS_NOLEGS,
    OS_COUNT
};

// The hit zones; also the index of the wound flags. The bare torso has no
// zone of its own: a hit there resolves to the character's base zone.
enum NPC_BODYPART_TYPE {
    NBT_NONE = 0,
    NBT_HEAD,
    NBT_THROAT,
    NBT_LEFTARM,
    NBT_RIGHTARM,
    NBT_LEFTLEG,
    NBT_RIGHTLEG,
    NBT_BACK,
    NBT_KEVLAR,
    NBT_ARMOR,
    NBT_COUNT
};

// Hit-point markers of special deaths; anything at or below 0 is dead.
const int NPC_HP_INSTANT_KILL = -111;
const int NPC_HP_SHOTGUN_KILL = -112;
const int NPC_HP_THROWN_AGAIN = -113;

// A bark stays this long (ms) unless something hides it first.
const float NPC_BARK_TIME = 5000.0f;
// The length of a mesh path, as the 50-character field kept it.
const std::size_t NPC_MESH_PATH_LENGTH = 49;

struct BodyPart {
    int type = NBT_NONE;
    // A cube on a joint of the body, with a selector set on it.
    irr::scene::IMeshSceneNode* node = nullptr;
};

namespace object {

class NPC : public Object {
public:
    explicit NPC(Zarvel* zarvel);
    ~NPC() override;

    // Builds the character in the current scene. Without its mesh the
    // character stays inert: an error line, no body, inactive.
    void load_npc(irr::core::vector3df position);
    // Called first by every character class in its draw. True when the
    // class must do nothing more this frame: the stop-time power freezes
    // the character, or it has no body.
    bool draw_npc();

    // --- hit zones and collisions ---------------------------------------
    void addBodyPart(int type, irr::scene::IMeshSceneNode* node);
    // The type of the first zone the line touches, NBT_NONE for none.
    int checkBodyParts(irr::core::line3d<irr::f32> line) const;
    void addPlayerCollision();
    void removePlayerCollision();
    virtual void addSceneCollision();
    void removeSceneCollision();
    // The hit sounds every character shares (see SceneShared); null
    // before the first character's load in the scene.
    CSound* fleshSound() const;
    CSound* ricochetSound() const;

    // --- motion and animation -----------------------------------------------
    void move(int angle, int speed);
    bool moveTo(irr::core::vector3df target, int speed);
    bool moveTo(irr::scene::ISceneNode* node, int speed);
    int faceVector(irr::core::vector3df vec);
    int faceNode(irr::scene::ISceneNode* fNode);
    // One turning step towards the yaw; the difference before the step.
    int alignToAngle(int angle);
    // Asks the class to turn the head towards the node for this frame.
    void headFaceNode(irr::scene::ISceneNode* fNode);
    // Applied only when the frames or the scaled speed change.
    void animate(int start, int end, int speed, bool repeat);
    // A new loop blends from the pose shown (see Human::settleJoints).
    void startBlend();
    void setStartAnimation(int start, int end, int speed, bool repeat);

    // --- damage, barks, blood ----------------------------------------------
    void getTouched();
    void drawAutoMessage(const char* text);
    void addBlood(irr::core::vector3df pos, irr::core::vector3df dir, float time,
                  const char* bone);
    void stopBlood();

    // --- accessors -----------------------------------------------------------
    irr::scene::IAnimatedMeshSceneNode* getNode() const { return _node; }
    int getStatus() const { return _status; }
    // A value outside OBJ_STATE is refused with an error line.
    void setStatus(int status);
    irr::scene::ISceneNodeAnimator* getPlayerCollisionAnimator() const
    {
        return _playerCollision;
    }
    irr::scene::IParticleSystemSceneNode* getBloodEffect() const { return _bloodEffect; }
    bool shot() const { return _shot; }
    bool getAi() const { return _ai; }
    void setAi(bool ai) { _ai = ai; }
    int getHp() const { return _hp; }
    int getMaxHp() const { return _maxHp; }
    void setHp(int hp)
    {
        if (hp > _maxHp)
            _maxHp = hp;
        _hp = hp;
    }
    void setMaxHp(int maxHp) { _maxHp = maxHp; }
    bool getNocturnalVision() const { return _nocturnalVision; }
    bool getConeVision() const { return _coneVision; }
    int getDodge() const { return _dodge; }
    void setDodge(int dodge) { _dodge = dodge; }
    void stun() { _stunned = true; }
    void wakeUp() { _stunned = false; }
    bool getStunned() const { return _stunned; }
    bool getWounded(int bodypart) const
    {
        return bodypart >= 0 && bodypart < NBT_COUNT && _wound[bodypart];
    }
    int getRoutineId() const { return _routineId; }
    void setRoutineId(int id) { _routineId = id; }
    void setImmortal(bool immortal) { _immortal = immortal; }

protected:
    // The collision with the current scene's level by an ellipsoid of these
    // radii, the body's feet its lowest point; none when there is one.
    void addLevelCollision(irr::core::vector3df ellipsoid);
    // The mesh path, cut to NPC_MESH_PATH_LENGTH.
    void setMeshPath(const std::string& path);
    // The emitters and affectors of the blood and sparks systems, by the
    // violence and decals settings.
    void loadBloodEffects();
    void bloodBurst(irr::core::vector3df point, const irr::core::triangle3df& triangle,
                    bool multiple);
    void sparksBurst(irr::core::vector3df point, const irr::core::triangle3df& triangle);
    void bleed();
    // The body node or the named joint; the scene root for an unknown name.
    irr::scene::ISceneNode* boneNode(const char* bone) const;
    // The collision cube's normal shape, from the feet up.
    void shapeCollisionCube(irr::f32 height, irr::f32 centre);
    // The x-ray look on or off by the equipment in use.
    void applyXRay();
    // One projectile of the hero's shot; false when the intake must end
    // (the character dodged).
    bool takeProjectile(irr::scene::ITriangleSelector* body);
    void takeExplosion();
    // The body is being thrown back by a blast or a shotgun.
    bool thrown() const;
    bool arcade() const;

    irr::scene::IAnimatedMeshSceneNode* _node;
    // The box the hero bumps into: a frame that follows the body and is
    // never drawn (a visible cube in debug mode).
    irr::scene::ISceneNode* _collisionNode;
    irr::video::SMaterial _material;
    irr::scene::ITriangleSelector* _selector;
    irr::scene::ISceneNodeAnimatorCollisionResponse* _sceneCollision;
    irr::scene::ISceneNodeAnimator* _playerCollision;
    irr::scene::IParticleSystemSceneNode* _bloodEffect;
    irr::scene::IParticleSystemSceneNode* _sparksEffect;
    irr::scene::IParticleEmitter* _em;
    irr::scene::IParticleEmitter* _emShtg;
    irr::scene::IParticleEmitter* _emw;
    irr::scene::IParticleEmitter* _sparksEm;
    irr::core::vector3df _bloodDir;
    irr::core::vector3df _boundingBox;
    irr::scene::ITextSceneNode* _autoMessage;
    std::vector<BodyPart> _bodypart;
    int _baseBP;
    irr::core::vector3df _headAngle;
    irr::core::vector3df _lastHeadAngle;
    bool _shot;
    bool _headTurned;
    bool _updateHeadAngle;
    int _status;
    bool _ai;
    bool _specificBlood;
    int _hp;
    int _maxHp;
    int _lastStart, _lastEnd, _lastSpeed;
    // A character whose joints the engine animates and reads back while
    // no blend or turned head needs them (Human::settleJoints), and when
    // the last blend is over, by the device's clock.
    bool _jointsAtRest = false;
    irr::u32 _blendUntil = 0;
    bool _immortal;
    std::string _meshPath;
    // When the bark was shown: a clock of its own, apart from the floating
    // message's.
    float _tTime;
    float _bleedTimer;
    float _bleedDuration;
    bool _startAnim;
    bool _stunned;
    int _routineId;
    int _dodge;
    int _dodgeAnim;
    std::unique_ptr<ExpRtr> _expRtr;
    bool _nocturnalVision;
    bool _coneVision;
    bool _dontspeak;
    bool _wound[NBT_COUNT];
};

} // namespace object
