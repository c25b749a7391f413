/*
 * Creates and destroys the modules of one running game and takes requests to change its state,
 * menu, scene and sounds. load() fills the pointers that the constructor leaves null, and the
 * destructor empties them again. Requests are largely recorded here and acted on by the frame code
 * in core/game_draw.cpp: a destination waits in _sceneId for the scene-change sequencer, and
 * _playMusic and _playAmbient tell the frame to call play again. switchTrack() serves both
 * long-running sounds, each with its own file name and flag.
 */
#include "core/game.h"

#include "ai/aimanager.h"
#include "core/ceventreceiver.h"
#include "core/csound.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "menus/computermenu.h"
#include "menus/gameover.h"
#include "menus/menutable.h"
#include "player/animmanager.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

#include <algorithm>
#include <iostream>

namespace {

// Scene names and targets are kept to what a 50-character field holds.
const size_t GAME_NAME_LENGTH = 49;

// Null gives an empty string; a 60-character name keeps its first 49.
std::string cutName(const char* name)
{
    std::string s(name ? name : "");
    if (s.size() > GAME_NAME_LENGTH)
        s.resize(GAME_NAME_LENGTH);
    return s;
}

// The position is the index playClick() takes. Raising GAME_CLICK_COUNT without adding a name
// leaves a null pointer here for load() to pass on.
const char* const CLICK_FILES[GAME_CLICK_COUNT] = {"click.wav", "bip1.wav", "cashreg.wav"};

// Every new game begins with this cut-scene.
const char* const FIRST_SCENE = "start";

// A module of the game goes with its line in the log; one never made (or
// already gone) says nothing.
template <class T>
void deleteModule(T*& module, const char* logline)
{
    if (!module)
        return;
    log(logline);
    delete module;
    // The reference is to the member itself, so its getter gives null while the later modules are
    // destroyed.
    module = nullptr;
}

// The music or the ambient sound: "none" stops it, another file replaces
// the one it plays, and the same file only takes the new volume. `file` is
// the one it plays, `playing` whether the game keeps it going.
void switchTrack(CSound* sound, const std::string& path, float volume, std::string& file,
                 bool& playing)
{
    if (path == "none") {
        sound->stop();
        playing = false;
        // Forgetting the old name makes a later request for that same file differ, so it is loaded
        // and switched on again.
        file = "none";
    } else if (path != file) {
        // Nothing starts here: the next frame that keeps sounds going sees the flag and calls
        // play.
        playing = true;
        sound->stop();
        sound->load(path);
        sound->setVolume(volume);
        file = path;
    } else {
        // The flag stays as it was, so a track silenced by playMusic(false) is not restarted by
        // naming it again.
        sound->setVolume(volume);
    }
}

} // namespace

// Members initialise in the order the header declares them, not the order written here: _device
// must stay declared before _driver, _smgr and _gui, which are read through it.
Game::Game(Zarvel* zarvel)
    : _sceneHandler(nullptr), _player(nullptr), _aimgr(nullptr), _gameover(nullptr),
      _hudmgr(nullptr), _inventory(nullptr), _animgr(nullptr), _pmgr(nullptr), _music(nullptr),
      _ambientSound(nullptr), _click{}, _transSound(nullptr), _zarvel(zarvel),
      _device(zarvel->getDevice()), _driver(_device->getVideoDriver()),
      _smgr(_device->getSceneManager()), _gui(_device->getGUIEnvironment()), _receiver(nullptr),
      _sceneShared(zarvel),
      _backgroundColor(0), _speed(1.0f), _state(GS_PLAY), _activeMenu(0), _sceneId("null"),
      _target("start"), _playMusic(false), _playAmbient(false), _drawHud(true),
      _arcadeMode(false), _fader(1), _changing(false), _queued(false), _queuedFader(0)
{
}

Game::~Game()
{
    deleteModule(_sceneHandler, "Deleting SceneHandler...");
    deleteModule(_player, "Deleting Player...");
    log("Deleting Menu...");
    for (std::size_t i = 0; i < _menu.size(); ++i) {
        log("Deleting Menu...");
        std::cout << "Menu " << i << std::endl;
        delete _menu[i];
        _menu[i] = nullptr;
    }
    _menu.clear();
    deleteModule(_gameover, "Deleting GameOver...");
    deleteModule(_hudmgr, "Deleting HUDManager...");
    deleteModule(_inventory, "Deleting Inventory...");
    deleteModule(_aimgr, "Deleting AIManager...");
    deleteModule(_animgr, "Deleting AnimManager...");
    deleteModule(_pmgr, "Deleting ProgressManager...");
    deleteModule(_receiver, "Deleting Receiver...");

    delete _music;
    delete _ambientSound;
    for (CSound*& click : _click) {
        delete click;
        click = nullptr;
    }
    delete _transSound;
    _music = _ambientSound = _transSound = nullptr;

    // The shared data goes after the modules, which can still reach it through getSceneShared()
    // while they are destroyed.
    clearSharedSounds();

    log("Game deleted.");
}

void Game::clearSharedSounds()
{
    _sceneShared.clear();
}

