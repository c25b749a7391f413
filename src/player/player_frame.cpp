// The hero's frame: light factor, the debug marker, the shadow and damage
// overlays, the display modes of his materials, the whistle, the handlers
// of his input, camera and weapons, and death.
#include "player/player.h"

#include "core/game.h"
#include "core/langtext.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/weapon.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

#include <algorithm>
#include <iostream>
#include <memory>

using namespace irr;

namespace {

// How long a whistle's text stays over his head.
const float WHISTLE_TEXT_TIME = 2000.0f;

const LangText WHISTLES[] = {
    {L"Hep... I'm here !", L"Hep... Par ici !"},
    {L"Pssst...", L"Pssst..."},
    {L"Behind you !", L"Derri\u00e8re toi !"},
    {L"Eh oh !", L"Eh oh !"},
    {L"Hey, you !", L"H\u00e9, toi !"},
};
// Must match the number of entries in WHISTLES, as it bounds the random index.
const int WHISTLE_COUNT = 5;

// The look chosen for a frame; draw() keeps the last one applied in _displayMode and compares
// against it.
enum DisplayMode {
    DM_SCOPE = 0,
    DM_FIRST_PERSON,
    DM_FIRST_PERSON_XRAY,
    DM_XRAY,
    DM_SEE_THROUGH,
    DM_NORMAL
};

// Also turns front-face culling off, which brings back a node that setFrontCulling() had hidden in
// an earlier mode.
void setLook(scene::ISceneNode* node, s32 type, bool wireframe, bool lighting)
{
    if (!node)
        return;
    node->setMaterialType(video::E_MATERIAL_TYPE(type));
    node->setMaterialFlag(video::EMF_WIREFRAME, wireframe);
    node->setMaterialFlag(video::EMF_LIGHTING, lighting);
    node->setMaterialFlag(video::EMF_FRONT_FACE_CULLING, false);
}

// With back-face culling also on, Irrlicht's default, no face is left to draw, so the model
// vanishes though its node is not made invisible.
void setFrontCulling(scene::ISceneNode* node)
{
    if (node)
        node->setMaterialFlag(video::EMF_FRONT_FACE_CULLING, true);
}

} // namespace

