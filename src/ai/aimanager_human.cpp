// The human state machine: the normal state, search, alert and firing,
// flight and the elite.
#include "ai/aimanager.h"

#include "ai/object_human.h"
#include "ai/object_npc.h"
#include "core/game.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/path.h"
#include "scene/scene.h"

#include <cstdio>
#include <utility>

using namespace irr;

namespace {

// Runs one step of a human's behaviour per call, choosing the handler by state, or the elite
// routine by type. Each handler tests the strongest stimulus first (wounds, then noise or sight)
// and usually returns once one has been answered, so the order of the tests is the order of
// priority. Handlers pass control on by writing state, which takes effect at the next dispatch.
// Movement goes through savedPath, filled by findPathTo and walked by followSavedPath. The var
// slots are shared and mean different things in different handlers, so a value left by one state
// is seen by the next.
const core::vector3df NO_TARGET(0, 0, 0);

// Writes the flag on every call, so a wait that allows reactions does not leave that permission to
// the next one.
void pause(Routine& r, float ms, bool reactWhileWaiting = false)
{
    r.wait = ms;
    r.reactWhileWaiting = reactWhileWaiting;
}

// Overwrites the junction he was heading for. The elite swaps the two instead, and so keeps both.
void turnBack(Routine& r)
{
    r.junction = r.lastJunction;
}

// Goes by the last power used, not the one in use now; the conversation test in normalAI asks for
// the latter.
bool usesVanishingPower(Inventory* inv)
{
    if (!inv)
        return false;
    const int p = inv->getLastUsedPower();
    return p == PWR_STOPTIME || p == PWR_INVISIBLE;
}

// Having an active weapon is not enough, it must also be held. No inventory or no weapon counts as
// unarmed.
bool heroArmed(Inventory* inv)
{
    Weapon* w = inv ? inv->getActiveWeapon() : nullptr;
    return w && w->getHold();
}

} // namespace

void AIManager::dispatchHuman(int i)
{
    Routine& r = _routine[i];
    // Type is tested before state because eliteAI resets state to AS_NORMAL on each pass and keeps
    // its phases in timers instead.
    if (r.type == RT_ELITE) {
        eliteAI(i);
        return;
    }
    switch (r.state) {
    case AS_NORMAL: normalAI(i); break;
    case AS_SCARED: scaredAI(i); break;
    case AS_SEARCH: searchAI(i); break;
    case AS_ALERT: alertAI(i); break;
    default: break;
    }
}

// Only compares: lastHp is not updated here, so the answer stays true until something else
// refreshes it.
bool AIManager::hurt(const Routine& r) const
{
    return r.npc->getHp() < r.lastHp;
}

// Without a hero the result is a point far below the origin, so callers can measure and path
// without a null check.
core::vector3df AIManager::heroPosition() const
{
    return _player && _player->getNode() ? _player->getNode()->getPosition()
                                         : core::vector3df(0, -10000, 0);
}

// Being hit gives the hero's position away even if he was not seen, so it is stored as the last
// known one. A camper keeps his place; others are sent to a junction, which is why the target
// vector is only a filler.
void AIManager::takeCover(int i)
{
    Routine& r = _routine[i];
    const core::vector3df hero = heroPosition();
    r.state = AS_ALERT;
    if (r.type != RT_CAMP)
        findPathTo(i, NO_TARGET, getCoverJunctionFrom(i, hero));
    pause(r, 1000);
    r.heardSomething = true;
    r.lastPlayerPosition = hero;
    r.lastSeenTimer = 0;
    r.npc->drawAutoMessage("touched");
}

