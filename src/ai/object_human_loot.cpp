// What a human tells the analyzer, what he leaves when he falls, and the
// weapon he loses with his right arm.
#include "ai/object_human.h"

#include "ai/aimanager.h"
#include "core/game.h"
#include "core/langtext.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "objects/object_pickup_ammo.h"
#include "objects/object_pickup_health.h"
#include "player/weapon.h"
#include "scene/scene.h"

#include <string>

using namespace irr;

namespace object {

namespace {

// The analyzer's status line for an awake human, by his routine's state.
struct StateLine {
    // Compared with Routine::state in getAnalyzerInfo, which takes the first row that matches. A
    // new routine state needs a row of its own here to get its words and colour.
    int state;
    LangText text;
    video::SColor color;
};

const StateLine STATE_LINES[] = {
    {AS_NORMAL, {L"Normal", L"Normal"}, video::SColor(192, 255, 255, 255)},
    {AS_SCARED, {L"Fleeing", L"Fuite"}, video::SColor(192, 255, 255, 255)},
    {AS_SEARCH, {L"Searching", L"Recherche"}, video::SColor(192, 255, 255, 128)},
    {AS_ALERT, {L"Alert", L"Alerte"}, video::SColor(192, 255, 0, 0)},
};

// The other words of the analyzer's label, by key.
const LangText HUMAN = {L"Human", L"Humain"};
const LangText DECEASED = {L"Deceased", L"D\u00e9c\u00e9d\u00e9"};
const LangText STUNNED = {L"Stunned", L"Assomm\u00e9"};
const LangText NORMAL = {L"Normal", L"Normal"};
const LangText SLEEPING = {L"Sleeping", L"Endormi"};
const LangText WEAPON = {L"Weapon:", L"Arme:"};
const LangText WEAPON_LOST = {L"Weapon:Lost", L"Arme:Perdue"};

} // namespace

// Fills one AnlzInfo that the human owns and returns the same object on each call. The caller must
// not delete it, and what it points to changes with the next call. It copes with a missing body,
// game or routine.
AnlzInfo* Human::getAnalyzerInfo()
{
    if (!_anInfo)
        _anInfo.reset(new AnlzInfo());
    AnlzInfo& info = *_anInfo;
    const bool french = frenchLanguage(_zarvel);
    // The label sits 16 units above the head joint, or above the body's origin when the mesh has
    // no such joint. With no body at all it goes to Y -9984, far below the origin.
    scene::ISceneNode* head = _node ? _node->getJointNode("Tete") : nullptr;
    const core::vector3df anchor =
        (head ? head->getAbsolutePosition() : (_node ? _node->getAbsolutePosition()
                                                     : core::vector3df(0, -10000, 0))) +
        core::vector3df(0, 16, 0);

    // Leaves before hit points, status and hostility are read, so none of them is filled in for
    // such a human.
    if (!_analyzable) {
        info.name = L"L?(?I4O!-";
        info.weapon = L"C?--S?/?";
        info.info = L"?F?4/!??";
        info.position = anchor;
        info.infoColor = video::SColor(192, 255, 255, 255);
        info.count = 3;
        return &info;
    }

    info.name = HUMAN.get(french);
    info.hp = _hp;
    info.maxHp = _maxHp;
    info.position = anchor;
    // Three entries count for everyone. Following, being hostile and having a weapon object each
    // add one below, so a hostile follower with a weapon ends at 6.
    info.count = 3;

    Game* game = _zarvel->getGame();
    // A routine id of -1 means he has none. The routine is looked up again on each call, so no
    // pointer to it is kept between frames.
    const Routine* r = game && game->getAIManager() && _routineId != -1
                           ? game->getAIManager()->findRoutine(_routineId)
                           : nullptr;
    // The order decides what is shown: death hides a knock-out, and both hide the routine. A
    // stunned man with 40 points left reads as stunned, and with 0 as deceased.
    if (_hp <= 0) {
        info.status = DECEASED.get(french);
        info.statusColor = video::SColor(192, 128, 128, 128);
    } else if (_stunned) {
        info.status = STUNNED.get(french);
        info.statusColor = video::SColor(192, 192, 255, 255);
    } else if (!r) {
        info.status = NORMAL.get(french);
    } else {
        if (r->type == RT_ASLEEP) {
            info.status = SLEEPING.get(french);
            info.statusColor = video::SColor(192, 192, 255, 255);
        } else {
            for (const StateLine& line : STATE_LINES) {
                if (r->state != line.state)
                    continue;
                info.status = line.text.get(french);
                info.statusColor = line.color;
                break;
            }
        }
        if (r->type == RT_FOLLOWER) {
            info.info = L"Vous accompagne";
            info.infoColor = video::SColor(192, 192, 255, 255);
            ++info.count;
        }
        if (r->behavior == BH_HOSTILE) {
            info.hostile = true;
            ++info.count;
        }
    }

    // dropWeapon sets _weaponType to 0 but leaves _weapon alone, so a lost weapon still counts as
    // an entry and reads as lost.
    if (_weapon) {
        ++info.count;
        if (_weaponType != 0)
            info.weapon = WEAPON.get(french) + widen(_weapon->getName());
        else
            info.weapon = WEAPON_LOST.get(french);
    }
    return &info;
}

// The two draws are independent, so a body can leave health, ammunition, both or nothing. Nothing
// here remembers an earlier call: the takedowns call it once, when they end, and a second call
// would draw again.
void Human::popPickUp()
{
    Scene* scene = currentScene();
    if (!scene || !_node)
        return;
    const core::vector3df at = _node->getAbsolutePosition();
    if (random(0, 5) == 0) {
        auto* health = new PickUp_Health(_zarvel);
        health->load(at, random(0, 1) == 0 ? 5 : 25);
        health->pop();
        // From here on the scene's object list holds the pickup; no pointer to it is kept here.
        scene->getObject()->push_back(health);
    }
    if (random(0, 5) == 0 && _weapon) {
        auto* ammo = new PickUp_Ammo(_zarvel);
        ammo->load(at, _weapon->getWeapon());
        ammo->pop();
        scene->getObject()->push_back(ammo);
    }
}

// Works over many frames. The first call takes the weapon off the body, and that call and the
// later ones each lower it a little.
void Human::dropWeapon()
{
    if (!_weaponNode)
        return;
    if (!_weaponDropped) {
        _weaponType = 0;
        // World position, read while the weapon still hangs on the body, because setPosition below
        // counts from the scene root.
        core::vector3df at = _weaponNode->getAbsolutePosition();
        if (scene::ISceneNode* hand = _node ? _node->getJointNode("Bras .R") : nullptr)
            at = hand->getAbsolutePosition();
        _weaponNode->setParent(_smgr->getRootSceneNode());
        _weaponNode->setPosition(at);
        // Off the body the weapon no longer inherits the scale of 12, so it has to carry that
        // scale itself.
        _weaponNode->setScale(core::vector3df(12, 12, 12));
        _weaponDropped = true;
    }
    core::vector3df p = _weaponNode->getPosition();
    // The fall follows the frame time: a delta of 16 lowers the weapon by 1.6 units.
    p.Y -= 0.1f * _zarvel->getDeltaTime();
    // The weapon comes to rest on the ground the human stands on instead of
    // sinking out of the level.
    if (_node && p.Y < _node->getAbsolutePosition().Y)
        p.Y = _node->getAbsolutePosition().Y;
    _weaponNode->setPosition(p);
}

} // namespace object
