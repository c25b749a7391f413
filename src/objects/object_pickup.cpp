/*
 * Carries a pickup from load to disappearance. A kind's load calls load_pickup and then makes its
 * mesh; its draw calls draw_pickup each frame and then asks taken(). draw_pickup works through
 * four states in order: inactive, hopping, waiting for the hero, and taken with the message still
 * up. The contact box decides reach, and the trigger raised in take() lasts until the next
 * draw_pickup, which is how a kind gets one frame to pay out. The mesh helpers tolerate a null
 * _node, so a missing model leaves a pickup that still works.
 */
#include "objects/object_pickup.h"

#include "core/checkedmesh.h"
#include "core/csound.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/langtext.h"
#include "core/sceneshared.h"
#include "core/shadermaterials.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "objects/object_trigger.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

namespace object {

namespace {

// Alpha comes first in SColor: an opaque orange blip.
const irr::video::SColor RADAR_COLOR(255, 255, 160, 64);
const unsigned int RADAR_SIZE = 2;
// The reach of the hero's line against the box.
const int REACH = 40;
const irr::core::vector3df MESSAGE_ABOVE(0, 8, 0);
const irr::core::vector3df ARROW_ABOVE(0, 12, 0);
// ms the message stays after a take by touch.
const int AUTO_MESSAGE_TIME = 2500;
const int FLASH_TIME = 200;
// A landing keeps this far from the walls, where the hero can reach it.
const irr::f32 LANDING_WALL_MARGIN = 24.0f;
const std::wstring::size_type TEXT_LENGTH = 49;
const char* const PICKUP_SOUND = "switch_weapon.wav";
const char* const PICKUP_SOUND_KEY = "PickUp switch_weapon.wav";

} // namespace

// A text of 49 characters passes whole; one of 50 loses its last.
std::wstring pickupText(const std::wstring& text)
{
    return text.size() > TEXT_LENGTH ? text.substr(0, TEXT_LENGTH) : text;
}

std::wstring widen(const char* text)
{
    std::wstring out;
    // The step through unsigned char keeps bytes above 127 positive where char is signed: 0xE9
    // becomes 233, as in Latin-1. A null pointer gives an empty string.
    for (const char* p = text; p && *p; ++p)
        out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return out;
}

PickUp::PickUp(Zarvel* zarvel)
    : Object(zarvel), _inv(nullptr), _bbox(nullptr), _node(nullptr), _arrow(nullptr),
      _scale(0, 0, 0), _auto(true), _drawArrow(true), _pickedUp(false), _counter(0), _pop(false),
      _popVelocity(0, 0, 0), _popBaseY(0), _popFrom(0, 0, 0),
      _ownBox(std::make_unique<Trigger>(zarvel))
{
    // Fetched once, so the game should have its inventory before the pickup is made; otherwise
    // _inv stays null and the kinds have to test it.
    if (Game* game = zarvel->getGame())
        _inv = game->getInventory();
    // Set in the body because _ownBox is declared last and is not built yet when _bbox is
    // initialised. The pointer stays the same when ownership moves to the scene.
    _bbox = _ownBox.get();
}

// The box belongs to the scene once loaded into it.
PickUp::~PickUp() = default;

void PickUp::load_pickup(irr::core::vector3df position, int size, irr::core::vector3df scale)
{
    load_base();
    _bbox->load(position, size, scale, true, REACH, false);

    Game* game = _zarvel->getGame();
    SceneHandler* handler = game ? game->getSceneHandler() : nullptr;
    Scene* scene = handler ? handler->getScene() : nullptr;
    // release() hands the box over while _bbox keeps pointing at it, so the scene's list must keep
    // it alive as long as the pickup is drawn. Without a scene it stays in _ownBox and dies with
    // the pickup. A second load finds _ownBox empty and does not list the box twice.
    if (scene && _ownBox)
        scene->getObject()->push_back(_ownBox.release());
    else if (!scene)
        log("PickUp::load_pickup() -> no current scene for the trigger box", true);

    _arrow = _smgr->addBillboardSceneNode(nullptr, irr::core::dimension2df(10, 10),
                                          position + ARROW_ABOVE, -1);
    if (_arrow) {
        irr::video::ITexture* texture = keptTexture(_zarvel, "textures/arrow.png");
        // Unlit, the arrow keeps its texture's colours in dark places; without bilinear filtering
        // its pixels stay sharp when enlarged.
        for (irr::u32 i = 0; i < _arrow->getMaterialCount(); ++i) {
            irr::video::SMaterial& m = _arrow->getMaterial(i);
            m.MaterialType = irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL;
            m.setTexture(0, texture);
            m.Lighting = false;
            for (irr::u32 layer = 0; layer < irr::video::MATERIAL_MAX_TEXTURES; ++layer)
                m.TextureLayer[layer].BilinearFilter = false;
        }
        _arrow->setVisible(false);
    }

    // Kept for land(), which loads the box again at the landing place.
    _scale = scale;

    if (!pickupSound())
        sceneShared().addSound(PICKUP_SOUND_KEY, PICKUP_SOUND);
}

void PickUp::draw_pickup()
{
    if (!_active) {
        if (_arrow)
            _arrow->setVisible(false);
        return;
    }

    if (_pop) {
        sendRadarEntry();
        if (_arrow)
            _arrow->setVisible(false);
        if (_node) {
            // The velocity is a step per frame; the absolute position is refreshed at once because
            // the radar entry reads it.
            _node->setPosition(_node->getPosition() + _popVelocity);
            _node->updateAbsolutePosition();
        }
        // Gravity: a frame of 20 ms takes 0.6 off the upward step, so a hop that starts at 5.0 is
        // falling after nine frames.
        _popVelocity.Y += _zarvel->getDeltaTime() * -0.03f;
        // Without a mesh there is no height to compare, so the hop ends in its first frame.
        if (!_node || _node->getPosition().Y <= static_cast<float>(_popBaseY))
            land();
        // A hopping pickup cannot be taken.
        return;
    }

    if (!_pickedUp) {
        sendRadarEntry();
        if (_arrow)
            _arrow->setVisible(_drawArrow);
        draw_base();
        if (!_bbox->getTrigger()) {
            if (_message)
                _message->setVisible(false);
        } else if (!_auto) {
            // The message tells what a take would do while the hero is in reach.
            if (_message)
                _message->setVisible(true);
            // The message was already readable while the hero stood in reach, so it need not stay:
            // a counter of 0 ends the pickup in the next frame.
            if (_player && _player->getState(STA_ACTION))
                take(0);
        } else {
            // A take by touch shows its message only afterwards, hence the time it is given to be
            // read.
            take(AUTO_MESSAGE_TIME);
        }
        return;
    }

    kill();
    if (_arrow)
        _arrow->setVisible(false);
    if (_message)
        _message->setVisible(true);
    // The kind hands out its reward only in the frame of the take.
    resetTrigger();
    // The cast drops the fraction: 2500 less 16.6 ms leaves 2483. With frames of 20 ms a take by
    // touch keeps its message for 125 frames.
    _counter = static_cast<int>(static_cast<float>(_counter) - _zarvel->getDeltaTime());
    if (_counter < 1) {
        if (_message)
            _message->setVisible(false);
        _active = false;
        kill();
    }
}

// The frame of the take returns from draw_pickup with the trigger still set, so the kind's taken()
// is true. In the next frame _pickedUp leads to resetTrigger() before the kind asks again, so the
// reward is not granted twice.
void PickUp::take(int counter)
{
    trigger();
    _pickedUp = true;
    if (CSound* sound = pickupSound())
        sound->play(false, CSOUND_LOOP);
    _counter = counter;
}

void PickUp::land()
{
    _pop = false;
    irr::core::vector3df landing(0, static_cast<float>(_popBaseY), 0);
    if (_node) {
        landing = _node->getPosition();
        landing.Y = static_cast<float>(_popBaseY);
        // The hop does not collide: one that ended in a wall comes back out.
        if (Scene* scene = currentScene())
            landing = scene->floorSpotToward(_popFrom, landing, LANDING_WALL_MARGIN);
        _node->setPosition(landing);
        _node->updateAbsolutePosition();
    }
    // The hop moves only the mesh, so the box is loaded again here. It has to wait until the floor
    // search has settled the landing, or reach and mesh would lie apart.
    _bbox->load(landing, 1, _scale, true, REACH, false);
    placeLabels(landing);
}

void PickUp::placeLabels(irr::core::vector3df at)
{
    if (_message)
        _message->setPosition(at + MESSAGE_ABOVE);
    if (_arrow)
        _arrow->setPosition(at + ARROW_ABOVE);
}

// Sent anew in each hopping or waiting frame, and no longer once the pickup is taken.
void PickUp::sendRadarEntry()
{
    Game* game = _zarvel->getGame();
    HUDManager* hud = game ? game->getHUD() : nullptr;
    if (hud && _node)
        hud->addRadarEntry(_node->getAbsolutePosition(), RADAR_COLOR, RADAR_SIZE);
}

void PickUp::pop()
{
    _pop = true;
    // Drawn in this order: sideways z, up, sideways x.
    const int z = random(-15, 15);
    const int y = random(40, 60);
    const int x = random(-15, 15);
    // Steps per frame: about 4 to 6 units up and at most about 1.5 to either side along x and z.
    _popVelocity = irr::core::vector3df(0.1f * x, 0.1f * y, 0.1f * z);
    // The cast cuts the start height to a whole number: from 10.7 the hop ends once the mesh is at
    // 10 or below.
    _popBaseY = _node ? static_cast<int>(_node->getPosition().Y) : 0;
    _popFrom = _node ? _node->getPosition() : irr::core::vector3df(0, 0, 0);
}

CSound* PickUp::pickupSound() const
{
    return sceneShared().sound(PICKUP_SOUND_KEY);
}

void PickUp::removeNode()
{
    if (!_node)
        return;
    irr::scene::ISceneNodeAnimator* remover = _smgr->createDeleteAnimator(0);
    _node->addAnimator(remover);
    // The node holds its own reference to the animator, so the one from the create call is given
    // back; the spin and the bobbing do the same.
    remover->drop();
    // The engine deletes the node on its next animation pass.
    _node = nullptr;
}

void PickUp::flash(irr::video::SColor color)
{
    Game* game = _zarvel->getGame();
    if (HUDManager* hud = game ? game->getHUD() : nullptr) {
        hud->setFaderColor(color);
        hud->fadeIn(FLASH_TIME, false);
    }
}

bool PickUp::french() const
{
    return frenchLanguage(_zarvel);
}

irr::scene::IMeshSceneNode* PickUp::addMesh(const std::string& file)
{
    bool named = false;
    irr::scene::IAnimatedMesh* mesh = getCheckedMesh(_smgr, file, &named);
    if (!mesh) {
        if (!named)
            log("PickUp -> no mesh " + file, true);
        return nullptr;
    }
    // Frame 0 serves as a still mesh, so an animation in the file does not play. The scene manager
    // owns the node.
    return _smgr->addMeshSceneNode(mesh->getMesh(0), nullptr, -1);
}

void PickUp::setTextureEverywhere(irr::scene::ISceneNode* node, const char* file)
{
    // Sets the first texture layer of all the node's materials, but not those of its children.
    if (node)
        node->setMaterialTexture(0, _driver->getTexture(file));
}

void PickUp::applyClassMaterial(const char* kind, bool arcadeStep)
{
    if (!_node)
        return;
    // A reference, so what is stored here also serves later pickups of the same kind. The first
    // one with shaders on finds -1 and builds the shader; the next finds its id, skips the
    // branches and uses it. If the driver refuses, the id stays -1 and the next pickup tries
    // again.
    irr::s32& classMaterial = shaderMaterials().id(kind);
    Game* game = _zarvel->getGame();
    const bool shaders = _zarvel->getConfig()->shaders != 0;
    // Tested first, so that arcade mode wins over a shader already stored for the kind.
    if (arcadeStep && game && game->getArcadeMode()) {
        classMaterial = irr::video::EMT_SOLID;
        _node->setMaterialFlag(irr::video::EMF_LIGHTING, true);
        _node->setMaterialFlag(irr::video::EMF_NORMALIZE_NORMALS, true);
        _node->setMaterialFlag(irr::video::EMF_FOG_ENABLE, true);
        _node->setMaterialFlag(irr::video::EMF_GOURAUD_SHADING, false);
    } else if (classMaterial == -1 && shaders) {
        classMaterial = addTextureShaderMaterial(_driver, "shaders/texture.frag");
    } else if (!shaders) {
        classMaterial = irr::video::EMT_SOLID;
        _node->setMaterialFlag(irr::video::EMF_LIGHTING, true);
        // Node scaling stretches the normals too; without this the lighting would be wrong on a
        // scaled mesh.
        _node->setMaterialFlag(irr::video::EMF_NORMALIZE_NORMALS, true);
        _node->setMaterialFlag(irr::video::EMF_FOG_ENABLE, true);
    }
    // A shader the driver refused (-1) is no material type: solid until one
    // is made.
    const int type = classMaterial >= 0 ? classMaterial : irr::video::EMT_SOLID;
    _node->setMaterialType(static_cast<irr::video::E_MATERIAL_TYPE>(type));
}

irr::video::SMaterial PickUp::glowMaterial(irr::video::SColor diffuse, irr::video::SColor emissive)
{
    irr::video::SMaterial m;
    // Black adds nothing in this blend, so only the emissive colour and the lit diffuse part show.
    m.MaterialType = irr::video::EMT_TRANSPARENT_ADD_COLOR;
    m.AmbientColor = irr::video::SColor(0);
    m.DiffuseColor = diffuse;
    m.SpecularColor = irr::video::SColor(0);
    m.EmissiveColor = emissive;
    m.NormalizeNormals = true;
    return m;
}

void PickUp::makeCapsule(const char* icon)
{
    _node = addMesh("plane.b3d");
    if (!_node)
        return;
    _node->setScale(irr::core::vector3df(8, 8, 8));
    irr::scene::ISceneNode* sphere = _smgr->addSphereSceneNode(1.5f, 16);
    if (sphere) {
        sphere->setPosition(irr::core::vector3df(0, 1, 0));
        // As a child the sphere takes on the plane's scale of 8: radius 1.5 becomes 12 and its
        // centre lies 8 units up. It also spins with the plane and is removed along with it.
        sphere->setParent(_node);
    }
    if (_node->getMaterialCount() > 0) {
        irr::video::SMaterial m;
        m.MaterialType = irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
        m.AmbientColor = m.DiffuseColor = m.EmissiveColor = m.SpecularColor = irr::video::SColor(0);
        m.NormalizeNormals = true;
        m.BackfaceCulling = false;
        // Replaces the whole material, textures included, so the icon has to be set after it. With
        // culling off the icon shows from both sides as it turns.
        _node->getMaterial(0) = m;
    }
    setTextureEverywhere(_node, icon);
    if (sphere && sphere->getMaterialCount() > 0) {
        // Only the inner side is drawn, around the icon.
        irr::video::SMaterial m;
        m.MaterialType = irr::video::EMT_SOLID;
        m.DiffuseColor = irr::video::SColor(255, 255, 255, 255);
        m.EmissiveColor = irr::video::SColor(8, 8, 8, 8);
        m.AmbientColor = m.SpecularColor = irr::video::SColor(0);
        m.NormalizeNormals = true;
        m.BackfaceCulling = false;
        m.FrontfaceCulling = true;
        sphere->getMaterial(0) = m;
    }
}

void PickUp::addSpin()
{
    if (!_node)
        return;
    // The speed is in degrees per 10 ms, so a full turn takes 3.6 seconds.
    irr::scene::ISceneNodeAnimator* spin =
        _smgr->createRotationAnimator(irr::core::vector3df(0, 1, 0));
    _node->addAnimator(spin);
    spin->drop();
}

void PickUp::addBobbing(irr::core::vector3df position, float low, float high)
{
    if (!_node)
        return;
    addSpin();
    irr::core::array<irr::core::vector3df> points;
    // The animator sets the node's position itself, so the points are full positions and not
    // offsets: at height 100 with 16 and 24 the mesh moves between 116 and 124.
    points.push_back(position + irr::core::vector3df(0, low, 0));
    points.push_back(position + irr::core::vector3df(0, high, 0));
    irr::scene::ISceneNodeAnimator* bob = _smgr->createFollowSplineAnimator(0, points, 1.5f, 0.5f);
    _node->addAnimator(bob);
    bob->drop();
}

// Fills the pickup's own record and lends it out. The position is read at each call, so it follows
// a moving mesh. After a null the kinds still return _anInfo, whose count of 0 tells the caller
// there is nothing to show.
AnlzInfo* PickUp::analyzerRecord(int count)
{
    if (_pickedUp || !_node) {
        _anInfo->count = 0;
        return nullptr;
    }
    _anInfo->position = _node->getAbsolutePosition();
    _anInfo->count = count;
    return _anInfo.get();
}

} // namespace object