void AIManager::normalAI(int i)
{
    Routine& r = _routine[i];
    object::NPC* npc = r.npc;
    std::printf("Routine %d hp %d last hp %d\n", i, npc->getHp(), r.lastHp);
    const core::vector3df hero = heroPosition();

    if (npc->isDialog() && npc->getDialog(true)->getActive() && _player)
        _player->faceNode(npc->getNode());

    // A wound ends the pass for every behavior, even for those with no reaction here, such as
    // BH_NICE.
    if (hurt(r)) {
        if (r.behavior == BH_HOSTILE || r.behavior == BH_SUSPICIOUS) {
            takeCover(i);
        } else if (r.behavior == BH_NEUTRAL || r.behavior == BH_SCARED_ONVIEW) {
            r.state = AS_SCARED;
            turnBack(r);
            pause(r, 500);
            npc->drawAutoMessage("dkill");
        }
        return;
    }

    // Above 2 the noise is alarming: 3 starts a search, 4 and 5 go straight to alert. Fainter
    // noise is left to the hostile branch near the end.
    if (r.playerAudible > 2) {
        if (r.behavior == BH_HOSTILE || r.behavior == BH_SUSPICIOUS) {
            findPathTo(i, r.lastPlayerPosition, -1);
            r.lastSeenTimer = 0;
            pause(r, 500);
            r.behavior = BH_HOSTILE;
            if (r.playerAudible == 5) {
                r.state = AS_ALERT;
                npc->drawAutoMessage("heardexplosion");
            } else if (r.playerAudible == 4) {
                r.state = AS_ALERT;
                npc->drawAutoMessage("heardgunshoth");
            } else {
                r.state = AS_SEARCH;
                npc->drawAutoMessage("heardgunshotl");
            }
            return;
        }
        // No return here, unlike the wary case: the tests for sight and the routine movement still
        // run in this pass.
        if (r.behavior == BH_NEUTRAL || r.behavior == BH_SCARED_ONVIEW) {
            r.state = AS_SCARED;
            turnBack(r);
            pause(r, 500);
            npc->drawAutoMessage("dkill");
        }
    }

    if (r.playerVisible > 0) {
        if (usesVanishingPower(_inv)) {
            npc->setStatus(OS_SURPRISED);
            npc->drawAutoMessage("appeared");
            return;
        }
        if (r.behavior == BH_HOSTILE) {
            // 1 is a partial sighting, worth a walk to the spot; a higher value starts the attack.
            if (r.playerVisible == 1) {
                findPathTo(i, hero, -1);
                r.state = AS_SEARCH;
                pause(r, 500);
                npc->drawAutoMessage("searchv");
            } else {
                r.state = AS_ALERT;
                pause(r, 500);
                npc->drawAutoMessage("chase");
            }
            return;
        }
        if (r.behavior == BH_SCARED_ONVIEW && r.playerVisible == 2) {
            r.state = AS_SCARED;
            turnBack(r);
            pause(r, 500);
            return;
        }
        if (_player && _player->getStance() == STA_C_CATCHING && r.behavior == BH_SUSPICIOUS) {
            r.state = AS_ALERT;
            npc->drawAutoMessage("playeriscatching");
            return;
        }
        const int g = _player ? _player->getGState() : STA_C_NORMAL;
        // Aiming threatens only with a weapon in hand, while melee does so without one.
        if ((g == STA_C_AIMING && heroArmed(_inv)) || g == STA_C_MELEE) {
            if (r.behavior == BH_NEUTRAL) {
                r.state = AS_SCARED;
                turnBack(r);
                pause(r, 500);
                npc->drawAutoMessage("dkill");
            } else if (r.behavior == BH_SUSPICIOUS) {
                npc->drawAutoMessage("susptohstl");
                pause(r, 500);
                r.state = AS_ALERT;
                r.behavior = BH_HOSTILE;
            } else if (r.behavior == BH_NICE) {
                npc->drawAutoMessage("frndlyfire");
                pause(r, 5000);
            }
            return;
        }
        if (r.distFrmPlayer <= 191 && heroArmed(_inv) && r.behavior == BH_SUSPICIOUS) {
            npc->setStatus(OS_STAND);
            if (_player)
                npc->headFaceNode(_player->getNode());
            // var[0] remembers that the warning was given. The first pass warns and returns; later
            // ones fall through to talk and routine. It is cleared when a visible hero steps
            // beyond 191 or puts the weapon away, so coming back earns a new warning.
            if (r.var[0] == 0) {
                npc->drawAutoMessage("armeds");
                r.var[0] = 1;
                return;
            }
        } else {
            r.var[0] = 0;
        }
    } else if (usesVanishingPower(_inv) && r.lastSeenTimer < 100) {
        npc->setStatus(OS_SURPRISED_LONG);
        npc->drawAutoMessage("disappeared");
        // Raising the timer to 100 makes the test above fail next time, so the surprise is not
        // repeated on each frame.
        r.lastSeenTimer = 100;
        return;
    }

    // Beside the hero the character stands and looks at him, and the return at the end of this
    // block suspends his routine for as long as that holds.
    if (r.distFrmPlayer <= 95 && r.canTalk && _player && _player->getNode() &&
        !(_inv && _inv->getUsedPower() == PWR_INVISIBLE) &&
        (r.behavior == BH_NICE || r.behavior == BH_NEUTRAL || r.behavior == BH_SUSPICIOUS) &&
        !blocked(core::line3df(npc->getNode()->getPosition() + core::vector3df(0, 50, 0),
                               hero + core::vector3df(0, 50, 0)),
                 false)) {
        npc->setStatus(OS_STAND);
        npc->headFaceNode(_player->getNode());
        if (_player->getGState() == STA_C_NORMAL && _player->getState(STA_ACTION) &&
            !_player->getState(STA_DISCRETE)) {
            // Acts on the press, not on the hold: the flag stays set until a pass finds the action
            // released. It belongs to the manager, not to one character.
            if (!_actionHeld) {
                if (r.type == RT_FOLLOWPATH_TO) {
                    npc->drawAutoMessage("playerisblocking");
                } else if (heroArmed(_inv) && r.behavior != BH_NICE) {
                    if (r.behavior == BH_SUSPICIOUS) {
                        npc->drawAutoMessage("armeds");
                    } else if (r.behavior == BH_NEUTRAL) {
                        if (random(0, 10) == 0) {
                            npc->drawAutoMessage("dkill");
                            r.state = AS_SCARED;
                        } else {
                            npc->drawAutoMessage("armedn");
                        }
                    }
                } else if (npc->isDialog()) {
                    Dialog* dialog = npc->getDialog(true);
                    // A press during a running conversation must not start it over.
                    if (!dialog->getActive())
                        dialog->start(0);
                } else {
                    npc->drawMessage();
                }
            }
            _actionHeld = true;
        } else {
            _actionHeld = false;
        }
        return;
    }

    // Levels above 2 have already returned for a hostile character, so only faint noise is left: 2
    // sends him searching, 1 makes him pause and listen.
    if (r.behavior == BH_HOSTILE) {
        if (r.playerAudible == 2) {
            findPathTo(i, hero, -1);
            r.state = AS_SEARCH;
            pause(r, 500, true);
            npc->drawAutoMessage("searcha");
            return;
        }
        if (r.playerAudible == 1) {
            pause(r, 2000, true);
            npc->drawAutoMessage("hearda");
            r.heardSomething = true;
            return;
        }
        // Reached once it is quiet again; clearing the flag keeps the remark to one per noise.
        if (r.heardSomething) {
            npc->drawAutoMessage("itwasnothing");
            r.heardSomething = false;
        }
    }

    switch (r.type) {
    case RT_FOLLOWPATH: followPath(i, 65); break;
    case RT_FOLLOWPATH_TO:
        // When the saved path is finished he becomes an RT_STAND character for good, and from then
        // on turns to startAngle.
        if (!followSavedPath(i, 65))
            r.type = RT_STAND;
        break;
    case RT_STAND:
    case RT_CAMP: npc->alignToAngle(r.startAngle); break;
    default: break;
    }
}

