// Walking the junction network: routes, patrols, flight, nearest and
// hidden junctions, and the doors on the way.
#include "ai/aimanager.h"

#include "ai/object_npc.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "objects/object_door.h"
#include "scene/path.h"

#include <algorithm>
#include <cstdio>
#include <string>

using namespace irr;

namespace {

// Route planning keeps at most this many route lists.
const std::size_t ROUTE_LISTS = 50;
// Every nearest-junction search starts from this value with a strict comparison, so a junction
// this far away or farther is not chosen.
const f32 FAR_AWAY = 100000.0f;
const int SEARCH_SPEED = 55;
const int FLIGHT_SPEED = 180;
const int APPROACH_SPEED = 150;
const f32 DOOR_REACH = 64.0f;
const f32 DESTINATION_REACHED = 64.0f;
// The point that stands for the character's own position.
const core::vector3df OWN_POSITION(0, -2, 0);

bool contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The links of junction j that its way count says are in use.
std::vector<int> linksOf(const Junction& j)
{
    std::vector<int> links;
    // The second bound keeps a way count larger than the link array from reading past its end.
    for (int k = 0; k < j.numberWays && k < JUNCTION_LINK_COUNT; ++k)
        links.push_back(j.linked[k]);
    return links;
}

// The junction nearest to `from` among those `accept` lets through (asked
// only of a junction nearer than the best so far); 0 when none is, or there
// is no network.
template <class Accept>
int nearestJunction(const Path* path, const core::vector3df& from, Accept accept)
{
    // Junction 0 is also a real junction, so a caller cannot tell "nothing found" from "junction 0
    // is nearest".
    int result = 0;
    f32 best = FAR_AWAY;
    for (int id = 0; path && id < path->getSize(); ++id) {
        const core::vector3df p = path->getJunction(id).position;
        const f32 dist = p.getDistanceFrom(from);
        // The distance is compared first because `accept` may cost a collision test. The strict
        // comparison lets the lowest id win between equal distances.
        if (dist < best && accept(p)) {
            best = dist;
            result = id;
        }
    }
    return result;
}

std::string routeText(const std::vector<int>& route)
{
    std::string text;
    for (int id : route)
        text += " " + std::to_string(id);
    return text;
}

// The fewest-link route from s to d over the network, in queue order (link
// order at each junction from the start); empty when d cannot be reached or
// the search would need more than ROUTE_LISTS route lists.
std::vector<int> plan(const Path& path, int s, int d)
{
    // The route still names the one junction, so the character walks to it instead of being left
    // without a route.
    if (s == d)
        return {s};
    std::vector<int> queue{s};
    // Parallel to `queue`: parent[k] is the queue index, not the junction id, from which queue[k]
    // was reached. The start has -1, which ends the walk back.
    std::vector<int> parent{-1};
    std::vector<int> queued{s};
    std::size_t lists = 1;
    for (std::size_t front = 0; front < queue.size(); ++front) {
        const int f = queue[front];
        const Junction j = path.getJunction(f);
        // Stays true until a child is really queued, so skipped links cost no list. A junction
        // with three new children adds two lists; the one that would make the count 51 ends the
        // search with an empty route, even if d lies farther on.
        bool firstChild = true;
        for (const int c : linksOf(j)) {
            // Unused links are negative. Skipping junctions already queued ends the search on a
            // network with loops and keeps the first, shortest way to each.
            if (c < 0 || contains(queued, c))
                continue;
            // The first child extends its parent's route; every other one
            // starts a route list of its own.
            if (!firstChild && ++lists > ROUTE_LISTS)
                return {};
            firstChild = false;
            queue.push_back(c);
            parent.push_back(static_cast<int>(front));
            queued.push_back(c);
            if (c == d) {
                std::vector<int> route;
                // Walks from d back to the start, then reverses. With queue 4 7 9 and parents -1 0
                // 1, it collects 9 7 4 and returns 4 7 9.
                for (int at = static_cast<int>(queue.size()) - 1; at >= 0; at = parent[at])
                    route.push_back(queue[at]);
                std::reverse(route.begin(), route.end());
                return route;
            }
        }
    }
    return {};
}

} // namespace

