/*
 * Plays the meeting with Lyria as steps of _s, after load has set up eight cameras, her face
 * textures and three sounds. Each frame draw first resets her status and puts on her face, then
 * runs the current step. Steps end by a timer, by a finished movement or by the end of a talk
 * part. During the long third part, pageActions picks pose, face and camera from the page shown.
 * The blink clock is kept in the scene handler's memory and not in this object.
 */
#include "cinematics/s_50_lyria01.h"

#include "ai/object_npc.h"
#include "core/csound.h"
#include "core/game.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "scene/scenehandler.h"

using namespace irr;

namespace {
const float PI = core::PI;
} // namespace

S_50_Lyria01::S_50_Lyria01(Zarvel* zarvel) : S_Cinematic(zarvel), _lyriaFace(0)
{
    S_Map::setScene("sur_a_base_outside");
}

// unique_ptr can delete a CSound only where the class is fully known, which the include of
// core/csound.h ensures here.
S_50_Lyria01::~S_50_Lyria01() = default;

void S_50_Lyria01::load()
{
    load_cinematic();
    setStartPosition(core::vector3df(800, 0, 288), core::vector3df(0, 180, 0));

    if (_inv) {
        if (Weapon* active = _inv->getActiveWeapon())
            active->setHold(false);
        Weapon* first = _inv->getWeapon(0);
        // An empty first slot gets a weapon and its node, because step 3 selects slot 0 and has
        // the hero hold what is in it.
        if (first && first->getWeapon() == W_NULL && _player) {
            first->setWeapon(W_LOCK91);
            first->configureNode(_player->getWeaponNode(0), 0);
        }
    }

    struct Shot {
        core::vector3df position, target;
        float fov; // 0: the engine's default
    };
    // The row number is the number given to setCamera, so a new shot belongs at the end; inserting
    // one would shift the steps and pages that use later rows.
    const Shot SHOTS[] = {
        {{768, 64, 384}, {704, 72, 352}, PI / 3},
        {{192, 96, 0}, {192, 96, 2056}, 0},
        {{512, 48, 288}, {800, 56, 288}, PI / 4},
        {{672, 48, 96}, {672, 48, 288}, PI / 4},
        {{512, 48, 224}, {736, 48, 288}, PI / 4.5f},
        {{608, 128, 96}, {608, 48, 288}, PI / 2.5f},
        {{640, 48, 288}, {736, 48, 288}, PI / 4},
        {{-672, 128, 544}, {-496, 8, 608}, PI / 3},
    };
    for (const Shot& shot : SHOTS) {
        scene::ICameraSceneNode* camera = addCamera(shot.position, shot.target);
        if (shot.fov != 0)
            camera->setFOV(shot.fov);
    }
    setCamera(0);

    _faces.load(_driver);

    _footstep = std::make_unique<CSound>(_zarvel);
    _footstep->load("step.wav");
    _footstep->setVolume(0.25f);
    _weaponNoise = std::make_unique<CSound>(_zarvel);
    _weaponNoise->load("switch_weapon.wav");
    _padSound = std::make_unique<CSound>(_zarvel);
    _padSound->load("pad_onenote.wav");
}

