// The hero's lifecycle: construction, the nodes, materials and sounds built
// at every scene, the collision against the level, and the plain accessors.
#include "player/player.h"

#include "core/checkedmesh.h"
#include "core/csound.h"
#include "core/game.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/weapon.h"
#include "scene/scene.h"

#include <string>

using namespace irr;

namespace {

// One look pairs a mesh path with its skin path. Both are pointers to string literals, so copying
// a look by value, as Player::load() does, copies two pointers and owns nothing.
struct OutfitLook {
    const char* model;
    const char* texture;
};

// By OUTFITS value, OF_BASE to OF_PRISONER.
const OutfitLook OUTFIT_LOOKS[] = {
    {"models/heros_new.b3d", "textures/heros.png"},
    {"models/heros_new_order.b3d", "textures/order.png"},
    {"models/heros_new_order_nh.b3d", "textures/heros_order_nh.png"},
    {"models/heros_new_bpvest.b3d", "textures/heros.png"},
    {"models/heros_new_bpvest_mask.b3d", "textures/heros.png"},
    {"models/heros_new_stealth.b3d", "textures/heros.png"},
    {"models/heros_new_training.b3d", "textures/heros.png"},
    {"models/heros_new_warm.b3d", "textures/heros_warm.png"},
    {"models/heros_new_snowman.b3d", "textures/snowman.png"},
    {"models/heros_new_insectoid.b3d", "textures/heros_insectoid.png"},
    {"models/heros_new_smoking.b3d", "heros.png"},
    {"models/heros_new_prisoner.b3d", "textures/heros_prisoner.png"},
};
// Taken from the table itself, so it follows when a row is added: twelve rows give 12, and outfits
// 0 to 11 are valid indices. The rows carry no outfit value, so a row put in the middle shifts the
// look of each outfit after it.
const int OUTFIT_LOOK_COUNT = sizeof(OUTFIT_LOOKS) / sizeof(OUTFIT_LOOKS[0]);

// One load in a thousand shows the rare model, whatever the outfit.
const int RARE_MODEL_DRAW = 724;
const OutfitLook RARE_LOOK = {"models/sgb.b3d", "sgb.png"};
const OutfitLook SURAJAGUY_LOOK = {"models/surajaguy.b3d", "surajaguy.png"};

// An empty overlay layer.
const char* const NO_OVERLAY = "black.jpg";
// Entry 0 is the first visible level, l1. The clean state has no entry here: load() shows it with
// NO_OVERLAY and a level of 0. The wounds and dust tables are laid out alike.
const char* const BLOOD_TEXTURES[PLAYER_OVERLAY_LEVELS] = {
    "heros_blood_l1.png", "heros_blood_l2.png", "heros_blood_l3.png"};
const char* const WOUNDS_TEXTURES[PLAYER_OVERLAY_LEVELS] = {
    "heros_wounds_l1.png", "heros_wounds_l2.png", "heros_wounds_l3.png"};
const char* const DUST_TEXTURES[PLAYER_OVERLAY_LEVELS] = {
    "heros_dust_l1.png", "heros_dust_l2.png", "heros_dust_l3.png"};

// The hero's shader materials, created at the first load with shaders for
// the device (0 until then, -1 when the driver refused one).
struct HeroMaterials {
    // The 0 of a field not yet made is also the value of EMT_SOLID, so a caller that has to tell a
    // real shader material from an absent one tests for greater than 0, as load() does for the
    // knife and the hands.
    s32 defaultMat = 0;
    s32 defaultTranspMat = 0;
    s32 playerMaskHDTMat = 0;
    s32 playerMaskMat = 0;
    s32 playerDefaultHDTMat = 0;
    s32 playerDefaultMat = 0;
    s32 playerDefaultTranspMat = 0;
};

// Each of them as the device's shader materials keep it, in the order they
// are made.
struct HeroMaterial {
    // The name is the key under which ShaderMaterials keeps the id, so two rows must not share
    // one. The member pointer tells heroMaterials() which field of HeroMaterials receives that id.
    const char* name;
    const char* pixelProgram;
    video::E_MATERIAL_TYPE base;
    s32 HeroMaterials::*field;
};
// The name of the first row doubles as the mark that the whole table was made, since
// heroMaterials() asks the cache about that one alone. Rows that share a pixel program differ in
// their base type: solid for the opaque hero, additive for the see-through one.
const HeroMaterial HERO_MATERIALS[] = {
    {"Player default", "shaders/texture.frag", video::EMT_SOLID, &HeroMaterials::defaultMat},
    {"Player default see-through", "shaders/texture.frag", video::EMT_TRANSPARENT_ADD_COLOR,
     &HeroMaterials::defaultTranspMat},
    {"Player mask HDT", "shaders/player_mask_hdt.frag", video::EMT_SOLID,
     &HeroMaterials::playerMaskHDTMat},
    {"Player mask", "shaders/player_mask.frag", video::EMT_SOLID, &HeroMaterials::playerMaskMat},
    {"Player HDT", "shaders/player_hdt.frag", video::EMT_SOLID,
     &HeroMaterials::playerDefaultHDTMat},
    {"Player", "shaders/player.frag", video::EMT_SOLID, &HeroMaterials::playerDefaultMat},
    {"Player see-through", "shaders/player.frag", video::EMT_TRANSPARENT_ADD_COLOR,
     &HeroMaterials::playerDefaultTranspMat},
};

// The hero's materials of the device, made first when `make` and none were.
HeroMaterials heroMaterials(ShaderMaterials& cache, bool make, video::IVideoDriver* driver,
                            video::IShaderConstantSetCallBack* callback)
{
    HeroMaterials materials;
    // Asked once, before the loop: the first pass through the loop touches that very name in the
    // cache, so asking again inside it could change the answer halfway through the table.
    const bool made = cache.has(HERO_MATERIALS[0].name);
    if (!made && !make)
        return materials;
    for (const HeroMaterial& m : HERO_MATERIALS) {
        // A reference into the cache, so the assignment below stores the new id there and a later
        // load finds it. A refused program stores its -1 the same way and is not compiled again.
        s32& id = cache.id(m.name);
        if (!made)
            id = addTextureShaderMaterial(driver, m.pixelProgram, m.base, callback);
        // The caller gets a copy of the ids. Changing a field of the returned struct leaves the
        // cache as it is.
        materials.*m.field = id;
    }
    return materials;
}

// Serves as the zero rotation too, wherever a node is created or reset.
const core::vector3df ORIGIN(0, 0, 0);
const video::SColor WHITE(255, 255, 255, 255);

} // namespace