// Plans a fresh route from the junction the record names, not from where the body stands. A
// dJunction of 0 or more is the goal and `target` is then ignored; a negative one means the
// junction nearest to `target`. Nothing moves here: followSavedPath walks the result, which is
// empty when the goal cannot be reached.
void AIManager::findPathTo(int i, core::vector3df target, int dJunction)
{
    if (!known(i, "findPathTo"))
        return;
    Routine& r = _routine[i];
    Path* path = pathOf(r);
    // Cleared before the network is checked, so a failed call never leaves the character on its
    // former route.
    r.savedPath.clear();
    if (!path || path->getSize() == 0)
        return;

    // Nearest in a straight line; walls between the target and the junction are not considered.
    const int d = dJunction >= 0 ? dJunction
                                 : nearestJunction(path, target,
                                                   [](const core::vector3df&) { return true; });
    std::printf("AIManager::findPathTo() %d -> %d\n", r.junction, d);
    std::vector<int> route = plan(*path, r.junction, d);
    // A route that first goes back to the junction just left needs no detour over the one ahead.
    // Coming from 3 and heading for 4, the route 4 3 2 becomes 3 2 and the character turns round
    // at once.
    if (route.size() >= 2 && route[1] == r.lastJunction)
        route.erase(route.begin());
    std::printf("Route :%s\nQuit\n", routeText(route).c_str());
    r.savedPath = route;
}

// Walks one step towards the front of the saved route. True means the character is moving or has
// just been given a route; false means there is nothing to follow, and callers use that to leave
// the status as it is.
bool AIManager::followSavedPath(int i, int speed)
{
    if (!known(i, "followSavedPath"))
        return false;
    Routine& r = _routine[i];
    object::NPC* npc = r.npc;
    Path* path = pathOf(r);
    if (r.savedPath.empty()) {
        if (r.state != AS_SCARED) {
            // A character with a fixed destination that is still more than DESTINATION_REACHED
            // away plans again. This call only plans; the next one takes the first step.
            if (r.type == RT_FOLLOWPATH_TO && path && npc->getNode() &&
                npc->getNode()->getPosition().getDistanceFrom(
                    path->getJunction(r.destJunction).position) > DESTINATION_REACHED) {
                findPathTo(i, core::vector3df(0, 0, 0), r.destJunction);
                return true;
            }
            return false;
        }
        // The flight has ended: at an exit the character leaves the level, at a hiding place it
        // cowers. The result is false in both cases because no walking is left to do.
        if (path) {
            const int type = path->getJunction(r.junction).type;
            if (type == JT_EXIT)
                leaveLevel(npc);
            else if (type == JT_HIDE)
                npc->setStatus(OS_SCARED);
        }
        return false;
    }
    if (!path)
        return false;
    const int next = r.savedPath.front();
    if (npc->moveTo(path->getJunction(next).position, speed)) {
        // A true moveTo counts as arrival. The reached junction is removed before the new front is
        // read: on route 3 2, reaching 3 gives last 3 and junction 2; reaching 2 empties the route
        // and both become 2.
        r.lastJunction = next;
        r.savedPath.erase(r.savedPath.begin());
        r.junction = r.savedPath.empty() ? next : r.savedPath.front();
    }
    return true;
}