void Game::load()
{
    log("Creating music...");
    _music = new CSound(_zarvel);
    log("Creating ambientSound...");
    _ambientSound = new CSound(_zarvel);

    log("Creating click...");
    for (int i = 0; i < GAME_CLICK_COUNT; ++i) {
        _click[i] = new CSound(_zarvel);
        _click[i]->load(CLICK_FILES[i]);
    }

    log("Creating transsound...");
    _transSound = new CSound(_zarvel);
    _transSound->load("transsound.wav");

    log("Creating sceneHandler");
    _sceneHandler = new SceneHandler(_zarvel);

    log("Creating Inventory");
    _inventory = new Inventory(_zarvel);

    log("Creating Player");
    _player = new Player(_zarvel);
    _player->load();

    log("Creating HUDManager");
    _hudmgr = new HUDManager(_zarvel);

    log("Creating Menu");
    // Menus are appended in table order, so the slot findMenu() returns is also the index into
    // _menu.
    for (std::size_t i = 0; i < menuCount(); ++i) {
        log(std::string("> Creating ") + menuRow(i).className + "...");
        _menu.push_back(menuRow(i).create(_zarvel));
    }
    // A second pass, so every menu is already in _menu when the first load() runs.
    for (Menu* menu : _menu)
        menu->load();

    log("Creating GameOver");
    _gameover = new GameOver(_zarvel);

    log("Setting scene");
    _sceneHandler->setScene(FIRST_SCENE);

    log("Creating AIManager");
    _aimgr = new AIManager(_zarvel);

    log("Creating AnimManager");
    _animgr = new AnimManager(_zarvel);
    _animgr->load();

    log("Creating ProgressManager");
    _pmgr = new ProgressManager(_zarvel);

    _gameover->load();

    log("Loading scene");
    // The scene loads this late so that the AI, animation and progress managers already exist and
    // their getters no longer give null.
    if (Scene* scene = _sceneHandler->getScene()) {
        scene->load();
        _player->setScene(scene);
        _inventory->load();
    } else {
        // Nothing to place the hero in or to put the grenades into.
        log(std::string("Game::load() -> no scene \"") + FIRST_SCENE + "\" to load", true);
    }

    // Installed by the first game frame, not now.
    log("Creating CEventReceiver");
    _receiver = new CEventReceiver(_zarvel);
}

Menu* Game::getMenu() const
{
    // _activeMenu starts at 0 and setMenu() never stores a negative, which leaves the empty vector
    // before load() as the case to catch.
    return _menu.empty() ? nullptr : _menu[static_cast<std::size_t>(_activeMenu)];
}

const SoundListener* Game::getListener() const
{
    // The conversion to the base class needs the full Player definition, which the header only
    // forward-declares.
    return _player;
}

ComputerMenu* Game::getComputerMenu() const
{
    const int slot = findMenu("computer");
    if (slot < 0 || _menu.empty())
        return nullptr;
    // The cast is unchecked: the "computer" row of the menu table has to create a ComputerMenu.
    return static_cast<ComputerMenu*>(_menu[static_cast<std::size_t>(slot)]);
}

int Game::getState() const
{
    std::cout << _state << std::endl;
    return _state;
}

void Game::setMenu(const char* menu)
{
    _state = GS_MENU;
    // findMenu() gives a negative slot for an unknown word, which max turns into slot 0.
    _activeMenu = std::max(findMenu(menu), 0);
}

void Game::setDestination(const char* scene, const char* target, int fader)
{
    // Replacing the arrival markers would skip the placing of the hero and
    // the fade-in: the request waits for the arrival to end instead.
    if (arriving()) {
        // One request is held: a second one during the same arrival overwrites it, and
        // attachArrivingHero() copies the last into the pending fields.
        _queued = true;
        _queuedSceneId = cutName(scene);
        _queuedTarget = cutName(target);
        _queuedFader = fader;
        return;
    }
    // A change still fading out is simply redirected, because changeScene() reads these names only
    // once the screen is covered.
    _sceneId = cutName(scene);
    _target = cutName(target);
    _fader = fader;
}

void Game::setMusic(std::string path, float v)
{
    if (_zarvel->getConfig()->playMusic == 0) {
        _playMusic = false;
        return;
    }
    // Nothing to play through before the game is loaded.
    if (!_music)
        return;

    switchTrack(_music, path, v, _musicFile, _playMusic);
}

void Game::playMusic(bool play)
{
    _playMusic = play;
    // Clearing the flag only ends the repeated play calls, so the sound already running is stopped
    // here. The loaded file is kept for a later playMusic(true).
    if (!play && _music)
        _music->stop();
}

void Game::setAmbientSound(std::string path, float v)
{
    // Unlike setMusic(), this does not consult the playMusic setting, so ambient sound works with
    // the music turned off.
    if (!_ambientSound)
        return;

    switchTrack(_ambientSound, path, v, _ambientFile, _playAmbient);
}

void Game::playAmbientSound(bool play)
{
    _playAmbient = play;
    if (!play && _ambientSound)
        _ambientSound->stop();
}

void Game::playClick(int c)
{
    if (c < 0 || c >= GAME_CLICK_COUNT)
        c = 0;
    // The slots are null until load() fills them, so a click requested earlier is dropped.
    if (_click[c])
        _click[c]->play(false, CSOUND_LOOP);
}
