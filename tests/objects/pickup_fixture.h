// What the pickup tests share: a game with the hero standing in an empty
// level, a font that records what the floating messages would draw, and one
// frame of the scene's object list at a time.
#pragma once

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "objects/object_pickup.h"
#include "objects/object_trigger.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"
#include "support/harness.h"
#include "support/recording_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pickup_testing {

// The message nodes keep their text to themselves; what they hand the
// font to draw is what the player reads (RecordingFont::last).
using testing_support::RecordingFont;

// Opens what the pickups keep to themselves.
template <class P>
class Probe : public P {
public:
    using P::P;
    using Object::_message;
};

class PickUpTest : public testing_support::LoadedGameTest {
protected:
    PickUpTest() : LoadedGameTest(-1) {}

    void SetUp() override
    {
        LoadedGameTest::SetUp();
        if (HasFatalFailure())
            return;
        player = game->getPlayer();
        inv = game->getInventory();
        pmgr = game->getProgressManager();
        ASSERT_NE(player->getNode(), nullptr);
        player->setCinematicMode(false);
        player->setGState(STA_C_NORMAL);
        font = new RecordingFont;
        app->getDevice()->getGUIEnvironment()->getSkin()->setFont(font);
        SceneHandler* handler = game->getSceneHandler();
        if (handler->getScene())
            handler->deleteScene();
        handler->setScene("pickup_room");
        ASSERT_NE(handler->getScene(), nullptr);
        placeHero(-200);
    }

    void TearDown() override
    {
        app.shutDown();
        font->drop();
        TempDirTest::TearDown();
    }

    void setFrench(bool french) { app->getConfig()->language = french ? LN_FRENCH : LN_ENGLISH; }

    // The hero on the axis, facing +Z.
    void placeHero(float z)
    {
        player->getNode()->setPosition(irr::core::vector3df(0, 0, z));
        player->getNode()->setRotation(irr::core::vector3df(0, 0, 0));
        player->getNode()->updateAbsolutePosition();
    }
    // Pickups stand at z 50: the hero at the origin reaches them.
    void inReach() { placeHero(0); }
    void outOfReach() { placeHero(-200); }

    std::vector<Object*>& objects() { return *game->getSceneHandler()->getScene()->getObject(); }
    // Appends a loaded pickup to the scene, as its creator does.
    template <class P>
    P* keep(P* pickup)
    {
        objects().push_back(pickup);
        return pickup;
    }

    // Deletes every object of the scene, as a scene change would.
    void dropAll()
    {
        for (Object* o : objects())
            delete o;
        objects().clear();
    }

    // One frame of `ms` of the scene's list, in list order.
    void frame(unsigned ms = 20)
    {
        app.pass(ms);
        for (std::size_t i = 0; i < objects().size(); ++i)
            objects()[i]->draw();
    }

    template <class P>
    std::wstring messageText(Probe<P>* pickup)
    {
        font->last = L"<none>";
        if (pickup->_message)
            pickup->_message->render();
        return font->last;
    }
    template <class P>
    bool messageShown(Probe<P>* pickup)
    {
        return pickup->_message && pickup->_message->isVisible();
    }

    // The fader keeps the flash colour's red, green and blue.
    irr::u32 faderRGB() { return game->getHUD()->getFader()->getColor().color & 0x00FFFFFF; }
    void resetFader() { game->getHUD()->setFaderColor(irr::video::SColor(0)); }

    static constexpr float AT_Z = 50;
    static irr::core::vector3df at() { return irr::core::vector3df(0, 0, AT_Z); }

    Player* player = nullptr;
    Inventory* inv = nullptr;
    ProgressManager* pmgr = nullptr;
    RecordingFont* font = nullptr;
};

} // namespace pickup_testing
