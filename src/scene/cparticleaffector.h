// Particle affectors that give particles consequences in the level: the hit
// affector makes particles near the hero's chest hurt him, the splash
// affector turns particles that reach the level into decals. They live in
// the engine's namespace, as its own affectors do.
#pragma once

#include <irrlicht.h>

class Zarvel;

namespace irr {
namespace scene {

class CParticleHitAffector : public IParticleAffector {
public:
    // Every `div`-th particle closer than `length` to the hero's chest ends
    // and takes `damage` hit points from him; `div` below 1 counts as 1.
    CParticleHitAffector(Zarvel* zarvel, int damage, int length, int div);
    ~CParticleHitAffector() override = default;

    void affect(u32 now, SParticle* particlearray, u32 count) override;
    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_NONE; }

private:
    Zarvel* _zarvel;
    IrrlichtDevice* _device;
    video::IVideoDriver* _driver;
    ISceneManager* _smgr;
    int _damage;
    int _length;
    int _div;
};

class CParticleSplashAffector : public IParticleAffector {
public:
    // Every `div`-th particle that meets the selector's triangles ends and
    // leaves a decal of `texture`: a plane laid on the surface, or with
    // `facing` a camera-facing billboard on floors only. Without `eternal`
    // each decal goes 10000 ms after it is made. The texture and selector
    // are borrowed; `div` below 1 counts as 1.
    CParticleSplashAffector(video::ITexture* texture, bool facing, ITriangleSelector* selector,
                            IrrlichtDevice* device, bool eternal, int div);
    ~CParticleSplashAffector() override = default;

    void affect(u32 now, SParticle* particlearray, u32 count) override;
    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_NONE; }

private:
    void addSurfaceDecal(const core::vector3df& hit, const core::vector3df& normal);
    void addFloorBillboard(const SParticle& particle, const core::vector3df& normal);
    void fadeAway(ISceneNode* decal);

    IrrlichtDevice* _device;
    video::IVideoDriver* _driver;
    ISceneManager* _smgr;
    ITriangleSelector* _selector;
    video::ITexture* _texture;
    bool _facing;
    bool _eternal;
    int _div;
};

// How a decal that lies flat facing up is tilted onto a surface of this
// unit normal, in degrees.
core::vector3df decalRotation(const core::vector3df& normal);

} // namespace scene
} // namespace irr