// campStance indexes the table, so values outside 0 to 2 change nothing. A character already in
// OS_ATTACK_NOLEGS is left there, as he could not take up these stances.
void AIManager::takeCampStance(Routine& r)
{
    static const int stances[] = {OS_ATTACK_POSITION, OS_ATTACK_CROUCH, OS_ATTACK_LYING_DOWN};
    if (r.npc->getStatus() != OS_ATTACK_NOLEGS && r.campStance >= 0 && r.campStance < 3)
        r.npc->setStatus(stances[r.campStance]);
}

void AIManager::backToNormal(Routine& r)
{
    r.npc->drawAutoMessage("searchtonormal");
    r.npc->setStatus(OS_STAND);
    r.state = AS_NORMAL;
}

// Wounds, loud noise and sight lead to alert; fainter noise redirects the search. Only when none
// applies does he go home or carry on looking.
void AIManager::searchAI(int i)
{
    Routine& r = _routine[i];
    object::NPC* npc = r.npc;
    const core::vector3df hero = heroPosition();

    if (hurt(r)) {
        takeCover(i);
        return;
    }
    if (r.playerAudible > 3) {
        r.state = AS_ALERT;
        if (r.type != RT_CAMP)
            findPathTo(i, hero, -1);
        pause(r, 500);
        npc->drawAutoMessage(r.playerAudible == 4 ? "heardgunshoth" : "heardexplosion");
        return;
    }
    if (usesVanishingPower(_inv) && r.playerVisible > 0) {
        npc->setStatus(OS_SURPRISED);
        npc->drawAutoMessage("appeared");
        r.state = AS_ALERT;
        pause(r, 1500);
        return;
    }
    // A camper needs only a partial sighting; the others need a full one.
    if ((r.type == RT_CAMP && r.playerVisible > 0) || r.playerVisible == 2) {
        r.state = AS_ALERT;
        pause(r, 500);
        npc->drawAutoMessage("chase");
        return;
    }
    if (r.playerAudible > 1) {
        if (r.type != RT_CAMP)
            findPathTo(i, hero, -1);
        pause(r, 500, true);
        npc->drawAutoMessage("searcha");
        return;
    }
    // Going home takes several passes: the first finds the way and sets the flag, later ones walk
    // it, and an empty path ends the search. Campers, and those with no start junction, calm down
    // on the spot.
    if (r.lastSeenTimer > 60000) {
        if (r.type == RT_CAMP || r.startJunction == -1) {
            backToNormal(r);
        } else if (!r.pathToStartJunction) {
            npc->drawAutoMessage("searchtonormal");
            Path* path = pathOf(r);
            if (path)
                findPathTo(i, path->getJunction(r.startJunction).position, -1);
            r.pathToStartJunction = true;
        } else {
            followSavedPath(i, 55);
            if (r.savedPath.empty()) {
                npc->setStatus(OS_STAND);
                r.state = AS_NORMAL;
            }
        }
        return;
    }
    // The timer is within its limit again, so the next way home has to be found afresh.
    r.pathToStartJunction = false;

    if (r.type == RT_CAMP) {
        takeCampStance(r);
        npc->faceVector(r.lastPlayerPosition);
        return;
    }
    // The last stage of a search: the spot has been reached and looked over, so he roams the
    // ordinary path. A new noise fills savedPath and brings him back to the walk below.
    if (r.savedPath.empty() && r.searchAnimPlayed) {
        followPath(i, 65);
        if (!r.blocked)
            npc->setStatus(OS_SEARCH);
        return;
    }
    r.searchAnimPlayed = false;
    const bool walking = followSavedPath(i, 55);
    if (walking && !r.blocked)
        npc->setStatus(OS_SEARCH);
    // Waits until the path is used up and faceVector returns 0, then plays the look-round once.
    // The flag sends the next pass to roaming.
    if (r.savedPath.empty() && npc->faceVector(r.lastPlayerPosition) == 0) {
        npc->setStatus(OS_SEARCH_ANIM);
        r.searchAnimPlayed = true;
    }
}