// Patrols without a saved route. Only the normal and search states move; searching uses
// SEARCH_SPEED and ignores `speed`.
void AIManager::followPath(int i, int speed)
{
    Path* path = knownPath(i, "followPath");
    if (!path)
        return;
    Routine& r = _routine[i];
    if (r.state == AS_NORMAL) {
        if (r.npc->moveTo(path->getJunction(r.junction).position, speed))
            handle_junctions(i);
    } else if (r.state == AS_SEARCH) {
        if (r.npc->moveTo(path->getJunction(r.junction).position, SEARCH_SPEED)) {
            // Kept before nextJunction can change the record, because filterJunctions needs to
            // know where the character came from.
            const int p = r.lastJunction;
            nextJunction(i);
            filterJunctions(i, {JT_HIDE, JT_EXIT, JT_ONEWAY}, p);
        }
    }
}

// Runs when the character stands at its junction, and again each frame while it stays there, so
// the waiting cases work as small state machines over waitJunctionTimer.
void AIManager::handle_junctions(int i)
{
    Path* path = knownPath(i, "handle_junctions");
    if (!path)
        return;
    Routine& r = _routine[i];
    object::NPC* npc = r.npc;
    const Junction j = path->getJunction(r.junction);
    bool countdown = false;

    switch (j.type) {
    case JT_NORMAL:
    case JT_SEARCH:
    case JT_ONEWAY: {
        const int p = r.lastJunction;
        nextJunction(i);
        std::vector<int> excluded;
        if (r.type == RT_ELITE) {
            excluded = {JT_EXIT};
        } else {
            excluded = {JT_HIDE, JT_EXIT};
            if (r.state != AS_SEARCH)
                excluded.push_back(JT_SEARCH);
        }
        // A one-way junction that nextJunction picked itself may stand. In any other case the type
        // is excluded, so that a replacement pick cannot be one.
        if (path->getJunction(r.junction).type != JT_ONEWAY)
            excluded.push_back(JT_ONEWAY);
        filterJunctions(i, excluded, p);
        break;
    }
    case JT_WAIT:
        // The timer is -1 before the wait, then the time left, then 0 when it is over. With a time
        // of 40 and frames of 16, successive calls give 40, 24, 8 and 0, and the fifth call moves
        // on and restores -1.
        if (r.waitJunctionTimer == -1) {
            r.waitJunctionTimer = j.time;
        } else if (r.waitJunctionTimer == 0) {
            const int p = r.lastJunction;
            nextJunction(i);
            filterJunctions(i, {JT_HIDE, JT_SEARCH, JT_EXIT, JT_ONEWAY}, p);
            r.waitJunctionTimer = -1;
        } else {
            if (j.angle >= 0)
                npc->alignToAngle(j.angle);
            if (j.aStart > 0) {
                npc->setStatus(OS_NONE);
                npc->animate(j.aStart, j.aEnd, j.aSpeed, j.aRepeat);
            }
            countdown = true;
        }
        break;
    case JT_HIDE:
        if (r.type != RT_ELITE)
            break;
        r.hidden = true;
        // A negative angle means the junction prescribes no direction. Otherwise its angle
        // applies, except that a scout who saw the hero within the last 5000 keeps facing the last
        // known position.
        if (j.angle < 0) {
            if (r.scout)
                npc->faceVector(r.lastPlayerPosition);
        } else if (!r.scout || r.lastSeenTimer > 5000) {
            npc->alignToAngle(j.angle);
        } else {
            npc->faceVector(r.lastPlayerPosition);
        }
        if (j.aStart > 0) {
            npc->setStatus(OS_NONE);
            npc->animate(j.aStart, j.aEnd, j.aSpeed, j.aRepeat);
        }
        countdown = true;
        break;
    default:
        break;
    }

    if (countdown) {
        r.waitJunctionTimer -= frameTime();
        // The wait ends only on exactly 0, so a frame longer than the remaining time must not
        // carry the timer below it, where -1 would also read as a wait not yet begun.
        if (r.waitJunctionTimer < 0)
            r.waitJunctionTimer = 0;
    }
}

