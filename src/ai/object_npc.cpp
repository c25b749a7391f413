/*
 * Builds a character's physical side and takes it apart again: the animated body, the box that
 * stops the hero, the level collision and the hit zones. load_npc works in a fixed order, since
 * the box hangs on the body and the collisions need both nodes. If the model cannot be loaded the
 * character is left inactive without a body, and the collision methods then do nothing. Both
 * collisions can be taken away and added again during play, a null pointer marking one that is
 * absent. Engine objects are reference counted, so a creator's reference is dropped once another
 * holder has the object, or in the destructor.
 */
#include "ai/object_npc.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/libs.h"
#include "core/sceneshared.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "scene/scene.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace irr;

namespace object {

namespace {

// The body is shown at scale 12, and the bounding box is given for it.
const f32 BODY_SCALE = 12.0f;
const f32 HIT_SOUND_POWER = 512.0f;
const char* const FLESH_SOUND = "flesh.wav";
const char* const RICOCHET_SOUND = "ricochet.wav";

// The frame of a character's collision box: placed in the scene graph, so
// that it follows the body, with nothing to draw; the engine never
// submits it.
class CollisionFrame : public scene::ISceneNode {
public:
    // The box is one unit wide around the origin, like the cube used in debug mode, so
    // shapeCollisionCube can scale either of them in the same way.
    CollisionFrame(scene::ISceneNode* parent, scene::ISceneManager* smgr)
        : ISceneNode(parent, smgr, -1), _box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f)
    {
    }
    // Passes the call on to children without registering the node itself, so render is not
    // reached.
    void OnRegisterSceneNode() override { ISceneNode::OnRegisterSceneNode(); }
    void render() override {}
    const core::aabbox3d<f32>& getBoundingBox() const override { return _box; }

private:
    core::aabbox3d<f32> _box;
};

} // namespace

NPC::NPC(Zarvel* zarvel)
    : Object(zarvel), _node(nullptr), _collisionNode(nullptr), _selector(nullptr),
      _sceneCollision(nullptr), _playerCollision(nullptr), _bloodEffect(nullptr),
      _sparksEffect(nullptr), _em(nullptr), _emShtg(nullptr), _emw(nullptr), _sparksEm(nullptr),
      _bloodDir(0, 0, 0), _boundingBox(16, 32, 16), _autoMessage(nullptr), _baseBP(NBT_NONE),
      _headAngle(180, 0, 0), _lastHeadAngle(180, 0, 0), _shot(false), _headTurned(false),
      _updateHeadAngle(false), _status(OS_STAND), _ai(false), _specificBlood(false), _hp(0),
      _maxHp(0), _lastStart(0), _lastEnd(0), _lastSpeed(0), _immortal(false), _tTime(0),
      _bleedTimer(0), _bleedDuration(300), _startAnim(false), _stunned(false), _routineId(-1),
      _dodge(0), _dodgeAnim(0), _nocturnalVision(false), _coneVision(true), _dontspeak(false)
{
    std::fill(std::begin(_wound), std::end(_wound), false);
}

NPC::~NPC()
{
    // The hero's collision list holds the hero-collision animator; the
    // scene graph holds the nodes.
    if (_selector)
        _selector->drop();
    // removeSceneCollision sets the pointer to null after its own drop, so the reference is given
    // back only once.
    if (_sceneCollision)
        _sceneCollision->drop();
    for (scene::IParticleEmitter* e : {_em, _emw, _emShtg, _sparksEm})
        if (e)
            e->drop();
}

void NPC::setMeshPath(const std::string& path)
{
    // A path of 60 characters keeps its first 49. An empty one stays empty, which load_npc takes
    // to mean that the class has already made the body.
    _meshPath = path.substr(0, NPC_MESH_PATH_LENGTH);
}

bool NPC::arcade() const
{
    Game* game = _zarvel->getGame();
    return game && game->getArcadeMode();
}

// Height is in world units, but centre is in the body's own units, before its scale of 12. With
// the default box of 16, 32, 16 the width becomes 32 / 12, about 2.67, which the body's scale
// brings back to 32.
void NPC::shapeCollisionCube(f32 height, f32 centre)
{
    if (!_collisionNode)
        return;
    _collisionNode->setScale(core::vector3df(2 * _boundingBox.X / BODY_SCALE, height / BODY_SCALE,
                                             2 * _boundingBox.Z / BODY_SCALE));
    _collisionNode->setPosition(core::vector3df(0, centre, 0));
}

