// The hero in the generated room "test_box" with the inventory's grenade
// pool and explosive charge loaded into it. Passes only advance the clock:
// each frame runs the inventory's handling, then animates the hero's model
// as the scene graph would.
#pragma once

#include "objects/blast_fixture.h"
#include "scene/scenehandler.h"

namespace testing_support {

class EquipmentTest : public BlastTest {
protected:
    void SetUp() override
    {
        BlastTest::SetUp();
        inv = game->getInventory();
        inv->load();
    }

    // One frame of `ms`.
    void frame(unsigned ms = 20)
    {
        tick(ms);
        inv->handle();
        player->getNode()->OnAnimate(app.now());
    }

    // Frames of `ms` until `total` milliseconds have gone by.
    void frames(unsigned total, unsigned ms = 20)
    {
        for (unsigned t = 0; t < total; t += ms)
            frame(ms);
    }

    void useKey(bool down) { player->setState(STA_USE_POWER, down, true); }
    // The use key down for one frame.
    void pressOnce()
    {
        useKey(true);
        frame(20);
        useKey(false);
    }

    // The scene handler's current scene becomes an unloaded one of that
    // name: enough for the handling's scene tests.
    void renameScene(const char* name)
    {
        SceneHandler* handler = game->getSceneHandler();
        handler->deleteScene();
        handler->setScene(name);
    }

    Inventory* inv = nullptr;
};

} // namespace testing_support