void AIManager::alertAI(int i)
{
    Routine& r = _routine[i];
    object::NPC* npc = r.npc;
    const core::vector3df hero = heroPosition();
    const float dt = frameTime();

    // Makes handle_npc skip its test for bodies, which would otherwise take over his facing and
    // timer in the middle of a fight.
    r.bodySeen = true;
    if (hurt(r)) {
        r.lastPlayerPosition = hero;
        r.lastSeenTimer = 0;
    }

    // A runner on a saved path does not stop at the first glimpse: the chase below sets timerOn,
    // and sight counts only once timer exceeds 500. At 16 per frame that is 32 frames (512).
    if (r.playerVisible > 0 && (!r.timerOn || r.timer > 500)) {
        if (_player && _player->getStance() == STA_C_CATCHING && r.type != RT_CAMP &&
            r.catchTimer != -1) {
            getNearestJunction(i, true, core::vector3df(0, -2, 0), false);
            if (npc->getStatus() != OS_ATTACK_POSITION && npc->getStatus() != OS_ATTACK_MOVE)
                npc->drawAutoMessage("playeriscatching");
            npc->faceVector(r.lastPlayerPosition);
            const f32 d = npc->getNode()->getPosition().getDistanceFrom(r.lastPlayerPosition);
            // Two distances keep him from dithering. At 200 he sets var[1] and starts to close in
            // on the next pass; at 150 he still walks; below 96 he clears it and stands until the
            // gap exceeds 192 again.
            if (r.var[1] == 0 && d <= 192) {
                npc->setStatus(OS_ATTACK_POSITION);
            } else if (r.var[1] == 0) {
                r.var[1] = 1;
            } else {
                npc->moveTo(r.lastPlayerPosition, 75);
                npc->setStatus(OS_ATTACK_MOVE);
                if (d < 96)
                    r.var[1] = 0;
            }
            r.catchTimer += dt;
            // Patience ends after 15000 or at noise level 4. The value -1 then shuts this branch
            // out, and a visible hero is attacked even while he holds someone.
            if (r.catchTimer >= 15000 || r.playerAudible == 4) {
                npc->drawAutoMessage("youdeserveit");
                r.catchTimer = -1;
            }
            return;
        }
        r.timerOn = false;
        r.timer = 0;
        // Decides what happens once sight is lost: 0 or 1 gives chase, 2 holds position. It is
        // rolled again on each pass with the hero in view, but a 3 or 4 already chosen is kept.
        if (r.var[2] <= 2)
            r.var[2] = random(0, 2);
        attack(i, true);
        return;
    }

    if (r.type == RT_CAMP) {
        // Seen, yet the block above was skipped: timerOn was set and timer had not passed 500. A
        // camper has no run to finish, so he fires anyway.
        if (r.playerVisible > 0) {
            attack(i, true);
            return;
        }
        npc->faceVector(r.lastPlayerPosition);
        takeCampStance(r);
    } else if (r.var[2] <= 1) {
        if (!r.savedPath.empty()) {
            r.timerOn = true;
            const bool walking = followSavedPath(i, 150);
            if (walking && !r.blocked)
                npc->setStatus(OS_RUN);
            // Close to the last known spot and unseen for 500, he gives up the chase; otherwise a
            // new path is found once the old one runs out.
            r.timer += dt;
        } else if (npc->getNode()->getPosition().getDistanceFrom(r.lastPlayerPosition) <= 128 &&
                   r.lastSeenTimer >= 500) {
            npc->setStatus(OS_SEARCH_ANIM);
            npc->faceVector(r.lastPlayerPosition);
            npc->drawAutoMessage("chasetosearch");
            r.state = AS_SEARCH;
        } else {
            findPathTo(i, r.lastPlayerPosition, -1);
            npc->faceVector(r.lastPlayerPosition);
        }
    } else {
        npc->faceVector(r.lastPlayerPosition);
        // 2 lasts a single pass and becomes 3, which waits in position, or 4, which keeps firing
        // at the last known spot until the hero has been unseen for more than 3000 and then turns
        // into 3.
        if (r.var[2] == 2) {
            r.var[2] = random(3, 4);
            npc->drawAutoMessage(r.var[2] == 3 ? "waitingforplayer" : "wanttokillplayer");
        } else if (r.var[2] == 3) {
            npc->setStatus(OS_ATTACK_POSITION);
        } else if (r.var[2] == 4) {
            attack(i, false);
            if (r.lastSeenTimer > 3000) {
                r.var[2] = 3;
                npc->drawAutoMessage("waitingforplayer");
            }
        }
    }

    if (usesVanishingPower(_inv) && r.lastSeenTimer < 100) {
        npc->setStatus(OS_SURPRISED_LONG);
        npc->drawAutoMessage("disappeared");
        r.lastSeenTimer = 100;
        pause(r, 300);
        findPathTo(i, r.lastPlayerPosition, -1);
        r.state = AS_SEARCH;
        return;
    }
    if (r.lastSeenTimer > 7000) {
        // Back to 0, so that the next alert chooses between chase and hold anew.
        r.var[2] = 0;
        findPathTo(i, r.lastPlayerPosition, -1);
        npc->drawAutoMessage("chasetosearch");
        r.state = AS_SEARCH;
    }
}