void NPC::load_npc(core::vector3df position)
{
    log("NPC::load_npc() call Object::load_base()");
    load_base();
    log("NPC::load_npc()");

    // The maximum must be set before loading, because the hit points start from it.
    _hp = _maxHp;

    // Without a mesh path the class has made its body itself.
    if (!_meshPath.empty()) {
        scene::IAnimatedMesh* mesh = _smgr->getMesh(_meshPath.c_str());
        _node = mesh ? _smgr->addAnimatedMeshSceneNode(mesh, nullptr, -1) : nullptr;
    }
    if (!_node || !_node->getMesh() || !_node->getMesh()->getMesh(0)) {
        // Every later step needs the body: the character stays out of play.
        log("NPC::load_npc() -> cannot load the model \"" + _meshPath + "\" of " + _name, true);
        // A node without a usable mesh is taken out of the scene too, so the rest of the class can
        // tell a missing body by a null _node.
        if (_node) {
            _node->remove();
            _node = nullptr;
        }
        _active = false;
        _material.MaterialType = video::EMT_LIGHTMAP;
        return;
    }
    _node->setPosition(position);

    const int debug = _zarvel->getConfig()->debug;
    if (debug) {
        _collisionNode = _smgr->addCubeSceneNode(1, nullptr, -1);
    } else {
        _collisionNode = new CollisionFrame(_smgr->getRootSceneNode(), _smgr);
        // The scene root took its own reference in the constructor, so this drop leaves the node
        // alive and owned by the scene graph.
        _collisionNode->drop();
    }
    // With a half height of 32 the box is 64 units high and its centre 32 above the body's origin,
    // so it reaches from the feet to 64.
    shapeCollisionCube(2 * _boundingBox.Y, _boundingBox.Y / BODY_SCALE);
    if (debug) {
        for (u32 i = 0; i < _collisionNode->getMaterialCount(); ++i) {
            video::SMaterial& m = _collisionNode->getMaterial(i);
            m.MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
            m.Lighting = true;
            m.FogEnable = true;
        }
        // With the lit colours at zero only the grey glow is left, so the debug cube looks the
        // same under any light.
        video::SMaterial& m0 = _collisionNode->getMaterial(0);
        m0.DiffuseColor = m0.SpecularColor = m0.AmbientColor = video::SColor(0, 0, 0, 0);
        m0.EmissiveColor = video::SColor(0, 0x80, 0x80, 0x80);
    }
    _collisionNode->setParent(_node);

    // Built from the mesh of frame 0: it moves and turns with the body but does not follow its
    // animation.
    _selector = _smgr->createTriangleSelector(_node->getMesh()->getMesh(0), _node);
    _node->setTriangleSelector(_selector);

    // Comes after the box has been made and hung on the body, as the hero's collision is built on
    // that box.
    addPlayerCollision();
    addSceneCollision();

    loadBloodEffects();

    if (_message)
        _message->setParent(_node);

    video::SColor textColor(255, 255, 255, 255);
    if (Scene* scene = currentScene())
        textColor = scene->getTextColor();
    // Empty until a bark gives it its line.
    _autoMessage = _smgr->addTextSceneNode(_gui->getSkin()->getFont(), L"", textColor, _node,
                                           core::vector3df(0, 6, 0), -1);
    if (_autoMessage)
        _autoMessage->setVisible(false);

    // Loaded under "NPC " plus the file name, for example "NPC flesh.wav". fleshSound and
    // ricochetSound build the same key, so a change here has to be made there too.
    for (const char* file : {FLESH_SOUND, RICOCHET_SOUND})
        sceneShared().placedSound(std::string("NPC ") + file, file, HIT_SOUND_POWER);

    _material.MaterialType = video::EMT_LIGHTMAP;
}

// A null node is ignored. The order of the calls matters where zones overlap, because
// checkBodyParts goes through the list from the start.
void NPC::addBodyPart(int type, scene::IMeshSceneNode* node)
{
    if (!node)
        return;
    scene::ITriangleSelector* selector = _smgr->createTriangleSelector(node->getMesh(), node);
    node->setTriangleSelector(selector);
    // The node holds its own reference, so this one is no longer needed.
    selector->drop();
    // A hit zone is only tested against a shot (which places it at its
    // joint first): it is never drawn, except as a wireframe in debug mode.
    if (_zarvel->getConfig()->debug)
        node->setMaterialFlag(video::EMF_WIREFRAME, true);
    else
        node->setVisible(false);
    BodyPart part;
    part.type = type;
    part.node = node;
    _bodypart.push_back(part);
}

