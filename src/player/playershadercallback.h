// Shader constants of the hero's materials: the matrices of his vertex
// program and the texture units of his four samplers (skin, blood, wounds,
// dust).
#pragma once

#include "core/shadermaterials.h"

#include <irrlicht.h>

class PlayerShaderCallBack : public irr::video::IShaderConstantSetCallBack {
public:
    void OnSetConstants(irr::video::IMaterialRendererServices* services,
                        irr::s32 userData) override;

private:
    KeptShaderConstants _kept;
};
