// The bird: a small flying animal that lives in a box around where it was
// put. It flies random headings, climbs and glides, comes down to land,
// walks or stands on the ground and takes off again after a while, or at
// once when the hero comes within 128 units or fires a loud shot. With an
// attack range it dives at the hero once each time he comes within it and
// pecks him. Any hit kills it and its body drops to the ground. A model
// whose path holds "fly" makes it a fly: it beats its wings faster, never
// glides, climbs less steeply and buzzes.
#pragma once

#include "creatures/creature.h"

#include <string>

namespace object {

// The box reaches this many times the limit up and down.
const int BIRD_BOX_HEIGHT = 20;
// A hero this close (or a loud shot) makes a grounded bird take off.
const float BIRD_SCARE_DISTANCE = 128.0f;
// Within this of the hero the dive keeps its last aim.
const float BIRD_DIVE_AIM = 96.0f;
// The longest dive, in ms.
const float BIRD_DIVE_TIME = 3000.0f;
// Its heading while it stands on the ground.
const int BIRD_STANDING = 360;

class Bird : public Creature {
public:
    explicit Bird(Zarvel* zarvel);
    ~Bird() override = default;

    // These take effect at the load.
    void setAttackRange(int range) { _attackRange = range; }
    void setAlwaysFly(bool b) { _alwaysFly = b; }
    void setOnGround(bool b) { _onGround = b; }
    void setDontMove(bool b) { _dontMove = b; }
    void setModel(const std::string& path) { _modelPath = path; }
    void setTexture(const std::string& path) { _texturePath = path; }

    // In a box of `limit` around the position, at `speed` units per
    // second, scaled by `size`.
    void load(irr::core::vector3df position, int limit, float speed, int size);
    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

    // OS_FLY, OS_LAND, OS_NONE (on the ground) or OS_ATTACK (diving).
    int getFlightState() const { return _gStatus; }
    float getStateTime() const { return _gTime; }
    bool getFly() const { return _fly; }
    bool getAttacked() const { return _attacked; }
    bool getDontMove() const { return _dontMove; }
    bool getOnGround() const { return _onGround; }
    bool getFallEnd() const { return _fallEnd; }
    int getHeading() const { return _dir; }
    float getClimb() const { return _velocity.Y; }
    const irr::core::aabbox3df& getBox() const { return _aabbox; }

private:
    void fly();
    void dive();
    void walk();
    void takeOff(float climb);
    // The segment meets the level.
    bool hitsLevel(const irr::core::line3df& segment) const;
    // The hero's chest, where the dive aims.
    irr::core::vector3df heroChest() const;
    float randomClimb(int lowest, int highest) const;

    CSound* _flySound;
    std::string _modelPath;
    std::string _texturePath;
    irr::core::vector3df _velocity;
    irr::core::vector3df _target;
    irr::core::aabbox3df _aabbox;
    int _limit;
    float _speed;
    int _size;
    int _gStatus;
    float _gTime;
    bool _fallEnd;
    int _dir;
    int _currentDir;
    int _attackRange;
    bool _attacked;
    bool _onGround;
    bool _alwaysFly;
    bool _dontMove;
    bool _fly;
};

} // namespace object
