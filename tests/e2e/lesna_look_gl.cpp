// Temporary: pictures of Lesna's maps from the hero's camera.
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "scene/scenehandler.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

class LesnaLook : public testing_support::TempDirTest {};

TEST_F(LesnaLook, Pictures)
{
    // LESNA_LOOK holds the wanted pictures, separated by whitespace; without it the test skips
    // before it installs data or opens a window.
    const char* list = std::getenv("LESNA_LOOK");
    if (!list)
        GTEST_SKIP();
    installGameData();
    // Pictures need a driver that really renders, hence OpenGL.
    testing_support::TestApp app(irr::video::EDT_OPENGL, false);
    ASSERT_EQ(app.startUp(), -1);
    Game* game = app->getGame();
    game->load();
    app->setState(ZS_GAME);
    std::stringstream in(list);
    std::string item;
    while (in >> item) {
        // map[:mission[:target[:yaw]]]
        std::string parts[5];
        std::stringstream p(item);
        // Fields left out stay empty and take their defaults below. "les_farm:21::90" gives
        // mission 21, the target "start" and a yaw of 90; a fifth field, "x,y,z", places the hero.
        for (int i = 0; i < 5 && std::getline(p, parts[i], ':'); ++i) {}
        const std::string id = parts[0];
        // Set before the scene change, so that the map is entered with this mission already
        // current.
        game->getProgressManager()->getQuest(QUEST_CAMPAIGN, false)->status =
            parts[1].empty() ? 20 : std::atoi(parts[1].c_str());
        game->setDestination(id.c_str(), parts[2].empty() ? "start" : parts[2].c_str(), 0);
        for (int i = 0; i < 400; ++i) {
            app.pass(20);
            if (id == game->getSceneHandler()->getSceneId() &&
                std::strcmp(game->getSceneId(), "null") == 0)
                break;
        }
        for (int i = 0; i < 60; ++i)
            app.pass(20);
        // Coordinates missing from the end of the field stay 0.
        if (!parts[4].empty()) {
            float x = 0, y = 0, z = 0;
            std::sscanf(parts[4].c_str(), "%f,%f,%f", &x, &y, &z);
            game->getPlayer()->getNode()->setPosition(irr::core::vector3df(x, y, z));
        }
        if (!parts[3].empty()) {
            // The yaw is in degrees; the passes after it give the camera time to come round behind
            // the hero.
            game->getPlayer()->getNode()->setRotation(irr::core::vector3df(0, std::atof(parts[3].c_str()), 0));
            for (int i = 0; i < 30; ++i)
                app.pass(20);
        }
        irr::video::IVideoDriver* driver = app->getDevice()->getVideoDriver();
        irr::video::IImage* shot = driver->createScreenShot();
        ASSERT_NE(shot, nullptr);
        std::string name = item;
        for (char& c : name)
            if (c == ':')
                c = '_';
        driver->writeImageToFile(shot, ("/tmp/ls/shots/" + name + ".png").c_str());
        // createScreenShot hands over a reference, released here for each picture.
        shot->drop();
    }
}

} // namespace
