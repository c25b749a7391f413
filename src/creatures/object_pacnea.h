// The pacnea: a hovering insect that steers itself. It waits until the
// hero comes within 512 units, then flies at a point 192 units above him;
// within 256 it swoops at him, strikes him once and sheds a cloud of
// spores that hurt him while he stays in it. Dead, it drops to the
// ground.
#pragma once

#include "creatures/creature.h"

namespace object {

const int PACNEA_MAX_HP = 150;
const int PACNEA_POINTS = 75;
// The hero within these: it comes, then swoops.
const float PACNEA_NOTICE = 512.0f;
const float PACNEA_SWOOP = 256.0f;
// The swoop's strike reaches this far.
const float PACNEA_STRIKE = 110.0f;
const int PACNEA_STRIKE_DAMAGE = 10;
// The swoop's strike and spores come after this frame.
const int PACNEA_STRIKE_FRAME = 43;

class Pacnea : public Creature {
public:
    explicit Pacnea(Zarvel* zarvel);
    ~Pacnea() override;

    void load(irr::core::vector3df position, int angle);
    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

    bool getAttacked() const { return _attacked; }
    bool getFallEnd() const { return _fallEnd; }
    // The spores flow this frame.
    bool getSporesOn() const;

private:
    void drawStatus(float d);
    void spores();

    bool _attacked;
    bool _fallEnd;
    irr::scene::IParticleSystemSceneNode* _sporeEffect;
    // Held by the pacnea; the system holds it too while the spores flow.
    irr::scene::IParticleEmitter* _sporeEmitter;
};

} // namespace object
