// The shader material ids of one video driver, by the name of what they
// draw. A driver keeps every material it made until it goes, and the engine
// has no call to take one back, so a class asks its driver once per device
// and every instance reuses the id: one material per class for the run of a
// device. Game owns the set of its device.
#pragma once

#include <irrlicht.h>

#include <map>
#include <string>

class ShaderMaterials {
public:
    ShaderMaterials() = default;

    ShaderMaterials(const ShaderMaterials&) = delete;
    ShaderMaterials& operator=(const ShaderMaterials&) = delete;

    // The id kept under `name`, -1 until its class stores what the driver
    // gave it. The class decides when to build it, and whether a refusal
    // (-1) is asked again.
    irr::s32& id(const std::string& name) { return _ids.try_emplace(name, -1).first->second; }
    // Whether `name` was ever asked for on this device.
    bool has(const std::string& name) const { return _ids.count(name) != 0; }

private:
    std::map<std::string, irr::s32> _ids;
};

// A material of our vertex program "shaders/texture.vert" and the pixel
// program `pixelProgram` over `base`; -1 when the driver has no programs or
// refuses these.
irr::s32 addTextureShaderMaterial(irr::video::IVideoDriver* driver, const char* pixelProgram,
                                  irr::video::E_MATERIAL_TYPE base = irr::video::EMT_SOLID,
                                  irr::video::IShaderConstantSetCallBack* callback = nullptr);
