#include "core/zarvel.h"

#include "core/archivecheck.h"
#include "core/filereplace.h"
#include "core/game.h"
#include "core/irrcompat.h"
#include "core/savesystem.h"
#include "core/screensize.h"
#include "core/soundpool.h"
#include "core/steppedsound.h"
#include "core/splashscreen.h"
#include "menus/mainmenu.h"

#include <AL/al.h>
#include <AL/alut.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

using namespace irr;

Zarvel::Zarvel() : Zarvel(Seams()) {}

Zarvel::Zarvel(const Seams& seams)
    : _device(nullptr), _driver(nullptr), _smgr(nullptr), _gui(nullptr), _game(nullptr),
      _mainmenu(nullptr), _splashscreen(nullptr), _saveSystem(nullptr),
      _config(new GameConfig()), _time(0.0f), _dTime(0.0f), _run(true), _state(-1),
      _cursorVisible(false), _windowClosed(false), _seams(seams), _alutReady(false), _failed(false)
{
}

namespace {

// Shutdown deletes each module after its own log line, and skips the
// modules that start-up never reached.
template <typename T> void deleteLogged(const char* line, T*& module)
{
    if (!module)
        return;
    log(line);
    delete module;
    module = nullptr;
}

// Ctrl-C in the terminal, or the session closing, asks the main loop to
// stop; the run then ends as when the window is closed, so the modules are
// deleted in order and the log is complete and closed. It cannot be a
// member: a signal handler may only set a volatile sig_atomic_t of static
// storage. Each run's start-up clears it.
volatile std::sig_atomic_t stopAsked = 0;

extern "C" void askStop(int)
{
    stopAsked = 1;
}

// Takes the input that comes while a load polls the window, for the game
// to have it once the load is over. Log lines pass (their text does not
// outlive the call).
class EventHolder : public IEventReceiver {
public:
    explicit EventHolder(std::vector<SEvent>& held) : _held(held) {}
    bool OnEvent(const SEvent& event) override
    {
        if (event.EventType == EET_LOG_TEXT_EVENT)
            return false;
        _held.push_back(event);
        return true;
    }

private:
    std::vector<SEvent>& _held;
};

} // namespace

Zarvel::~Zarvel()
{
    deleteLogged("Deleting splashscreen...", _splashscreen);
    deleteLogged("Deleting mainmenu...", _mainmenu);
    deleteLogged("Deleting game...", _game);
    deleteLogged("Deleting config...", _config);
    // The save system has no shutdown step of its own; it owns nothing of
    // the engine, so it simply goes with the process.
    delete _saveSystem;
    _saveSystem = nullptr;
    if (_device) {
        log("Dropping device...");
        _device->drop();
        _device = nullptr;
    }
    _soundPool.reset();
    // An ALUT that never started (or that another owner started) is not
    // this run's to end.
    if (_alutReady)
        alutExit();
    _steppedSound.reset();
    log("alutExit done.");
    log(_failed ? "Exited after an error." : "Exited without errors.");
    log("", false, true);
}

void Zarvel::catchStopSignals()
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        std::signal(sig, askStop);
}

bool Zarvel::stopRequested()
{
    if (stopAsked || _windowClosed)
        return true;
    if (!_device)
        return false;
    IEventReceiver* receiver = _device->getEventReceiver();
    EventHolder holder(_heldEvents);
    _device->setEventReceiver(&holder);
    _windowClosed = !_device->run();
    _device->setEventReceiver(receiver);
    return _windowClosed;
}

void Zarvel::passHeldEvents()
{
    if (_heldEvents.empty())
        return;
    std::vector<SEvent> held;
    held.swap(_heldEvents);
    for (const SEvent& event : held)
        _device->postEventFromUser(event);
}

int Zarvel::exec()
{
    catchStopSignals();
    const int code = startUp();
    if (code >= 0)
        return code;
    draw();
    return _failed ? ZARVEL_EXIT_ERROR : 0;
}

