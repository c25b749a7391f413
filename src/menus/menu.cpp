#include "menus/menu.h"

#include "core/zarvel.h"

Menu::Menu(Zarvel* zarvel)
    : _zarvel(zarvel), _device(zarvel->getDevice()), _driver(_device->getVideoDriver()),
      _smgr(_device->getSceneManager()), _gui(_device->getGUIEnvironment()),
      _font(_gui->getFont("verdana.xml")), _time(0.0f), _dTime(0.0f), _lTime(0.0f),
      width(static_cast<int>(_driver->getScreenSize().Width)),
      height(static_cast<int>(_driver->getScreenSize().Height)), _state(0), _activeButton(0),
      _res(0), white(0xFFFFFFFF), black(0xFF000000)
{
}

Menu::~Menu() = default;
