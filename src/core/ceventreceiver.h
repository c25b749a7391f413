// In-game input: turns keys and mouse events into the hero's input flags
// and the game's menu, slot and screenshot actions. The game creates it
// when it loads; its first frame installs it as the device's receiver.
#pragma once

#include <irrlicht.h>

class Zarvel;
class Game;
class Menu;
class Player;
class Scene;
struct GameConfig;

class CEventReceiver : public irr::IEventReceiver {
public:
    explicit CEventReceiver(Zarvel* zarvel);
    ~CEventReceiver() override;

    CEventReceiver(const CEventReceiver&) = delete;
    CEventReceiver& operator=(const CEventReceiver&) = delete;

    bool OnEvent(const irr::SEvent& event) override;

private:
    Zarvel* _zarvel;
    Player* _player;
    Game* _game;
    Scene* _scene;
    Menu* _menu;
    GameConfig* _config;
    irr::IrrlichtDevice* _device;
    irr::scene::ISceneManager* _smgr;
    irr::video::IVideoDriver* _driver;
    irr::gui::IGUIEnvironment* _gui;
    irr::gui::ICursorControl* _cursor;
    irr::core::position2d<float> _cursorCenter;
    irr::core::position2d<float> _cursorPos;
    // Number of the next screenshot file of this run.
    int screenId;
    irr::video::IImage* screenshot;
};
