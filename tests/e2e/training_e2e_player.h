// The scripted player of the training realm's end-to-end runs: he plays by
// input events alone (keys held and released, the mouse moved and clicked)
// and looks at the screen only as a player would, to see where he stands,
// where a target or a guard is and whether a talk is open.
#pragma once

#include "cinematics/s_cinematic.h"
#include "ai/aimanager.h"
#include "ai/object_npc.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "hud/hudmanager.h"
#include "objects/object_door.h"
#include "objects/object_grenade.h"
#include "objects/object_pickup.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/linehit.h"
#include "scene/s_map.h"
#include "scene/scenehandler.h"
#include "support/events.h"
#include "support/harness.h"
#include "support/opening_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class TrainingPlayer : public testing_support::TempDirTest {
  protected:
    // On the null driver; drawing tests hand OpenGL, single-buffered so
    // that a screenshot reads what was drawn.
    explicit TrainingPlayer(irr::video::E_DRIVER_TYPE driver = irr::video::EDT_NULL,
                            bool doubleBuffer = true)
        : app(driver, doubleBuffer)
    {
    }

    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
    }

    // A new game from the title screen, its hero no longer the house's
    // restricted character.
    void startAGame(int language = LN_ENGLISH)
    {
        run = std::make_unique<testing_support::OpeningRun>(app, 20);
        ASSERT_NO_FATAL_FAILURE(run->splashToTitle());
        ASSERT_NO_FATAL_FAILURE(run->chooseLanguage(language));
        ASSERT_NO_FATAL_FAILURE(run->newGameOnFirstSlot());
        game()->getPlayer()->setSurajaGuy(0);
    }

    // The first slot saved in `scene` at school step `story`, in the
    // Order's uniform, loaded from the main menu.
    void loadedIn(const char* scene, int story)
    {
        testing_support::writeFirstSlot(scene, story, OF_ORDER_NH);
        run = std::make_unique<testing_support::OpeningRun>(app, 20);
        ASSERT_NO_FATAL_FAILURE(run->splashToTitle());
        ASSERT_NO_FATAL_FAILURE(run->chooseLanguage(LN_ENGLISH));
        ASSERT_NO_FATAL_FAILURE(run->loadTheFirstSlot(scene));
    }

    Game* game() { return app->getGame(); }
    const char* scene() { return game()->getSceneHandler()->getSceneId(); }
    bool arrived(const char* id)
    {
        return std::strcmp(scene(), id) == 0 && std::strcmp(game()->getSceneId(), "null") == 0;
    }

    // Frames until the scene `id` is entered and its fade-in is over; every
    // talk on the way is read by clicking its Next button.
    void playInto(const char* id, int seconds)
    {
        for (int i = 0; i < seconds * 50 && !arrived(id); ++i) {
            if (game()->getHUD()->getInDialog())
                run->click(irr::core::position2di(512, 700));
            else
                run->frame();
        }
        ASSERT_TRUE(arrived(id)) << "still in " << scene() << " at " << run->hero().X << ", "
                                 << run->hero().Z;
        run->frames(60);
    }

    // Reads the talk that is open to its end.
    void readToTheEnd()
    {
        for (int i = 0; i < 20 && !game()->getHUD()->getInDialog(); ++i)
            run->frame();
        ASSERT_TRUE(game()->getHUD()->getInDialog());
        for (int page = 0; page < 10 && game()->getHUD()->getInDialog(); ++page) {
            run->click(irr::core::position2di(512, 700));
            run->frames(5);
        }
        ASSERT_FALSE(game()->getHUD()->getInDialog());
    }

    // The hands on the mouse: a move to `at` of the window, a right button.
    void mouseTo(irr::core::position2di at)
    {
        app->getDevice()->getCursorControl()->setPosition(at.X, at.Y);
        app->getDevice()->postEventFromUser(testing_support::mouseEvent(irr::EMIE_MOUSE_MOVED, at));
    }
    void rightButton(bool down)
    {
        app->getDevice()->postEventFromUser(testing_support::mouseEvent(
            down ? irr::EMIE_RMOUSE_PRESSED_DOWN : irr::EMIE_RMOUSE_LEFT_UP,
            irr::core::position2di(512, 384)));
    }

    // While aiming: the mouse moved until the hero's sight passes through
    // `point` within `tolerance` degrees, as a player lines up his
    // crosshair, for at most `maxFrames` (a moving target may take more).
    void lineUp(irr::core::vector3df point, bool must = true, int maxFrames = 400,
                float tolerance = 0.5f)
    {
        Player* hero = game()->getPlayer();
        const irr::scene::ISceneNode* pivot = hero->getCameraCenterNode();
        ASSERT_NE(pivot, nullptr);
        const std::string here = scene();
        for (int i = 0; i < maxFrames && here == scene(); ++i) {
            const irr::core::vector3df from = pivot->getAbsolutePosition();
            const irr::core::vector3df d = point - from;
            const float yaw = std::atan2(d.X, d.Z) * irr::core::RADTODEG;
            const float pitch =
                std::atan2(-d.Y, std::sqrt(d.X * d.X + d.Z * d.Z)) * irr::core::RADTODEG;
            float diff = yaw - hero->getNode()->getRotation().Y;
            while (diff > 180)
                diff -= 360;
            while (diff < -180)
                diff += 360;
            const float pitchDiff = pitch - pivot->getRotation().X;
            if (std::fabs(diff) < tolerance && std::fabs(pitchDiff) < tolerance)
                return;
            const int dx = static_cast<int>(irr::core::clamp(diff * 2.0f, -40.0f, 40.0f));
            const int dy = static_cast<int>(irr::core::clamp(pitchDiff * 2.0f, -40.0f, 40.0f));
            mouseTo(irr::core::position2di(512 + dx, 384 + dy));
            run->frame();
        }
        if (must && here == scene())
            ADD_FAILURE() << "could not line up on " << point.X << ", " << point.Y << ", "
                          << point.Z;
    }

    // Turns to face `x, z` (aiming for a moment, as the mouse turns him),
    // then walks there, turning again now and then.
    // A walk into a scene change ends there.
    void walkTo(float x, float z, float within = 16, int maxSeconds = 20)
    {
        const std::string here = scene();
        for (int leg = 0; leg < maxSeconds * 2; ++leg) {
            if (here != scene())
                return;
            const irr::core::vector3df at = run->hero();
            if (std::fabs(at.X - x) < within && std::fabs(at.Z - z) < within)
                return;
            face(x, z);
            run->key(AKC_MOVE_FORWARD, true);
            const float left = std::max(std::fabs(at.X - x), std::fabs(at.Z - z));
            const int legFrames = std::max(2, std::min(25, static_cast<int>(left / 6)));
            for (int f = 0; f < legFrames; ++f) {
                run->frame();
                const irr::core::vector3df p = run->hero();
                if (here != scene() || (std::fabs(p.X - x) < within && std::fabs(p.Z - z) < within))
                    break;
            }
            run->key(AKC_MOVE_FORWARD, false);
            run->frames(2);
        }
        const irr::core::vector3df at = run->hero();
        ADD_FAILURE() << "stopped at " << at.X << ", " << at.Z << " on the way to " << x << ", "
                      << z;
    }

    // Turns to look towards `x, z`, as the mouse turns him while he aims.
    void face(float x, float z)
    {
        const irr::core::vector3df at = run->hero();
        rightButton(true);
        run->frames(3);
        const irr::scene::ISceneNode* pivot = game()->getPlayer()->getCameraCenterNode();
        // A point far along the way, so that the shoulder's offset of the
        // view does not bend it.
        irr::core::vector3df way(x - at.X, 0, z - at.Z);
        way.normalize();
        lineUp(at + way * 2000 +
                   irr::core::vector3df(0, pivot ? pivot->getAbsolutePosition().Y - at.Y : 64, 0),
               false);
        rightButton(false);
        run->frames(3);
    }

    // Walks into the door at `x, z` until it opens.
    void openDoor(object::Door* door, float x, float z)
    {
        ASSERT_NE(door, nullptr);
        face(x, z);
        run->key(AKC_MOVE_FORWARD, true);
        for (int i = 0; i < 100 && door->getStatus() == object::DS_CLOSED; ++i)
            run->frame();
        run->key(AKC_MOVE_FORWARD, false);
        for (int i = 0; i < 200 && door->getStatus() != object::DS_OPEN; ++i)
            run->frame();
        ASSERT_EQ(door->getStatus(), object::DS_OPEN);
    }

    // The follow camera turned around him by the mouse (not aiming) until
    // it looks along `yaw` from `pitch` degrees above, as a player looks
    // about; true once it does.
    bool lookAround(float yaw, float pitch, int maxFrames = 200)
    {
        const irr::scene::ISceneNode* pivot = game()->getPlayer()->getCameraCenterNode();
        if (!pivot)
            return false;
        for (int i = 0; i < maxFrames; ++i) {
            float diff = yaw - pivot->getRotation().Y;
            while (diff > 180)
                diff -= 360;
            while (diff < -180)
                diff += 360;
            const float pitchDiff = pitch - pivot->getRotation().X;
            if (std::fabs(diff) < 2 && std::fabs(pitchDiff) < 2) {
                // The hand off the mouse: the camera stays where it looks.
                mouseTo(irr::core::position2di(512, 384));
                run->frame();
                return true;
            }
            const int dx = static_cast<int>(irr::core::clamp(diff * 2.0f, -40.0f, 40.0f));
            const int dy = static_cast<int>(irr::core::clamp(pitchDiff * 2.0f, -40.0f, 40.0f));
            mouseTo(irr::core::position2di(512 + dx, 384 + dy));
            run->frame();
        }
        return false;
    }

    // Whether the player has `body` on his screen: its head inside the
    // window and no wall of the level between it and the camera.
    bool onScreen(const object::NPC* body)
    {
        irr::scene::ICameraSceneNode* camera = game()->getPlayer()->getCameraNode();
        Scene* current = game()->getSceneHandler()->getScene();
        irr::scene::ISceneCollisionManager* collisions =
            app->getDevice()->getSceneManager()->getSceneCollisionManager();
        if (!camera || !current || !body || !body->getNode())
            return false;
        const irr::core::vector3df head =
            body->getNode()->getAbsolutePosition() + irr::core::vector3df(0, 50, 0);
        const irr::core::vector3df eye = camera->getAbsolutePosition();
        const irr::core::vector3df ahead = camera->getTarget() - eye;
        if (ahead.dotProduct(head - eye) <= 0)
            return false;
        const irr::core::position2di at =
            collisions->getScreenCoordinatesFrom3DPosition(head, camera);
        const irr::core::dimension2du size = app->getDevice()->getVideoDriver()->getScreenSize();
        if (at.X < 0 || at.Y < 0 || at.X >= static_cast<int>(size.Width) ||
            at.Y >= static_cast<int>(size.Height))
            return false;
        // The line stops short of him: his own body is no wall.
        const irr::core::vector3df near = head + (eye - head).normalize() * 24.0f;
        return !lineHits(collisions, current->getCameraSelector(), irr::core::line3df(eye, near));
    }

    // Up a west corridor: below each gap, the player turns the camera to
    // look over the partition at the lane, waits until he sees its guard
    // walk away east, then turns north and slips past. `seen` tells
    // whether the hall noticed him.
    struct Gap {
        const char* guard;
        float lane;
    };
    void slipPastTheGaps(std::initializer_list<Gap> gaps, const std::function<bool()>& seen)
    {
        auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
        for (const Gap& gap : gaps) {
            const float below = gap.lane - 96;
            ASSERT_NO_FATAL_FAILURE(walkTo(-304, below));
            ASSERT_FALSE(seen()) << "seen below the gap of " << gap.guard;
            auto* body = dynamic_cast<object::NPC*>(map->object(gap.guard, true));
            ASSERT_NE(body, nullptr);
            ASSERT_TRUE(lookAround(90, 45)) << "could not look over the partition";
            float lastX = 0;
            bool watched = false;
            bool away = false;
            for (int i = 0; i < 1500 && !away && !seen(); ++i) {
                run->frame();
                if (!onScreen(body)) {
                    watched = false;
                    continue;
                }
                const float x = body->getNode()->getPosition().X;
                away = watched && x > -10 && x > lastX + 0.1f;
                watched = true;
                lastX = x;
            }
            ASSERT_FALSE(seen()) << "seen while watching " << gap.guard;
            ASSERT_TRUE(away) << gap.guard << " was never seen walking away";
            const float past = gap.lane + 96;
            face(-304, past + 200);
            run->key(AKC_MOVE_FORWARD, true);
            for (int i = 0; i < 300 && run->hero().Z < past; ++i)
                run->frame();
            run->key(AKC_MOVE_FORWARD, false);
            ASSERT_FALSE(seen()) << "seen at the gap of " << gap.guard;
        }
    }

    // The course's stealth hall, to its exit at the corridor's end.
    void crossTheStealthHall()
    {
        auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
        Object* exit = map->object("exitDoor");
        ASSERT_NO_FATAL_FAILURE(slipPastTheGaps({{"ter0", -96}, {"ter1", 256}, {"ter2", 608}},
                                                [exit] { return !exit->getActive(); }));
        walkTo(-304, 952, 16, 10);
    }

    // The cell: the door opened, the guard knocked down with the fists,
    // his pistol taken, and out at the corridor's east end.
    void escapeTheCell()
    {
        auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
        ASSERT_NO_FATAL_FAILURE(
            openDoor(dynamic_cast<object::Door*>(map->object("door0", true)), 0, -128));
        auto* guard = dynamic_cast<object::NPC*>(map->object("guard0", true));
        ASSERT_NE(guard, nullptr);
        for (int round = 0; round < 200 && !guard->getKilled() && !guard->getStunned(); ++round) {
            const irr::core::vector3df at = guard->getNode()->getPosition();
            face(at.X, at.Z);
            if (run->hero().getDistanceFrom(irr::core::vector3df(at.X, run->hero().Y, at.Z)) > 40) {
                run->key(AKC_MOVE_FORWARD, true);
                run->frames(8);
                run->key(AKC_MOVE_FORWARD, false);
            } else {
                press(AKC_ACTION2);
                run->frames(10);
            }
        }
        ASSERT_TRUE(guard->getKilled() || guard->getStunned());
        run->frames(5);
        // Where the pistol lies, as he sees it.
        auto* pistol = dynamic_cast<object::PickUp*>(map->object("lock91", true));
        ASSERT_NE(pistol, nullptr);
        const irr::core::vector3df at = pistol->getNode()->getPosition();
        walkTo(at.X, at.Z, 12, 5);
        for (int i = 0; i < 10 && !map->object("tDoor0")->getActive(); ++i)
            press(AKC_ACTION);
        ASSERT_TRUE(map->object("tDoor0")->getActive());
        walkTo(660, 64, 16, 20);
    }

    // The arena: the boss's talk read, then the pistol against him until
    // he falls; ends when the way back to the training hall is asked for.
    void winTheDuel()
    {
        auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
        auto* boss = dynamic_cast<object::NPC*>(map->object("boss", true));
        ASSERT_NE(boss, nullptr);
        EXPECT_FALSE(boss->getActive());
        run->key(AKC_MOVE_FORWARD, true);
        for (int i = 0; i < 200 && !game()->getHUD()->getInDialog(); ++i)
            run->frame();
        run->key(AKC_MOVE_FORWARD, false);
        ASSERT_NO_FATAL_FAILURE(readToTheEnd());
        run->frames(2);
        EXPECT_TRUE(boss->getActive());

        // The guard's pistol, in its handgun slot.
        Inventory* inv = game()->getInventory();
        const int slot = inv->getWeapon(0)->getWeapon() == W_LOCK91 ? 0 : 1;
        const irr::EKEY_CODE key = slot == 0 ? irr::KEY_KEY_1 : irr::KEY_KEY_2;
        app->getDevice()->postEventFromUser(testing_support::keyEvent(key, true));
        app->getDevice()->postEventFromUser(testing_support::keyEvent(key, false));
        run->frames(20);
        for (int shot = 0; shot < 600 && !boss->getKilled(); ++shot) {
            if (game()->getState() != GS_PLAY)
                break;
            rightButton(true);
            lineUp(boss->getNode()->getPosition() + irr::core::vector3df(0, 44, 0), false);
            press(AKC_ACTION);
            if (inv->getActiveWeapon() && inv->getActiveWeapon()->getAttribute("clip") == 0) {
                rightButton(false);
                press(AKC_RELOAD);
                run->frames(40);
            }
        }
        rightButton(false);
        ASSERT_TRUE(boss->getKilled()) << "boss at " << boss->getHp() << " hit points";
        for (int i = 0; i < 200 && std::strcmp(game()->getSceneId(), "arc_training") != 0; ++i)
            run->frame();
    }

    // As the yard's hint says: a grenade in hand (key 4, its slot), the
    // sight on the top of the opening above the pen's low wall, and thrown.
    // Ends once it has gone off.
    void throwAGrenadeOverTheWall()
    {
        Inventory* inv = game()->getInventory();
        const int before = inv->getEquipmentAmount(EQP_GRENADE);
        ASSERT_NO_FATAL_FAILURE(aimAGrenadeOverTheWall());
        press(AKC_USE_POWER);
        run->frames(10);
        rightButton(false);
        EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), before - 1);
        // Its fuse, and the blast's short life.
        run->frames(100);
    }
    // A grenade in hand (key 4, its slot), the sight held on the top of
    // the opening over the pen's low wall.
    void aimAGrenadeOverTheWall()
    {
        app->getDevice()->postEventFromUser(testing_support::keyEvent(irr::KEY_KEY_4, true));
        app->getDevice()->postEventFromUser(testing_support::keyEvent(irr::KEY_KEY_4, false));
        run->frames(2);
        ASSERT_EQ(game()->getInventory()->getActiveEquipment(), EQP_GRENADE);
        rightButton(true);
        run->frames(10);
        lineUp(yardOpeningTop());
    }

    // A new game straight into the range, its gallery's four targets down
    // as the course leaves them, through the door into the grenade yard to
    // its hint's spot; in a window of 1024 x 768.
    void reachTheGrenadeYard()
    {
        testing_support::writeFile("zarvel.cfg", "resolution = 1024x768\n");
        ASSERT_NO_FATAL_FAILURE(startAGame());
        game()->getInventory()->setOutfit(OF_TRAINING);
        game()->setDestination("tra_test_wne", "start", 1);
        ASSERT_NO_FATAL_FAILURE(playInto("tra_test_wne", 20));
        ASSERT_NO_FATAL_FAILURE(walkIntoTheGrenadeYard());
    }

    // From the range's gallery, its four targets put down, through the door
    // into the grenade yard to its hint's spot.
    void walkIntoTheGrenadeYard()
    {
        auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
        for (const char* name : {"wt0", "wt1", "wt2", "wt3"})
            map->object(name)->kill();
        run->frames(5);
        auto* wDoor = dynamic_cast<object::Door*>(map->object("wDoor", true));
        ASSERT_NE(wDoor, nullptr);
        ASSERT_FALSE(wDoor->getLocked());
        ASSERT_NO_FATAL_FAILURE(walkTo(72, 0));
        ASSERT_NO_FATAL_FAILURE(openDoor(wDoor, 128, 0));
        ASSERT_NO_FATAL_FAILURE(walkTo(192, 0));
    }

    // The scene's pool of thrown grenades.
    std::vector<object::Grenade*> grenadePool()
    {
        std::vector<object::Grenade*> pool;
        for (Object* o : *game()->getSceneHandler()->getScene()->getObject())
            if (auto* g = dynamic_cast<object::Grenade*>(o))
                pool.push_back(g);
        return pool;
    }

    // The middle of the top of the opening over the low wall before the
    // yard's pen, just under its lintel.
    static irr::core::vector3df yardOpeningTop() { return irr::core::vector3df(320, 216, 256); }

    // The range: the gallery's four targets shot, the yard's behind its
    // wall reached with grenades, out through the yard's door.
    void shootTheRange()
    {
        Inventory* inv = game()->getInventory();
        auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());

        run->walk(
            AKC_MOVE_FORWARD, [](irr::core::vector3df p) { return p.Z >= 96; }, 8000);
        run->walk(
            AKC_MOVE_RIGHT, [](irr::core::vector3df p) { return p.X >= -80; }, 8000);
        const float xs[] = {-224, -128, -32, 64};
        for (int t = 0; t < 4; ++t) {
            Object* target = map->object(("wt" + std::to_string(t)).c_str(), true);
            ASSERT_NE(target, nullptr);
            rightButton(true);
            run->frames(10);
            for (int shot = 0; shot < 200 && !target->getKilled(); ++shot) {
                // Where the target stands now: hits push it back.
                auto* body = dynamic_cast<object::NPC*>(target);
                lineUp(body && body->getNode()
                           ? body->getNode()->getPosition() + irr::core::vector3df(0, 44, 0)
                           : irr::core::vector3df(xs[t], 44, 224));
                press(AKC_ACTION);
                if (game()->getInventory()->getActiveWeapon()->getAttribute("clip") == 0)
                    press(AKC_RELOAD);
            }
            rightButton(false);
            run->frames(5);
            EXPECT_TRUE(target->getKilled()) << "wt" << t;
        }
        run->frames(5);
        auto* wDoor = dynamic_cast<object::Door*>(map->object("wDoor", true));
        ASSERT_NE(wDoor, nullptr);
        EXPECT_FALSE(wDoor->getLocked());

        // Into the yard, where the grenades are handed out, to its hint.
        ASSERT_NO_FATAL_FAILURE(walkTo(72, 0));
        ASSERT_NO_FATAL_FAILURE(openDoor(wDoor, 128, 0));
        ASSERT_NO_FATAL_FAILURE(walkTo(192, 0));
        EXPECT_EQ(inv->getEquipmentAmount(EQP_GRENADE), 3);
        press(AKC_INFO);
        ASSERT_NO_FATAL_FAILURE(readToTheEnd());
        Object* et0 = map->object("et0", true);
        ASSERT_NE(et0, nullptr);
        ASSERT_NO_FATAL_FAILURE(throwAGrenadeOverTheWall());
        ASSERT_TRUE(et0->getKilled()) << "one grenade over the wall";
        run->frames(5);
        auto* eDoor = dynamic_cast<object::Door*>(map->object("eDoor", true));
        ASSERT_NE(eDoor, nullptr);
        EXPECT_FALSE(eDoor->getLocked());
        ASSERT_NO_FATAL_FAILURE(walkTo(470, -160));
        ASSERT_NO_FATAL_FAILURE(openDoor(eDoor, 512, -160));
        walkTo(600, -160, 16, 10);
    }

    // The takedown room's exit, then the moves course: up its east half,
    // clear of the laser field, the hint read, through its door.
    void crossTheMovesCourse()
    {
        Player* hero = game()->getPlayer();
        // North through the takedown room's exit.
        run->key(AKC_MOVE_FORWARD, true);
        for (int i = 0; i < 500 && std::strcmp(scene(), "tra_test_moves") != 0; ++i)
            run->frame();
        run->key(AKC_MOVE_FORWARD, false);
        ASSERT_NO_FATAL_FAILURE(playInto("tra_test_moves", 10));

        // Up the east half of the hall, clear of the laser field, to the hint.
        auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
        auto* hDoor = dynamic_cast<object::Door*>(map->object("hDoor", true));
        ASSERT_NE(hDoor, nullptr);
        const int hp = hero->getHp();
        run->walk(
            AKC_MOVE_FORWARD, [](irr::core::vector3df p) { return p.Z >= 520; }, 8000);
        EXPECT_EQ(hero->getHp(), hp);
        EXPECT_TRUE(hDoor->getLocked());
        press(AKC_INFO);
        ASSERT_NO_FATAL_FAILURE(readToTheEnd());
        run->frames(2);
        EXPECT_FALSE(hDoor->getLocked());

        // The door opens on the action key; beyond it, the way to the range.
        run->walk(
            AKC_MOVE_FORWARD, [](irr::core::vector3df p) { return p.Z >= 590; }, 4000);
        press(AKC_ACTION);
        for (int i = 0; i < 200 && hDoor->getStatus() != object::DS_OPEN; ++i)
            run->frame();
        ASSERT_EQ(hDoor->getStatus(), object::DS_OPEN);
        run->key(AKC_MOVE_FORWARD, true);
        for (int i = 0; i < 500 && std::strcmp(scene(), "tra_test_wne") != 0; ++i)
            run->frame();
        run->key(AKC_MOVE_FORWARD, false);
    }

    // The whole course, from the bed's cut-scenes to the boss's end, when
    // the way back to the training hall is asked for.
    void playTheCourse()
    {
        Inventory* inv = game()->getInventory();
        // The two opening cut-scenes play by themselves; the instructor's
        // word is read to its end.
        ASSERT_NO_FATAL_FAILURE(playInto("tra_test1", 90));
        EXPECT_FALSE(game()->getPlayer()->getCinematicMode());
        ASSERT_NO_FATAL_FAILURE(crossTheMovesCourse());
        ASSERT_NO_FATAL_FAILURE(playInto("tra_test_wne", 10));
        ASSERT_NO_FATAL_FAILURE(shootTheRange());
        ASSERT_NO_FATAL_FAILURE(playInto("tra_test_stealth", 10));
        ASSERT_NO_FATAL_FAILURE(crossTheStealthHall());
        // The teacher's talk.
        ASSERT_NO_FATAL_FAILURE(playInto("tra_test3", 60));
        EXPECT_TRUE(game()->getSceneHandler()->getNPCStateActive());
        // East through the gallery's doorway into the trap.
        ASSERT_NO_FATAL_FAILURE(walkTo(640, 128));
        ASSERT_NO_FATAL_FAILURE(playInto("tra_test_prison", 60));
        EXPECT_EQ(inv->getWeapon(2)->getWeapon(), W_NULL);
        ASSERT_NO_FATAL_FAILURE(escapeTheCell());
        ASSERT_NO_FATAL_FAILURE(playInto("tra_test_arena", 10));
        ASSERT_NO_FATAL_FAILURE(winTheDuel());
    }

    // The arcade training's points: round the crate for the south hall's,
    // then the north room's, and on into the end zone.
    void runTheArcadeCourse(int& points)
    {
        const float route[][2] = {{-160, -96}, {160, -96}, {160, 160}, {-160, 160}, {0, 320},
                                  {0, 450},    {256, 576}, {-256, 576}, {0, 704}};
        for (const auto& p : route)
            ASSERT_NO_FATAL_FAILURE(walkTo(p[0], p[1], 6));
        points = game()->getProgressManager()->getScore();
        walkTo(0, 800, 16, 10);
    }

    // Faces north, square to the hall, and leaves the mouse in the middle
    // so that the view stays there: the hub's walks go along its axes.
    void squareTheView()
    {
        face(run->hero().X, run->hero().Z + 1000);
        mouseTo(irr::core::position2di(512, 384));
        run->frames(5);
    }

    // At the training hall's counter: the receptionist's welcome, the
    // answer that asks for the courses, and her menu opens.
    void askTheReceptionistForTheCourses()
    {
        run->useFrom(-192, -200, 0, -1);
        ASSERT_NO_FATAL_FAILURE(readPagesUntil(L"Show me the courses."));
        ASSERT_NO_FATAL_FAILURE(run->answer(L"Show me the courses."));
        ASSERT_NO_FATAL_FAILURE(readToTheEnd());
        for (int i = 0; i < 10 && game()->getState() != GS_MENU; ++i)
            run->frame();
        ASSERT_EQ(game()->getState(), GS_MENU);
    }

    // Next through an open talk until the answer `text` is offered.
    void readPagesUntil(const wchar_t* text)
    {
        for (int i = 0; i < 20 && !game()->getHUD()->getInDialog(); ++i)
            run->frame();
        ASSERT_TRUE(game()->getHUD()->getInDialog());
        for (int page = 0; page < 10 && !run->visibleText(text); ++page) {
            run->click(irr::core::position2di(512, 700));
            run->frames(5);
        }
        ASSERT_NE(run->visibleText(text), nullptr);
    }

    // Every log line so far is free of errors.
    void expectACleanLog()
    {
        for (const std::string& line : testing_support::logLines())
            EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    }

    void press(int action)
    {
        run->key(action, true);
        run->frames(2);
        run->key(action, false);
        run->frames(2);
    }

    testing_support::TestApp app;
    std::unique_ptr<testing_support::OpeningRun> run;
};
