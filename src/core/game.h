// The owner of every module that exists only while a game runs, and of the
// game-wide switches: game state, active menu, speed, arcade mode, HUD and
// the pending scene change.
#pragma once

#include "core/libs.h"
#include "core/sceneshared.h"
#include "core/shadermaterials.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class Zarvel;
class AIManager;
class AnimManager;
class CEventReceiver;
class CSound;
class GameOver;
class HUDManager;
class Inventory;
class Menu;
class Player;
class ProgressManager;
class SceneHandler;
class SoundListener;
class ComputerMenu;

enum GAME_STATE { GS_PLAY = 0, GS_INACTIVE, GS_MENU, GS_QMENU, GS_GAMEOVER, GS_LOADING, GS_COUNT };

// The interface click sounds.
const int GAME_CLICK_COUNT = 3;

class Game {
public:
    explicit Game(Zarvel* zarvel);
    ~Game();

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Creates and loads every in-game module; called once, when a game starts.
    void load();
    // The loading step of a scene change: reloads what showed a texture,
    // creates the scene object for the name and loads it with the hero.
    void loadScene(const char* scene);
    // One game frame, by game state, and the next step of a pending scene
    // change.
    void draw();

    SceneHandler* getSceneHandler() const { return _sceneHandler; }
    Player* getPlayer() const { return _player; }
    AIManager* getAIManager() const { return _aimgr; }
    GameOver* getGameOver() const { return _gameover; }
    HUDManager* getHUD() const { return _hudmgr; }
    Inventory* getInventory() const { return _inventory; }
    AnimManager* getAnimManager() const { return _animgr; }
    ProgressManager* getProgressManager() const { return _pmgr; }
    // The shader materials of this game's device, made once per device.
    ShaderMaterials& getShaderMaterials() { return _shaderMaterials; }
    // The level file a scene change read first and refused (its fault is
    // already logged), or "".
    const std::string& getRefusedMap() const { return _refusedMap; }
    // A texture the game's own code names (never one a level's files name):
    // it stays on the device over scene changes, as the HUD's do.
    irr::video::ITexture* getKeptTexture(const char* file);
    // What the current scene's entities share by class; cleared at every
    // scene change.
    SceneShared& getSceneShared() { return _sceneShared; }
    // A switch that every instance of a kind obeys together (the stalkers'
    // speed), kept across scene changes for the whole game; false until set.
    bool& kindSwitch(const std::string& key) { return _kindSwitches[key]; }
    CSound* getMusic() const { return _music; }
    CSound* getAmbientSound() const { return _ambientSound; }
    // Who hears the positional sounds: the hero; null before he exists.
    const SoundListener* getListener() const;

    // The active menu, the one shown in GS_MENU; null before the game is
    // loaded, as the computer.
    Menu* getMenu() const;
    ComputerMenu* getComputerMenu() const;

    // Also prints the state on standard output.
    int getState() const;
    void setState(int value) { _state = value; }
    // Opens the menu of the keyword ("pause", "weapon_shop", ... "computer",
    // compared exactly); any other word opens the pause menu.
    void setMenu(const char* menu);

    irr::video::SColor getBackgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(irr::video::SColor color) { _backgroundColor = color; }

    const char* getSceneId() const { return _sceneId.c_str(); }
    const char* getTarget() const { return _target.c_str(); }
    // Asks for a scene change; the next frames carry it out. Names longer
    // than 49 characters are cut. A request made while a change is still
    // arriving (its load and the two frames after it) waits until that
    // change is complete.
    void setDestination(const char* scene, const char* target, int fader);

