// The hero's equipment and powers in use, frame by frame: the grenade
// throw, the explosive charge, the x-ray goggles, the medikit, and the
// stop-time and invisibility powers paid with score points.
#include "player/inventory.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "objects/object_grenade.h"
#include "player/player.h"
#include "scene/linehit.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace irr;

namespace {

// No amount is held above this.
const int MAX_AMOUNT = 9;

// Scenes where stop-time, invisibility and the x-ray are of no use.
const char* const FILTERED_SCENES[] = {"tei_thecube_maze", "tei_plain_corrupted",
                                       "tei_thecube_fight"};
// The sky comes back after stop-time only outside these scenes.
const char* const SKYLESS_SCENE_MARKS[] = {"tei_", "les_ug_"};

// Points paid every half second while a power lasts.
const int STOPTIME_COST = 250;
const int INVISIBLE_COST = 350;
// From the start to the first payment, and from an end to the next start.
const float POWER_DELAY_MS = 1000.0f;
const float POWER_PAYMENT_MS = 500.0f;
const int POWER_FADE_MS = 500;
const float STOPTIME_PITCH = 0.25f;
const float NORMAL_PITCH = 1.0f;
const video::SColor STOPTIME_COLOUR(0, 192, 255, 255);
const f32 STOPTIME_FOG_DENSITY = 0.002f;
const video::SColor FADE_BLACK(0, 0, 0, 0);

// Grenade: from the start of the throw to the release, and the throw's
// animation, whose last frame ends it.
const float GRENADE_RELEASE_MS = 200.0f;
const int THROW_FIRST_FRAME = 680;
const int THROW_LAST_FRAME = 687;
const int THROW_SPEED = 20;
const core::vector3df HAND_HEIGHT(0, 56, 0);
// Looking up or down this far doubles or drops the throw's strength.
const float THROW_PITCH_RANGE = 70.0f;

// Explosive charge: the kneeling and the wall pose, the delays, the blast.
const int KNEEL_FIRST_FRAME = 110;
const int KNEEL_LAST_FRAME = 118;
const int WALL_POSE_FRAME = 240;
const int PLANT_SPEED = 10;
const float PLANT_MS = 500.0f;
const float AFTER_PLANT_MS = 200.0f;
const float AFTER_DETONATION_MS = 1000.0f;
const float WITHDRAWN_MS = 1000.0f;
const int CHARGE_POWER = 100;
const int CHARGE_RADIUS = 1024;
const video::SColor CHARGE_BLAST(0, 224, 143, 77);
const video::SColor CHARGE_MARK(255, 255, 0, 0);
const unsigned CHARGE_MARK_SIZE = 6;

// X-ray goggles.
const char* const XRAY_TEXTURE = "gray25.jpg";
const video::SColor XRAY_BACKGROUND(0, 0, 0, 0);
const f32 XRAY_FAR = 384.0f;
const f32 NORMAL_FAR = 3000.0f;
const float XRAY_DELAY_MS = 1000.0f;

// Medikit.
const float MEDIKIT_DELAY_MS = 500.0f;
const int MEDIKIT_HP = 35;
const int MEDIKIT_FADE_MS = 150;
const video::SColor MEDIKIT_FLASH(255, 192, 192, 255);

// The scene's extra nodes as the goggles show them.
void setExtraWireframe(Scene* current, bool on)
{
    for (scene::ISceneNode* node : *current->getNodeVector())
        if (node)
            node->setMaterialFlag(video::EMF_WIREFRAME, on);
}

void setFarPlane(scene::ISceneManager* smgr, f32 far)
{
    if (scene::ICameraSceneNode* camera = smgr->getActiveCamera())
        camera->setFarValue(far);
}

// Not while he may not fight, nor as the alternative character: the
// timers stand still then.
bool mayUse(const Player* player)
{
    return player->getCanKill() && player->getSurajaGuy() != 1;
}

// The timer runs down with the game time and stops at 0.
void runDown(float& timer, float dt)
{
    timer = std::max(0.0f, timer - dt);
}

void setPitch(CSound* sound, float pitch)
{
    if (sound)
        sound->setPitch(pitch);
}

// A grenade that is not in flight can be thrown.
bool isFree(const object::Grenade* g)
{
    return g && !g->getActive();
}

// The throw is over: he stands, still aiming.
void keepAiming(Player* player)
{
    player->setStance(STA_C_NORMAL);
    player->setGState(STA_C_AIMING);
    player->setState(STA_STAND, false, false);
}

void fade(HUDManager* hud, video::SColor colour, int ms)
{
    if (!hud)
        return;
    hud->setFaderColor(colour);
    hud->fadeIn(ms, false);
}

} // namespace