void Player::draw()
{
    if (!_node)
        return;
    const float dt = _zarvel->getDeltaTime();

    // 1.
    setLightFactor();

    // 2. Explosion damage, at most once a second.
    if (_expTimer >= 0) {
        // While this counts down no blast is looked for; the search resumes once the timer is
        // below zero.
        _expTimer -= dt;
    } else if (Scene* scene = _game && _game->getSceneHandler()
                                  ? _game->getSceneHandler()->getScene()
                                  : nullptr) {
        if (std::unique_ptr<ExpRtr> blast = scene->checkExplosion(_node->getPosition())) {
            const float d = _node->getPosition().getDistanceFrom(blast->position);
            // Damage falls off linearly to nothing at a quarter of the radius. With radius 400,
            // power 80 and distance 25, r4 is 100, f is 0.75 and the malus is 60, before any vest.
            const int r4 = blast->radius / 4;
            const float f = std::max(0.0f, 1.0f - d / static_cast<float>(r4));
            remHp(static_cast<int>(f * static_cast<float>(blast->power)), true, false);
            // Any blast found starts the wait, even one too far away to cost health.
            _expTimer = 1000;
        }
    }

    // 3. The light factor's debug marker.
    float s = 10.0f * static_cast<float>(_lightFactor);
    if (_stance == STA_C_LYING_DOWN)
        s *= 0.5f;
    else if (_stance == STA_C_CROUCHING || _stance == STA_C_WALLING)
        s *= 0.6f;
    _lightSphere->setPosition(_node->getPosition() + core::vector3df(0, 32, 0));
    _lightSphere->setScale(core::vector3df(s, s, s));
    _lightSphere->setVisible(_config->debug != 0);
    // The frame's progress words go out buffered, not flushed one by one.
    std::cout << "Set shadow\n";

    // 4.
    _shadow->setVisible(_showShadow);

    // 5.
    if (_config->hdt != 0)
        hdt();

    // 6. Display mode, applied only when it changes.
    const Weapon* weapon = activeWeapon();
    const bool scope = weapon && weapon->getAttribute("scope") != 0 && weapon->getHold();
    std::cout << "Handling material\n";
    // A pause taken while aiming counts as aiming, so the look does not change when the game is
    // paused.
    const bool aiming = _gState == STA_C_AIMING || _gState == STA_C_PAUSE_AIMING;
    const bool xray = _inv->getUsedEquipment() == EQP_XRAY;
    // The order sets the priority: scope, first person, X-ray, then see-through. setLightFactor()
    // has already run, so a _transparent it set for invisibility counts in this same frame.
    int mode;
    if (scope && aiming)
        mode = DM_SCOPE;
    else if (_firstPerson && aiming)
        mode = xray ? DM_FIRST_PERSON_XRAY : DM_FIRST_PERSON;
    else if (xray)
        mode = DM_XRAY;
    else
        mode = _transparent ? DM_SEE_THROUGH : DM_NORMAL;
    if (mode != _displayMode) {
        applyDisplayMode(mode);
        _displayMode = mode;
    }

    // 7. Time.
    std::cout << "Time control\n";
    // Seconds, where dt is in milliseconds; move() and moveTo() multiply speed by it, so it is set
    // before the state handler runs. At 16 ms a speed of 200 gives a step of 3.2 units.
    _dTime = dt * 0.001f;
    _time = static_cast<float>(_device->getTimer()->getTime());

    // 8. Whistle.
    if (_whisper) {
        const int r = random(0, WHISTLE_COUNT - 1);
        if (_message) {
            if (r >= 0 && r < WHISTLE_COUNT)
                _message->setText(localText(_zarvel, WHISTLES[r]));
            _message->setVisible(true);
        }
        // The request is used up once, even without a text node. Until this point the flag also
        // raises getNoiseFactor().
        _whisper = false;
        _wTime = WHISTLE_TEXT_TIME;
    }

    // 9. The head text's time.
    if (_wTime >= 0.0f)
        _wTime -= dt;
    else if (_message)
        _message->setVisible(false);

    // 10.
    std::cout << "Handle weapons\n";
    handle_weapons();

    // 11.
    _lastPosition = _node->getPosition();
    std::cout << "Handle states\n";
    // Saved just before the state handler, like the position, so both hold what it started from.
    _lastGState = _gState;
    if (_active) {
        handle_states();
    } else {
        // Current and previous flags are cleared together, so no old input looks held or just
        // released when control comes back.
        for (int i = 0; i < STA_ACTIVE_COUNT; ++i) {
            _state[i] = false;
            _lastState[i] = false;
        }
    }

    // 12.
    std::cout << "Handle camera\n";
    if (_cameraActive)
        handle_camera();

    // 13. Positions for what follows in this frame (shots, sounds, AI).
    _node->updateAbsolutePosition();
    // Irrlicht's getAbsolutePosition() returns the last computed value, so without these updates
    // getSight() would start from where the camera was before this frame's handlers moved it.
    _camCntrNode->updateAbsolutePosition();
    _camera->updateAbsolutePosition();
    for (scene::IMeshSceneNode* node : _wNode)
        if (node)
            node->updateAbsolutePosition();
    _node->animateJoints(true);

    // 14.
    if (_gState == STA_C_AIMING)
        handle_tracking();

    // 15. Death: the animation plays out (or he falls), then the game-over.
    if (_hp <= 0) {
        // Runs each frame while health is gone. Clearing _active keeps handle_states() from
        // running in the following frames, so input cannot replace the death animation.
        _active = false;
        _gState = STA_C_NORMAL;
        // Without an emitter the particle system makes no new particles.
        _bloodEffect->setEmitter(nullptr);
        bool over = getIsFalling();
        if (!over) {
            // Repeating the same request is harmless: animate() passes on only what changed, so
            // the death does not restart each frame. A fall skips the animation and ends the game
            // at once.
            animate(350, PLAYER_DEATH_LAST_FRAME, 10, false);
            // A frame skipped by a long pass, or a model whose animation
            // ends sooner, still ends the death.
            const float frame = _node->getFrameNr();
            over = frame >= static_cast<float>(PLAYER_DEATH_LAST_FRAME) ||
                   frame >= static_cast<float>(_node->getEndFrame());
        }
        if (over) {
            // Health is refilled so that the next draw() does not enter the death again.
            _hp = _maxHp;
            _game->setState(GS_GAMEOVER);
            _active = true;
        }
    }
}

// Uses _node unchecked, so the caller must make sure it exists, as draw() does. Each mode must
// undo what earlier ones left on the nodes it shows.
void Player::applyDisplayMode(int mode)
{
    switch (mode) {
    case DM_SCOPE:
        setFrontCulling(_node);
        for (scene::IMeshSceneNode* node : _wNode)
            setFrontCulling(node);
        break;
    case DM_FIRST_PERSON:
        // The body is hidden but the weapons stay in view; setLook() also lifts the culling that
        // scope mode put on them.
        setFrontCulling(_node);
        for (scene::IMeshSceneNode* node : _wNode)
            setLook(node, _weaponMat, false, true);
        break;
    case DM_FIRST_PERSON_XRAY:
        setFrontCulling(_node);
        for (scene::IMeshSceneNode* node : _wNode)
            setLook(node, video::EMT_SOLID, true, false);
        break;
    case DM_XRAY:
        setLook(_node, video::EMT_SOLID, true, false);
        // Replaces only layer 0; the blood, wounds and dust textures stay on their layers for the
        // return to normal.
        _node->setMaterialTexture(0, _driver->getTexture("blue.jpg"));
        for (scene::IMeshSceneNode* node : _wNode)
            setLook(node, video::EMT_SOLID, true, false);
        break;
    case DM_SEE_THROUGH:
        setLook(_node, _cartoonMatTransp, false, true);
        _node->setMaterialTexture(0, _texture);
        for (scene::IMeshSceneNode* node : _wNode)
            setLook(node, _weaponMatTransp, false, true);
        break;
    default:
        // Asks for the look afresh, so damage taken in another mode shows now. Layer 0 gets its
        // own texture back because X-ray replaced it.
        setLook(_node, cartoonLook(), false, true);
        _node->setMaterialTexture(0, _texture);
        for (scene::IMeshSceneNode* node : _wNode)
            setLook(node, _weaponMat, false, true);
        break;
    }
}
