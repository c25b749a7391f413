/*
 * Drives two walking plants by their distance from the hero, as flowerDistance() measures it. The
 * small one picks its band afresh in keepDistance(), unless it is dying or still recoiling from a
 * hit. The large one first acts on the _status left by the frame before, then chooses the next
 * from the distance and lastly from its hit points, so a new state shows one frame later. In both,
 * load() comes before draw(), as it makes the node and the sounds that draw() uses.
 */
#include "creatures/object_flowr.h"

#include "core/csound.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "player/player.h"

using namespace irr;

namespace object {

namespace {

const CreatureLook FLOWR_LOOK = {"Flowr", "shaders/texture.frag", true, true, true};
// The flowra's own programs, untextured: its parts' colours alone.
const CreatureLook FLOWRA_LOOK = {"Flowra", "shaders/flowra.frag", true, true, true};

// Black sap, its splats on the level: a spray from the wound, wider for
// a shotgun's hit.
const BloodJet FLOWR_JET = {0.01f, {0.05f, 0.15f, 0.05f}, 700, 0xFF000000, 0xFF000000,
                            150, 300, 180, 0.2f, 3.5f};
const BloodJet FLOWR_SHOTGUN_JET = {10, {0.05f, 0.15f, 0.05f}, 700, 0xFF000000, 0xFF000000,
                                    150, 300, 180, 0.2f, 3.5f};
const BloodJet FLOWRA_JET = {0.01f, {0.05f, 0.15f, 0.05f}, 700, 0xFF000000, 0xFF000000,
                             250, 400, 180, 0.2f, 4.5f};
const BloodJet FLOWRA_SHOTGUN_JET = {10, {0.05f, 0.15f, 0.05f}, 700, 0xFF000000, 0xFF000000,
                                     250, 400, 180, 0.2f, 4.5f};
const CreatureBlood FLOWR_SAP = {false, true, false, FLOWR_JET, FLOWR_SHOTGUN_JET, nullptr,
                                 true, "blackbloodsplat.png", "blackbloodsplat.png", false};
const CreatureBlood FLOWRA_SAP = {false, true, false, FLOWRA_JET, FLOWRA_SHOTGUN_JET, nullptr,
                                  true, "blackbloodsplat.png", "blackbloodsplat.png", false};
const char* const SAP = "textures/blacksap.png";

const f32 FLOWR_SCALE = 3.0f;
const f32 FLOWRA_SCALE = 5.0f;
const f32 STEP_POWER = 128.0f;
const f32 BREATH_POWER = 192.0f;
const int WALK_SPEED = 65;
const int BACK_SPEED = 75;
const int HURT_SPEED = 95;
const f32 REACH_RADIUS = 24.0f;
// The bite's frames where the jaws close.
const f32 FIRST_JAWS = 49;
const f32 SECOND_JAWS = 64;

} // namespace

// Gives 0 without a player or a flower, which Flowra::draw() reads as within biting reach.
float flowerDistance(Player* player, scene::ISceneNode* flower)
{
    if (!player || !flower)
        return 0;
    return player->getLine(flower->getPosition(), false, 16).getLength();
}

// --- the flowr ------------------------------------------------------------------

Flowr::Flowr(Zarvel* zarvel) : Creature(zarvel), _footStep(nullptr)
{
    setMeshPath("models/flowr.b3d");
    _maxHp = 20;
}

void Flowr::load(core::vector3df position)
{
    _specificBlood = true;
    if (!loadBody(position, FLOWR_SCALE))
        return;
    applyLook(FLOWR_LOOK);
    applyTexture("textures/gray10.jpg");
    _node->setTransitionTime(0.3f);
    applyBlood(FLOWR_SAP);
    // Comes after applyBlood(), so that the sap is the texture left in slot 0 of the effect.
    if (_bloodEffect)
        _bloodEffect->setMaterialTexture(0, _driver->getTexture(SAP));
    _footStep = addOwnSound("flowr_step.wav", STEP_POWER);
}

void Flowr::draw()
{
    if (_killed) {
        draw_npc();
        endKilledFromOutside();
        _status = OS_KILLED;
        return;
    }
    // Stop-time holds the others, not the flowers.
    if (baseUpdate(false))
        return;

    if (drawDeath(0, 60, 88, 30)) {
        // Taking the emitter away stops new sap, while the drops already in the air live out their
        // time.
        if (_bloodEffect)
            _bloodEffect->setEmitter(nullptr);
        return;
    }
    // The return keeps keepDistance() from overwriting OS_WOUNDED before the clip, played once,
    // comes to rest on frame 58 and stop() clears the status.
    if (_status == OS_WOUNDED) {
        // Hit: it backs off until the hurt frames end.
        animate(50, 58, 65, false);
        move(180, HURT_SPEED);
        if (frame() == 58)
            stop();
        return;
    }
    keepDistance(flowerDistance(_player, _node));
}

// Sorts the distance into bands: 600 or 200 stands, 300 walks up, 100 backs away still facing him.
// The first test takes everything over 500, so the second needs only the lower bound, and exactly
// 500 still walks.
void Flowr::keepDistance(float d)
{
    if (d > FLOWR_FAR || (d > FLOWR_CLOSE && d < FLOWR_KEEP)) {
        stop();
        animate(1, 28, 15, true);
    } else if (d > FLOWR_KEEP) {
        start();
        faceNode(_player->getNode());
        animate(30, 48, 30, true);
        _footStep->play(true, 150);
        move(0, WALK_SPEED);
    } else if (d < FLOWR_CLOSE) {
        start_reverse();
        faceNode(_player->getNode());
        animate(30, 48, 40, true);
        _footStep->play(true, 125);
        move(180, BACK_SPEED);
    }
    // Exactly at 170 or 220 it keeps what it was doing.
}

// --- the flowra -----------------------------------------------------------------

Flowra::Flowra(Zarvel* zarvel)
    : Creature(zarvel), _reachNode(nullptr), _footStep(nullptr), _breathe(nullptr),
      _bitten{false, false}
{
    setMeshPath("models/flowra.b3d");
    _maxHp = 80;
}

void Flowra::load(core::vector3df position)
{
    _specificBlood = true;
    _boundingBox = core::vector3df(20, 32, 20);
    if (_zarvel->getConfig()->debug) {
        scene::IMeshSceneNode* sphere = _smgr->addSphereSceneNode(REACH_RADIUS, 16);
        sphere->setScale(core::vector3df(1, 1.5f, 1));
        sphere->setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
        sphere->setMaterialFlag(video::EMF_WIREFRAME, true);
        video::SMaterial& m = sphere->getMaterial(0);
        m.AmbientColor = m.DiffuseColor = m.SpecularColor = video::SColor(0);
        m.EmissiveColor = video::SColor(0x00200000);
        _reachNode = sphere;
    }
    if (!loadBody(position, FLOWRA_SCALE))
        return;
    applyLook(FLOWRA_LOOK);
    _node->setMaterialFlag(video::EMF_LIGHTING, true);
    // The node is scaled by 5, which stretches the normals too; without this flag the lighting
    // would come out wrong.
    _node->setMaterialFlag(video::EMF_NORMALIZE_NORMALS, true);
    if (_zarvel->getConfig()->shaders)
        _node->setMaterialFlag(video::EMF_GOURAUD_SHADING, false);
    _node->setTransitionTime(0.3f);
    applyBlood(FLOWRA_SAP);
    if (_bloodEffect)
        _bloodEffect->setMaterialTexture(0, _driver->getTexture(SAP));
    _footStep = addOwnSound("flowr_step.wav", STEP_POWER);
    _breathe = addOwnSound("flowra.wav", BREATH_POWER);
}

bool Flowra::getBodyShown() const
{
    return _node && _node->isVisible();
}

void Flowra::draw()
{
    if (_killed) {
        // Its body lies a while, then leaves the scene.
        if (_uTime > 0) {
            // Counts down from the 10000 ms set in the OS_KILLED case; at 20 ms a frame the body
            // goes after 500 frames.
            _uTime -= _zarvel->getDeltaTime();
            if (_uTime <= 0 && _node) {
                _uTime = 0;
                _node->setVisible(false);
            }
        }
        return;
    }
    if (baseUpdate(false))
        return;

    scene::ISceneNode* hero = _player ? _player->getNode() : nullptr;
    switch (_status) {
    // Reached the frame after the hit points ran out. Setting _killed sends later frames to the
    // countdown above, so the body's time is set only once.
    case OS_KILLED:
        _uTime = FLOWRA_BODY_TIME;
        if (_reachNode)
            _reachNode->setVisible(false);
        _killed = true;
        break;
    case OS_WOUNDED:
        _status = OS_STAND;
        _breathe->play(true, 1000);
        break;
    case OS_STAND:
        faceNode(hero);
        animate(1, 18, 5, true);
        break;
    case OS_MOVE_FORWARD:
        faceNode(hero);
        animate(20, 38, 20, true);
        move(0, WALK_SPEED);
        _footStep->play(true, 400);
        break;
    case OS_ATTACK:
        faceNode(hero);
        animate(40, 65, 20, true);
        bite();
        break;
    default:
        break;
    }

    // At 600 it stands, at 300 it walks up, at 50 it bites, and at exactly 70 the status stays as
    // it was. The test for OS_KILLED keeps the distance from reviving a dead flower.
    if (_status != OS_KILLED) {
        const float d = flowerDistance(_player, _node);
        if (d > FLOWRA_FAR)
            _status = OS_STAND;
        else if (d > FLOWRA_REACH)
            _status = OS_MOVE_FORWARD;
        else if (d < FLOWRA_REACH)
            _status = OS_ATTACK;
    }
    // Comes after the distance rule so that death overrules it. The player collision goes now, so
    // the body does not block the hero while it lies there.
    if (_hp < 1) {
        _status = OS_KILLED;
        removePlayerCollision();
        if (_bloodEffect)
            _bloodEffect->setEmitter(nullptr);
    }
    if (_reachNode)
        _reachNode->setPosition(_node->getPosition() + core::vector3df(0, 32, 0));
}

void Flowra::bite()
{
    // The jaws close past frames 49 and 64: one hit point each time, however
    // many frames fall in the window and however long the frame. A new bite
    // starts when the loop comes round.
    const f32 f = _node->getFrameNr();
    // The attack loop runs from frame 40 to 65, so a new round clears both flags on its way to the
    // first window.
    if (f <= FIRST_JAWS)
        _bitten[0] = _bitten[1] = false;
    // The two windows are separate tests, not an else: a jump from frame 48 to 64.5 in one draw
    // passes both and costs the hero 2 points at once.
    if (f > FIRST_JAWS && !_bitten[0]) {
        _bitten[0] = true;
        if (_player)
            _player->remHp(1, true, false);
    }
    if (f > SECOND_JAWS && !_bitten[1]) {
        _bitten[1] = true;
        if (_player)
            _player->remHp(1, true, false);
        // Holds only until the distance rule in draw(): within 70 units the status is OS_ATTACK
        // again in this same frame and the loop goes on.
        _status = OS_STAND;
    }
}

} // namespace object
