// A small swarm of ten flies buzzing over a body. Each fly circles a centre
// of its own; the centres scatter from the hero when he comes close and do
// not gather again. The swarm freezes and falls silent while time stands
// still.
#pragma once

#include "objects/object.h"

#include <memory>
#include <vector>

class CSound;

namespace object {

template <class Tag>
struct FliesTestAccess;

const int FLIES_COUNT = 10;
// A hero closer than this to a fly's centre scares it away.
const float FLIES_SCARE_DISTANCE = 96.0f;

class Flies : public Object {
public:
    explicit Flies(Zarvel* zarvel);
    ~Flies() override;

    // The swarm and its buzz around `position`.
    void load(irr::core::vector3df position);
    void draw() override;

private:
    template <class Tag>
    friend struct FliesTestAccess;

    std::unique_ptr<CSound> _fSound;
    // Per fly, its spin factors about X, Y and Z, each in -1..1.
    std::vector<irr::core::vector3df> _velocity;
    // Per fly, its centre; the fly's billboard is the centre's child.
    std::vector<irr::scene::ISceneNode*> _fly;
};

} // namespace object
