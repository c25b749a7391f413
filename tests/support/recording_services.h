// Shader services that keep what a material callback hands to the
// programs: the float constants by name, and the integer ones (samplers,
// counts) by name.
#pragma once

#include <irrlicht.h>

#include <map>
#include <string>
#include <vector>

namespace testing_support {

// Keeps only float constants set by name on the vertex side and integer ones set by name on the
// pixel side, and answers true for those. The other named setters return false and the ones
// without a name drop their data. Both maps hold the latest value per name and are not emptied
// between callbacks.
class RecordingServices : public irr::video::IMaterialRendererServices {
public:
    explicit RecordingServices(irr::video::IVideoDriver* driver) : _driver(driver) {}
    void setBasicRenderStates(const irr::video::SMaterial&, const irr::video::SMaterial&,
                              bool) override
    {
    }
    bool setVertexShaderConstant(const irr::c8* name, const irr::f32* floats, int count) override
    {
        // Copies the values, so they can be read after the caller's array is gone. The vector's
        // size is the count handed over: 16 for a 4 x 4 matrix.
        matrices[name].assign(floats, floats + count);
        return true;
    }
    bool setVertexShaderConstant(const irr::c8*, const bool*, int) override { return false; }
    bool setVertexShaderConstant(const irr::c8*, const irr::s32*, int) override { return false; }
    void setVertexShaderConstant(const irr::f32*, irr::s32, irr::s32) override {}
    bool setPixelShaderConstant(const irr::c8*, const irr::f32*, int) override { return false; }
    bool setPixelShaderConstant(const irr::c8*, const bool*, int) override { return false; }
    bool setPixelShaderConstant(const irr::c8* name, const irr::s32* ints, int count) override
    {
        // Only a single integer is kept as it is; an array is recorded as -1, which a test cannot
        // tell from a lone -1.
        samplers[name] = count == 1 ? *ints : -1;
        return true;
    }
    void setPixelShaderConstant(const irr::f32*, irr::s32, irr::s32) override {}
    irr::video::IVideoDriver* getVideoDriver() override { return _driver; }

    std::map<std::string, std::vector<irr::f32>> matrices;
    std::map<std::string, irr::s32> samplers;

private:
    // Held without grab or drop, so the driver must outlive its use here.
    irr::video::IVideoDriver* _driver;
};

} // namespace testing_support
