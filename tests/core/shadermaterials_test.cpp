/*
 * Runs the callback of the textured materials on a null video driver, with a recorder in place of
 * the shader services, and reads back the texture units and the light count it set.
 */
#include "core/shadermaterials.h"
#include "support/recording_services.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;

namespace {

class ShaderMaterialsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = createDevice(video::EDT_NULL);
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override
    {
        // TearDown() runs even when the assertion in SetUp() fails, so the device may still be
        // null here.
        if (device)
            device->drop();
    }
    video::IVideoDriver* driver() { return device->getVideoDriver(); }
    void addLight(core::vector3df at)
    {
        video::SLight light;
        light.Position = at;
        driver()->addDynamicLight(light);
    }

    IrrlichtDevice* device = nullptr;
};

} // namespace

// Every textured material (characters, weapons, doors, props) is given
// its texture units and the count of lights in use, as the level's are.
TEST_F(ShaderMaterialsTest, ATexturedMaterialGetsItsSamplersAndTheLightsInUse)
{
    addLight(core::vector3df(10, 20, 30));
    addLight(core::vector3df(-40, 20, 0));
    // Lights at the parked position stay in the driver's list but do not count as in use: four are
    // added and LightCount must be 2.
    addLight(SCENE_PARKED_LIGHT);
    addLight(SCENE_PARKED_LIGHT);
    TextureShaderCallBack callback;
    testing_support::RecordingServices services(driver());
    callback.OnSetConstants(&services, 0);
    for (int unit = 0; unit < 4; ++unit)
        EXPECT_EQ(services.samplers["Texture" + std::to_string(unit)], unit);
    EXPECT_EQ(services.samplers["LightCount"], 2);
}
