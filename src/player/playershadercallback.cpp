#include "player/playershadercallback.h"

using namespace irr;

void PlayerShaderCallBack::OnSetConstants(video::IMaterialRendererServices* services,
                                          s32 /*userData*/)
{
    video::IVideoDriver* driver = services->getVideoDriver();

    // A world matrix that cannot be inverted is passed on as it is.
    core::matrix4 invWorld = driver->getTransform(video::ETS_WORLD);
    invWorld.makeInverse();
    services->setVertexShaderConstant("mInvWorld", invWorld.pointer(), 16);

    core::matrix4 worldViewProj = driver->getTransform(video::ETS_PROJECTION);
    worldViewProj *= driver->getTransform(video::ETS_VIEW);
    worldViewProj *= driver->getTransform(video::ETS_WORLD);
    services->setVertexShaderConstant("mWorldViewProj", worldViewProj.pointer(), 16);

    // Samplers are integer uniforms: each gets its texture unit.
    static const char* const SAMPLERS[] = {"Texture0", "Texture1", "Texture2", "Texture3"};
    for (s32 unit = 0; unit < 4; ++unit)
        services->setPixelShaderConstant(SAMPLERS[unit], &unit, 1);
}
