// The application object: start-up, the engine device, the main loop and
// shutdown. Every module reaches the engine and the settings through it.
#pragma once

#include "core/gameconfig.h"
#include "core/libs.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Game;
class MainMenu;
class SplashScreen;
class SaveSystem;
class SoundPool;
class SteppedSound;

enum Z_STATES { ZS_SPLASH = 0, ZS_MENU, ZS_GAME, ZS_COUNT };

// Exit code when the engine device cannot be created.
const int ZARVEL_EXIT_NO_DEVICE = 2;
// Exit code of a run that an error ended (setRun(false, true)).
const int ZARVEL_EXIT_ERROR = 3;

class Zarvel {
public:
    // What a test may replace; the shipped program uses the defaults
    // (OpenGL, double-buffered, the device's sleep). Tests that assert
    // timing stop the engine timer and set its time themselves.
    struct Seams {
        irr::video::E_DRIVER_TYPE driverType = irr::video::EDT_OPENGL;
        bool doubleBuffer = true;
        std::function<void(unsigned)> sleep;        // milliseconds
        // The seed of the run's random numbers; 0 seeds from the clock.
        unsigned randomSeed = 0;
        // Sound mixed only by advanceSound, instead of the sound card's
        // real time.
        bool steppedSound = false;
    };

    Zarvel();
    explicit Zarvel(const Seams& seams);
    ~Zarvel();

    Zarvel(const Zarvel&) = delete;
    Zarvel& operator=(const Zarvel&) = delete;

    // Start-up and main loop; 0 after a normal run, 1 without a readable
    // "data.bin", ZARVEL_EXIT_ERROR after a run that an error ended.
    int exec();
    // The start-up steps of exec without the loop: -1 when the loop may
    // run, else the code exec returns.
    int startUp();
    // The main loop, and one pass of it.
    void draw();
    void pass();
    void drawLoading();

    // Ctrl-C, SIGTERM and SIGHUP ask the main loop to stop (exec catches
    // them).
    static void catchStopSignals();
    // A stop was asked for: a signal, or the window closed. Long loads call
    // it between entities and stop reading when it answers true; the main
    // loop then ends as a normal stop. The input that comes while the
    // window is polled reaches the game at the end of the pass, not in the
    // middle of the load.
    bool stopRequested();

    void setRun(bool r, bool e);
    bool getRun() const { return _run; }
    int getState() const { return _state; }
    void setState(int s) { _state = s; }
    void setCursorVisible(bool v) { _cursorVisible = v; }
    float getDeltaTime() const;

    irr::IrrlichtDevice* getDevice() const { return _device; }
    Game* getGame() const { return _game; }
    MainMenu* getMainMenu() const { return _mainmenu; }
    // Into the title menu: the state, then the menu's own start.
    void openMainMenu();
    SplashScreen* getSplashScreen() const { return _splashscreen; }
    SaveSystem* getSaveSystem() const { return _saveSystem; }
    GameConfig* getConfig() const { return _config; }
    // The sound buffers and sources of the run; null without a sound device.
    SoundPool* getSoundPool() const { return _soundPool.get(); }
    // With the stepped sound of the seams, mixes `ms` of it; else nothing.
    void advanceSound(unsigned ms);

    void loadDefaultConfig();
    void loadConfigFromFile(std::string path);
    // False, with an error line, when the file cannot be replaced; the old
    // file is then as it was.
    bool saveConfigToFile(GameConfig* config, std::string path);

private:
    bool createDevice();
    // Brings the configured window size within the screen's size (0 x 0
    // when unknown: then within a fixed bound), with one log line.
    void clampWindowSize(irr::u32 screenWidth, irr::u32 screenHeight);
    void initSound();
    bool mountArchive(const char* name);
    void setUpSkin();
    void passHeldEvents();

    // Made first and gone last: every other module logs through it.
    LogFile _log;
    irr::IrrlichtDevice* _device;
    irr::video::IVideoDriver* _driver;
    irr::scene::ISceneManager* _smgr;
    irr::gui::IGUIEnvironment* _gui;
    Game* _game;
    MainMenu* _mainmenu;
    SplashScreen* _splashscreen;
    SaveSystem* _saveSystem;
    GameConfig* _config;
    float _time;
    float _dTime;
    bool _run;
    int _state;
    bool _cursorVisible;

    std::unique_ptr<SoundPool> _soundPool;
    std::unique_ptr<SteppedSound> _steppedSound;
    std::vector<irr::SEvent> _heldEvents;
    bool _windowClosed;

    Seams _seams;
    // ALUT started for this run: only then does shutdown end it.
    bool _alutReady;
    bool _failed; // an error ended the run or its start-up
};
