// The wraith: a slow monster of XE-89 that walks the junction network after
// the hero, opening doors on its way, and vomits on him when he comes close:
// its face changes, a stream pours from its head, and what reaches the
// hero hurts him and soils him. It has no pain and grants no points.
#pragma once

#include "creatures/creature.h"

namespace object {

const int WRAITH_MAX_HP = 150;

class Wraith : public Creature {
public:
    explicit Wraith(Zarvel* zarvel);
    ~Wraith() override;

    // `angle` is the body's yaw in degrees.
    void load(irr::core::vector3df position, int angle);
    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

    // The vomit of the last frame: its emitter switched in.
    bool vomiting() const;
    irr::scene::IParticleSystemSceneNode* getVomit() const { return _pukeEffect; }

private:
    void drawStatus();
    // Pours the vomit in a frame that asked for it, stops it in any other.
    void drawVomit();
    void setFace(irr::video::ITexture* face);

    irr::video::ITexture* _tex0;
    irr::video::ITexture* _tex1;
    irr::scene::IParticleSystemSceneNode* _pukeEffect;
    irr::scene::IParticleEmitter* _pukeEmitter;
    bool _puke;
    CSound* _footStep;
    CSound* _pukeSound;
    CSound* _startPukeSound;
};

} // namespace object