// Nodes stay null and the hero's material types stay -1 until load(), which is why many methods
// test _node or their own node first. C++ initialises members in the order the class declares
// them, not in the order written here, so _game must stay declared before _inv, and _device before
// _driver and _smgr. The trailing () on the two bool arrays sets every state to false. zarvel is
// dereferenced at once and must not be null.
Player::Player(Zarvel* zarvel)
    : _zarvel(zarvel), _game(zarvel->getGame()),
      _inv(_game ? _game->getInventory() : nullptr), _device(zarvel->getDevice()),
      _driver(_device->getVideoDriver()), _smgr(_device->getSceneManager()),
      _config(zarvel->getConfig()), _node(nullptr), _lightSphere(nullptr), _message(nullptr),
      _texture(nullptr), _mesh(nullptr), _camera(nullptr), _camCntrNode(nullptr),
      _armPositionNode(nullptr), _wNode{}, _fpsHandNode{}, _knifeNode(nullptr),
      _billboard(nullptr), _bloodEffect(nullptr), _emitter(nullptr), _shadow(nullptr),
      _shellPs(nullptr), _shellEm(nullptr), _gunFlash(nullptr),
      _callback(new PlayerShaderCallBack()), _cartoonMat(-1),
      _cartoonMatClean(-1), _cartoonMatTransp(-1),
      _weaponMat(video::EMT_SOLID), _weaponMatTransp(video::EMT_TRANSPARENT_ADD_COLOR),
      _selector(nullptr), _sceneCollisionAnimator(nullptr), _activeSlot(0), _hp(PLAYER_MAX_HP),
      _maxHp(PLAYER_MAX_HP), _gState(STA_C_NORMAL), _lastGState(STA_C_NORMAL),
      _lastPosition(0, 0, 0), _state(new bool[STA_ACTIVE_COUNT]()),
      _lastState(new bool[STA_ACTIVE_COUNT]()), _time(0.0f), _dTime(0.0f), _uTime(0.0f),
      _pTime(0.0f), _wTime(0.0f), _cursorPosition(0.5f, 0.5f), _cursorCenter(0.5f, 0.5f),
      _target(0, 0, 0), _transparence(false), _transparent(false), _shoot(false),
      _reload(false), _active(true), _cameraActive(true), _cinematicMode(false),
      _headTracking(false), _bleeding(false), _whisper(false), _jumpForce(0), _jumpStep(0),
      _jumpSpeed(0.0f), _jumpTimer(0.0f), _baseY(0.0f), _showShadow(true), _wallAngle(0),
      _lightFactor(0), _stance(0), _leftStance(false), _fpIterator(0), _canKill(true),
      _canJump(true), _surajaGuy(0), _firstPerson(false), _activeWeapon(nullptr),
      _footStep(new CSound(zarvel)), _jumpEnd(new CSound(zarvel)),
      _switchWeapon(new CSound(zarvel)), _playerTouched(new CSound(zarvel)), _bloodLevel(0),
      _woundsLevel(0), _dustLevel(0), _dustLevelToSet(0), _bloodCount(0),
      _battleDustTimer(0.0f), _lyingDownTimer(0.0f), _bloodTex{}, _woundsTex{}, _dustTex{}
{
}

