#include "player/playershadercallback.h"

using namespace irr;

namespace {

// The world matrix's determinant, as the engine's inversion computes it.
f32 determinant(const core::matrix4& m)
{
    return (m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0)) * (m(2, 2) * m(3, 3) - m(2, 3) * m(3, 2)) -
           (m(0, 0) * m(1, 2) - m(0, 2) * m(1, 0)) * (m(2, 1) * m(3, 3) - m(2, 3) * m(3, 1)) +
           (m(0, 0) * m(1, 3) - m(0, 3) * m(1, 0)) * (m(2, 1) * m(3, 2) - m(2, 2) * m(3, 1)) +
           (m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1)) * (m(2, 0) * m(3, 3) - m(2, 3) * m(3, 0)) -
           (m(0, 1) * m(1, 3) - m(0, 3) * m(1, 1)) * (m(2, 0) * m(3, 2) - m(2, 2) * m(3, 0)) +
           (m(0, 2) * m(1, 3) - m(0, 3) * m(1, 2)) * (m(2, 0) * m(3, 1) - m(2, 1) * m(3, 0));
}

} // namespace

void PlayerShaderCallBack::OnSetConstants(video::IMaterialRendererServices* services,
                                          s32 /*userData*/)
{
    video::IVideoDriver* driver = services->getVideoDriver();

    // A world matrix that cannot be inverted (determinant within 0.000001
    // of zero) is passed on as it is.
    const core::matrix4& world = driver->getTransform(video::ETS_WORLD);
    core::matrix4 invWorld = world;
    if (!core::iszero(determinant(world)))
        world.getInverse(invWorld);
    services->setVertexShaderConstant("mInvWorld", invWorld.pointer(), 16);

    core::matrix4 worldViewProj = driver->getTransform(video::ETS_PROJECTION);
    worldViewProj *= driver->getTransform(video::ETS_VIEW);
    worldViewProj *= driver->getTransform(video::ETS_WORLD);
    services->setVertexShaderConstant("mWorldViewProj", worldViewProj.pointer(), 16);

    // The samplers and the count of lights.
    _kept.set(services);
}
