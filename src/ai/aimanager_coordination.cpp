// What characters make of one another: who stands in whose way, who may
// answer the hero, and how alarms, gunfire and bodies spread.
#include "ai/aimanager.h"

#include "ai/object_npc.h"
#include "core/zarvel.h"

using namespace irr;

namespace {

// One pass over the list of routines works out how character i reacts to the rest. It clears the
// two per-pass flags, blocked and canTalk, then lets alarm, gunfire and bodies raise state and
// behavior. Those two persist from pair to pair and from call to call, so a later pair builds on
// what an earlier one caused. The human routines read blocked before they move and canTalk before
// they let the hero speak to a character.
const core::vector3df EYE(0, 50, 0);
const f32 BLOCK_RADIUS = 48.0f;
const f32 IARGATRICE_BLOCK_RADIUS = 128.0f;
const f32 ALARM_SIGHT = 320.0f;
const f32 BODY_NEARBY = 256.0f;
const f32 BODY_LOOK_TIME = 100.0f;

// Relies on the order of the enumerators: types declared after RT_HUMAN count, RT_HUMAN itself
// does not.
bool isHumanRoutine(const Routine& r)
{
    return r.type > RT_HUMAN;
}

// Active, alive and awake.
bool standing(const object::NPC* npc)
{
    return npc && npc->getActive() && !npc->getKilled() && !npc->getStunned() && npc->getNode();
}

} // namespace

void AIManager::handle_npc(int i)
{
    if (!known(i, "handle_npc"))
        return;
    Routine& s = _routine[i];
    s.blocked = false;
    s.canTalk = true;
    scene::ISceneNode* sNode = s.npc->getNode();
    if (!sNode)
        return;
    const core::vector3df sPos = placeOf(i, sNode);

    // Every pair is looked at, so each test asks the cheap facts first and
    // the distance only when it decides; a flag once set stays set.
    for (int k = 0; k < static_cast<int>(_routine.size()); ++k) {
        Routine& o = _routine[k];
        object::NPC* other = o.npc;
        scene::ISceneNode* oNode = other ? other->getNode() : nullptr;
        if (!oNode)
            continue;
        const core::vector3df oPos = placeOf(k, oNode);
        // Minus one means not measured yet, so the distance is computed at most once per pair.
        f32 distance = -1.0f;
        auto distanceTo = [&] {
            if (distance < 0.0f)
                distance = sPos.getDistanceFrom(oPos);
            return distance;
        };
        const bool up = standing(other);

        // Only the earlier-registered of two close characters stops.
        if (!s.blocked && k > i && s.state != AS_SCARED && up) {
            // Elites yield by junction, not by distance: sharing one with a later-registered
            // standing character is enough.
            if (s.type == RT_ELITE) {
                if (o.junction == s.junction)
                    s.blocked = true;
            } else {
                const f32 radius = s.type == RT_IARGATRICE ? IARGATRICE_BLOCK_RADIUS : BLOCK_RADIUS;
                // A human does not stop for a calm RT_STAND character, who would hold his post and
                // keep him waiting.
                const bool sentry = isHumanRoutine(s) && o.type == RT_STAND && o.state == AS_NORMAL;
                if (other->getStatus() != OS_ATTACK_POSITION && s.type != RT_HUMAN && !sentry &&
                    distanceTo() < radius)
                    s.blocked = true;
            }
        }

        // Leaves the talking to the human nearest the hero. The comparison is strict, so
        // characters at equal distance do not silence each other.
        if (s.canTalk && up && isHumanRoutine(o) && o.distFrmPlayer < s.distFrmPlayer)
            s.canTalk = false;

        if (!isHumanRoutine(s) || !isHumanRoutine(o) || s.type == RT_ELITE ||
            s.behavior == BH_NICE)
            continue;
        const bool wary = s.behavior == BH_SUSPICIOUS || s.behavior == BH_HOSTILE;

        if ((s.state == AS_SCARED || s.state == AS_NORMAL) &&
            (o.state == AS_ALERT || o.state == AS_SCARED) && oNode->isVisible() && wary &&
            distanceTo() < ALARM_SIGHT && isVectorVisible(i, oPos)) {
            s.state = o.state == AS_ALERT ? AS_ALERT : AS_SEARCH;
            s.behavior = BH_HOSTILE;
            s.lastSeenTimer = 0;
        }

        // State may already have risen in this loop. With two shooters, the first takes a calm
        // wary character to AS_SEARCH and the second takes him on to AS_ALERT.
        if (k != i && s.state <= AS_SEARCH && other->shot()) {
            if (wary) {
                findPathTo(i, oPos, -1);
                s.behavior = BH_HOSTILE;
                if (s.state == AS_SCARED || s.state == AS_NORMAL) {
                    s.state = AS_SEARCH;
                    s.npc->drawAutoMessage("heardgunshotl");
                } else {
                    s.state = AS_ALERT;
                    s.npc->drawAutoMessage("heardgunshoth");
                }
                s.lastSeenTimer = 0;
            } else if (s.behavior == BH_NEUTRAL) {
                s.state = AS_SCARED;
            }
        }

        if (!s.bodySeen && (other->getKilled() || other->getStunned()) && oNode->isVisible()) {
            const bool noticed =
                isVectorVisible(i, oPos) ||
                (distanceTo() < BODY_NEARBY && !blocked(core::line3df(sPos + EYE, oPos + EYE), false));
            if (!noticed)
                continue;
            if (wary) {
                // The look is timed across calls. At 16 per frame the timer passes 100 on the
                // seventh addition (112), and the eighth pass raises the alarm. Each noticed body
                // adds its own frame time, so two in view shorten the wait.
                if (!s.timerOn) {
                    s.timerOn = true;
                    s.timer = 0;
                }
                if (s.timer <= BODY_LOOK_TIME) {
                    s.npc->faceVector(oPos);
                    s.timer += frameTime();
                } else {
                    s.bodySeen = true;
                    s.npc->drawAutoMessage("fbody");
                    s.wait = 1000;
                    s.behavior = BH_HOSTILE;
                    s.state = AS_ALERT;
                    s.lastSeenTimer = 0;
                    s.timerOn = false;
                    s.timer = 0;
                }
            } else if ((s.behavior == BH_NEUTRAL || s.behavior == BH_SCARED_ONVIEW) &&
                       s.state != AS_SCARED && s.type != RT_ASLEEP) {
                s.wait = 500;
                s.npc->drawAutoMessage("dkill");
                s.npc->faceVector(oPos);
                s.state = AS_SCARED;
            }
        }
    }
}
