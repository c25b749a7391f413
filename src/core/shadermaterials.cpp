#include "core/shadermaterials.h"

void setShaderLightCount(irr::video::IMaterialRendererServices* services)
{
    // The engine hands the driver the lights nearest the camera first, so
    // the parked ones come last; a light beyond them still counts.
    irr::video::IVideoDriver* driver = services->getVideoDriver();
    irr::s32 count = 0;
    const irr::u32 lights = driver->getDynamicLightCount();
    for (irr::u32 i = 0; i < lights; ++i)
        if (!driver->getDynamicLight(i).Position.equals(SCENE_PARKED_LIGHT))
            count = static_cast<irr::s32>(i) + 1;
    services->setPixelShaderConstant("LightCount", &count, 1);
}

void TextureShaderCallBack::OnSetConstants(irr::video::IMaterialRendererServices* services,
                                           irr::s32)
{
    // Samplers are integer uniforms: each gets its texture unit. A program
    // without one of these names ignores it.
    static const char* const SAMPLERS[4] = {"Texture0", "Texture1", "Texture2", "Texture3"};
    for (irr::s32 unit = 0; unit < 4; ++unit)
        services->setPixelShaderConstant(SAMPLERS[unit], &unit, 1);
    setShaderLightCount(services);
}

irr::s32 addTextureShaderMaterial(irr::video::IVideoDriver* driver, const char* pixelProgram,
                                  irr::video::E_MATERIAL_TYPE base,
                                  irr::video::IShaderConstantSetCallBack* callback)
{
    irr::video::IGPUProgrammingServices* gpu = driver->getGPUProgrammingServices();
    if (!gpu)
        return -1;
    TextureShaderCallBack* own = callback ? nullptr : new TextureShaderCallBack();
    const irr::s32 id = gpu->addHighLevelShaderMaterialFromFiles(
        "shaders/texture.vert", "main", irr::video::EVST_VS_1_1, pixelProgram, "main",
        irr::video::EPST_PS_1_1, callback ? callback : own, base, 0);
    // The driver's material holds the callback from here on.
    if (own)
        own->drop();
    return id;
}
