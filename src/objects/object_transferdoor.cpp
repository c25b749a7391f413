/*
 * Turns contact with a sensor box into a request for another scene. load() builds the sensor, the
 * hidden marker and the message; draw() refreshes the open or locked look, looks for the key, and
 * then reads the sensor. Depending on _nAction, touching alone or touching with the action input
 * leads to fire(), which ends the door's work and gives the game the destination.
 */
#include "objects/object_transferdoor.h"

#include "core/game.h"
#include "core/zarvel.h"
#include "objects/object_door.h"
#include "objects/object_trigger.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

namespace object {

namespace {

// A null text becomes an empty string, not the word "null" that the constructor uses.
std::string cut(const char* text)
{
    std::string s = text ? text : "";
    if (s.size() > OBJECT_NAME_LENGTH)
        s.resize(OBJECT_NAME_LENGTH);
    return s;
}

} // namespace

TransferDoor::TransferDoor(Zarvel* zarvel)
    : Object(zarvel), _bbox(nullptr), _marker(nullptr), _oTex(nullptr), _cTex(nullptr),
      _sceneId("null"), _target("null"), _nAction(false), _locked(false), _keyId("null"),
      _fader(1)
{
}

void TransferDoor::load(irr::core::vector3df position, const char* id, int size,
                        irr::core::vector3df scale)
{
    log("TransferDoor::load() call Object::load_base()");
    load_base();
    log("TransferDoor::load()");

    Game* game = _zarvel->getGame();
    SceneHandler* handler = game ? game->getSceneHandler() : nullptr;
    Scene* scene = handler ? handler->getScene() : nullptr;

    // The sensor is made retriggerable, so its flag clears again once the hero steps away. After
    // the push the scene's list owns it, and the door merely keeps a pointer.
    _bbox = new Trigger(_zarvel);
    _bbox->load(position, size, scale, true, 5, false);
    if (scene) {
        scene->getObject()->push_back(_bbox);
    } else {
        // No scene to own the sensor: the door cannot work.
        log("TransferDoor::load() -> no current scene for the trigger box", true);
        delete _bbox;
        _bbox = nullptr;
    }

    setMessage(localText(_zarvel, DOOR_TEXT_OPEN));
    if (_message)
        _message->setPosition(position - irr::core::vector3df(0, 8, 0));

    // `id` names the scene to go to, while the arrival name comes from the scene being left: a
    // door in "cellar" that leads to "yard" sends the hero to the object "cellar" there.
    _sceneId = cut(id);
    _target = cut(handler ? handler->getSceneId() : "null");

    _oTex = keptTexture(_zarvel, "dmarker.png");
    _cTex = keptTexture(_zarvel, "dmarkerc.png");

    // Starts hidden, and draw() shows it only in action mode. With the depth test off, it stays
    // visible through the geometry around it.
    _marker = _smgr->addBillboardSceneNode(nullptr, irr::core::dimension2df(10, 10), position, -1);
    if (_marker) {
        _marker->setMaterialType(irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
        _marker->setMaterialTexture(0, _oTex);
        _marker->setSize(irr::core::dimension2df(5, 5));
        _marker->setMaterialFlag(irr::video::EMF_LIGHTING, false);
        _marker->setMaterialFlag(irr::video::EMF_BILINEAR_FILTER, false);
        _marker->setMaterialFlag(irr::video::EMF_ZBUFFER, false);
        _marker->setVisible(false);
    }
}

void TransferDoor::setSceneId(const char* id)
{
    _sceneId = cut(id);
}

void TransferDoor::setTarget(const char* target)
{
    _target = cut(target);
}

void TransferDoor::setActionNeeded(bool b)
{
    _nAction = b;
    if (_bbox)
        _bbox->setOffset(b ? 64 : 5);
}

void TransferDoor::setLocked(bool l, const char* keyId)
{
    _locked = l;
    _keyId = cut(keyId);
}

void TransferDoor::draw()
{
    // Texture, text and colour are set again in each frame, so a call to setLocked() shows at the
    // next draw.
    if (!_locked) {
        if (_marker)
            _marker->setMaterialTexture(0, _oTex);
        setMessage(localText(_zarvel, DOOR_TEXT_OPEN));
        if (_message)
            _message->setTextColor(irr::video::SColor(0xFFFFFFFF));
    } else {
        if (_marker)
            _marker->setMaterialTexture(0, _cTex);
        setMessage(localText(_zarvel, DOOR_TEXT_LOCKED));
        if (_message)
            _message->setTextColor(irr::video::SColor(0xFFFF0000));
        Game* game = _zarvel->getGame();
        // Finding the key clears the lock at once, so the door can already fire in this frame,
        // although its open look follows with the next. The item is not taken from the inventory
        // here.
        if (game && game->getInventory() && game->getInventory()->getItem(_keyId.c_str()))
            _locked = false;
    }

    draw_base();

    if (!_active || _killed || !_bbox)
        return;

    const bool touched = _bbox->getTrigger();
    // In action mode a locked door still shows its message and marker on contact; only firing is
    // held back.
    if (_nAction) {
        if (touched) {
            if (_message)
                _message->setVisible(true);
            if (_marker)
                _marker->setVisible(true);
            if (!_locked && _player && _player->getGState() == STA_C_NORMAL &&
                _player->getState(STA_ACTION))
                fire();
        } else {
            if (_message)
                _message->setVisible(false);
            if (_marker)
                _marker->setVisible(false);
        }
    } else if (!_locked && touched) {
        fire();
    }
}

void TransferDoor::fire()
{
    trigger();
    // Once killed, the door stops at the _killed test in draw(), so the change of scene is
    // requested once.
    kill();
    if (Game* game = _zarvel->getGame())
        game->setDestination(_sceneId.c_str(), _target.c_str(), _fader);
}

} // namespace object