// Returns the first zone in the list that the line crosses, not the nearest one along it. NBT_NONE
// means no zone was touched.
int NPC::checkBodyParts(core::line3d<f32> line) const
{
    scene::ISceneCollisionManager* collision = _smgr->getSceneCollisionManager();
    for (const BodyPart& part : _bodypart) {
        scene::ITriangleSelector* selector = part.node->getTriangleSelector();
        if (!selector)
            continue;
        // A zone follows its joint: its box is where the joint holds it now.
        part.node->updateAbsolutePosition();
        core::vector3df point;
        core::triangle3df triangle;
        scene::ISceneNode* hit = nullptr;
        if (collision->getCollisionPoint(line, selector, point, triangle, hit))
            return part.type;
    }
    return NBT_NONE;
}

void NPC::addPlayerCollision()
{
    // An existing collision is kept, so repeated calls do not stack a second one on the hero.
    if (_playerCollision || !_player || !_collisionNode)
        return;
    // The unit cube the box is scaled from, as the debug cube draws it.
    scene::IMesh* cube = _smgr->getGeometryCreator()->createCubeMesh(core::vector3df(1, 1, 1));
    // The selector copies the cube's triangles and places them by the box's current transform, so
    // the mesh can be dropped at once.
    scene::ITriangleSelector* selector = _smgr->createTriangleSelector(cube, _collisionNode);
    cube->drop();
    _collisionNode->setTriangleSelector(selector);
    _playerCollision = _player->addCollisionObject(selector, core::vector3df(0, 0, 0));
    selector->drop();
}

void NPC::removePlayerCollision()
{
    if (!_playerCollision)
        return;
    // The hero's collision list holds the only reference the game owns.
    if (_player) {
        // The hero's node gives back its reference first; the list's own is dropped below, and
        // only if the animator is still found there.
        if (scene::ISceneNode* hero = _player->getNode())
            hero->removeAnimator(_playerCollision);
        std::vector<scene::ISceneNodeAnimator*>* list = _player->getCollisionObjects();
        auto it = std::find(list->begin(), list->end(), _playerCollision);
        if (it != list->end()) {
            list->erase(it);
            _playerCollision->drop();
        }
    }
    // Cleared in every case, since addPlayerCollision refuses to work while the pointer is set.
    _playerCollision = nullptr;
}

void NPC::addSceneCollision()
{
    if (_sceneCollision || !_node)
        return;
    Scene* scene = currentScene();
    if (!scene || !scene->getSelector())
        return;
    // The box serves as the radii of an ellipsoid. Its shift of minus the Y radius puts the centre
    // that far above the body's origin, 32 units by default, so its lowest point is at the feet.
    // The created reference is kept until removal, beside the one the node takes.
    _sceneCollision = _smgr->createCollisionResponseAnimator(
        scene->getSelector(), _node, _boundingBox, core::vector3df(0, -10, 0),
        core::vector3df(0, -_boundingBox.Y, 0), 0.0005f);
    _node->addAnimator(_sceneCollision);
}

void NPC::removeSceneCollision()
{
    if (!_sceneCollision)
        return;
    // Both references have to go, the node's through removeAnimator and the one from creation
    // through drop. The null then lets addSceneCollision make a new one.
    if (_node)
        _node->removeAnimator(_sceneCollision);
    _sceneCollision->drop();
    _sceneCollision = nullptr;
}

void NPC::setStatus(int status)
{
    // OS_COUNT is the number of states and not a state, so it is refused as well. After a refusal
    // the old status stays in force.
    if (status < 0 || status >= OS_COUNT) {
        log("NPC::setStatus() -> no status " + std::to_string(status) + " for " + _name, true);
        return;
    }
    _status = status;
}

CSound* NPC::fleshSound() const
{
    return sceneShared().sound(std::string("NPC ") + FLESH_SOUND);
}

CSound* NPC::ricochetSound() const
{
    return sceneShared().sound(std::string("NPC ") + RICOCHET_SOUND);
}

} // namespace object