int Zarvel::startUp()
{
    _log.open();
    // A new run: no stop asked for yet, and its own random numbers.
    stopAsked = 0;
    seedRandom(_seams.randomSeed != 0 ? _seams.randomSeed
                                      : static_cast<unsigned>(std::time(nullptr)));
    loadDefaultConfig();
    loadConfigFromFile("zarvel.cfg");

    if (!createDevice()) {
        _failed = true;
        return ZARVEL_EXIT_NO_DEVICE;
    }

    initSound();

    _driver = _device->getVideoDriver();
    _smgr = _device->getSceneManager();
    _gui = _device->getGUIEnvironment();

    std::string line = "Driver : " + narrow(_driver->getName());
    if (line.size() > 49)
        line.resize(49);
    log(line);

    if (!mountArchive("data.bin")) {
        _failed = true;
        return 1;
    }

    if (!_driver->queryFeature(video::EVDF_ARB_GLSL))
        _config->shaders = 0;
    if (!_driver->queryFeature(video::EVDF_MIP_MAP))
        _driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);

    _device->setWindowCaption(L"- Zarvel -");
    if (_config->fullscreen == 0)
        irrcompat::setResizeAble(_device, false);

    setUpSkin();

    _state = ZS_SPLASH;

    log("Creating Zarvel modules...");
    _splashscreen = new SplashScreen(this);
    _mainmenu = new MainMenu(this);
    _game = new Game(this);
    _saveSystem = new SaveSystem(this);

    _splashscreen->load();
    return -1;
}

void Zarvel::openMainMenu()
{
    _state = ZS_MENU;
    _mainmenu->load();
}

bool Zarvel::createDevice()
{
    // The window size comes from the settings file unchecked; the engine
    // takes it unsigned, so a zero or negative size must stop here.
    if (_config->width <= 0 || _config->height <= 0) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "ERROR : Invalid window size %i x %i.", _config->width,
                      _config->height);
        log(buf);
        return false;
    }

    // Held until the window stands (see ScreenQuery); the null driver opens
    // no window and asks no display.
    std::unique_ptr<ScreenQuery> screen;
    if (_seams.driverType != video::EDT_NULL)
        screen = std::make_unique<ScreenQuery>();
    clampWindowSize(screen ? screen->width() : 0, screen ? screen->height() : 0);

    SIrrlichtCreationParameters p;
    p.DriverType = _seams.driverType;
    p.WindowSize = core::dimension2d<u32>(static_cast<u32>(_config->width),
                                          static_cast<u32>(_config->height));
    p.Bits = 16;
    p.ZBufferBits = 16;
    p.Fullscreen = _config->fullscreen != 0;
    p.Stencilbuffer = false;
    p.Vsync = _config->vsync != 0;
    p.AntiAlias = static_cast<u8>(_config->aa);
    p.Doublebuffer = _seams.doubleBuffer;
    _device = createDeviceEx(p);
    if (!_device) {
        log("ERROR : Could not create the engine device.");
        return false;
    }
    return true;
}

namespace {

// The largest window of a run whose display tells no size (the null
// driver, or no display to ask): a 4K screen.
const u32 FALLBACK_MAX_WIDTH = 3840;
const u32 FALLBACK_MAX_HEIGHT = 2160;

} // namespace

void Zarvel::clampWindowSize(u32 screenWidth, u32 screenHeight)
{
    const bool known = screenWidth > 0 && screenHeight > 0;
    const u32 mostW = known ? screenWidth : FALLBACK_MAX_WIDTH;
    const u32 mostH = known ? screenHeight : FALLBACK_MAX_HEIGHT;
    const u32 w = static_cast<u32>(_config->width);
    const u32 h = static_cast<u32>(_config->height);
    if (w <= mostW && h <= mostH)
        return;
    // The window the engine is asked for must fit, or the window system
    // ends the program (or the drawing buffers take gigabytes).
    _config->width = static_cast<int>(w < mostW ? w : mostW);
    _config->height = static_cast<int>(h < mostH ? h : mostH);
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "ERROR : zarvel.cfg : key \"resolution\" : %ux%u is larger than %s (%ux%u), %ix%i used",
                  w, h, known ? "the screen" : "the largest window for a screen of unknown size", mostW,
                  mostH, _config->width, _config->height);
    log(buf);
}

void Zarvel::initSound()
{
    // An error left by an earlier run in this process is not this one's.
    alutGetError();
    if (_seams.steppedSound) {
        _steppedSound = std::make_unique<SteppedSound>();
        if (!_steppedSound->open()) {
            _steppedSound.reset();
            log("ERROR : no OpenAL loopback device for the stepped sound.");
            setRun(false, true);
            return;
        }
        _alutReady = alutInitWithoutContext(nullptr, nullptr) == AL_TRUE;
    } else {
        _alutReady = alutInit(nullptr, nullptr) == AL_TRUE;
    }
    alDistanceModel(AL_LINEAR_DISTANCE);
    const ALenum error = alutGetError();
    if (error != ALUT_ERROR_NO_ERROR) {
        log("ERROR : Error on ALUT initialization.");
        log(alutGetErrorString(error));
        setRun(false, true);
        return;
    }
    _soundPool = std::make_unique<SoundPool>();
}

