// The game frame and the scene-change sequencer.
#include "core/game.h"

#include "ai/aimanager.h"
#include "core/ceventreceiver.h"
#include "core/checkedmesh.h"
#include "core/csound.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "menus/gameover.h"
#include "menus/menu.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

#include <cstdio>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>
#include <vector>

using namespace irr;

namespace {

const char* const NO_DESTINATION = "null";
// The two frames after a load: the hero is placed, then attached.
const char* const ARRIVAL_PLACE = "lp1";
const char* const ARRIVAL_ATTACH = "lp2";

// Changes that restore a checkpoint or a save, or restart a mission, bring
// their own registry and characters: the leaving scene's are not recorded.
bool recordsLeavingScene(const std::string& target)
{
    return target != "fromCheckPoint" && target != "fromSave" && target != "mstart";
}

// The frame's progress words go to standard output only.
void say(const char* text)
{
    std::puts(text);
}

const video::SColor BLACK(255, 0, 0, 0);
const video::SColor WHITE(255, 255, 255, 255);

// The fader styles.
const int FADER_NONE = 0;
const int FADER_BLACK = 1;
const int FADER_TRANSPORTER = 2;
const int FADER_WHITE = 3;

// Black style: out and in.
const int BLACK_FADE_MS = 250;
// White style: out, held until the change, in.
const int WHITE_FADE_OUT_MS = 100;
const float WHITE_HOLD_MS = 2000.0f;
const int WHITE_FADE_IN_MS = 2000;

// Transporter style, in ms of game time: a white flash at the start and at
// each of the three times, then the fade to white.
const int TRANSPORTER_FLASH_MS = 250;
const float TRANSPORTER_FLASH_AT[3] = {2000.0f, 3000.0f, 3500.0f};
const float TRANSPORTER_TO_WHITE_AT = 3750.0f;
// Ten flashes of random colours, one every 200 ms from 4000 ms.
const int TRANSPORTER_COLOUR_FLASHES = 10;
const float TRANSPORTER_COLOUR_FLASH_AT = 4000.0f;
const float TRANSPORTER_COLOUR_FLASH_EVERY = 200.0f;
const int TRANSPORTER_COLOUR_FLASH_MS = 100;
// The last fade to white, and the step that waits for it.
const float TRANSPORTER_LAST_FADE_AT = 7000.0f;
const int TRANSPORTER_LAST_FADE_MS = 1000;
const int TRANSPORTER_LAST_STEP = 16;
// The black screen lasts up to this step, white from the next.
const int TRANSPORTER_LAST_BLACK_STEP = 5;
const int TRANSPORTER_FADE_IN_MS = 3000;

} // namespace

void Game::draw()
{
    FrameState& fs = _frame;

    std::printf("TextureCount : %u\n", _driver->getTextureCount());
    std::printf("MeshCount : %u\n", _smgr->getMeshCache()->getMeshCount());

    // Until now the main menu's receiver had the input.
    if (!fs.receiverInstalled) {
        _device->setEventReceiver(_receiver);
        fs.receiverInstalled = true;
    }

    switch (_state) {
    case GS_PLAY:
        drawPlay();
        break;
    case GS_INACTIVE:
        drawInactive();
        break;
    case GS_MENU:
        drawMenu();
        break;
    case GS_QMENU:
        drawQuickMenu();
        break;
    case GS_GAMEOVER:
        drawGameOver();
        break;
    default:
        drawBlack();
        break;
    }

    // The transporter draws its rectangles over the scene and under the
    // fader, so its frame ends after the sequencer. Taken once: a request
    // carried out by the sequencer must not end the frame twice.
    const bool transporter = _fader == FADER_TRANSPORTER;
    if (!transporter)
        drawGuiAndEnd();
    advanceSequencer();
    if (transporter)
        drawGuiAndEnd();
}

void Game::drawPlay()
{
    _driver->beginScene(true, true, _backgroundColor);
    say("Handle powers");
    _inventory->handle();
    if (_sceneId != ARRIVAL_PLACE && _sceneId != ARRIVAL_ATTACH) {
        say("Draw player");
        _player->draw();
        say("Draw SH");
        _sceneHandler->draw();
    }
    say("Draw SMGR");
    _smgr->drawAll();
    say("Draw AIMgr");
    if (_player->getCinematicMode())
        _hudmgr->drawBlackBand();
    else if (_aimgr)
        _aimgr->draw();
    say("Draw HUD");
    if (_drawHud && _player->getSurajaGuy() == 0) {
        _hudmgr->draw();
    } else {
        _hudmgr->drawDialogTab();
        _hudmgr->drawFilter();
        _hudmgr->drawSunEffect();
    }
    keepSoundsPlaying();
}

void Game::drawInactive()
{
    _driver->beginScene(true, true, _backgroundColor);
    _smgr->drawAll();
}

void Game::drawMenu()
{
    _driver->beginScene(true, true, _backgroundColor);
    _smgr->drawAll();
    if (Menu* menu = getMenu())
        menu->draw();
    if (_playMusic)
        _music->play(true, CSOUND_LOOP);
    // Silenced, not switched off: it starts again when play resumes.
    if (_playAmbient)
        _ambientSound->stop();
}

