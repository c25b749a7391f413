/*
 * Builds a human from his model name, skin name and weapon id, and plays his cries. The setters
 * must run before load(), which makes the body, its material, the weapon and the cries, then ends
 * in loadSpecial(), where the names add hit boxes, traits and clouds. When no body could be made
 * load() stops early, so playCry() and copy() check for a null node. The body's shader material
 * and the cries are shared between humans; pitch and position are therefore set on a cry just
 * before it plays.
 */
#include "ai/object_human.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/libs.h"
#include "core/sceneshared.h"
#include "core/shadermaterials.h"
#include "core/zarvel.h"
#include "player/weapon.h"

#include <string>

using namespace irr;

namespace object {


namespace {

const float CRY_POWER = 1024.0f;

// One hit zone: a unit cube scaled, turned and placed relative to the named joint, and registered
// under its body part type.
struct Box {
    int type;
    const char* joint;
    core::vector3df position, rotation, scale;
};

// The hit zones every ordinary human has, in the order shots test them.
const Box STANDARD_ZONES[] = {
    {NBT_HEAD, "Tete", {0, 0.9f, 0}, {0, 0, 0}, {2, 1.9f, 2}},
    {NBT_THROAT, "Tete", {0, -0.65f, -0.4f}, {0, 0, 0}, {1, 0.5f, 0.5f}},
    {NBT_BACK, "Corps", {0, 0.8f, 0.6f}, {0, 0, 0}, {0.4f, 1.5f, 0.3f}},
    {NBT_LEFTARM, "Bras .L", {-0.25f, 1.2f, 0}, {0, 0, 0}, {0.9f, 0.9f, 0.8f}},
    {NBT_RIGHTARM, "Bras .R", {0.25f, 1.2f, 0}, {0, 0, 0}, {0.9f, 0.9f, 0.8f}},
    {NBT_LEFTLEG, "Jambe .L", {-0.1f, 0.9f, -0.2f}, {0, 20, -15}, {0.9f, 0.8f, 1.5f}},
    {NBT_RIGHTLEG, "Jambe .R", {0.1f, 0.9f, -0.2f}, {0, -20, 15}, {0.9f, 0.8f, 1.5f}},
};
const Box VEST = {NBT_KEVLAR, "Corps", {0, 1.1f, 0.15f}, {0, 0, 0}, {1.8f, 2, 2.2f}};
const Box HELMET_FRONT = {NBT_ARMOR, "Tete", {0, 1.2f, 0.5f}, {0, 0, 0}, {2.2f, 1.8f, 1.7f}};
const Box HELMET_BACK = {NBT_ARMOR, "Tete", {0, 1.5f, -0.8f}, {0, 0, 0}, {2.2f, 1.1f, 0.9f}};
// The same box as the standard head zone. It is listed apart because the "major" model is left out
// of the standard zones and would otherwise have no head to hit.
const Box MAJOR_HEAD = {NBT_HEAD, "Tete", {0, 0.9f, 0}, {0, 0, 0}, {2, 1.9f, 2}};
const Box HEAVY_HELMET = {NBT_ARMOR, "Tete", {0, 0.8f, 0}, {0, 0, 0}, {2.2f, 2.6f, 2.4f}};

// The settings of a particle cloud that hangs from a joint; the centre is relative to that joint.
struct Cloud {
    const char* texture;
    core::vector3df centre;
    f32 radius;
    u32 minPerSecond, maxPerSecond;
    video::SColor minColor, maxColor;
    core::dimension2df maxSize;
    const char* joint;
};

const Cloud GREEN_CLOUD = {"green.jpg", {0, 1, 0}, 2.0f, 15, 40, video::SColor(255, 0, 192, 0),
                           video::SColor(255, 0, 255, 0), {5, 5}, "Corps"};
const Cloud BLUE_CLOUD = {"blue_bright.jpg", {0, 0.5f, -1}, 0.3f, 15, 30,
                          video::SColor(255, 0, 0, 192), video::SColor(255, 0, 0, 255), {2, 2},
                          "Tete"};

} // namespace

Human::Human(Zarvel* zarvel)
    : NPC(zarvel), _weaponType(0), _texture(nullptr), _weapon(nullptr), _weaponNode(nullptr),
      _gunFlash(nullptr), _gunFlashTimer(0), _kTimer(0), _kTimer2(0), _kAttack(0), _step(0),
      _noLegsTimer(0), _onBack(false), _weaponDropped(false), _noVoice(false),
      _painSndPlayed(false), _pitch(1.0f), _landingWait(0)
{
    _maxHp = 40;
}

// The body's texture and mesh are shared by every human of the model: the
// scene change frees them with the rest of the scene's.
Human::~Human()
{
    // Still null for a human who was never armed or got no body; deleting null does nothing.
    delete _weapon;
}

void Human::load(core::vector3df position, int rotation)
{
    if (_path.empty())
        _path = "template_new";
    setMeshPath("models/" + _path + ".b3d");
    log("Human::load() call NPC::load_npc()");
    load_npc(position);
    log("Human::load()");
    // Without a body the character stays out of play (load_npc said why).
    if (!_node)
        return;

    _type = OT_HUMAN;
    _ai = true;

    // The skin falls back to the model's name: model "soldier" without a skin loads
    // textures/soldier.png, and with the skin "guard" textures/guard.png.
    const std::string skin = "textures/" + (_texturePath.empty() ? _path : _texturePath) + ".png";
    _texture = _driver->getTexture(skin.c_str());
    _node->setMaterialTexture(0, _texture);

    _node->setRotation(core::vector3df(0, static_cast<f32>(rotation), 0));
    _node->setScale(core::vector3df(12, 12, 12));

    Game* game = _zarvel->getGame();
    const bool arcadeMode = game && game->getArcadeMode();
    // One material for every human body of the device.
    s32& material = shaderMaterials().id("Human");
    // The id is a reference into the shared table, so the shader is compiled for the first human
    // and reused by the next. If it was refused the id stays -1, and the next human's load tries
    // again.
    if (!arcadeMode && _zarvel->getConfig()->shaders) {
        if (material == -1)
            material = addTextureShaderMaterial(_driver, "shaders/texture.frag");
        // A driver that refused the shader leaves -1: the body is drawn solid.
        _node->setMaterialType(material >= 0 ? static_cast<video::E_MATERIAL_TYPE>(material)
                                             : video::EMT_SOLID);
    } else {
        // With shaders off the shared id becomes 0, the solid material, and no longer reads as
        // unmade. Arcade mode leaves it alone, so a later load outside arcade mode can still make
        // the shader.
        if (!arcadeMode)
            material = 0;
        _node->setMaterialFlag(video::EMF_LIGHTING, true);
        _node->setMaterialFlag(video::EMF_NORMALIZE_NORMALS, true);
        _node->setMaterialFlag(video::EMF_FOG_ENABLE, true);
        if (arcadeMode)
            _node->setMaterialFlag(video::EMF_GOURAUD_SHADING, false);
        _node->setMaterialType(video::EMT_SOLID);
    }

    _node->setTransitionTime(0.3f);
    animate(1, 8, 30, true);

    if (_weaponType != 0) {
        // The Weapon object is made even if its mesh fails to load. Such a human has no visible
        // gun and no flash, but can still fire, so code that uses _weaponNode or _gunFlash must
        // test them for null.
        _weapon = new Weapon(_zarvel, 0);
        _weapon->setWeapon(_weaponType);
        scene::IAnimatedMesh* handgun = _smgr->getMesh("models/handgun.b3d");
        _weaponNode = handgun ? _smgr->addMeshSceneNode(handgun, nullptr, -1) : nullptr;
        if (_weaponNode) {
            _weapon->configureNode(_weaponNode, 0);
            _weaponNode->setPosition(_weapon->getHoldPosition());
            _weaponNode->setRotation(_weapon->getHoldRotation());
            // setParent() keeps the relative position and rotation, so the hold values set above
            // are now measured from the hand. If the joint is missing the weapon stays under the
            // scene root.
            if (scene::ISceneNode* hand = _node->getJointNode("Bras .R"))
                _weaponNode->setParent(hand);
            core::vector3df r = _weaponNode->getRotation();
            r.Y = 0;
            _weaponNode->setRotation(r);

            _gunFlash = _smgr->addBillboardSceneNode(nullptr, core::dimension2df(10, 10),
                                                     core::vector3df(0, 0, 0), -1);
            _gunFlash->setMaterialTexture(0, keptTexture(_zarvel, "textures/gunflash.png"));
            _gunFlash->setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
            _gunFlash->setSize(core::dimension2df(35, 35));
            _gunFlash->setMaterialFlag(video::EMF_LIGHTING, false);
            // Hidden until fireAtHero() shows it for a moment. As a child of the weapon it follows
            // the hand.
            _gunFlash->setVisible(false);
            _gunFlash->setParent(_weaponNode);
            _gunFlash->setPosition(_weapon->getFlashPosition());
        } else {
            log("Human::load() -> cannot load models/handgun.b3d for " + _name, true);
        }
        // A human shoots at his own pace, whatever the weapon's table says.
        int cadence = 500;
        // Automatic is tested first, so an automatic shotgun gets 250 and not 750.
        if (_weapon->getAttribute("automatic") != 0)
            cadence = 250;
        else if (_weapon->getType() == W_T_SHOTGUN)
            cadence = 750;
        else if (_weapon->getType() == W_T_SNIPER_RIFLE)
            cadence = 1000;
        _weapon->setAttribute("cadence", cadence);
    }

    if (_path == "template_mod1" || _path == "template_tei1" || _path == "lyria01")
        _pitch = 1.5f;
    else if (_path == "template_mod4")
        _pitch = 1.75f;
    else if (_path == "soldier_heavy")
        _pitch = 0.75f;

    for (const char* stem : {HUMAN_PAIN_CRY, HUMAN_DEATH_CRY}) {
        // Registers eight sounds, from "Human pain0.wav" to "Human death3.wav". cry() builds the
        // same keys, so the two must change together.
        for (int k = 0; k < HUMAN_CRY_COUNT; ++k) {
            const std::string file = stem + std::to_string(k) + ".wav";
            sceneShared().placedSound("Human " + file, file, CRY_POWER);
        }
    }

    // Must stay last: it hangs boxes on the joints of the finished body, and one skin replaces the
    // material type chosen above.
    loadSpecial();
}

void Human::loadSpecial()
{
    auto add = [this](const Box& b) {
        scene::IMeshSceneNode* cube = _smgr->addCubeSceneNode(1, nullptr, -1);
        cube->setPosition(b.position);
        cube->setRotation(b.rotation);
        cube->setScale(b.scale);
        if (scene::ISceneNode* joint = _node->getJointNode(b.joint))
            cube->setParent(joint);
        addBodyPart(b.type, cube);
    };
    auto cloud = [this](const Cloud& c) {
        scene::IParticleSystemSceneNode* ps =
            _smgr->addParticleSystemSceneNode(true, nullptr, -1);
        ps->setMaterialFlag(video::EMF_LIGHTING, true);
        ps->setMaterialFlag(video::EMF_NORMALIZE_NORMALS, true);
        ps->setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
        ps->setMaterialTexture(0, keptTexture(_zarvel, c.texture));
        scene::IParticleEmitter* em = ps->createSphereEmitter(
            c.centre, c.radius, core::vector3df(0, 0, 0), c.minPerSecond, c.maxPerSecond,
            c.minColor, c.maxColor, 100, 2000, 0, core::dimension2df(1, 1), c.maxSize);
        ps->setEmitter(em);
        // setEmitter() takes its own reference, so the one from createSphereEmitter() is given
        // back here.
        em->drop();
        if (scene::ISceneNode* joint = _node->getJointNode(c.joint))
            ps->setParent(joint);
    };

    // The armour boxes are added ahead of the standard zones further down. Keep that order, since
    // zones are listed in the order shots test them.
    if (_path == "soldier" || _path == "soldier_cap")
        add(VEST);
    if (_path == "soldier_hm") {
        add(HELMET_FRONT);
        add(HELMET_BACK);
        add(VEST);
    }
    if (_path == "major") {
        _nocturnalVision = true;
        _dontspeak = true;
        add(VEST);
        add(MAJOR_HEAD);
    }
    if (_path == "soldier_heavy") {
        _nocturnalVision = true;
        _dontspeak = true;
        _baseBP = NBT_KEVLAR;
        add(HEAVY_HELMET);
    }
    // "_nobp" anywhere in the character's name leaves out the standard zones, but not the armour
    // added above. Of the excluded models, "order_nh" and "lyria01" end with no boxes at all,
    // while "major" and "soldier_heavy" keep the ones they were given.
    if (_name.find("_nobp") == std::string::npos && _path != "order_nh" && _path != "lyria01" &&
        _path != "soldier_heavy" && _path != "major")
        for (const Box& b : STANDARD_ZONES)
            add(b);
    if (_path == "terrorist" && _texturePath == "terrorist_gvirus") {
        _immortal = true;
        _dontspeak = true;
        _analyzable = false;
        // Replaces the type load() set, so this body is drawn additively. The other virus skin
        // keeps the normal body material and is not immortal.
        _node->setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
        cloud(GREEN_CLOUD);
    }
    if (_path == "terrorist" && _texturePath == "terrorist_bvirus") {
        _nocturnalVision = true;
        _dontspeak = true;
        _analyzable = false;
        cloud(BLUE_CLOUD);
    }
    if (_path == "template_mod2" && _texturePath == "target")
        _noVoice = true;
}

CSound* Human::cry(const char* stem, int s) const
{
    return sceneShared().sound(std::string("Human ") + stem + std::to_string(s) + ".wav");
}

void Human::playCry(const char* stem, int s, bool restart)
{
    if (_noVoice || !_node)
        return;
    // An index outside 0 to 3, such as -1 or 4, becomes a random cry instead of a lookup that
    // finds nothing.
    if (s < 0 || s >= HUMAN_CRY_COUNT)
        s = random(0, HUMAN_CRY_COUNT - 1);
    CSound* sound = cry(stem, s);
    if (!sound)
        return;
    // The sound object is shared, so position and pitch still hold the last speaker's values until
    // they are overwritten here.
    sound->setPosition(_node->getPosition());
    sound->setPitch(_pitch);
    sound->play(!restart, 9876);
}

void Human::playPainSound(int s)
{
    playCry(HUMAN_PAIN_CRY, s, false);
}

void Human::playDeathSound(int s)
{
    playCry(HUMAN_DEATH_CRY, s, false);
}

// The setters come before load(), which reads them. Health, wounds, name and yaw are not carried
// over, and the copy faces yaw 0. If this human has no body, the copy is placed far below the
// level, at height -10000. The caller receives a newly allocated object.
Human* Human::copy()
{
    auto* h = new Human(_zarvel);
    h->setModel(_path);
    h->setTexture(_texturePath);
    h->setWeapon(_weaponType);
    h->load(_node ? _node->getPosition() : core::vector3df(0, -10000, 0), 0);
    return h;
}

} // namespace object