void Zarvel::advanceSound(unsigned ms)
{
    if (_steppedSound)
        _steppedSound->advance(ms);
}

void Zarvel::setUpSkin()
{
    gui::IGUISkin* skin = _gui->getSkin();
    gui::IGUIFont* font = _gui->getFont("fonts/fontlucida.png");
    if (font)
        skin->setFont(font, gui::EGDF_DEFAULT);
    skin->setColor(gui::EGDC_3D_FACE, video::SColor(255, 128, 128, 128));
    skin->setColor(gui::EGDC_3D_LIGHT, video::SColor(0, 0, 0, 0));
    skin->setColor(gui::EGDC_3D_HIGH_LIGHT, video::SColor(255, 64, 64, 64));
    skin->setColor(gui::EGDC_3D_SHADOW, video::SColor(128, 64, 64, 64));
    skin->setColor(gui::EGDC_3D_DARK_SHADOW, video::SColor(255, 0, 0, 0));
    skin->setColor(gui::EGDC_ACTIVE_BORDER, video::SColor(255, 0, 0, 0));
}

void Zarvel::draw()
{
    while (_device->run() && _run && !stopAsked)
        pass();
}

void Zarvel::pass()
{
    ITimer* timer = _device->getTimer();
    _dTime = static_cast<float>(timer->getTime()) - _time;
    _time = static_cast<float>(timer->getTime());

    if (_dTime < 10.0f) {
        const unsigned n = static_cast<unsigned>(10.0f - _dTime);
        if (_seams.sleep)
            _seams.sleep(n);
        else
            _device->sleep(n, false);
    }

    switch (_state) {
    case ZS_SPLASH:
        _splashscreen->draw();
        break;
    case ZS_MENU:
        _mainmenu->draw();
        break;
    case ZS_GAME:
        _game->draw();
        break;
    default:
        break;
    }

    _device->getCursorControl()->setVisible(_cursorVisible);
    _cursorVisible = false;
    passHeldEvents();
}

void Zarvel::drawLoading()
{
    _driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
    _gui->drawAll();
    _driver->endScene();
}

bool Zarvel::mountArchive(const char* name)
{
    // A file that is there but broken is told apart from a missing one:
    // the engine would mount a cut archive and play on without its tail.
    const ArchiveVerdict verdict = checkArchiveFile(name);
    if (verdict.status == ArchiveVerdict::MISSING) {
        log("data.bin not found.");
        return false;
    }
    if (verdict.status == ArchiveVerdict::BAD ||
        !irrcompat::addZipFileArchive(_device->getFileSystem(), name, true, true)) {
        log(std::string("ERROR : ") + name + " is unreadable: " +
            (verdict.reason.empty() ? "the engine refused it" : verdict.reason) + ".");
        return false;
    }
    return true;
}

void Zarvel::setRun(bool r, bool e)
{
    _run = r;
    if (!r && e)
        _failed = true;
    if (!r)
        log(e ? "ERROR : PROGRAM TERMINATED" : "PROGRAM TERMINATED");
}

float Zarvel::getDeltaTime() const
{
    return _game ? _dTime * _game->getSpeed() : _dTime;
}

void Zarvel::loadDefaultConfig()
{
    fillDefaultConfig(*_config);
}

void Zarvel::loadConfigFromFile(std::string path)
{
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return;
    char buf[150];
    // A line longer than the buffer is read in pieces, each of the line.
    int number = 1;
    while (std::fgets(buf, sizeof buf, file)) {
        std::string line(buf, std::strlen(buf));
        const bool ends = !line.empty() && line.back() == '\n';
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        std::string refused;
        readConfigLine(*_config, line, &refused);
        if (!refused.empty())
            log(path + " : line " + std::to_string(number) + " : " + refused, true);
        if (ends)
            ++number;
    }
    std::fclose(file);
}

bool Zarvel::saveConfigToFile(GameConfig* config, std::string path)
{
    // Written beside the old file and moved over it only once complete, so a
    // full disk or a crash never leaves a half-written settings file.
    const std::string text = formatConfig(*config);
    const std::string fault = replaceFile(path, text.data(), text.size());
    if (fault.empty())
        return true;
    log(path + " : " + fault + "; the settings are kept for this run only", true);
    return false;
}