void AIManager::attack(int i, bool move)
{
    Routine& r = _routine[i];
    object::NPC* npc = r.npc;
    npc->faceVector(r.lastPlayerPosition);

    if (r.type != RT_CAMP) {
        // var[0] counts down the current move and var[1] is its direction. A new one is drawn only
        // at zero, hence the clamp below. A 1 left by the warning in normalAI is used up in one
        // frame: 1 - 16 gives -15, clamped to 0.
        if (r.var[0] == 0) {
            r.var[1] = random(0, 450);
            if (r.distFrmPlayer <= 191)
                r.var[1] = 180;
            r.var[0] = random(500, 1000);
        } else {
            r.var[0] = static_cast<int>(r.var[0] - frameTime());
            if (r.var[0] < 0)
                r.var[0] = 0;
        }
        // Draws from 360 up to 450 are no direction but a turn of standing still. The 180 used
        // close to the hero is below that, so he moves.
        if (r.var[1] < 360 && move && !r.blocked) {
            npc->move(r.var[1], 60);
            npc->setStatus(OS_ATTACK_MOVE);
        } else {
            npc->setStatus(r.type == RT_ELITE ? OS_ATTACK_CROUCH : OS_ATTACK_POSITION);
        }
    }

    object::Human* human = npc->getType() == OT_HUMAN ? dynamic_cast<object::Human*>(npc) : nullptr;
    Weapon* weapon = human ? human->getWeapon() : nullptr;
    if (!weapon)
        return;
    const float t = frameTime();
    // Dividing by the frame time keeps the rate of fire about the same at any frame rate: a
    // cadence of 480 gives a range of 30 at 16 per frame and 15 at 32. A zero frame time would
    // divide by zero.
    const int odds = t > 0 ? static_cast<int>(weapon->getAttribute("cadence") / t) : 0;
    const int roll = random(0, odds);
    if (npc->getStatus() != OS_ATTACK) {
        // A shot needs exactly a 1. Once in OS_ATTACK he goes back to a stance, and the wounded
        // legs are tested first so that they outrank the elite and camp stances.
        if (roll == 1)
            npc->setStatus(OS_ATTACK);
    } else if (npc->getWounded(NBT_LEFTLEG) && npc->getWounded(NBT_RIGHTLEG)) {
        npc->setStatus(OS_ATTACK_NOLEGS);
    } else if (r.type == RT_ELITE) {
        npc->setStatus(OS_ATTACK_CROUCH);
    } else if (r.type == RT_CAMP && r.campStance == 1) {
        npc->setStatus(OS_ATTACK_CROUCH);
    } else if (r.type == RT_CAMP && r.campStance == 2) {
        npc->setStatus(OS_ATTACK_LYING_DOWN);
    } else {
        npc->setStatus(OS_ATTACK_POSITION);
    }
}

