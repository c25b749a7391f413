// What every in-game menu's test starts from: the game started on the demo
// data, loaded and with the hero in the plain test room, on the null driver
// unless the test draws. The kinds of menu test put their own font and
// waiting on top.
#pragma once

#include "core/ceventreceiver.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "support/events.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testing_support {

class TestRoomTest : public TempDirTest {
protected:
    // The drawing tests give OpenGL, single-buffered so that a screenshot
    // reads what was drawn.
    explicit TestRoomTest(irr::video::E_DRIVER_TYPE driver = irr::video::EDT_NULL,
                          bool doubleBuffer = true)
        : app(driver, doubleBuffer)
    {
    }

    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        writeFile("zarvel.cfg", configuration());
        ASSERT_EQ(app.startUp(), -1);
        device = app->getDevice();
        game = app->getGame();
        beforeLoad();
        game->load();
        app->setState(ZS_GAME);
        app.pass(16);
        putHeroInLevel(app.zarvel(), "test_box");
    }

    void TearDown() override
    {
        if (device)
            device->setEventReceiver(nullptr);
        TempDirTest::TearDown();
    }

    // What zarvel.cfg holds at start-up.
    virtual std::string configuration() const = 0;
    // Between start-up and the game's load, which makes the menus.
    virtual void beforeLoad() {}

    // The game's own input path: a receiver of the game's kind, since the
    // game installs its own only once per process.
    void useGameInput()
    {
        receiver = std::make_unique<CEventReceiver>(&app.zarvel());
        device->setEventReceiver(receiver.get());
    }
    void post(const irr::SEvent& e) { device->postEventFromUser(e); }
    // A left press and release at p, where the cursor already is.
    void pressHere(irr::core::position2di p)
    {
        post(mouseEvent(irr::EMIE_LMOUSE_PRESSED_DOWN, p));
        post(mouseEvent(irr::EMIE_LMOUSE_LEFT_UP, p));
    }

    TestApp app;
    irr::IrrlichtDevice* device = nullptr;
    Game* game = nullptr;
    std::unique_ptr<CEventReceiver> receiver;
};

} // namespace testing_support