void S_50_Lyria01::draw()
{
    draw_cinematic();

    auto* lyria = dynamic_cast<object::NPC*>(object("lyria01", false));
    if (!lyria || !_player || !_game)
        return;
    // Set before the steps run, so a step that needs another status must set it afterwards, as the
    // running steps do.
    lyria->setStatus(OS_NONE);

    // Her face: the normal one blinks now and then; the happy one holds the
    // blink clock where it stands.
    CutSceneMemory& memory = _game->getSceneHandler()->getCutSceneMemory();
    if (_lyriaFace == 0) {
        memory.lyriaTimer += _zarvel->getDeltaTime();
        if (!memory.lyriaBlink) {
            LyriaFaces::put(lyria->getNode(), _faces.normal);
            if (memory.lyriaTimer >= LYRIA_BLINK_EVERY) {
                if (random(0, 3) == 0)
                    memory.lyriaBlink = true;
                // The clock restarts whether or not she blinks. It is not reset when her eyes
                // open, so a blink of 112 ms leaves 388 ms until the next chance, not a full 500.
                memory.lyriaTimer = 0;
            }
        } else {
            LyriaFaces::put(lyria->getNode(), _faces.blink);
            if (memory.lyriaTimer >= LYRIA_BLINK_TIME)
                memory.lyriaBlink = false;
        }
    } else {
        LyriaFaces::put(lyria->getNode(), _faces.happy);
    }

    Dialog* talk = dialog("lyria01");
    // The page is read before the steps run, so pageActions works with the page shown at the start
    // of this frame.
    const int page = talk->getCurrentPage();
    const core::vector3df hero = _player->getNode()->getPosition();

    switch (_s) {
    case 0:
        updateTimer();
        smoothFOV(2, 0.1f);
        checkTimer(3000);
        break;
    case 1:
        updateTimer();
        moveTargetTo(hero + core::vector3df(0, 48, 0), 100);
        // The path is rebuilt each frame; without the clear it would gain one more point per
        // frame.
        _a.clear();
        _a.push_back(core::vector3df(608, 0, 288));
        _player->followPath(_a, "walk");
        // The step lasts three seconds whether or not the hero has reached the end of his path.
        checkTimer(3000);
        break;
    case 2:
        setCamera(1);
        _padSound->play(true, 10000);
        // Camera and target both travel 384 units along X at the same speed, so the view slides
        // sideways and keeps looking along +Z.
        moveCameraTo(core::vector3df(-192, 96, 0), 75);
        if (moveTargetTo(core::vector3df(-192, 96, 2056), 75)) {
            // She is placed while the camera looks elsewhere. X 736 is the point that cameras 4
            // and 6 look at.
            lyria->getNode()->setPosition(core::vector3df(736, 0, 288));
            ++_s;
        }
        break;
    case 3:
        updateTimer();
        setCamera(2);
        if (_t > 1500)
            moveCameraTo(core::vector3df(512, 56, 320), 20);
        if (checkTimer(3000)) {
            _player->setSlot(0);
            if (Weapon* active = _inv->getActiveWeapon())
                active->setHold(true);
            // Step 4 chooses no camera itself, so its view is set here on the way out.
            setCamera(3);
        }
        break;
    case 4:
        updateTimer();
        _player->faceNode(lyria->getNode());
        _player->setGState(STA_C_PAUSE);
        _player->animate(213, 213, 5, false);
        // The sounds are staggered within the 450 ms of this step: the footstep after 100 ms, the
        // weapon after 250 ms.
        if (_t > 100)
            _footstep->play(true, 150);
        if (_t > 250)
            _weaponNoise->play(true, 2000);
        checkTimer(450);
        break;
    case 5:
        setCamera(4);
        updateTimer();
        if (checkTimer(200)) {
            lyria->animate(247, 247, 5, false);
            talk->start(0);
        }
        break;
    case 6:
        if (talk->getActive())
            break;
        updateTimer();
        _player->setGState(STA_C_NORMAL);
        if (checkTimer(500))
            talk->start(1);
        break;
    case 7:
        if (!talk->getActive())
            ++_s;
        break;
    case 8:
        updateTimer();
        setCamera(6);
        _lyriaFace = 1;
        lyria->animate(227, 227, 5, false);
        if (checkTimer(600))
            talk->start(2);
        break;
    case 9:
        // Runs on each frame of this talk part, so a page's camera and pose are asked for again as
        // long as the page stays open.
        pageActions(page);
        if (!talk->getActive())
            ++_s;
        break;
    case 10:
        setCamera(4);
        _footstep->play(true, 250);
        _player->faceNode(lyria->getNode());
        if (lyria->moveTo(core::vector3df(544, 0, 384), 150))
            ++_s;
        // This must follow moveTo, which sets OS_MOVE_FORWARD or OS_STAND itself. From X 736, Z
        // 288 she has about 215 units to go, roughly 1.4 seconds at speed 150.
        lyria->setStatus(OS_RUN);
        break;
    case 11:
        setCamera(5);
        _footstep->play(true, 250);
        _player->faceNode(lyria->getNode());
        if (lyria->moveTo(core::vector3df(0, 0, 384), 150))
            ++_s;
        lyria->setStatus(OS_RUN);
        break;
    case 12:
        updateTimer();
        if (checkTimer(2000))
            _game->setDestination("sur_a_base_outside", "fromCn", 1);
        break;
    default:
        break;
    }
}

// Pages without a case keep the look of the page before. Lyria is not tested for null because
// draw, the caller, returns early without her. A face chosen here shows from the next frame, since
// draw puts the face on before the steps.
void S_50_Lyria01::pageActions(int page)
{
    auto* lyria = dynamic_cast<object::NPC*>(object("lyria01", false));
    switch (page) {
    case 5:
        _lyriaFace = 0;
        lyria->animate(1, 1, 5, false);
        break;
    case 9:
        _lyriaFace = 1;
        break;
    case 10:
        _lyriaFace = 0;
        break;
    case 12:
        lyria->animate(247, 247, 5, false);
        break;
    case 17:
        _lyriaFace = 0;
        lyria->animate(701, 701, 5, false);
        break;
    case 19:
        // The view leaves the two speakers for this page only; page 20 brings camera 6 back.
        setCamera(7);
        smoothFOV(4, 1);
        break;
    case 20:
        setCamera(6);
        _lyriaFace = 1;
        lyria->animate(227, 227, 5, false);
        break;
    case 22:
        setCamera(4);
        lyria->animate(247, 247, 5, false);
        break;
    default:
        break;
    }
}