void Inventory::handle()
{
    for (int& amount : _eqpAmount)
        amount = std::min(amount, MAX_AMOUNT);

    _lastUsedEquipment = 0;
    _lastUsedPower = 0;
    if (_usePower)
        _lastUsedPower = _activePower;
    if (_useEquipment)
        _lastUsedEquipment = _activeEquipment;

    Game* game = _zarvel->getGame();
    _player = game ? game->getPlayer() : nullptr;
    // Nobody to use them.
    if (!_player)
        return;

    if (!_useEquipment)
        handle_power();
    if (!_usePower)
        handle_equipment();
}

bool Inventory::filterScene() const
{
    Game* game = _zarvel->getGame();
    SceneHandler* handler = game ? game->getSceneHandler() : nullptr;
    if (!handler)
        return false;
    const std::string id = handler->getSceneId();
    return std::find(std::begin(FILTERED_SCENES), std::end(FILTERED_SCENES), id) !=
           std::end(FILTERED_SCENES);
}

Scene* Inventory::scene() const
{
    Game* game = _zarvel->getGame();
    SceneHandler* handler = game ? game->getSceneHandler() : nullptr;
    return handler ? handler->getScene() : nullptr;
}

bool Inventory::leavingPlay() const
{
    Game* game = _zarvel->getGame();
    return std::strcmp(game->getSceneId(), "null") != 0 || game->getState() == GS_GAMEOVER;
}

void Inventory::forgetOldScene()
{
    EquipmentState& es = _equipmentState;
    // Their textures were removed with the old scene.
    es.mMaterial.clear();
    // The charge's node went with the old scene graph.
    if (es.expStep == 2)
        es.expStep = 0;
}

// --- powers -------------------------------------------------------------

void Inventory::handle_power()
{
    if (!mayUse(_player))
        return;
    runDown(_powerState.timer, _zarvel->getDeltaTime());

    switch (_activePower) {
    case PWR_TELEPORT:
        // The targets choose again this frame.
        if (Game* game = _zarvel->getGame())
            game->getSceneShared().setTeleportTargetSelected(false);
        break;
    case PWR_STOPTIME:
        if (!filterScene())
            handle_powerCycle(STOPTIME_COST, true);
        break;
    case PWR_INVISIBLE:
        if (!filterScene())
            handle_powerCycle(INVISIBLE_COST, false);
        break;
    default:
        break;
    }
}

void Inventory::handle_powerCycle(int cost, bool stopTime)
{
    PowerState& ps = _powerState;
    Game* game = _zarvel->getGame();
    ProgressManager* pmgr = game->getProgressManager();
    HUDManager* hud = game->getHUD();
    if (!pmgr)
        return;

    if (ps.timer == 0.0f && !_usePower && pmgr->getScore() > cost &&
        _player->getState(STA_USE_POWER) &&
        (!stopTime || _player->getGState() == STA_C_NORMAL)) {
        if (stopTime)
            stopTimeLook(true);
        fade(hud, FADE_BLACK, POWER_FADE_MS);
        _usePower = true;
        ps.timer = POWER_DELAY_MS;
        return;
    }
    if (!_usePower)
        return;

    if (ps.timer == 0.0f) {
        pmgr->remPoints(cost);
        ps.timer = POWER_PAYMENT_MS;
        ps.step = 1;
    }
    // A second use counts only once the power has been paid for.
    const bool end = pmgr->getScore() < cost ||
                     (ps.step == 1 && _player->getState(STA_USE_POWER)) || leavingPlay();
    if (end)
        endPower(stopTime);
}