Player::~Player()
{
    // The numbers mark progress: the last one in the log tells which step of the destruction was
    // reached.
    log("1");
    // Comes before the members go, as it gives back the references held on emitters and collision
    // animators, which no destructor of a raw pointer would do.
    clear();
    log("2");
    _state.reset();
    log("3");
    _lastState.reset();
    log("4");
    _footStep.reset();
    log("5");
    _jumpEnd.reset();
    log("6");
    _switchWeapon.reset();
    log("7");
    _playerTouched.reset();
    // The shader materials hold the callback for the rest of the run.
    _callback->drop();
}

// Builds everything the hero needs in a fresh scene graph; setScene() then places him in the level
// and must come after it. Nodes made with the add... calls belong to the scene manager and are not
// dropped here, while objects from the create... calls carry a reference that this class has to
// give back. Health and the active slot are not reset here, so they carry over from one scene to
// the next.
void Player::load()
{
    log("Player::load()");

    // Left over from a load that no clear followed.
    if (_emitter || _shellEm || !_collisionObject.empty())
        clear();

    // 2. Model and texture.
    const int outfit = _inv ? _inv->getOutfit() : OF_BASE;
    const bool rare = random(0, 1000) == RARE_MODEL_DRAW;
    // The base look is the fallback. The tests run from strongest to weakest: the rare draw beats
    // everything, then the surajaguy, then the table. Outfit 8 gives the snowman, while -1 or a
    // number past the table keeps row 0.
    OutfitLook look = OUTFIT_LOOKS[0];
    if (rare)
        look = RARE_LOOK;
    else if (_surajaGuy != 0 || outfit == OF_SURAJAGUY)
        look = SURAJAGUY_LOOK;
    else if (outfit >= 0 && outfit < OUTFIT_LOOK_COUNT)
        look = OUTFIT_LOOKS[outfit];

    // When getCheckedMesh() sets this flag, the failure is not logged a second time below.
    bool named = false;
    _mesh = getCheckedMesh(_smgr, look.model, &named);
    bool standIn = false;
    if (!_mesh) {
        // The hero keeps a node, with nothing to show, so that everything
        // that follows him still has him.
        if (!named)
            log(std::string("Player::load() -> no model \"") + look.model + "\"", true);
        // The animated mesh takes its own reference to the empty mesh, so dropping ours leaves it
        // the sole owner. A mesh is needed at all because Irrlicht adds no animated node for a
        // null one.
        scene::SMesh* nothing = new scene::SMesh();
        _mesh = new scene::SAnimatedMesh(nothing);
        nothing->drop();
        standIn = true;
    }
    _texture = _driver->getTexture(look.texture);

    // 3. The hero's node.
    _node = _smgr->addAnimatedMeshSceneNode(_mesh, nullptr, -1, ORIGIN, ORIGIN,
                                            core::vector3df(1, 1, 1));
    // Must follow the creation of the node: dropped any earlier, the count would reach zero and
    // the node would be given a deleted mesh. A model that did load was not created with new here,
    // so it is not dropped.
    if (standIn)
        _mesh->drop(); // the node holds the stand-in alone

    // 4. Material types.
    const bool arcade = _game && _game->getArcadeMode();
    bool shaderMaterials = _config->shaders != 0 && !arcade;
    // Ids made by an earlier load come back even when shaders are off for this one. They then do
    // not touch the hero's own types, which the fallback below sets, but they do reach plainMat.
    const HeroMaterials shared =
        heroMaterials(_game->getShaderMaterials(), shaderMaterials, _driver, _callback);
    if (shaderMaterials) {
        const bool hdt = _config->hdt != 0;
        // Three types are picked per look: the usual one, one for a hero without overlays, and a
        // see-through one. With hdt on, OF_BPVEST_MASK gets the mask HDT type as the usual one and
        // the plain mask type as the clean one; the HDT programs have no see-through variant, so
        // both settings share it.
        if (rare || outfit == OF_BPVEST_MASK) {
            _cartoonMat = hdt ? shared.playerMaskHDTMat : shared.playerMaskMat;
            _cartoonMatClean = shared.playerMaskMat;
            _cartoonMatTransp = shared.playerDefaultTranspMat;
        } else if (outfit == OF_SNOWMAN || outfit == OF_SURAJAGUY) {
            // These skins use the plain texture program for all three types, with or without hdt.
            _cartoonMat = shared.defaultMat;
            _cartoonMatClean = shared.defaultMat;
            _cartoonMatTransp = shared.defaultTranspMat;
        } else {
            _cartoonMat = hdt ? shared.playerDefaultHDTMat : shared.playerDefaultMat;
            _cartoonMatClean = shared.playerDefaultMat;
            _cartoonMatTransp = shared.playerDefaultTranspMat;
        }
        _weaponMat = shared.defaultMat;
        _weaponMatTransp = shared.defaultTranspMat;
        // A program the driver refused is no material type: such a hero is
        // drawn as without shaders.
        shaderMaterials = _cartoonMat >= 0 && _cartoonMatClean >= 0 && _cartoonMatTransp >= 0 &&
                          _weaponMat >= 0 && _weaponMatTransp >= 0;
    }
    // Reached with shaders off, in arcade mode, or when one of the five ids above is -1. All five
    // are replaced together, so shader and built-in types are never mixed on the hero and his
    // weapons.
    if (!shaderMaterials) {
        _cartoonMat = video::EMT_SOLID;
        _cartoonMatClean = video::EMT_SOLID;
        _weaponMat = video::EMT_SOLID;
        _cartoonMatTransp = video::EMT_TRANSPARENT_ADD_COLOR;
        _weaponMatTransp = video::EMT_TRANSPARENT_ADD_COLOR;
        _node->setMaterialFlag(video::EMF_LIGHTING, true);
        _node->setMaterialFlag(video::EMF_FOG_ENABLE, true);
        // The node is scaled by 12 further down, which stretches its normals too; without this
        // flag the fixed lighting would come out wrong.
        _node->setMaterialFlag(video::EMF_NORMALIZE_NORMALS, true);
        if (arcade)
            _node->setMaterialFlag(video::EMF_GOURAUD_SHADING, false);
    }
    // The knife and the hands: the plain shader material when there is one.
    const s32 plainMat = shared.defaultMat > 0 ? shared.defaultMat : s32(video::EMT_SOLID);
    // With the built-in material, fog and normal correction come from material flags, so the knife
    // and the hands get them in that case.
    const bool plainWithoutShaders = _config->shaders == 0 || shared.defaultMat < 0;

    // 5. Skin, and the damage overlays empty.
    video::ITexture* noOverlay = _driver->getTexture(NO_OVERLAY);
    // He arrives clean (6.).
    _node->setMaterialType(video::E_MATERIAL_TYPE(_cartoonMatClean));
    _node->setMaterialTexture(0, _texture);
    for (u32 layer = 1; layer <= 3; ++layer)
        _node->setMaterialTexture(layer, noOverlay);

    // 6. The overlays.
    for (int i = 0; i < PLAYER_OVERLAY_LEVELS; ++i) {
        // Fetched now, though none is shown yet, so that a change of level during play has its
        // texture at hand.
        _bloodTex[i] = _driver->getTexture(BLOOD_TEXTURES[i]);
        _woundsTex[i] = _driver->getTexture(WOUNDS_TEXTURES[i]);
        _dustTex[i] = _driver->getTexture(DUST_TEXTURES[i]);
    }
    _bloodLevel = 0;
    _woundsLevel = 0;
    _dustLevel = 0;

    // 7. Placement and the standing loop.
    _node->setPosition(ORIGIN);
    _node->setRotation(ORIGIN);
    // Children of the node inherit this factor, so their sizes and offsets below are in twelfths
    // of a world unit.
    _node->setScale(core::vector3df(12, 12, 12));
    _node->setTransitionTime(0.3f);
    _node->setAnimationSpeed(5);
    _node->setFrameLoop(1, 7);
    _node->setLoopMode(true);

    // 8. Camera rig: the camera orbits its pivot.
    _camera = _smgr->addCameraSceneNode(nullptr, ORIGIN, core::vector3df(0, 0, 100), -1);
    _camCntrNode = _smgr->addEmptySceneNode();
    _camCntrNode->setPosition(core::vector3df(0, 48, 0));
    _camera->setParent(_camCntrNode);
    _camera->setPosition(core::vector3df(0, 0, -128));
    _camera->setFarValue(3000);
    _armPositionNode = _smgr->addEmptySceneNode();

    // 9. Laser dot.
    _billboard = _smgr->addBillboardSceneNode(nullptr, core::dimension2df(10, 10), ORIGIN, -1,
                                              WHITE, WHITE);
    _billboard->setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    _billboard->setMaterialTexture(0, _driver->getTexture("textures/laser.png"));
    _billboard->setSize(core::dimension2df(7.5f, 7.5f));
    _billboard->setMaterialFlag(video::EMF_LIGHTING, false);
    // Without the depth test the dot is not hidden by the surface it lies on.
    _billboard->setMaterialFlag(video::EMF_ZBUFFER, false);

    // 10. Muzzle flash.
    _gunFlash = _smgr->addBillboardSceneNode(nullptr, core::dimension2df(10, 10), ORIGIN, -1,
                                             WHITE, WHITE);
    _gunFlash->setMaterialTexture(0, _driver->getTexture("textures/gunflash.png"));
    _gunFlash->setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    _gunFlash->setSize(core::dimension2df(35, 35));
    _gunFlash->setMaterialFlag(video::EMF_LIGHTING, false);
    // Stays hidden until a shot shows it.
    _gunFlash->setVisible(false);

    // 11. Flat shadow under his feet.
    _shadow = _smgr->addCubeSceneNode(4, _node, -1, core::vector3df(0, 0.1f, 0));
    _shadow->setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    _shadow->setMaterialTexture(0, _driver->getTexture("textures/shadow.png"));
    _shadow->setScale(core::vector3df(1, 0, 1));
    _shadow->setMaterialFlag(video::EMF_LIGHTING, false);

    // 12. Blood on the hero; its emitter waits unused.
    _bloodEffect = _smgr->addParticleSystemSceneNode(true);
    _bloodEffect->setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    _bloodEffect->setMaterialFlag(video::EMF_LIGHTING, false);
    // Particles still test depth but do not write it, so transparent ones do not cut holes in
    // those drawn behind them.
    _bloodEffect->setMaterialFlag(video::EMF_ZWRITE_ENABLE, false);
    _bloodEffect->setMaterialTexture(0, _driver->getTexture("textures/blood.png"));
    _bloodEffect->setPosition(core::vector3df(0, 2, 0));
    _bloodEffect->setParent(_node);
    // Removes the default emitter that the true above asked for; otherwise the hero would give off
    // particles from the start.
    _bloodEffect->setEmitter(nullptr);
    // Hidden, yet still built, so that code using the effect or its emitter needs no special case
    // for this setting.
    if (_config->violence == 0)
        _bloodEffect->setVisible(false);
    // The creation reference is kept in _emitter, so the emitter survives being installed in the
    // particle system and removed again. clear() gives it back.
    _emitter = _bloodEffect->createSphereEmitter(ORIGIN, 1.0f);
    scene::IParticleAffector* gravity =
        _bloodEffect->createGravityAffector(core::vector3df(0, -0.7f, 0), 1000);
    // The system takes its own reference. The same affector also goes to the shells, so our
    // reference is dropped after the second addAffector().
    _bloodEffect->addAffector(gravity);

    // 13. Ejected shells; the weapon handling installs the emitter per shot.
    _shellPs = _smgr->addParticleSystemSceneNode(true, nullptr, -1, core::vector3df(0, 64, 0));
    _shellPs->setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    _shellPs->setMaterialFlag(video::EMF_LIGHTING, false);
    _shellPs->setMaterialFlag(video::EMF_ZWRITE_ENABLE, false);
    _shellPs->setMaterialTexture(0, _driver->getTexture("textures/shell.png"));
    _shellPs->setEmitter(nullptr);
    // 1000 particles a second, each living 500 ms, would mean about 500 shells in the air if the
    // emitter stayed installed. Like _emitter, it is held by this class until clear().
    _shellEm = _shellPs->createPointEmitter(core::vector3df(0.005f, 0.0125f, 0), 1000, 1000,
                                            WHITE, WHITE, 500, 500, 15,
                                            core::dimension2df(2.5f, 2.5f),
                                            core::dimension2df(2.5f, 2.5f));
    _shellPs->addAffector(gravity);
    gravity->drop();

    // 14-15. The three weapons, holstered on the body; the drawn one of the
    // active slot in the right hand.
    _activeWeapon = activeWeapon();
    scene::ISceneNode* body = _node->getJointNode("Corps");
    scene::ISceneNode* rightArm = _node->getJointNode("Bras .R");
    scene::IAnimatedMesh* emptyModel = getCheckedMesh(_smgr, "empty.b3d");
    for (int slot = 0; slot < PLAYER_WEAPON_NODE_COUNT; ++slot) {
        // The final true makes Irrlicht add the node even for a null mesh. Every slot therefore
        // has a node after load(), including a slot without a weapon.
        _wNode[slot] = _smgr->addMeshSceneNode(emptyModel ? emptyModel->getMesh(0) : nullptr,
                                               body, -1, ORIGIN, ORIGIN,
                                               core::vector3df(1, 1, 1), true);
        Weapon* weapon = _inv ? _inv->getWeapon(slot) : nullptr;
        if (!weapon)
            continue;
        // Must come before the hand placement below, which overrides the parent, position and
        // rotation for the drawn weapon.
        weapon->configureNode(_wNode[slot], slot);
        // Holding is a flag of each weapon, so the slot is checked as well: a weapon marked as
        // held in another slot stays on the body.
        if (weapon->getHold() && slot == _activeSlot && rightArm) {
            _wNode[slot]->setParent(rightArm);
            _wNode[slot]->setPosition(weapon->getHoldPosition());
            _wNode[slot]->setRotation(weapon->getHoldRotation());
        }
    }

    // 16. The knife in the right hand, hidden.
    scene::IAnimatedMesh* knife = getCheckedMesh(_smgr, "models/knife.b3d");
    // As with the weapons, a missing knife model still gives a node, so the settings below need no
    // test.
    _knifeNode = _smgr->addMeshSceneNode(knife ? knife->getMesh(0) : nullptr, rightArm, -1,
                                         ORIGIN, ORIGIN, core::vector3df(1, 1, 1), true);
    _knifeNode->setMaterialType(video::E_MATERIAL_TYPE(plainMat));
    if (plainWithoutShaders) {
        _knifeNode->setMaterialFlag(video::EMF_FOG_ENABLE, true);
        _knifeNode->setMaterialFlag(video::EMF_NORMALIZE_NORMALS, true);
    }
    _knifeNode->setMaterialTexture(0, _driver->getTexture("textures/knife.png"));
    _knifeNode->setPosition(core::vector3df(0, 1.1f, 0));
    _knifeNode->setRotation(core::vector3df(-90, 180, 0));
    _knifeNode->setVisible(false);

    // 17. First-person hand markers.
    video::ITexture* gray = _driver->getTexture("gray50.jpg");
    for (int i = 0; i < PLAYER_HAND_NODE_COUNT; ++i) {
        scene::IMeshSceneNode* hand = _smgr->addSphereSceneNode(0.33f, 8);
        if (arcade) {
            hand->setMaterialType(video::EMT_SOLID);
            hand->setMaterialFlag(video::EMF_GOURAUD_SHADING, false);
        } else {
            hand->setMaterialType(video::E_MATERIAL_TYPE(plainMat));
        }
        if (plainWithoutShaders) {
            hand->setMaterialFlag(video::EMF_FOG_ENABLE, true);
            hand->setMaterialFlag(video::EMF_NORMALIZE_NORMALS, true);
        }
        hand->setMaterialTexture(0, gray);
        hand->setVisible(false);
        _fpsHandNode[i] = hand;
    }
    _fpsHandNode[0]->setPosition(ORIGIN);
    // Set apart from the first marker by 0.25 up and 1.5 forward, which gives the pair a direction
    // as well as a position.
    _fpsHandNode[1]->setPosition(core::vector3df(0, 0.25f, 1.5f));

    // 18. The debug marker of the light factor.
    _lightSphere = _smgr->addSphereSceneNode(1, 16);
    _lightSphere->setMaterialFlag(video::EMF_WIREFRAME, true);
    _lightSphere->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);
    _lightSphere->getMaterial(0).EmissiveColor = video::SColor(255, 0, 0, 255);

    // 19. The text over his head.
    gui::IGUIFont* font = _device->getGUIEnvironment()->getSkin()->getFont();
    _message = _smgr->addTextSceneNode(font, L"", WHITE, nullptr,
                                       core::vector3df(0, 6, 0), -1);
    // Irrlicht returns no text node when there is no font, so setMessage() tests the pointer too.
    if (_message) {
        _message->setVisible(false);
        // The offset of 6 is kept and now counts in the hero's scale: 72 units above his origin.
        _message->setParent(_node);
    }

    // 20. Sounds.
    _footStep->load("step.wav");
    _footStep->setVolume(0.5f);
    _jumpEnd->load("falling.wav");
    _jumpEnd->setVolume(0.5f);
    _switchWeapon->load("switch_weapon.wav");
    _playerTouched->load("player_touched.wav");

    // 21. A standing hero with no input.
    forgetAnimation();
    animate(1, 1, 1, false);
    _jumpStep = 0;
    // Written straight into the arrays, because setState() would ignore the reset during a
    // cinematic. Clearing both arrays also leaves no difference between the last and the current
    // state.
    for (int i = 0; i < STA_ACTIVE_COUNT; ++i) {
        _state[i] = false;
        _lastState[i] = false;
    }
    _gState = STA_C_NORMAL;
    _fpIterator = 0;
}

