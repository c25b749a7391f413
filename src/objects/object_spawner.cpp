/*
 * Builds a pool of guards up front and releases them one at a time at a fixed place. load creates
 * the guards far below the level, hidden and inactive, and registers them with the scene and the
 * AI manager. draw tends the fallen; then, while active, it tries to release the next guard when
 * the timers allow, and while inactive it listens for the wake word. Name, model, texture and
 * weapon are read in load, so they must be set before it.
 */
#include "objects/object_spawner.h"

#include "ai/aimanager.h"
#include "ai/object_human.h"
#include "core/game.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/scene.h"

#include <cstdio>

using namespace irr;

namespace object {

Spawner::Spawner(Zarvel* zarvel)
    : Object(zarvel), _position(0, 0, 0), _angle(0), _iterator(0), _weaponType(-1), _amount(0),
      _max(0), _nameIterator(0), _startJunction(0), _frequency(0), _delay(0), _delTimer(0),
      _cTime(0)
{
}

void Spawner::setHuman(std::string model, int weaponId, int sJunction, std::string texture)
{
    _path = std::move(model);
    _texturePath = std::move(texture);
    _weaponType = weaponId;
    _startJunction = sJunction;
}

void Spawner::activatedBy(const char* c)
{
    // A null pointer is replaced first, because building a std::string from null is undefined.
    _activatedBy = std::string(c ? c : "").substr(0, SPAWNER_WORD_LENGTH);
}

void Spawner::load(core::vector3df position, int angle, int amnt, int max, float frequency,
                   float delay)
{
    _position = position;
    _angle = angle;
    _amount = amnt;
    _max = max;
    _frequency = frequency;
    _delay = delay;

    Scene* scene = currentScene();
    Game* game = _zarvel->getGame();
    AIManager* ai = game ? game->getAIManager() : nullptr;
    for (int k = 0; k < _max; ++k) {
        if (_zarvel->stopRequested()) {
            log("Spawner::load() -> stop asked for, " + std::to_string(k) + " of " +
                std::to_string(_max) + " guards of " + _name + " built");
            // Lowering _max to the number built keeps _iterator inside _human: when stopped at k =
            // 3 of 8, three guards exist and _max becomes 3.
            _max = k;
            break;
        }
        auto* guard = new Human(_zarvel);
        // setName cuts the composed name to the name field.
        guard->setName((_name + std::to_string(_nameIterator++)).c_str());
        guard->setModel(_path);
        guard->setTexture(_texturePath);
        if (_weaponType != -1)
            guard->setWeapon(_weaponType);
        guard->load(core::vector3df(0, -10000, 0), angle);
        guard->setActive(false);
        if (guard->getNode())
            guard->getNode()->setVisible(false);
        // spawn undoes this with addPlayerCollision when the guard comes in.
        guard->removePlayerCollision();
        if (scene)
            scene->getObject()->push_back(guard);
        _human.push_back(guard);
        if (ai) {
            ai->setBehavior(BH_HOSTILE);
            ai->addRoutine(guard, RT_SPAWNER, _startJunction);
        }
    }
}

bool Spawner::wakeWordHeard() const
{
    Game* game = _zarvel->getGame();
    AIManager* ai = game ? game->getAIManager() : nullptr;
    if (_activatedBy == "alarm")
        return ai && ai->getAlarm() > 0;
    if (_activatedBy != "shots")
        return false;
    Inventory* inv = game ? game->getInventory() : nullptr;
    Weapon* weapon = inv ? inv->getActiveWeapon() : nullptr;
    // The hero's own shot counts when the weapon in hand has a suppressor value of 0; shots noted
    // by the AI manager are asked about separately below.
    if (_player && _player->shot() && weapon && weapon->getAttribute("suppressor") == 0)
        return true;
    if (ai && ai->getShots())
        return true;
    Scene* scene = currentScene();
    // The point (0, -10000, 0) stands for no explosion, so a position elsewhere wakes the spawner.
    return scene && !scene->getExplosionPosition().equals(core::vector3df(0, -10000, 0), 0.000001f);
}

void Spawner::draw()
{
    draw_base();
    const float dt = _zarvel->getDeltaTime();
    // This timer also runs while the spawner is inactive, whereas _delTimer counts active time
    // alone.
    _uTime += dt;

    int alive = 0;
    for (Human* guard : _human) {
        if (guard->getActive() && !guard->getKilled())
            ++alive;
        if (guard->getKilled() || guard->getStunned()) {
            guard->setActive(false);
            scene::ISceneNode* node = guard->getNode();
            if (node && node->isVisible())
                guard->getTouched();
            else
                guard->stopBlood();
            _cTime += dt;
            if (_cTime > SPAWNER_BODY_TIME) {
                if (node)
                    node->setVisible(false);
                _cTime = 0;
            }
        }
    }

    if (_active) {
        _delTimer += dt;
        // With a delay of 5000 and a frequency of 2000, the first try comes after 5000 of active
        // time and later ones more than 2000 apart.
        if (_delTimer > _delay && _uTime > _frequency && _iterator < _max) {
            spawn();
            // Reset even when spawn turned the try down, so the next one waits a full interval.
            _uTime = 0;
        }
        if (_iterator >= _max && alive == 0)
            _active = false;
    } else if (wakeWordHeard()) {
        _active = true;
    }
}

void Spawner::spawn()
{
    int alive = 0;
    for (Human* guard : _human)
        if (guard->getActive() && !guard->getKilled())
            ++alive;
    // _amount limits the guards alive at once and _max the whole pool: with 2 and 6, a third guard
    // waits until one of the first two is out of action.
    if (alive >= _amount)
        return;
    // Both early returns leave _iterator alone, so the same guard is tried again next time.
    if (!_player || !_player->getNode() ||
        _player->getNode()->getPosition().getDistanceFrom(_position) <= SPAWNER_HERO_DISTANCE)
        return;
    std::printf("Spawning human...\n");
    Human* guard = _human[_iterator];
    // A guard whose model did not load has no body: he never comes in.
    if (scene::ISceneNode* node = guard->getNode()) {
        guard->setActive(true);
        node->setPosition(_position + core::vector3df(0, 8, 0));
        node->setRotation(core::vector3df(0, static_cast<f32>(_angle), 0));
        node->setVisible(true);
        guard->addPlayerCollision();
    }
    // A guard without a body is counted as used too, so the pool moves past him instead of trying
    // him forever.
    ++_iterator;
    std::printf("Human spawned.\n");
}

} // namespace object
