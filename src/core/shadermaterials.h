// The shader material ids of one video driver, by the name of what they
// draw. A driver keeps every material it made until it goes, and the engine
// has no call to take one back, so a class asks its driver once per device
// and every instance reuses the id: one material per class for the run of a
// device. Game owns the set of its device.
#pragma once

#include <irrlicht.h>

#include <map>
#include <string>
#include <vector>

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

// Where a level parks the lights it does not need, out of every reach.
const irr::core::vector3df SCENE_PARKED_LIGHT(0.0f, -10000.0f, 0.0f);

// How many of the device's lights the cartoon shaders go through: up to
// the last one that is not parked (the programs' "LightCount"; they go
// through all eight without it).
irr::s32 shaderLightCount(irr::video::IVideoDriver* driver);

// The constants a callback's programs keep from one draw to the next: the
// samplers "Texture0" to "Texture3" (texture layers 0 to 3) and the count
// of lights in use. The engine finds a constant by its name each time it is
// set, so each program is told the samplers once and the count when it
// changes. One per callback, for the programs of its driver.
class KeptShaderConstants {
public:
    void set(irr::video::IMaterialRendererServices* services);

private:
    struct Program {
        irr::video::IMaterialRendererServices* services;
        irr::s32 lightCount;
    };
    std::vector<Program> _programs;
};

// Shader constants of the textured materials: the samplers and the count of
// lights in use.
class TextureShaderCallBack : public irr::video::IShaderConstantSetCallBack {
public:
    void OnSetConstants(irr::video::IMaterialRendererServices* services,
                        irr::s32 userData) override;

private:
    KeptShaderConstants _kept;
};

// A material of our vertex program "shaders/texture.vert" and the pixel
// program `pixelProgram` over `base`; -1 when the driver has no programs or
// refuses these. Without a `callback` of its own, the material gets a
// TextureShaderCallBack, so that it lights only the lights in use.
irr::s32 addTextureShaderMaterial(irr::video::IVideoDriver* driver, const char* pixelProgram,
                                  irr::video::E_MATERIAL_TYPE base = irr::video::EMT_SOLID,
                                  irr::video::IShaderConstantSetCallBack* callback = nullptr);