// Picks the next junction by the number of ways. A dead end leads back, two ways mean going on
// rather than turning round, and three or four are drawn by chance. With no ways the record stays
// unchanged.
void AIManager::nextJunction(int i)
{
    Path* path = knownPath(i, "nextJunction");
    if (!path)
        return;
    Routine& r = _routine[i];
    const Junction j = path->getJunction(r.junction);
    const int p = r.lastJunction;
    switch (j.numberWays) {
    case 1:
        goTo(r, j.linked[0]);
        break;
    case 2:
        goTo(r, j.linked[0] == p ? j.linked[1] : j.linked[0]);
        break;
    case 3:
    case 4: {
        const int c = j.linked[random(0, j.numberWays - 1)];
        // Drawing the junction it came from changes nothing here; the character stays where it is
        // and draws again later.
        if (c != p)
            goTo(r, c);
        break;
    }
    default:
        break;
    }
}

// Replaces a pick whose type is in `type`. The parameter `lastJunction` is where the character
// came from before the pick, while r.lastJunction is the junction whose links are searched. Call
// it after nextJunction.
void AIManager::filterJunctions(int i, std::vector<int> type, int lastJunction)
{
    Path* path = knownPath(i, "filterJunctions");
    if (!path)
        return;
    Routine& r = _routine[i];
    if (!contains(type, path->getJunction(r.junction).type))
        return;
    // Turning back is the fallback when no link qualifies. Otherwise the last qualifying link
    // wins: coming from 2, with links 2 5 6 8 and only 5 excluded, the choice is 8.
    int choice = lastJunction;
    for (const int c : linksOf(path->getJunction(r.lastJunction))) {
        if (c >= 0 && c != lastJunction && !contains(type, path->getJunction(c).type))
            choice = c;
    }
    r.junction = choice;
}

// Passing OWN_POSITION as `target` searches from the character itself. Unless `nocollision` is
// set, only junctions with no map wall in between count; doors are ignored.
int AIManager::getNearestJunction(int i, bool set, core::vector3df target, bool nocollision)
{
    if (!known(i, "getNearestJunction"))
        return 0;
    Routine& r = _routine[i];
    Path* path = pathOf(r);
    core::vector3df origin = target;
    if (target.equals(OWN_POSITION, 0.000001f) && r.npc->getNode()) {
        origin = r.npc->getNode()->getPosition();
        // Raised so that the line test does not run along the floor; the distances are then
        // measured from the raised point too.
        if (!nocollision)
            origin.Y += 64;
    }
    const int result = nearestJunction(path, origin, [&](const core::vector3df& p) {
        return nocollision || !blocked(core::line3df(origin, p), false);
    });
    // Setting both to the same junction forgets the former direction, so the next findPathTo does
    // not take its first step for a turn back.
    if (set)
        r.junction = r.lastJunction = result;
    return result;
}

// Finds the junction nearest to the target, not to the character, that the map hides from a point
// 48 above the target. Doors give no cover.
int AIManager::getCoverJunctionFrom(int i, core::vector3df target)
{
    if (!known(i, "getCoverJunctionFrom"))
        return 0;
    Path* path = pathOf(_routine[i]);
    const core::vector3df eye = target + core::vector3df(0, 48, 0);
    return nearestJunction(path, eye, [&](const core::vector3df& p) {
        return blocked(core::line3df(eye, p), false);
    });
}

void AIManager::nextJunctionAwayFrom(int i, core::vector3df target)
{
    Path* path = knownPath(i, "nextJunctionAwayFrom");
    if (!path)
        return;
    Routine& r = _routine[i];
    const Junction j = path->getJunction(r.junction);
    if (j.numberWays <= 0)
        return;
    f32 best = 0;
    int choice = -1;
    int choiceType = JT_NORMAL;
    for (const int link : linksOf(j)) {
        const Junction c = path->getJunction(link);
        // The first such link in link order ends the scan, whatever the distances of the others.
        if (c.type == JT_HIDE || c.type == JT_EXIT) {
            choice = link;
            choiceType = c.type;
            break;
        }
        const f32 dist = c.position.getDistanceFrom(target);
        if (dist > best) {
            best = dist;
            choice = link;
            choiceType = c.type;
        }
    }
    if (choice < 0)
        return;
    // Stay put when no link leads farther away: with the target 300 from here and links at 250 and
    // 280, nothing changes, while one at 340 would be taken. A hiding place is accepted even if it
    // lies closer.
    if (best <= j.position.getDistanceFrom(target) && choiceType != JT_HIDE)
        return;
    goTo(r, choice);
}

