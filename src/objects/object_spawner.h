// A hidden reserve of hostile guards that comes into the level one by one
// once the alarm or gunfire wakes it, never more than a set number at once.
#pragma once

#include "objects/object.h"

#include <irrlicht.h>

#include <string>
#include <vector>

namespace object {

class Human;

// The wake-up word keeps at most this many characters.
const std::size_t SPAWNER_WORD_LENGTH = 19;
// A body of the pool is hidden once the shared clock passes this (ms).
const float SPAWNER_BODY_TIME = 10000.0f;
// No guard comes in while the hero is this close to the spawn point.
const float SPAWNER_HERO_DISTANCE = 128.0f;

class Spawner : public Object {
public:
    explicit Spawner(Zarvel* zarvel);
    // The guards belong to the scene's object list.
    ~Spawner() override = default;

    void setHuman(std::string model, int weaponId, int sJunction, std::string texture);
    void activatedBy(const char* c);
    // Builds the whole pool, parked out of sight and switched off.
    void load(irr::core::vector3df position, int angle, int amnt, int max, float frequency,
              float delay);
    void draw() override;

    const std::vector<Human*>& getHumans() const { return _human; }
    int getIterator() const { return _iterator; }
    const std::string& getActivatedBy() const { return _activatedBy; }

private:
    void spawn();
    bool wakeWordHeard() const;

    std::vector<Human*> _human;
    irr::core::vector3df _position;
    int _angle;
    std::string _path;
    std::string _texturePath;
    int _iterator;
    int _weaponType;
    int _amount;
    int _max;
    int _nameIterator;
    int _startJunction;
    float _frequency;
    float _delay;
    float _delTimer;
    float _cTime;
    std::string _activatedBy;
};

} // namespace object
