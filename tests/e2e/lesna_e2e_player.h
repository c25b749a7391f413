// The scripted player of Lesna's end-to-end runs: a game saved in the
// mission giver's office after the first mission is loaded from the main
// menu; the mission is chosen at the menu, and from there he plays by input
// events alone, as the training and Teira players do.
#pragma once

#include "teira_e2e_player.h"

#include "ai/object_npc.h"
#include "creatures/object_aracnea.h"
#include "support/mission_save.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

class LesnaPlayer : public TeiraPlayer {
protected:
    // The recruit after the first mission, paid and back in the office.
    static void saveAfterTheFirstMission()
    {
        testing_support::writeFirstSlot(*testing_support::afterTheFirstMissionRecord());
    }

    bool french() const { return _language == LN_FRENCH; }

    // From the office: the mission giver's menu, Lesna, the mission (0 for
    // the first of the realm, 1 for the second), Select; then out to the
    // transporter hall and through its transporter to Lesna.
    void chooseAndGo(int mission, int language)
    {
        _language = language;
        ASSERT_NO_FATAL_FAILURE(chooseInTheOffice(1, mission, language));
        useAt(0, 120, 0, 1);
        ASSERT_NO_FATAL_FAILURE(run->arriveIn("les_trans", 4000));
    }

    // Runs along the world axes to (x, z), x first unless `zFirst`.
    void go(float x, float z, bool zFirst = false)
    {
        auto alongX = [&]() {
            if (std::fabs(run->hero().X - x) < 8)
                return;
            const bool east = x > run->hero().X;
            walkUntil(east ? 1 : -1, 0,
                      [x, east](irr::core::vector3df p) { return east ? p.X >= x : p.X <= x; });
        };
        auto alongZ = [&]() {
            if (std::fabs(run->hero().Z - z) < 8)
                return;
            const bool north = z > run->hero().Z;
            walkUntil(0, north ? 1 : -1,
                      [z, north](irr::core::vector3df p) { return north ? p.Z >= z : p.Z <= z; });
        };
        if (zFirst) {
            alongZ();
            alongX();
        } else {
            alongX();
            alongZ();
        }
    }

    // Step by step (no running) onto the point, as a player lines himself
    // up with a thing on the floor.
    void approach(irr::core::vector3df point, float within = 6)
    {
        for (int k = 0; k < 3000; ++k) {
            irr::core::vector3df gap = point - run->hero();
            gap.Y = 0;
            if (gap.getLength() < within)
                break;
            const int key = run->keyToward(gap.X, gap.Z);
            run->key(key, true);
            run->frame();
            run->key(key, false);
        }
        run->frames(3);
    }

    // Out by an exit along (dx, dz) into the next map; a cut-scene on the
    // way is watched, its talks read, until `next` is entered.
    void leaveInto(float dx, float dz, const char* next, int seconds = 120)
    {
        walkUntil(dx, dz, [](irr::core::vector3df) { return false; }, 30000);
        ASSERT_NO_FATAL_FAILURE(watchInto(next, seconds));
    }
    // Frames until `next` is entered, every talk on the way read by
    // clicking its Next button.
    void watchInto(const char* next, int seconds = 120)
    {
        playInto(next, seconds);
        run->frames(20);
    }

    // The action key at (x, z) facing (fx, fz), into the next map.
    void useInto(float x, float z, float fx, float fz, const char* next, bool zFirst = false,
                 int seconds = 120)
    {
        useAt(x, z, fx, fz, zFirst);
        ASSERT_NO_FATAL_FAILURE(watchInto(next, seconds));
    }

    // The hand weapon drawn, aimed at `target` (its position plus
    // `height`) and fired until `done`, reloading as the clip runs dry and
    // using a medpak when hurt.
    void fireAt(const std::function<irr::core::vector3df()>& target,
                const std::function<bool()>& done, float height, int maxShots = 300)
    {
        Inventory* inv = game()->getInventory();
        app->getDevice()->postEventFromUser(testing_support::keyEvent(irr::KEY_KEY_1, true));
        app->getDevice()->postEventFromUser(testing_support::keyEvent(irr::KEY_KEY_1, false));
        run->frames(10);
        const std::string here = scene();
        for (int shot = 0; shot < maxShots && !done() && here == scene(); ++shot) {
            if (game()->getState() != GS_PLAY)
                break;
            healWhenHurt();
            rightButton(true);
            lineUp(target() + irr::core::vector3df(0, height, 0), false, 60, 1.0f);
            press(AKC_ACTION);
            if (inv->getActiveWeapon() && inv->getActiveWeapon()->getAttribute("clip") == 0) {
                rightButton(false);
                press(AKC_RELOAD);
                run->frames(60);
            }
        }
        rightButton(false);
        run->frames(5);
        // The view squared again, for the walks' keys.
        squareTheView();
    }

    // A medpak, when below half health.
    void healWhenHurt()
    {
        if (game()->getPlayer()->getHp() < 50 &&
            game()->getInventory()->getEquipmentAmount(EQP_MEDPAK) > 0)
            press(AKC_USE_POWER);
    }

    // Every live spider of the map within `range` shot dead.
    void clearSpiders(float range = 900)
    {
        for (Object* o : *map()->getObject()) {
            auto* spider = dynamic_cast<object::Aracnea*>(o);
            if (!spider || spider->getKilled() || !spider->getActive() || !spider->getNode() ||
                spider->getNode()->getPosition().getDistanceFrom(run->hero()) > range)
                continue;
            fireAt([spider]() { return spider->getNode()->getPosition(); },
                   [spider]() { return spider->getKilled() || spider->getHp() <= 0; }, 8);
        }
    }

    int _language = LN_ENGLISH;
};
