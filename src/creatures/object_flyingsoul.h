// The flying soul, Legion: the souls' boss, drawn solid, that flies free of
// the ground and of any routine, trails black smoke, closes in on the hero
// whenever it sees him, dodges most of his shots, now and then jumps to one
// of the fixed points of its hall, and attacks as a soul does: it waits,
// throws its lights or stares. It gives no points; its body is gone the
// moment its hit points are.
#pragma once

#include "creatures/object_soul.h"

#include <vector>

namespace object {

const int FLYINGSOUL_MAX_HP = 300;

class FlyingSoul : public Soul {
public:
    explicit FlyingSoul(Zarvel* zarvel);
    ~FlyingSoul() override = default;

    // `path`: the places it can jump to; at least one.
    void load(irr::core::vector3df position, int rotation,
              const std::vector<irr::core::vector3df>& path);

    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

    irr::scene::IParticleSystemSceneNode* getTrail() const { return _trailEffect; }
    const std::vector<irr::core::vector3df>& getPath() const { return _a; }

private:
    // Towards the hero while it does not see him near, else the attack.
    void pursue();
    // One chance in three every two seconds to be somewhere else.
    void jump();
    void drawStatus();

    irr::scene::IParticleSystemSceneNode* _trailEffect;
    std::vector<irr::core::vector3df> _a;
};

} // namespace object