// Puts a loaded hero into the level; without a scene or before load() it does nothing. The
// selector is borrowed from the scene, and clear() forgets it.
void Player::setScene(Scene* scene)
{
    if (!scene || !_node)
        return;
    _selector = scene->getPlayerSelector();
    // The start position is set before the collision animator is added, so the animator begins
    // from there and does not treat the jump from the origin as a movement to be checked.
    _node->setPosition(scene->getStartPosition());
    _lastPosition = scene->getStartPosition();
    _node->setRotation(scene->getStartRotation());
    _camCntrNode->setRotation(scene->getStartRotation());
    // This animator is the one remembered apart from the list, since getIsFalling() asks it alone.
    _sceneCollisionAnimator = addCollisionObject(_selector, core::vector3df(0, -10, 0));
}

// Gives back the references this class holds and nothing else; the nodes belong to the scene
// graph. Each pointer is nulled after its drop, so a second call, such as the destructor's after
// an earlier clear, drops nothing twice.
void Player::clear()
{
    if (_emitter) {
        _emitter->drop();
        _emitter = nullptr;
    }
    if (_shellEm) {
        _shellEm->drop();
        _shellEm = nullptr;
    }
    for (scene::ISceneNodeAnimator* animator : _collisionObject)
        animator->drop();
    _collisionObject.clear();
    // Its reference went with the list; the node drops it with the graph.
    _sceneCollisionAnimator = nullptr;
    // The scene's selector goes with the scene; the next setScene gives a new one.
    _selector = nullptr;
}