void AIManager::scaredAI(int i)
{
    Routine& r = _routine[i];
    Path* path = pathOf(r);
    // 0 means no escape chosen yet. The exit farthest from the hero's last known position wins;
    // with no path or no exit best stays -1, and path is then not dereferenced.
    if (r.var[1] == 0) {
        int best = -1;
        f32 bestDistance = 0;
        for (int id = 0; path && id < path->getSize(); ++id) {
            const Junction j = path->getJunction(id);
            const f32 d = j.position.getDistanceFrom(r.lastPlayerPosition);
            if (j.type == JT_EXIT && d > bestDistance) {
                best = id;
                bestDistance = d;
            }
        }
        if (best < 0) {
            r.var[1] = 2;
        } else {
            findPathTo(i, path->getJunction(best).position, -1);
            r.var[1] = 1;
        }
    }
    if (r.var[1] == 1) {
        const bool walking = followSavedPath(i, 180);
        if (walking && !r.blocked)
            r.npc->setStatus(OS_RUN_SCARED);
    } else if (r.var[1] != 0) {
        // Takes 2 and any other value left in the slot, such as a direction drawn by attack.
        followPathAwayFrom(i, r.lastPlayerPosition);
    }
}

void AIManager::eliteAI(int i)
{
    Routine& r = _routine[i];
    const float dt = frameTime();
    const bool heroFired = _player && _player->shot();
    r.state = AS_NORMAL;

    // attackTimer runs a cycle: it climbs to 3000 while he fires, jumps to 5000, then falls, and
    // below 3000 it drops to 0, ready again. That is 3000 of fire and about 2000 of rest. Losing
    // sight midway, say at 1200, resets it at once.
    if (r.playerVisible > 0 && r.attackTimer < 3000) {
        if (r.attackTimer == 0) {
            if (!r.hidden)
                std::swap(r.junction, r.lastJunction);
            else
                r.stayHidden = !r.scout && random(0, 2) == 0;
        }
        // While he lies low attackTimer stays 0, so the choice above is drawn again on the next
        // pass with the hero in view.
        if (r.stayHidden) {
            if (heroFired) {
                r.stayHidden = false;
                r.attackTimer = 1;
            }
        } else {
            attack(i, false);
            r.attackTimer += dt;
            if (r.attackTimer >= 3000)
                r.attackTimer = 5000;
        }
    } else {
        r.stayHidden = false;
        if (!r.hidden) {
            followPath(i, 200);
            if (!r.blocked)
                r.npc->setStatus(OS_RUN);
        } else {
            handle_junctions(i);
        }
        r.attackTimer -= dt;
        if (r.attackTimer < 3000)
            r.attackTimer = 0;
    }

    if (!r.hidden) {
        r.hideTimer = 5000;
    } else if (!r.scout) {
        // The hero's shot brings a hidden elite out. From 4000 the timer needs about 1000 to fall
        // below 3000, so he runs first and fires later.
        if (heroFired) {
            std::swap(r.junction, r.lastJunction);
            r.hidden = false;
            r.attackTimer = 4000;
        }
    } else {
        // A scout does not wait for a shot: he leaves after 5000 in hiding. The timer is refilled
        // above whenever he is in the open.
        r.hideTimer -= dt;
        if (r.hideTimer <= 0) {
            std::swap(r.junction, r.lastJunction);
            r.hidden = false;
            r.attackTimer = 4000;
            r.hideTimer = 5000;
        }
    }
    // handle_npc blocks elites that share a junction, so turning back to the other one parts them.
    if (r.blocked) {
        std::swap(r.junction, r.lastJunction);
        r.hidden = false;
        r.blocked = false;
    }
}
