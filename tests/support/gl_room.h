// Characters drawn with OpenGL in a virtual display, in the generated room
// "test_box" under a camera of the test's own, with the hero out of its
// view; each frame's picture read back, and kept as a file when
// ZARVEL_TEST_SHOTS names a folder.
#pragma once

#include "core/game.h"
#include "objects/object.h"
#include "player/player.h"
#include "scene/scene.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace testing_support {

// The box of the pixels that differ from the empty picture.
struct Extent {
    int left = 100000, right = -1, top = 100000, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

inline Extent extentOf(irr::video::IImage* shot, irr::video::IImage* empty)
{
    Extent e;
    const irr::core::dimension2d<irr::u32> size = shot->getDimension();
    for (irr::u32 y = 0; y < size.Height; ++y)
        for (irr::u32 x = 0; x < size.Width; ++x) {
            const irr::video::SColor a = shot->getPixel(x, y), b = empty->getPixel(x, y);
            const int d = std::abs(static_cast<int>(a.getRed()) - static_cast<int>(b.getRed())) +
                          std::abs(static_cast<int>(a.getGreen()) - static_cast<int>(b.getGreen())) +
                          std::abs(static_cast<int>(a.getBlue()) - static_cast<int>(b.getBlue()));
            if (d < 40)
                continue;
            e.left = std::min(e.left, static_cast<int>(x));
            e.right = std::max(e.right, static_cast<int>(x));
            e.top = std::min(e.top, static_cast<int>(y));
            e.bottom = std::max(e.bottom, static_cast<int>(y));
        }
    return e;
}

class GLRoomTest : public TempDirTest {
protected:
    // The room entered, the hero standing at `heroAt`, the camera at
    // `cameraAt` looking at `lookAt`.
    void enterRoom(irr::core::vector3df cameraAt, irr::core::vector3df lookAt,
                   irr::core::vector3df heroAt)
    {
        installGameData();
        ASSERT_EQ(app.startUp(), -1);
        driver = app->getDevice()->getVideoDriver();
        ASSERT_EQ(driver->getDriverType(), irr::video::EDT_OPENGL);
        game = app->getGame();
        game->load();
        app->setState(ZS_COUNT);
        scene = putHeroInLevel(app.zarvel(), "test_box");
        ASSERT_NE(scene, nullptr);
        player = game->getPlayer();
        player->setCinematicMode(false);
        player->getNode()->setPosition(heroAt);
        camera = app->getDevice()->getSceneManager()->addCameraSceneNode(nullptr, cameraAt, lookAt);
        app->getDevice()->getSceneManager()->setActiveCamera(camera);
    }

    // One frame: the entity's own (when one is given), the scene graph's,
    // the screen read back.
    irr::video::IImage* frame(Object* entity = nullptr)
    {
        app.pass(16);
        if (entity)
            entity->draw();
        driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
        app->getDevice()->getSceneManager()->drawAll();
        driver->endScene();
        return driver->createScreenShot();
    }

    void keep(irr::video::IImage* image, const char* name)
    {
        if (const char* dir = std::getenv("ZARVEL_TEST_SHOTS"))
            driver->writeImageToFile(image, (std::string(dir) + "/" + name).c_str());
    }

    TestApp app{irr::video::EDT_OPENGL, false};
    irr::video::IVideoDriver* driver = nullptr;
    Game* game = nullptr;
    Scene* scene = nullptr;
    Player* player = nullptr;
    irr::scene::ICameraSceneNode* camera = nullptr;
};

} // namespace testing_support
