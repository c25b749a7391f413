// The ramouth: a large grazing animal. By turns it stands, walks off on a
// heading of its own, eats or sleeps, with a moan now and then; it runs
// from a hero who comes close unless it sleeps. It never harms him, dies
// at the first hit and gives no points.
#pragma once

#include "creatures/creature.h"

namespace object {

// A hero closer than this puts it to flight.
const float RAMOUTH_FLIGHT_DISTANCE = 128.0f;
// A moan may come every this many ms while it walks or stands.
const float RAMOUTH_MOAN_PERIOD = 3000.0f;
// Its heading while it does not walk.
const int RAMOUTH_STANDING = 360;

class Ramouth : public Creature {
public:
    explicit Ramouth(Zarvel* zarvel);
    ~Ramouth() override = default;

    void load(irr::core::vector3df position);
    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;
    // Its body is broad: the level holds it by an ellipsoid of its own.
    void addSceneCollision() override;

    int getHeading() const { return _dir; }
    float getActionTime() const { return _uTime; }
    const CSound* getMoan() const { return _moan; }
    const CSound* getSnore() const { return _snore; }
    const CSound* getEating() const { return _eat; }

private:
    void chooseAction();
    void playSounds();

    float _moanTimer;
    int _dir;
    CSound* _moan;
    CSound* _snore;
    CSound* _eat;
};

} // namespace object
