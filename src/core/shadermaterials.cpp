#include "core/shadermaterials.h"

irr::s32 addTextureShaderMaterial(irr::video::IVideoDriver* driver, const char* pixelProgram,
                                  irr::video::E_MATERIAL_TYPE base,
                                  irr::video::IShaderConstantSetCallBack* callback)
{
    irr::video::IGPUProgrammingServices* gpu = driver->getGPUProgrammingServices();
    if (!gpu)
        return -1;
    return gpu->addHighLevelShaderMaterialFromFiles(
        "shaders/texture.vert", "main", irr::video::EVST_VS_1_1, pixelProgram, "main",
        irr::video::EPST_PS_1_1, callback, base, 0);
}
