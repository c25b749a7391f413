/*
 * Keeps what level entities have in common: a name, flags, a floating text and a conversation. A
 * subclass calls load_base() once to create the text node and draw_base() each frame to hide an
 * expired message and draw the dialog. Timing rests on _time, which this class only sets to 0, so
 * the subclass must advance it.
 */
#include "objects/object.h"

#include "core/game.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "player/inventory.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

Object::Object(Zarvel* zarvel)
    : _player(nullptr), _zarvel(zarvel), _device(zarvel->getDevice()),
      _driver(_device->getVideoDriver()), _smgr(_device->getSceneManager()),
      _gui(_device->getGUIEnvironment()), _active(true), _trigger(false), _killed(false),
      _time(0), _dTime(0), _uTime(0), _tTime(0), _name("null"), _type(OT_NONE),
      _message(nullptr), _anInfo(std::make_unique<AnlzInfo>()), _analyzable(true)
{
    // An entity built before the game exists keeps a null _player, as nothing in this class sets
    // it later.
    if (Game* game = zarvel->getGame())
        _player = game->getPlayer();
}

Object::~Object()
{
    if (_name != "null")
        log("Object destructor");
    _dialog.reset();
    _anInfo.reset();
}

SceneShared& Object::sceneShared() const
{
    return _zarvel->getGame()->getSceneShared();
}

ShaderMaterials& Object::shaderMaterials() const
{
    return _zarvel->getGame()->getShaderMaterials();
}

AnlzInfo* Object::getAnalyzerInfo()
{
    return _anInfo.get();
}

void Object::load_base()
{
    log("Object::load_base()");
    log("Name : " + _name);

    // Hidden until the subclass places it and gives it its text, in the
    // current scene's text colour; empty until then, so that an entity
    // that is given none never shows a placeholder.
    irr::video::SColor colour(255, 255, 255, 255);
    if (Game* game = _zarvel->getGame())
        if (SceneHandler* handler = game->getSceneHandler())
            if (Scene* scene = handler->getScene())
                colour = scene->getTextColor();
    _message = _smgr->addTextSceneNode(_gui->getSkin()->getFont(), L"", colour, nullptr,
                                       irr::core::vector3df(0, 6, 0), -1);
    if (_message)
        _message->setVisible(false);
}

void Object::draw_base()
{
    // A message shown at 10000 hides once _time passes 15000. Showing it again restarts the delay,
    // as drawMessage() renews _tTime.
    if (_time - _tTime > OBJECT_MESSAGE_TIME && _message)
        _message->setVisible(false);
    if (_dialog)
        _dialog->draw();
}

void Object::setName(const char* nName)
{
    if (!nName)
        return;
    log(std::string("Object name : ") + nName);
    _name = nName;
    // The length is counted in bytes: a name of 60 keeps its first 49.
    if (_name.size() > OBJECT_NAME_LENGTH)
        _name.resize(OBJECT_NAME_LENGTH);
}

void Object::drawMessage()
{
    if (_message)
        _message->setVisible(true);
    _tTime = _time;
}

void Object::setMessage(const wchar_t* message)
{
    if (_message)
        _message->setText(message);
}

Dialog* Object::getDialog(bool nocreation)
{
    // With nocreation set the result may be null. The entity owns the dialog, so the pointer must
    // not be kept longer than the entity.
    if (_dialog || nocreation)
        return _dialog.get();
    _dialog = std::make_unique<Dialog>(_zarvel);
    return _dialog.get();
}

Scene* Object::currentScene() const
{
    // Each link of the chain is tested, so the result is null while the game or its scene handler
    // does not exist.
    Game* game = _zarvel ? _zarvel->getGame() : nullptr;
    SceneHandler* handler = game ? game->getSceneHandler() : nullptr;
    return handler ? handler->getScene() : nullptr;
}

bool Object::timeStopped() const
{
    Game* game = _zarvel ? _zarvel->getGame() : nullptr;
    return game && game->getInventory() && game->getInventory()->getUsedPower() == PWR_STOPTIME;
}