void Game::drawQuickMenu()
{
    _driver->beginScene(true, true, _backgroundColor);
    _smgr->drawAll();
    _hudmgr->draw();
    // The hero stands still, but his weapons follow the quick menu.
    _player->handle_weapons();
    keepSoundsPlaying();
}

void Game::drawGameOver()
{
    _driver->beginScene(true, true, BLACK);
    // A power, the x-ray or a planted charge still in use ends here.
    _inventory->handle();
    _gameover->draw();
}

void Game::drawBlack()
{
    _driver->beginScene(true, true, BLACK);
}

void Game::keepSoundsPlaying()
{
    if (_playMusic)
        _music->play(true, CSOUND_LOOP);
    if (_playAmbient)
        _ambientSound->play(true, CSOUND_LOOP);
}

void Game::drawGuiAndEnd()
{
    say("Draw GUI");
    _gui->drawAll();
    // A screenshot asked for reads the finished picture before it is shown.
    if (_receiver)
        _receiver->takeScreenshot();
    _driver->endScene();
}

bool Game::arriving() const
{
    return _changing || _sceneId == ARRIVAL_PLACE || _sceneId == ARRIVAL_ATTACH;
}

void Game::advanceSequencer()
{
    FrameState& fs = _frame;

    if (_sceneId == ARRIVAL_PLACE) {
        placeArrivingHero();
        return;
    }
    if (_sceneId == ARRIVAL_ATTACH) {
        attachArrivingHero();
        return;
    }
    if (_sceneId == NO_DESTINATION)
        return;

    if (_fader == FADER_NONE)
        fs.fade = true;
    if (fs.fade) {
        if (_hudmgr->isFaderReady())
            changeScene();
    } else {
        fadeOut();
    }
}

void Game::placeArrivingHero()
{
    if (Scene* scene = _sceneHandler->getScene())
        if (scene::ISceneNode* node = _player->getNode())
            node->setPosition(scene->getStartPosition());
    _sceneHandler->restoreNPCState(2);
    _sceneId = ARRIVAL_ATTACH;
}

void Game::attachArrivingHero()
{
    FrameState& fs = _frame;

    if (Scene* scene = _sceneHandler->getScene())
        _player->setScene(scene);

    if (fs.fade) {
        switch (_fader) {
        case FADER_BLACK:
            _hudmgr->setFaderColor(BLACK);
            _hudmgr->fadeIn(BLACK_FADE_MS, true);
            break;
        case FADER_TRANSPORTER:
            _hudmgr->setFaderColor(WHITE);
            _hudmgr->fadeIn(TRANSPORTER_FADE_IN_MS, true);
            break;
        case FADER_WHITE:
            _hudmgr->setFaderColor(WHITE);
            _hudmgr->fadeIn(WHITE_FADE_IN_MS, true);
            break;
        default:
            break;
        }
        fs.fade = false;
    }

    if (_queued) {
        _queued = false;
        _sceneId = _queuedSceneId;
        _target = _queuedTarget;
        _fader = _queuedFader;
    } else {
        _sceneId = NO_DESTINATION;
    }
}

void Game::fadeOut()
{
    FrameState& fs = _frame;

    switch (_fader) {
    case FADER_BLACK:
        _hudmgr->setFaderColor(BLACK);
        _hudmgr->fadeOut(BLACK_FADE_MS, false);
        fs.fade = true;
        break;
    case FADER_TRANSPORTER:
        transporterFrame();
        break;
    case FADER_WHITE:
        if (fs.whiteTime == 0.0f) {
            _hudmgr->setFaderColor(WHITE);
            _hudmgr->fadeOut(WHITE_FADE_OUT_MS, false);
        }
        fs.whiteTime += _zarvel->getDeltaTime();
        if (fs.whiteTime > WHITE_HOLD_MS) {
            fs.fade = true;
            fs.whiteTime = 0.0f;
        }
        break;
    default:
        // An unknown style leaves the change pending.
        break;
    }
}

