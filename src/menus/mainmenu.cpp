#include "menus/mainmenu.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/zarvel.h"

using namespace irr;

MainMenu::MainMenu(Zarvel* zarvel)
    : _zarvel(zarvel), _device(zarvel->getDevice()), _driver(_device->getVideoDriver()),
      _smgr(_device->getSceneManager()), _gui(_device->getGUIEnvironment()),
      _music(new CSound(zarvel)), _config(nullptr), _newConfig(nullptr), _font(nullptr),
      width(static_cast<int>(_driver->getScreenSize().Width)),
      height(static_cast<int>(_driver->getScreenSize().Height)), _state(MMS_TITLE),
      _activeButton(0)
{
    _music->load("main_theme.wav");
}

MainMenu::~MainMenu()
{
    delete _music;
    delete _newConfig;
}

void MainMenu::load()
{
    _config = _zarvel->getConfig();
    delete _newConfig;
    _newConfig = new GameConfig(*_config);
    _font = _gui->getFont("fonts/verdana.xml");
}

void MainMenu::draw()
{
    _zarvel->setCursorVisible(true);
    _music->play(true, CSOUND_LOOP);
    _activeButton = 0;

    _driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
    _gui->drawAll();
    _driver->endScene();
}

void MainMenu::startGame(bool saved)
{
    log("New game launched.");
    _music->stop();
    _gui->clear();
    _device->getCursorControl()->setPosition(0.5f, 0.5f);
    _zarvel->setState(ZS_GAME);
    log("Drawing load screen...");
    _zarvel->drawLoading();
    log("Loading game...");
    _zarvel->getGame()->load();
    log("Done.");
    if (saved)
        log("Loading saved game...");
    _state = MMS_EMPTY;
    log("Done.");
    _activeButton = 0;
}