// Flight without a planned route: run to the current junction, then let nextJunctionAwayFrom
// choose one link at a time. A hiding place ends the run, since no further junction is chosen
// there.
void AIManager::followPathAwayFrom(int i, core::vector3df target)
{
    Path* path = knownPath(i, "followPathAwayFrom");
    if (!path)
        return;
    Routine& r = _routine[i];
    object::NPC* npc = r.npc;
    if (!npc->moveTo(path->getJunction(r.junction).position, FLIGHT_SPEED)) {
        npc->setStatus(OS_RUN_SCARED);
        return;
    }
    const int type = path->getJunction(r.junction).type;
    if (type == JT_EXIT) {
        // Nothing touches the character after it has left the level.
        leaveLevel(npc);
        return;
    }
    if (type != JT_HIDE)
        nextJunctionAwayFrom(i, target);
    npc->setStatus(OS_SCARED);
}

// Takes one link, and only if it lies closer to the target than the present junction. It does not
// plan, so the character stops where every link leads away first; findPathTo can go round such a
// place.
void AIManager::nextJunctionTo(int i, core::vector3df target)
{
    Path* path = knownPath(i, "nextJunctionTo");
    if (!path)
        return;
    Routine& r = _routine[i];
    const Junction j = path->getJunction(r.junction);
    f32 best = FAR_AWAY;
    int choice = -1;
    for (const int link : linksOf(j)) {
        const f32 dist = path->getJunction(link).position.getDistanceFrom(target);
        if (dist < best) {
            best = dist;
            choice = link;
        }
    }
    if (choice >= 0 && best < j.position.getDistanceFrom(target))
        goTo(r, choice);
}

void AIManager::followPathTo(int i, core::vector3df target)
{
    Path* path = knownPath(i, "followPathTo");
    if (!path)
        return;
    Routine& r = _routine[i];
    r.npc->setStatus(OS_RUN);
    if (r.npc->moveTo(path->getJunction(r.junction).position, APPROACH_SPEED))
        nextJunctionTo(i, target);
    else
        r.npc->setStatus(OS_RUN);
}

// An unknown character or a missing network gives a default Junction instead of an error.
Junction AIManager::getActualJunction(int i) const
{
    Path* path = knownPath(i, "getActualJunction");
    return path ? path->getJunction(_routine[i].junction) : Junction();
}

Junction AIManager::getLastJunction(int i) const
{
    Path* path = knownPath(i, "getLastJunction");
    return path ? path->getJunction(_routine[i].lastJunction) : Junction();
}

void AIManager::handle_doors(int i)
{
    if (!known(i, "handle_doors"))
        return;
    scene::ISceneNode* body = _routine[i].npc->getNode();
    if (!body)
        return;
    for (object::Door* door : _door) {
        if (!door || !door->getNode() || !door->getNPCCanTrigger())
            continue;
        // Every door in reach that characters may open is triggered, not just the nearest, and
        // again on each call while the character stays near.
        if (door->getNode()->getAbsolutePosition().getDistanceFrom(body->getPosition()) <
            DOOR_REACH)
            door->trigger();
    }
}

Path* AIManager::knownPath(int i, const char* operation) const
{
    // The index is checked before the record is read. Null therefore covers both an unknown
    // character and one without a network, and callers simply stop.
    return known(i, operation) ? pathOf(_routine[i]) : nullptr;
}