// Shared end of the three addCollisionObject() overloads, which have checked _node beforehand. The
// ellipsoid has radii 16, 32 and 16. Irrlicht subtracts the translation from the node's position,
// so -32 puts its centre 32 units above the origin: it reaches from the hero's feet at 0 up to 64.
scene::ISceneNodeAnimatorCollisionResponse*
Player::addCollisionAnimator(scene::ITriangleSelector* selector, core::vector3df gravity)
{
    scene::ISceneNodeAnimatorCollisionResponse* animator =
        _smgr->createCollisionResponseAnimator(selector, _node, core::vector3df(16, 32, 16),
                                               gravity, core::vector3df(0, -32, 0), 0.0005f);
    // The node takes a second reference, so the animator stays valid for the pointers kept here
    // even if the graph is cleared first.
    _node->addAnimator(animator);
    // The creation's reference is the one the list keeps.
    _collisionObject.push_back(animator);
    return animator;
}

// Collides with the real triangles of a static mesh.
scene::ISceneNodeAnimatorCollisionResponse*
Player::addCollisionObject(scene::IMeshSceneNode* node, core::vector3df gravity)
{
    if (!_node || !node)
        return nullptr;
    scene::ITriangleSelector* selector = _smgr->createTriangleSelector(node->getMesh(), node);
    node->setTriangleSelector(selector);
    scene::ISceneNodeAnimatorCollisionResponse* animator = addCollisionAnimator(selector, gravity);
    // The node and the animator each hold the selector by now: the count goes from 3 to 2, and it
    // lives as long as either of them.
    selector->drop();
    return animator;
}