void Inventory::endPower(bool stopTime)
{
    PowerState& ps = _powerState;
    Game* game = _zarvel->getGame();
    if (stopTime)
        stopTimeLook(false);
    if (std::strcmp(game->getSceneId(), "null") == 0)
        fade(game->getHUD(), FADE_BLACK, POWER_FADE_MS);
    _usePower = false;
    ps.timer = POWER_DELAY_MS;
    ps.step = 0;
}

void Inventory::switchOff()
{
    Game* game = _zarvel->getGame();
    _player = game ? game->getPlayer() : nullptr;
    if (_usePower && _player && (_activePower == PWR_STOPTIME || _activePower == PWR_INVISIBLE))
        endPower(_activePower == PWR_STOPTIME);
    _usePower = false;
    if (!_useEquipment)
        return;
    EquipmentState& es = _equipmentState;
    if (_player && _activeEquipment == EQP_XRAY) {
        xrayOff();
    } else if (_player && _activeEquipment == EQP_GRENADE) {
        // He keeps aiming, as at the throw's end.
        keepAiming(_player);
        es.step = 0;
    } else if (_player && _activeEquipment == EQP_EXPLOSIVE && es.expStep == 1) {
        _player->setGState(STA_C_NORMAL);
        _player->setState(STA_STAND, false, false);
        es.expStep = 0;
    }
    _useEquipment = false;
}

void Inventory::stopTimeLook(bool on)
{
    Game* game = _zarvel->getGame();
    Scene* current = scene();
    scene::ISceneNode* skybox = current ? current->getSkybox() : nullptr;
    const float pitch = on ? STOPTIME_PITCH : NORMAL_PITCH;
    setPitch(game->getMusic(), pitch);
    setPitch(game->getAmbientSound(), pitch);

    if (on) {
        _driver->setFog(STOPTIME_COLOUR, video::EFT_FOG_EXP, 0, 0, STOPTIME_FOG_DENSITY, true,
                        false);
        _backgroundColor = game->getBackgroundColor();
        game->setBackgroundColor(STOPTIME_COLOUR);
        if (skybox)
            skybox->setVisible(false);
        return;
    }

    if (current)
        current->restoreFog();
    game->setBackgroundColor(_backgroundColor);
    SceneHandler* handler = game->getSceneHandler();
    const std::string id = handler ? handler->getSceneId() : "";
    const bool skyless =
        std::any_of(std::begin(SKYLESS_SCENE_MARKS), std::end(SKYLESS_SCENE_MARKS),
                    [&id](const char* mark) { return id.find(mark) != std::string::npos; });
    if (skybox && !skyless)
        skybox->setVisible(true);
}

// --- equipment ----------------------------------------------------------

void Inventory::handle_equipment()
{
    if (!mayUse(_player))
        return;
    runDown(_equipmentState.timer, _zarvel->getDeltaTime());

    switch (_activeEquipment) {
    case EQP_GRENADE:
        if (handle_grenade())
            return;
        break;
    case EQP_EXPLOSIVE:
        if (handle_explosive())
            return;
        break;
    case EQP_XRAY:
        if (!filterScene())
            handle_xray();
        break;
    case EQP_MEDPAK:
        handle_medikit();
        break;
    default:
        // Flash, night vision, radar and analyzer have no use here.
        break;
    }
    handle_plantedCharge();
}

