// The walking flowers. The flowr, the small one, keeps its distance from
// the hero: it walks up to him from 220 to 500 units, stands from 170 to
// 220 and backs away when he comes closer; it never harms him, bleeds
// black, backs off when hit and dies after 20 hit points. The flowra, the
// large one, walks up to a hero within 500 units and bites him closer than
// 70, once in each of the two windows of its bite; dead, its body lies 10
// seconds before it goes. Neither shows on the radar or gives points, and
// both go on while time stands still for the others.
#pragma once

#include "creatures/creature.h"

namespace object {

// The flowr's distances from the hero.
const float FLOWR_FAR = 500.0f;
const float FLOWR_KEEP = 220.0f;
const float FLOWR_CLOSE = 170.0f;
// The flowra's reach.
const float FLOWRA_REACH = 70.0f;
const float FLOWRA_FAR = 500.0f;
// How long its body lies after its death, in ms.
const float FLOWRA_BODY_TIME = 10000.0f;

// Where a flower measures the hero from: a point 16 units over his feet.
float flowerDistance(Player* player, irr::scene::ISceneNode* flower);

class Flowr : public Creature {
public:
    explicit Flowr(Zarvel* zarvel);
    ~Flowr() override = default;

    void load(irr::core::vector3df position);
    void draw() override;

    void start() { _status = OS_MOVE_FORWARD; }
    void start_reverse() { _status = OS_MOVE_BACKWARD; }
    void stop() { _status = OS_STAND; }

private:
    void keepDistance(float d);

    CSound* _footStep;
};

class Flowra : public Creature {
public:
    explicit Flowra(Zarvel* zarvel);
    ~Flowra() override = default;

    void load(irr::core::vector3df position);
    void draw() override;

    // Its body is still in the scene.
    bool getBodyShown() const;

private:
    void bite();

    // The reach shown as wires, in debug mode only (the scene graph's).
    irr::scene::ISceneNode* _reachNode;
    CSound* _footStep;
    CSound* _breathe;
    // Each window of the bite takes one hit point per bite.
    bool _bitten[2];
};

} // namespace object