// For a selector that already exists, such as the level's. The caller's reference is left alone,
// so there is no drop here.
scene::ISceneNodeAnimatorCollisionResponse*
Player::addCollisionObject(scene::ITriangleSelector* selector, core::vector3df gravity)
{
    if (!_node)
        return nullptr;
    return addCollisionAnimator(selector, gravity);
}

// Uses the bounding box of an animated node instead of its triangles, so the hero is stopped by
// the box and not by the exact pose.
scene::ISceneNodeAnimatorCollisionResponse*
Player::addCollisionObject(scene::IAnimatedMeshSceneNode* node, core::vector3df gravity)
{
    if (!_node || !node)
        return nullptr;
    scene::ITriangleSelector* selector = _smgr->createTriangleSelectorFromBoundingBox(node);
    node->setTriangleSelector(selector);
    scene::ISceneNodeAnimatorCollisionResponse* animator = addCollisionAnimator(selector, gravity);
    selector->drop();
    return animator;
}

// False until setScene() has run and again after clear(). Animators added for other objects have
// no say.
bool Player::getIsFalling() const
{
    return _sceneCollisionAnimator && _sceneCollisionAnimator->isFalling();
}

// The range tests come first so that a bad index gives false without reading the array.
bool Player::getState(int state) const
{
    return state >= 0 && state < STA_ACTIVE_COUNT && _state[state];
}