bool Inventory::handle_grenade()
{
    EquipmentState& es = _equipmentState;
    scene::IAnimatedMeshSceneNode* hero = _player->getNode();
    if (!hero)
        return false;

    if (es.timer == 0.0f && !_useEquipment && _player->getGState() == STA_C_AIMING &&
        _player->getStance() != STA_C_CATCHING && _player->getState(STA_USE_POWER) &&
        _eqpAmount[EQP_GRENADE] > 0) {
        const bool ready = std::any_of(_grenade.begin(), _grenade.end(), isFree);
        // All three are in flight: the next throw waits for one to explode.
        if (!ready)
            return true;
        _player->setGState(STA_C_PAUSE_AIMING);
        _player->animate(THROW_FIRST_FRAME, THROW_LAST_FRAME, THROW_SPEED, false);
        _useEquipment = true;
        es.timer = GRENADE_RELEASE_MS;
    }
    if (!_useEquipment)
        return false;

    if (es.step == 0 && es.timer == 0.0f) {
        const core::line3d<float> sight = _player->getSight(true);
        core::vector3df direction = sight.end - sight.start;
        direction.normalize();
        scene::ISceneNode* pivot = _player->getCameraCenterNode();
        const float pitch = pivot ? pivot->getRotation().X : 0.0f;
        auto free = std::find_if(_grenade.begin(), _grenade.end(), isFree);
        if (free != _grenade.end()) {
            --_eqpAmount[EQP_GRENADE];
            (*free)->set(hero->getPosition() + HAND_HEIGHT, direction,
                         1.0f - pitch / THROW_PITCH_RANGE);
        }
        es.step = 1;
    }
    if (hero->getFrameNr() == static_cast<f32>(THROW_LAST_FRAME)) {
        keepAiming(_player);
        _useEquipment = false;
        es.step = 0;
    } else if (hero->getEndFrame() != THROW_LAST_FRAME) {
        // Another animation took over before the throw's end (a death, a
        // cut-scene): the throw is over, or the equipment stays locked.
        _useEquipment = false;
        es.step = 0;
    }
    return false;
}

bool Inventory::handle_explosive()
{
    EquipmentState& es = _equipmentState;
    scene::IAnimatedMeshSceneNode* hero = _player->getNode();
    Scene* current = scene();
    // Without the charge's node or a level there is nothing to plant.
    if (!hero || !_explosive || !current)
        return es.expStep != 2;

    if (es.expStep == 0 && es.timer == 0.0f && _player->getStance() == STA_C_NORMAL &&
        _player->getState(STA_USE_POWER) && _eqpAmount[EQP_EXPLOSIVE] > 0) {
        _player->setGState(STA_C_PAUSE);
        const bool wall = lineHits(_smgr->getSceneCollisionManager(), current->getSelector(),
                                   _player->getLine(17, false, 16, 0));
        if (wall)
            _player->animate(WALL_POSE_FRAME, WALL_POSE_FRAME, PLANT_SPEED, false);
        else
            _player->animate(KNEEL_FIRST_FRAME, KNEEL_LAST_FRAME, PLANT_SPEED, false);
        es.timer = PLANT_MS;
        _useEquipment = true;
        es.expStep = 1;
    } else if (es.expStep == 1 && es.timer == 0.0f) {
        if (hero->getFrameNr() == static_cast<f32>(WALL_POSE_FRAME)) {
            // The remainder keeps the sign of the rotation.
            const int r = static_cast<int>(hero->getRotation().Y) % 360;
            _explosive->setPosition(_player->getLine(15, false, 40, 0).end);
            _explosive->setRotation(core::vector3df(0, static_cast<f32>(r + 180), 0));
        } else {
            _explosive->setPosition(hero->getPosition() + core::vector3df(0, 2, 0));
            _explosive->setRotation(core::vector3df(270, 0, 0));
        }
        _player->setGState(STA_C_NORMAL);
        _player->setState(STA_STAND, false, false);
        _explosive->setVisible(true);
        --_eqpAmount[EQP_EXPLOSIVE];
        es.timer = AFTER_PLANT_MS;
        _useEquipment = false;
        es.expStep = 2;
    } else if (es.expStep == 2 && es.timer == 0.0f && _player->getState(STA_USE_POWER)) {
        const core::vector3df at = _explosive->getPosition();
        current->explosion_createExplosion(at, CHARGE_POWER, CHARGE_RADIUS, CHARGE_BLAST, true);
        _explosive->setVisible(false);
        _expSound->setPosition(at);
        _expSound->play(false, CSOUND_LOOP);
        es.timer = AFTER_DETONATION_MS;
        es.expStep = 0;
        return true;
    }
    // Nothing planted to look after.
    return es.expStep != 2;
}