    // The music file under "sounds/", or "none" to stop it. Giving the file
    // that already plays only sets the volume.
    void setMusic(std::string path, float v);
    void playMusic(bool play);
    void setAmbientSound(std::string path, float v);
    void playAmbientSound(bool play);
    // Interface sound c (0 click, 1 bip, 2 cash register); any other index
    // plays the click.
    void playClick(int c);

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    bool getArcadeMode() const { return _arcadeMode; }
    void setArcadeMode(bool arcade) { _arcadeMode = arcade; }
    // Switches the full HUD on or off.
    void drawHud(bool b) { _drawHud = b; }
    bool getDrawHud() const { return _drawHud; }

private:
    // The frame of each game state, up to the GUI pass.
    void drawPlay();
    void drawInactive();
    void drawMenu();
    void drawQuickMenu();
    void drawGameOver();
    void drawBlack();
    void keepSoundsPlaying();
    // The GUI pass (with the fader) and the end of the frame.
    void drawGuiAndEnd();
    // One step of the scene-change sequencer.
    void advanceSequencer();
    void placeArrivingHero();
    void attachArrivingHero();
    void fadeOut();
    void transporterFrame();
    // Tears the old scene down and loads the destination.
    void changeScene();
    // True from the start of a change until its arrival is complete.
    bool arriving() const;
    // Frees the sounds that all instances of an entity class share.
    void clearSharedSounds();
    // What a scene change keeps on the device: the textures of the HUD, the
    // menus, the animations, the hero and his weapons, as they stand once
    // these have loaded, and those the game's code named before
    // (getKeptTexture); every other texture belongs to the level left.
    void keepLoadedTextures();
    // Reads the map of `destination` first, then removes the textures of
    // the level left that this map does not wear.
    void dropLevelTextures(const std::string& destination);
    // The models in the mesh cache, but the map of `scene`.
    std::set<std::string> cachedMeshes(const char* scene) const;
    // Removes the unused models of the cache but those kept (the hero's, his
    // weapons', the inventory's), which the next load finds there instead of
    // reading them again.
    void dropLevelMeshes();
    // Hands the pages of the memory freed during a change back to the
    // system.
    void returnFreedMemory();

    // What the frame and the sequencer keep from one frame to the next;
    // one set for the game, since one change can be in progress at a time.
    struct FrameState {
        bool receiverInstalled = false;
        // The screen is covered and the change may happen once the fader
        // is ready; cleared by the fade-in after the arrival.
        bool fade = false;
        // Transporter sequence: its step (0 to 16) and the time since it
        // began.
        int step = 0;
        float transporterTime = 0.0f;
        // Time since the white fade-out began.
        float whiteTime = 0.0f;
    };

    SceneHandler* _sceneHandler;
    Player* _player;
    // By name: a level's character may remove a texture of its own.
    std::set<std::string> _keptTextures;
    // The driver's name of each texture getKeptTexture loaded, by the file
    // it was asked for.
    std::map<std::string, std::string> _keptTextureNames;
    // The textures the map of the scene being loaded wears: the level's,
    // never kept.
    std::set<std::string> _mapTextures;
    std::string _refusedMap;
    // By name, as the cache knows them.
    std::set<std::string> _keptMeshes;
    AIManager* _aimgr;
    // In the order of the menu table (menus/menutable.h).
    std::vector<Menu*> _menu;
    GameOver* _gameover;
    HUDManager* _hudmgr;
    Inventory* _inventory;
    AnimManager* _animgr;
    ProgressManager* _pmgr;
    CSound* _music;
    CSound* _ambientSound;
    CSound* _click[GAME_CLICK_COUNT];
    CSound* _transSound;
    Zarvel* _zarvel;
    irr::IrrlichtDevice* _device;
    irr::video::IVideoDriver* _driver;
    irr::scene::ISceneManager* _smgr;
    irr::gui::IGUIEnvironment* _gui;
    CEventReceiver* _receiver;
    ShaderMaterials _shaderMaterials;
    SceneShared _sceneShared;
    std::map<std::string, bool> _kindSwitches;
    FrameState _frame;
    irr::video::SColor _backgroundColor;
    float _speed;
    int _state;
    int _activeMenu;
    // "null" when no change is pending; "lp1" and "lp2" in the two frames
    // after a load. At most 49 characters, as the save record keeps them.
    std::string _sceneId;
    std::string _target;
    bool _playMusic;
    bool _playAmbient;
    // The music and ambient files last given ("none" after a stop).
    std::string _musicFile;
    std::string _ambientFile;
    bool _drawHud;
    bool _arcadeMode;
    // Style of the pending change: 0 none, 1 black, 2 transporter, 3 white.
    int _fader;
    // A change is being carried out (old scene gone, new one loading).
    bool _changing;
    // The request made while a change was arriving, carried out after it.
    bool _queued;
    std::string _queuedSceneId;
    std::string _queuedTarget;
    int _queuedFader;
};

// The texture `file`, named by the game's own code: kept over scene changes
// by the game when one runs (Game::getKeptTexture), from the driver alone
// otherwise.
irr::video::ITexture* keptTexture(Zarvel* zarvel, const char* file);