// During a cinematic, ordinary calls are dropped and not stored for later; a script that moves the
// hero then passes force.
void Player::setState(int state, bool value, bool force)
{
    if (state < 0 || state >= STA_ACTIVE_COUNT)
        return;
    if (_cinematicMode && !force)
        return;
    _state[state] = value;
}

// Positions are fractions of the screen. A negative field of view turns the picture upside down
// and left to right, so the cursor is mirrored through the centre: (0.25, 0.4) becomes (0.75,
// 0.6), and (0.5, 0.5) stays put.
void Player::setCursorPosition(core::position2d<float> pos)
{
    const scene::ICameraSceneNode* camera = _smgr->getActiveCamera();
    if (camera && camera->getFOV() < 0)
        pos = core::position2d<float>(1 - pos.X, 1 - pos.Y);
    _cursorPosition = pos;
}

void Player::setMessage(const wchar_t* message, float time)
{
    if (_message) {
        _message->setText(message);
        _message->setVisible(true);
    }
    // Set even without a text node, so the timer runs the same either way.
    _wTime = time;
}

// Null for a slot out of range, and for a valid one before the first load().
scene::IMeshSceneNode* Player::getWeaponNode(int slot) const
{
    if (slot < 0 || slot >= PLAYER_WEAPON_NODE_COUNT)
        return nullptr;
    return _wNode[slot];
}

scene::IMeshSceneNode* Player::getActiveWeaponNode() const
{
    return getWeaponNode(_activeSlot);
}

void Player::setKnifeVisible(bool b)
{
    if (_knifeNode)
        _knifeNode->setVisible(b);
}

// An invalid slot leaves the current one in place. _activeSlot has to change first, because
// activeWeapon() reads it. No node is moved to the hand here; this method just marks the weapon as
// held.
void Player::setSlot(int slot)
{
    if (slot < 0 || slot >= PLAYER_WEAPON_NODE_COUNT)
        return;
    _activeSlot = slot;
    _activeWeapon = activeWeapon();
    if (_activeWeapon)
        _activeWeapon->setHold(true);
}

// Asks the inventory each time, whereas the _activeWeapon field keeps the answer from the last
// load() or setSlot(). After a change in the inventory the two can differ.
Weapon* Player::activeWeapon() const
{
    return _inv ? _inv->getWeapon(_activeSlot) : nullptr;
}

// An empty hand gives 0, which a caller cannot tell from an attribute whose value is 0.
int Player::activeWeaponAttribute(const char* key) const
{
    const Weapon* weapon = activeWeapon();
    return weapon ? weapon->getAttribute(key) : 0;
}
