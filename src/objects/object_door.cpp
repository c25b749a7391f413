/*
 * Builds a door from a cube node and runs it through four states: closed, opening, open and
 * closing. load must come before the motion, as it creates the node, hinge, selector, sounds and
 * marker that the rest works on. On each frame draw refreshes the look and the lock, probes for
 * the hero, turns a pending trigger into an opening, and lets open or close change _actualOffset,
 * which applyPosition turns into a swing or a slide. Both directions of travel read _offset and
 * _direction, so these must stay the same until the door is closed again.
 */
#include "objects/object_door.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/shadermaterials.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/linehit.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

#include <cmath>
#include <cstdlib>

namespace object {

// The extern declarations in the header give these two external linkage; a const at namespace
// scope would otherwise be local to this file.
const LangText DOOR_TEXT_OPEN = {L"Open", L"Ouvrir"};
const LangText DOOR_TEXT_LOCKED = {L"Locked", L"Verrouill\u00e9e"};

namespace {

// A door stays open at least this long after it began to open (ms).
const float OPEN_TIME = 5000.0f;
// It closes only once the hero is farther than this from its centre.
const float CLOSE_DISTANCE = 256.0f;
// Reaches of the two probe lines that draw casts from the hero. The longer one needs the action
// input to open the door, the shorter one opens it by itself.
const int ACTION_REACH = 50;
const int CONTACT_REACH = 20;
const irr::u32 ANALYZER_RED = 0xC0FF0000;
const irr::u32 ANALYZER_WHITE = 0xC0FFFFFF;

// The analyzer's words about a door, by key.
const LangText ANALYZER_NAME = {L"Door", L"Porte"};
const LangText ANALYZER_OPEN = {L"Open", L"Ouverte"};
const LangText ANALYZER_CLOSED = {L"Closed", L"Fermée"};
const LangText ANALYZER_AUTOMATIC = {L"Automatic", L"Automatique"};

} // namespace

void swapXRayLook(irr::video::IVideoDriver* driver, irr::scene::ISceneNode* node,
                  irr::video::SMaterial& saved, bool xray, const char* texture,
                  bool frontFaceCullingOff)
{
    if (!node)
        return;
    const bool holding = saved.MaterialType != irr::video::EMT_LIGHTMAP;
    // draw asks on every frame, so work is done only when the look changes. Without the test of
    // holding, the second X-ray frame would save the wireframe over the real material.
    if (xray && !holding) {
        // The node's own material must not be of type EMT_LIGHTMAP, or this copy would read as
        // nothing saved.
        saved = node->getMaterial(0);
        irr::video::ITexture* look = driver->getTexture(texture);
        for (irr::u32 i = 0; i < node->getMaterialCount(); ++i) {
            node->getMaterial(i).setTexture(0, look);
            node->getMaterial(i).MaterialType = irr::video::EMT_SOLID;
        }
        node->setMaterialFlag(irr::video::EMF_LIGHTING, false);
        node->setMaterialFlag(irr::video::EMF_WIREFRAME, true);
        node->setMaterialFlag(irr::video::EMF_FOG_ENABLE, true);
        if (frontFaceCullingOff)
            node->setMaterialFlag(irr::video::EMF_FRONT_FACE_CULLING, false);
    } else if (!xray && holding) {
        node->getMaterial(0) = saved;
        saved.MaterialType = irr::video::EMT_LIGHTMAP;
    }
}

// The null pointers let draw, setDirection and the destructor cope with a door that was never
// loaded. _direction starts at 1 and stays so for sliding doors, whose way is set by the sign of
// _offset alone.
Door::Door(Zarvel* zarvel)
    : Object(zarvel), _node(nullptr), _rotateCenter(nullptr), _selector(nullptr),
      _originalPosition(0, 0, 0), _marker(nullptr), _oTex(nullptr), _cTex(nullptr), _doorType(0),
      _offset(0), _actualOffset(0.0f), _status(DS_CLOSED), _direction(1), _locked(false),
      _definitive(false), _playerCanTrigger(true), _npcCanTrigger(true), _keyId("null"),
      _speed(0.5f)
{
}

Door::~Door()
{
    // Gives back the reference that createTriangleSelector handed to load. The nodes belong to the
    // scene manager and are not dropped here.
    if (_selector)
        _selector->drop();
}

void Door::load(irr::core::vector3df position, const char* texturePath, int size,
                irr::core::vector3df scale, int type, int offset, float speed, std::string spatho,
                std::string spathc)
{
    log("Door::load");
    log("Configuring SceneNode");
    const irr::f32 edge = static_cast<irr::f32>(size);
    _node = _smgr->addCubeSceneNode(edge, nullptr, -1);
    _node->setPosition(position);
    _node->setScale(scale);

    log("Configuring Sounds");
    _opening = std::make_unique<CSound>(_zarvel);
    _opening->load(spatho == "null" ? "door_opening.wav" : spatho);
    _closing = std::make_unique<CSound>(_zarvel);
    _closing->load(spathc == "null" ? "door_closing.wav" : spathc);
    for (CSound* s : {_opening.get(), _closing.get()}) {
        s->setRelative(true);
        s->setPower(512.0f);
        s->setPosition(position);
    }

    _doorType = type;
    _offset = offset;
    _speed = speed;
    _status = DS_CLOSED;
    _originalPosition = position;

    log("Creating RotateCenter...");
    _rotateCenter = _smgr->addEmptySceneNode(nullptr, -1);
    load_base();
    if (_doorType == DT_ROTATE_X || _doorType == DT_ROTATE_Z) {
        // The hinge goes to the edge of the scaled box, and the box hangs from it by the opposite
        // shift, so it does not move in the world. With size 64 and scale 1 the hinge lies 32
        // units along the axis and the box at -32 from it.
        const irr::core::vector3df half =
            _doorType == DT_ROTATE_X ? irr::core::vector3df(edge * scale.X / 2, 0, 0)
                                     : irr::core::vector3df(0, 0, edge * scale.Z / 2);
        _rotateCenter->setPosition(position + half);
        _node->setParent(_rotateCenter);
        _node->setPosition(-half);
    }

    log("Creating Selector...");
    // Tied to the node, the selector follows its transformation, so the collision lists below need
    // no update while the door moves.
    _selector = _smgr->createTriangleSelector(_node->getMesh(), _node);
    _node->setTriangleSelector(_selector);

    log("Handling shaders...");
    applyMaterial(texturePath);

    log("Creating text...");
    setMessage(localText(_zarvel, DOOR_TEXT_OPEN));
    if (_message)
        _message->setPosition(position - irr::core::vector3df(0, 8, 0));

    _oTex = keptTexture(_zarvel, "dmarker.png");
    _cTex = keptTexture(_zarvel, "dmarkerc.png");
    _marker = _smgr->addBillboardSceneNode(nullptr, irr::core::dimension2df(5, 5), position, -1);
    _marker->setMaterialType(irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    _marker->setMaterialTexture(0, _oTex);
    _marker->setMaterialFlag(irr::video::EMF_LIGHTING, false);
    _marker->setMaterialFlag(irr::video::EMF_BILINEAR_FILTER, false);
    // The marker sits at the centre of the box; with the depth test on, the door's own faces would
    // hide it.
    _marker->setMaterialFlag(irr::video::EMF_ZBUFFER, false);
    _marker->setVisible(false);

    log("Adding collision object...");
    // The hero's list keeps the animator's only reference.
    if (_player)
        _player->addCollisionObject(_selector, irr::core::vector3df(0, 0, 0));
    if (Scene* scene = currentScene()) {
        if (scene->getCameraSelector())
            scene->getCameraSelector()->addTriangleSelector(_selector);
    }

    // Marks the store as empty. A fresh SMaterial is EMT_SOLID, which swapXRayLook would take for
    // a saved look and put on the door in the first frame.
    _material.MaterialType = irr::video::EMT_LIGHTMAP;
    log("End.");
}

void Door::applyMaterial(const char* texturePath)
{
    Game* game = _zarvel->getGame();
    const bool arcade = game && game->getArcadeMode();
    const bool shaders = _zarvel->getConfig()->shaders != 0;
    int type = irr::video::EMT_SOLID;
    // One shader material for every door, built by the first load that
    // needs it and kept for the device.
    irr::s32& material = shaderMaterials().id("Door");
    if (!arcade) {
        if (material == -1 && shaders) {
            material = addTextureShaderMaterial(_driver, "shaders/nooutline.frag");
        } else if (!shaders) {
            material = irr::video::EMT_SOLID;
            _node->setMaterialFlag(irr::video::EMF_LIGHTING, true);
            _node->setMaterialFlag(irr::video::EMF_FOG_ENABLE, true);
            _node->setMaterialFlag(irr::video::EMF_NORMALIZE_NORMALS, true);
        }
        // A driver that refused the shader leaves the id at -1, which is
        // no material type: the door is drawn solid instead.
        if (material >= 0)
            type = material;
    } else {
        _node->setMaterialFlag(irr::video::EMF_LIGHTING, true);
        _node->setMaterialFlag(irr::video::EMF_FOG_ENABLE, true);
        _node->setMaterialFlag(irr::video::EMF_NORMALIZE_NORMALS, true);
    }
    // A shader material's id is a number given out at run time beyond the named enum values, hence
    // the int and the cast.
    _node->setMaterialType(static_cast<irr::video::E_MATERIAL_TYPE>(type));
    _node->setMaterialTexture(0, _driver->getTexture(texturePath));
}

void Door::setLocked(bool l, const char* keyId)
{
    _locked = l;
    // A std::string must not be built from a null pointer, so a missing key becomes "null", as in
    // the constructor.
    _keyId = keyId ? keyId : "null";
    if (_keyId.size() > OBJECT_NAME_LENGTH)
        _keyId.resize(OBJECT_NAME_LENGTH);
}

// Compares the hinge with ref across the plane of the closed door. For DT_ROTATE_X, a hinge at Z
// 100 and a hero at Z 40 give 1, a hero at Z 160 gives -1. Sliding types keep their direction.
void Door::setDirection(irr::core::vector3df ref)
{
    if (!_rotateCenter)
        return;
    const irr::core::vector3df hinge = _rotateCenter->getPosition();
    if (_doorType == DT_ROTATE_X)
        _direction = hinge.Z > ref.Z ? 1 : -1;
    else if (_doorType == DT_ROTATE_Z)
        _direction = hinge.X > ref.X ? -1 : 1;
}

// Adds speed times frame time toward _direction * _offset and snaps to it once reached. With
// offset 90, speed 0.5 and 16 ms frames the step is 8: eleven frames give 88, the twelfth gives 96
// and is set to 90. An offset of 0 is open at once.
void Door::open()
{
    const float step = _speed * _dTime;
    _actualOffset = _offset > 0 ? _actualOffset + step * _direction
                                : _actualOffset - step * _direction;
    if (std::fabs(_actualOffset) >= static_cast<float>(std::abs(_offset))) {
        _actualOffset = static_cast<float>(_direction * _offset);
        _status = DS_OPEN;
    }
    applyPosition();
}

void Door::close()
{
    const float step = _speed * _dTime;
    _actualOffset = _offset > 0 ? _actualOffset - step * _direction
                                : _actualOffset + step * _direction;
    // The sign of the open position tells on which side of 0 the door has overshot. From 90 in
    // steps of 8, eleven frames leave 2 and the twelfth gives -6, which becomes 0. An offset of 0
    // has no side and closes at once.
    const int sense = _direction * _offset;
    if ((sense > 0 && _actualOffset < 0) || (sense < 0 && _actualOffset > 0) || sense == 0) {
        _actualOffset = 0.0f;
        _status = DS_CLOSED;
    }
    applyPosition();
}

void Door::applyPosition()
{
    if (!_node)
        return;
    const float at = _actualOffset;
    switch (_doorType) {
    case DT_ROTATE_X:
    case DT_ROTATE_Z:
        // The offset is an angle in degrees about the vertical axis here, but a distance for the
        // sliding types. Each is set outright and not added to the last pose, so no error builds
        // up.
        _rotateCenter->setRotation(irr::core::vector3df(0, at, 0));
        break;
    case DT_SLIDE_X: _node->setPosition(_originalPosition + irr::core::vector3df(at, 0, 0)); break;
    case DT_SLIDE_Y: _node->setPosition(_originalPosition + irr::core::vector3df(0, at, 0)); break;
    case DT_SLIDE_Z: _node->setPosition(_originalPosition + irr::core::vector3df(0, 0, at)); break;
    default: break;
    }
}

// Tests against this door's triangles alone, so a wall between the hero and the door does not stop
// a hit.
bool Door::probeHits(const irr::core::line3df& line) const
{
    return lineHits(_smgr->getSceneCollisionManager(), _selector, line);
}

void Door::draw()
{
    // A door never loaded has nothing to show or move.
    if (!_node || !_player)
        return;

    _player->pointLaserAt(_selector);

    Game* game = _zarvel->getGame();
    Inventory* inv = game ? game->getInventory() : nullptr;
    swapXRayLook(_driver, _node, _material, inv && inv->getUsedEquipment() == EQP_XRAY,
                 "lamp.jpg", false);

    if (!_locked) {
        setMessage(localText(_zarvel, DOOR_TEXT_OPEN));
        _marker->setMaterialTexture(0, _oTex);
        if (_message)
            _message->setTextColor(irr::video::SColor(0xFFFFFFFF));
    } else {
        setMessage(localText(_zarvel, DOOR_TEXT_LOCKED));
        _marker->setMaterialTexture(0, _cTex);
        if (_message)
            _message->setTextColor(irr::video::SColor(0xFFFF0000));
        // The key is looked for at any distance from the door. The text and marker were already
        // set above, so they change on the next frame, though the door can open in this one.
        if (inv && inv->getItem(_keyId.c_str()))
            _locked = false;
    }

    if (!_active || _killed)
        return;

    draw_base();
    _dTime = _zarvel->getDeltaTime();
    _time = static_cast<float>(_device->getTimer()->getTime());

    const bool action = probeHits(_player->getLine(ACTION_REACH, false, 16, 0));
    const bool contact = probeHits(_player->getLine(CONTACT_REACH, false, 16, 0));

    // The lock is not tested, so a locked door shows its hint too, in red.
    const bool hint = _status == DS_CLOSED && _playerCanTrigger && action;
    if (_message)
        _message->setVisible(hint);
    _marker->setVisible(hint);

    // The direction is taken only while the door is closed; a change in mid-swing would throw it
    // to the wrong side.
    if (_playerCanTrigger && _status == DS_CLOSED && !_locked && !_trigger) {
        const irr::core::vector3df hero = _player->getNode()->getPosition();
        if (action && _player->getState(STA_ACTION) && _player->getGState() != STA_C_AIMING) {
            trigger();
            setDirection(hero);
        }
        if (contact) {
            trigger();
            setDirection(hero);
        }
    }

    // Closing waits for exactly 0, so a count that ran below it is put right one frame later: 5
    // left less 16 gives -11, then 0.
    if (_uTime > 0)
        _uTime -= _dTime;
    else
        _uTime = 0;

    // The lock is not looked at here, only in the hero's part above. A trigger that comes while
    // the door is not closed is left pending by this block.
    if (_trigger && _status == DS_CLOSED) {
        _status = DS_OPENING;
        _uTime = OPEN_TIME;
        _opening->play(false, CSOUND_LOOP);
        resetTrigger();
    }

    if (!_definitive) {
        // Measured to the place where the door was loaded, so a door that has slid aside still
        // waits for the hero to leave the passage.
        const float distance = _player->getLine(_originalPosition, false, 16).getLength();
        if (distance > CLOSE_DISTANCE && _status == DS_OPEN) {
            if (_uTime == 0) {
                _status = DS_CLOSING;
                _closing->play(false, CSOUND_LOOP);
            } else {
                // Nothing is lost by leaving early, as an open door has no step to make.
                return;
            }
        }
    }

    if (_status == DS_OPENING)
        open();
    else if (_status == DS_CLOSING)
        close();
}

AnlzInfo* Door::getAnalyzerInfo()
{
    if (!_playerCanTrigger || !_node)
        return _anInfo.get();
    const bool french = frenchLanguage(_zarvel);
    AnlzInfo& info = *_anInfo;
    info.name = ANALYZER_NAME.get(french);
    info.position = _node->getAbsolutePosition();
    // The lock comes before the state. A door still opening or closing falls to the last branch
    // and is reported as closed.
    if (_locked) {
        info.status = DOOR_TEXT_LOCKED.get(french);
        info.statusColor = irr::video::SColor(ANALYZER_RED);
    } else if (_status == DS_OPEN) {
        info.status = ANALYZER_OPEN.get(french);
        info.statusColor = irr::video::SColor(ANALYZER_WHITE);
    } else {
        info.status = ANALYZER_CLOSED.get(french);
        info.statusColor = irr::video::SColor(ANALYZER_WHITE);
    }
    info.count = 2;
    // Relies on the three sliding types standing next to each other in DOOR_TYPE.
    if (_doorType >= DT_SLIDE_X && _doorType <= DT_SLIDE_Z) {
        info.info = ANALYZER_AUTOMATIC.get(french);
        info.infoColor = irr::video::SColor(ANALYZER_WHITE);
        info.count = 3;
    }
    return _anInfo.get();
}

} // namespace object
