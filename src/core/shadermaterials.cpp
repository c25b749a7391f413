#include "core/shadermaterials.h"

irr::s32 shaderLightCount(irr::video::IVideoDriver* driver)
{
    // The engine hands the driver the lights nearest the camera first, so
    // the parked ones come last; a light beyond them still counts.
    irr::s32 count = 0;
    const irr::u32 lights = driver->getDynamicLightCount();
    for (irr::u32 i = 0; i < lights; ++i)
        if (!driver->getDynamicLight(i).Position.equals(SCENE_PARKED_LIGHT))
            count = static_cast<irr::s32>(i) + 1;
    return count;
}

void KeptShaderConstants::set(irr::video::IMaterialRendererServices* services)
{
    const irr::s32 count = shaderLightCount(services->getVideoDriver());
    for (Program& program : _programs)
        if (program.services == services) {
            if (program.lightCount != count) {
                services->setPixelShaderConstant("LightCount", &count, 1);
                program.lightCount = count;
            }
            return;
        }
    // Samplers are integer uniforms: each gets its texture unit. (Passed as
    // a float, the engine would convert the value, not keep its bits.) A
    // program without one of these names ignores it.
    static const char* const SAMPLERS[4] = {"Texture0", "Texture1", "Texture2", "Texture3"};
    for (irr::s32 unit = 0; unit < 4; ++unit)
        services->setPixelShaderConstant(SAMPLERS[unit], &unit, 1);
    services->setPixelShaderConstant("LightCount", &count, 1);
    _programs.push_back({services, count});
}

void TextureShaderCallBack::OnSetConstants(irr::video::IMaterialRendererServices* services,
                                           irr::s32)
{
    _kept.set(services);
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