void Game::transporterFrame()
{
    FrameState& fs = _frame;
    float& t = fs.transporterTime;
    int& step = fs.step;

    t += _zarvel->getDeltaTime();

    if (step == 0) {
        // A white flash over the still visible scene, and the sound.
        _hudmgr->setFaderColor(WHITE);
        _hudmgr->fadeIn(TRANSPORTER_FLASH_MS, false);
        _transSound->play(false, CSOUND_LOOP);
        _playMusic = false;
        _playAmbient = false;
        _music->stop();
        _ambientSound->stop();
        step = 1;
    } else {
        const core::dimension2d<u32> screen = _driver->getScreenSize();
        _driver->draw2DRectangle(step <= TRANSPORTER_LAST_BLACK_STEP ? BLACK : WHITE,
                                 core::rect<s32>(0, 0, static_cast<s32>(screen.Width),
                                                 static_cast<s32>(screen.Height)));
        bool flashed = false;
        for (int i = 0; i < 3 && !flashed; ++i) {
            if (t > TRANSPORTER_FLASH_AT[i] && step == 1 + i) {
                _hudmgr->setFaderColor(WHITE);
                _hudmgr->fadeIn(TRANSPORTER_FLASH_MS, false);
                step = 2 + i;
                flashed = true;
            }
        }
        if (!flashed && t > TRANSPORTER_TO_WHITE_AT && step == 4) {
            _hudmgr->setFaderColor(WHITE);
            _hudmgr->fadeOut(TRANSPORTER_FLASH_MS, false);
            step = 5;
        }
    }

    // Several thresholds passed in one frame fire in turn; the last shows.
    for (int k = 0; k < TRANSPORTER_COLOUR_FLASHES; ++k) {
        if (t > TRANSPORTER_COLOUR_FLASH_AT + TRANSPORTER_COLOUR_FLASH_EVERY * k &&
            step == 5 + k) {
            // One draw per channel, in this order.
            const u32 red = static_cast<u32>(random(0, 255));
            const u32 green = static_cast<u32>(random(0, 255));
            const u32 blue = static_cast<u32>(random(0, 255));
            _hudmgr->setFaderColor(video::SColor(255, red, green, blue));
            _hudmgr->fadeIn(TRANSPORTER_COLOUR_FLASH_MS, false);
            step = 6 + k;
        }
    }

    // Flashes not reached by now are skipped.
    if (t > TRANSPORTER_LAST_FADE_AT && step != TRANSPORTER_LAST_STEP) {
        _hudmgr->setFaderColor(WHITE);
        _hudmgr->fadeOut(TRANSPORTER_LAST_FADE_MS, false);
        step = TRANSPORTER_LAST_STEP;
    }
    if (step == TRANSPORTER_LAST_STEP && _hudmgr->isFaderReady()) {
        step = 0;
        t = 0.0f;
        fs.fade = true;
    }
}

void Game::changeScene()
{
    _changing = true;
    const std::string destination = _sceneId;

    if (recordsLeavingScene(_target)) {
        _pmgr->checkReg();
        _sceneHandler->saveNPCState();
    }
    _sceneHandler->deleteScene();

    say("Clearing Player...");
    _player->clear();
    say("Clearing SMGR...");
    _smgr->clear();
    say("Clearing unused meshes...");
    dropLevelMeshes();
    say("Removing the level's textures...");
    dropLevelTextures(destination);
    say("Clearing static sounds...");
    _sceneShared.holdBuffers();
    clearSharedSounds();

    say("Loading scene...");
    loadScene(destination.c_str());
    _sceneShared.releaseBuffers();
    returnFreedMemory();
    _sceneId = ARRIVAL_PLACE;
    _changing = false;
    say("Done.");
}

void Game::returnFreedMemory()
{
#if defined(__GLIBC__)
    // The level left freed its images, models and the driver's copies of
    // them between blocks that stay (the kept textures, the next level's):
    // the C library keeps such pages for itself, and a change after a
    // change would leave the game holding more and more free memory. Some
    // 0.6 ms of a change.
    malloc_trim(0);
#endif
}

void Game::keepLoadedTextures()
{
    _keptTextures.clear();
    for (u32 i = 0; i < _driver->getTextureCount(); ++i)
        if (video::ITexture* texture = _driver->getTextureByIndex(i)) {
            const std::string name = texture->getName().getPath().c_str();
            if (_mapTextures.count(name) == 0)
                _keptTextures.insert(name);
        }
}

void Game::dropLevelTextures(const std::string& destination)
{
    // The next map is read while the level left still has its textures on
    // the device: those both wear (walls, floors) are found there instead of
    // being decoded again. The scene finds the map in the mesh cache.
    _mapTextures.clear();
    _refusedMap.clear();
    const std::string map = destination + ".bsp";
    if (_smgr->getFileSystem()->existFile(map.c_str())) {
        bool refused = false;
        if (scene::IAnimatedMesh* mesh = getCheckedMesh(_smgr, map, &refused)) {
            scene::IMesh* frame = mesh->getMesh(0);
            for (u32 b = 0; frame && b < frame->getMeshBufferCount(); ++b) {
                const video::SMaterial& material = frame->getMeshBuffer(b)->getMaterial();
                for (u32 t = 0; t < video::MATERIAL_MAX_TEXTURES; ++t)
                    if (video::ITexture* texture = material.getTexture(t))
                        _mapTextures.insert(texture->getName().getPath().c_str());
            }
        } else if (refused) {
            _refusedMap = map;
        }
    }

    std::vector<video::ITexture*> level;
    for (u32 i = 0; i < _driver->getTextureCount(); ++i)
        if (video::ITexture* texture = _driver->getTextureByIndex(i)) {
            const std::string name = texture->getName().getPath().c_str();
            if (_keptTextures.count(name) == 0 && _mapTextures.count(name) == 0)
                level.push_back(texture);
        }
    for (video::ITexture* texture : level)
        _driver->removeTexture(texture);
}
