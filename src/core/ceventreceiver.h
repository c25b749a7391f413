// In-game input: turns keys and mouse events into the hero's input flags
// and the game's menu, slot and screenshot actions. The game creates it
// when it loads; its first frame installs it as the device's receiver.
#pragma once

#include <irrlicht.h>

#include <string>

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

    // True when the event was used: the engine then passes it no further,
    // not even to its GUI.
    bool OnEvent(const irr::SEvent& event) override;

    // The hero's input flag of a configurable action (an ACTION_KEYCODES
    // value). The quick menu and pause actions, and any value outside the
    // table, end the run and give -1.
    int getSTAFromAKC(int akc);

    // Writes the screenshot that F9 asked for, from the picture of the frame
    // being drawn; the game calls it after its GUI pass, before the frame
    // is shown. Nothing to do when none was asked for.
    void takeScreenshot();

    // The first number from `from` on whose "screen%d.png" is not in the
    // working directory.
    static int firstFreeScreenId(int from);
    static std::string screenFileName(int id);

private:
    bool onKey(const irr::SEvent::SKeyInput& key);
    bool onMouse(const irr::SEvent::SMouseInput& mouse);
    // The first action bound to the button of `event` follows it: its flag
    // goes on at the press (only with `presses`) and off at the release.
    void mouseActions(irr::EMOUSE_INPUT_EVENT event, bool presses);
    // The fixed keys: weapon, equipment and power slots, and F9.
    bool onFixedKey(const irr::SEvent::SKeyInput& key, bool normal);
    // The frame's picture, or null when the driver cannot give one.
    irr::video::IImage* readFrame();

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
    // Number of the next screenshot file.
    int screenId;
    irr::video::IImage* screenshot;
    // F9 was pressed; the end of the frame takes the picture.
    bool _screenshotAsked;
    // The next wheel event acts: every second one does, the first included.
    bool _wheelActs;
    // The left button went down for the dialog box: its release is the
    // box's too.
    bool _leftForDialog;
};
