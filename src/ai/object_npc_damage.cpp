// What hurts a character from outside: the blast of an explosion and the
// hero's shots, resolved per projectile and per hit zone.
#include "ai/object_npc.h"

#include "ai/npcrules.h"
#include "core/csound.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/scene.h"

using namespace irr;

namespace object {

namespace {

// HUD label codes, shown as words.
const int LABEL_HEADSHOT = -1;
// Codes travel in the same addDamageEntry argument as damage amounts, and the minus sign keeps
// this one apart from them.
const int LABEL_FATAL = -2;
const int LABEL_WOUND = -3;
const int LABEL_ARMOR = -4;
const int LABEL_KEVLAR = -5;
const int LABEL_KILL = 999;

const video::SColor ARMOR_COLOUR(0xC080FFFF);
const video::SColor LIMB_COLOUR(0xC0808080);
const video::SColor KILL_COLOUR(0xC0FF0000);
const video::SColor TORSO_COLOUR(0xC0FFFFFF);
const video::SColor WEAK_COLOUR(0xC0FFFF80);

// Points for the hero by zone.
int zonePoints(int zone)
{
    switch (zone) {
    case NBT_HEAD:
        return 50;
    case NBT_THROAT:
    case NBT_BACK:
        return 400;
    case NBT_RIGHTARM:
        return 40;
    case NBT_LEFTARM:
    case NBT_LEFTLEG:
    case NBT_RIGHTLEG:
        return 20;
    // Kevlar has no case of its own and scores 5 here, the same as the torso.
    default:
        return 5;
    }
}

// A null sound means silence, so callers can pass fleshSound() unchecked. The position is set
// before play so that the sound does not start from its previous place.
void playAt(CSound* sound, const core::vector3df& at)
{
    if (!sound)
        return;
    sound->setPosition(at);
    sound->play(false, CSOUND_LOOP);
}

} // namespace

// _expRtr doubles as a latch: while it is set no further blast is looked up, so one explosion
// cannot take health again on each call. A human drops to 0 at once; another type with 100 health
// and a blast of power 40 keeps 60. _immortal is not consulted.
void NPC::takeExplosion()
{
    Scene* scene = currentScene();
    if (_expRtr || !scene)
        return;
    _expRtr = scene->checkExplosion(_node->getPosition());
    if (!_expRtr)
        return;
    _status = OS_WOUNDED;
    if (_type == OT_HUMAN)
        _hp = 0;
    else
        _hp -= _expRtr->power;
}

// The order matters: the timer advances first, then blast and shots are applied, and bleed comes
// last. A burst started in this call has just set the timer back to 0, so bleed leaves it running.
void NPC::getTouched()
{
    if (!_node)
        return;
    _bleedTimer += _zarvel->getDeltaTime();
    takeExplosion();

    if (!_immortal && _player && _player->getGState() == STA_C_AIMING && _status != OS_DODGE &&
        _status != OS_CAUGHT) {
        // The selector is built from the current animation frame, so shots are tested against the
        // pose on screen. The frame number is cut to a whole one.
        scene::IMesh* frame = _node->getMesh()->getMesh(static_cast<s32>(_node->getFrameNr()));
        scene::ITriangleSelector* body = _smgr->createTriangleSelector(frame, _node);
        // Done on each call while the hero aims, whether or not he fires.
        _player->pointLaserAt(body);

        Game* game = _zarvel->getGame();
        Inventory* inv = game ? game->getInventory() : nullptr;
        Weapon* weapon = inv ? inv->getActiveWeapon() : nullptr;
        // takeProjectile uses the game, inventory and weapon without testing them, so this
        // condition is its guard.
        if (_player->shot() && weapon) {
            const int n = weapon->getAttribute("shotsNumber");
            // Projectiles are resolved one after another against the health left by the last, so
            // the third may meet a body the second has killed. A dodge ends the rest of the
            // volley.
            for (int p = 0; p < n; ++p)
                if (!takeProjectile(body))
                    break;
        }
        // Releases the reference from createTriangleSelector; a new selector is made on each pass,
        // so they would otherwise pile up.
        body->drop();
    }
    bleed();
}

// False means that the character dodged. A miss or a blocked shot returns true, so the remaining
// projectiles still get their turn.
bool NPC::takeProjectile(scene::ITriangleSelector* body)
{
    Game* game = _zarvel->getGame();
    Inventory* inv = game->getInventory();
    Weapon* weapon = inv->getActiveWeapon();
    HUDManager* hud = game->getHUD();
    ProgressManager* pmgr = game->getProgressManager();
    Scene* scene = currentScene();
    scene::ISceneCollisionManager* collision = _smgr->getSceneCollisionManager();

    const core::line3df sight = _player->getSight(false);
    core::vector3df point;
    core::triangle3df triangle;
    scene::ISceneNode* hitNode = nullptr;
    if (!collision->getCollisionPoint(sight, body, point, triangle, hitNode))
        return true;

    const core::vector3df chest = _node->getPosition() + core::vector3df(0, 32, 0);
    if (weapon->getAttribute("scope") == 0 && !_player->getFirstPerson() &&
        _player->getCameraNode() &&
        _player->getCameraNode()->getAbsolutePosition().getDistanceFrom(chest) <= 64)
        return true;

    // The sight can reach the body while a wall stands between it and the hero, so a second line
    // is tested from 48 units above his node to the hit point. W_WPGUN skips this test.
    if (weapon->getWeapon() != W_WPGUN && scene && scene->getSelector() && _player->getNode()) {
        core::vector3df wallPoint;
        core::triangle3df wallTriangle;
        const core::line3df fromHero(_player->getNode()->getPosition() + core::vector3df(0, 48, 0),
                                     point);
        if (collision->getCollisionPoint(fromHero, scene->getSelector(), wallPoint, wallTriangle,
                                         hitNode))
            return true;
    }

    // With _dodge at 3, rolls of 0, 1 and 2 dodge and the others do not. OS_DODGE also makes
    // getTouched skip its shot test for as long as that status lasts.
    if (_hp > 0 && !_killed && _dodge != 0 && random(0, 9) < _dodge) {
        _status = OS_DODGE;
        return false;
    }

    int zone = checkBodyParts(core::line3df(sight.start, point));
    if (zone == NBT_NONE)
        zone = _baseBP;

    // One roll serves the whole hit. In the torso branch it feeds both the factor and the damage,
    // so the label's colour agrees with its number.
    const int r = random(50, 150);
    const int power = weapon->getAttribute("power");
    // Read before any damage is done, so the projectile that kills still earns points and the ones
    // after it do not.
    const bool alive = _hp > 0;
    auto label = [&](int value, video::SColor colour) {
        if (hud)
            hud->addDamageEntry(point, value, colour);
    };
    auto award = [&](int points) {
        if (alive && pmgr)
            pmgr->addPoints(points);
    };
    bool blood = true;
    bool sparks = false;

    // Comes first so that further hits on a corpse take no health and add no labels. Armour goes
    // to its own branch, which makes the same check itself.
    if ((_hp <= 0 || _killed) && zone != NBT_ARMOR) {
        _status = OS_WOUNDED;
        playAt(fleshSound(), _node->getPosition());
    } else if (_stunned && zone != NBT_ARMOR && zone != NBT_HEAD) {
        // While stunned, a hit outside armour and head kills outright, with no points or labels.
        // The head branch sets _killed for itself.
        _hp = NPC_HP_INSTANT_KILL;
        _killed = true;
    } else if (zone == NBT_ARMOR) {
        if (_hp > 0 && !_killed) {
            // Armour costs 1 health whatever the weapon's power, and earns no points.
            _hp -= 1;
            label(1, ARMOR_COLOUR);
            label(LABEL_ARMOR, ARMOR_COLOUR);
        }
        if (CSound* ricochet = ricochetSound()) {
            ricochet->setPitch(random(30, 130) * 0.01f);
            playAt(ricochet, _node->getPosition());
        }
        blood = false;
        sparks = true;
    } else if (zone == NBT_KEVLAR) {
        award(zonePoints(zone));
        const int dmg = npcrules::limbDamage(r, power);
        _hp -= dmg;
        _status = OS_WOUNDED;
        label(dmg, ARMOR_COLOUR);
        label(LABEL_KEVLAR, ARMOR_COLOUR);
        playAt(fleshSound(), _node->getPosition());
        sparks = true;
    } else if (zone == NBT_HEAD) {
        award(zonePoints(zone));
        scene::ISceneNode* heroNode = _player->getNode();
        const bool front =
            heroNode && npcrules::facesWithin90(
                            _node->getRotation().Y,
                            npcrules::yawTo(_node->getPosition(), heroNode->getPosition()));
        // From behind, or with time stopped, there is no animation or jet: health goes to 0 and
        // the common burst below is used.
        if (front && !timeStopped()) {
            animate(1104, 1116, 20, false);
            addBlood(core::vector3df(0, 0.5f, -0.8f), core::vector3df(0, 0.007f, 0), 400, "tete");
            _hp = NPC_HP_INSTANT_KILL;
            // The jet just started uses the same particle system. A bloodBurst at the end would
            // move it off the bone and shorten its 400 to 300.
            blood = false;
        } else {
            _hp = 0;
        }
        if (_stunned)
            _killed = true;
        label(LABEL_HEADSHOT, KILL_COLOUR);
        label(LABEL_KILL, KILL_COLOUR);
        playAt(fleshSound(), _node->getPosition());
    } else if (zone == NBT_THROAT || zone == NBT_BACK) {
        award(zonePoints(zone));
        if (zone == NBT_THROAT) {
            animate(699, 710, 7, false);
            addBlood(core::vector3df(0, -0.5f, -0.8f), core::vector3df(0, 0, -0.005f), 2000,
                     "tete");
        } else {
            animate(686, 697, 7, false);
            addBlood(core::vector3df(0, 1, 0.8f), core::vector3df(0, 0, 0.008f), 1000, "corps");
        }
        _hp = NPC_HP_INSTANT_KILL;
        label(LABEL_FATAL, KILL_COLOUR);
        label(LABEL_KILL, KILL_COLOUR);
        blood = false;
    } else if (zone == NBT_LEFTARM || zone == NBT_RIGHTARM || zone == NBT_LEFTLEG ||
               zone == NBT_RIGHTLEG) {
        award(zonePoints(zone));
        const int dmg = npcrules::limbDamage(r, power);
        _hp -= dmg;
        // Read before the flag is set, so the wound label appears only with the first hit on that
        // limb.
        const bool fresh = !_wound[zone];
        _wound[zone] = true;
        _status = OS_WOUNDED;
        label(dmg, LIMB_COLOUR);
        if (fresh)
            label(LABEL_WOUND, LIMB_COLOUR);
        playAt(fleshSound(), _node->getPosition());
    } else {
        award(zonePoints(zone));
        const float f = npcrules::torsoFactor(r);
        const int dmg = npcrules::torsoDamage(r, power);
        _hp -= dmg;
        _status = OS_WOUNDED;
        // A factor of 0.5 gets the weak colour, 1.0 the torso colour and 1.5 the kill colour, even
        // if the character survives.
        label(dmg, f < 0.6f ? WEAK_COLOUR : f <= 1.4f ? TORSO_COLOUR : KILL_COLOUR);
        playAt(fleshSound(), _node->getPosition());
    }

    // Stands after the branches because it replaces whatever fatal value they left,
    // NPC_HP_INSTANT_KILL included.
    if (_hp <= 0 && weapon->getType() == W_T_SHOTGUN)
        _hp = NPC_HP_SHOTGUN_KILL;

    scene::ISceneNode* heroNode = _player->getNode();
    if (heroNode && heroNode->getPosition().getDistanceFrom(_node->getPosition()) < 128 &&
        zone != NBT_ARMOR) {
        const int shots = weapon->getAttribute("shotsNumber");
        // Reached once per projectile that lands, so a weapon with four shots can pass 8 up to
        // four times in one volley.
        _player->hdt_addBlood(_killed ? 1 : shots == 4 ? 8 : 3);
    }

    const bool multiple = weapon->getAttribute("shotsNumber") != 1;
    if (blood)
        bloodBurst(point, triangle, multiple);
    if (sparks)
        sparksBurst(point, triangle);
    return true;
}

} // namespace object