void Inventory::handle_xray()
{
    EquipmentState& es = _equipmentState;
    Game* game = _zarvel->getGame();
    Scene* current = scene();
    if (!current)
        return;
    scene::ISceneNode* level = current->getNode();
    scene::ISceneNode* skybox = current->getSkybox();

    if (es.timer == 0.0f && !_useEquipment && _player->getState(STA_USE_POWER)) {
        video::ITexture* gray = _driver->getTexture(XRAY_TEXTURE);
        for (u32 i = 0; i < level->getMaterialCount(); ++i)
            es.mMaterial.push_back(level->getMaterial(i));
        for (u32 i = 0; i < level->getMaterialCount(); ++i) {
            video::SMaterial& m = level->getMaterial(i);
            m.MaterialType = video::EMT_SOLID;
            m.setTexture(0, gray);
        }
        level->setMaterialFlag(video::EMF_LIGHTING, false);
        level->setMaterialFlag(video::EMF_WIREFRAME, true);
        level->setMaterialFlag(video::EMF_FOG_ENABLE, false);
        setExtraWireframe(current, true);
        _backgroundColor = game->getBackgroundColor();
        game->setBackgroundColor(XRAY_BACKGROUND);
        if (skybox)
            skybox->setVisible(false);
        setFarPlane(_smgr, XRAY_FAR);
        es.timer = XRAY_DELAY_MS;
        _useEquipment = true;
    }
    if (!_useEquipment)
        return;
    if ((es.timer == 0.0f && _player->getState(STA_USE_POWER)) || leavingPlay())
        xrayOff();
}

void Inventory::xrayOff()
{
    EquipmentState& es = _equipmentState;
    Game* game = _zarvel->getGame();
    Scene* current = scene();
    if (!current) {
        _useEquipment = false;
        return;
    }
    scene::ISceneNode* level = current->getNode();
    scene::ISceneNode* skybox = current->getSkybox();

    // The oldest copies first: the level's own materials are at the front.
    const u32 saved = static_cast<u32>(es.mMaterial.size());
    for (u32 i = 0; level && i < level->getMaterialCount() && i < saved; ++i)
        level->getMaterial(i) = es.mMaterial[i];
    setExtraWireframe(current, false);
    es.mMaterial.clear();
    game->setBackgroundColor(_backgroundColor);
    if (skybox)
        skybox->setVisible(true);
    setFarPlane(_smgr, NORMAL_FAR);
    _useEquipment = false;
    es.timer = XRAY_DELAY_MS;
}

void Inventory::handle_medikit()
{
    EquipmentState& es = _equipmentState;
    if (es.timer != 0.0f || _useEquipment || !_player->getState(STA_USE_POWER) ||
        _eqpAmount[EQP_MEDPAK] <= 0)
        return;
    es.timer = MEDIKIT_DELAY_MS;
    // Not spent on a hero at full health, nor on a dead one.
    if (_player->getHp() >= _player->getMaxHp() || _player->getHp() <= 0)
        return;
    --_eqpAmount[EQP_MEDPAK];
    fade(_zarvel->getGame()->getHUD(), MEDIKIT_FLASH, MEDIKIT_FADE_MS);
    _player->addHp(MEDIKIT_HP);
}

void Inventory::handle_plantedCharge()
{
    EquipmentState& es = _equipmentState;
    if (es.expStep != 2 || !_explosive)
        return;
    if (HUDManager* hud = _zarvel->getGame()->getHUD())
        hud->addRadarEntry(_explosive->getAbsolutePosition(), CHARGE_MARK, CHARGE_MARK_SIZE);
    if (leavingPlay()) {
        _explosive->setVisible(false);
        es.expStep = 0;
        es.timer = WITHDRAWN_MS;
    }
}
