/*
 * Builds the soul's body, eyes, projectile pool and two sounds, then runs one frame of its
 * behaviour at each draw. After the common frame work, draw sets the eyes, gives way to death if
 * it is under way, and otherwise follows _status. OS_ATTACK leads to drawAttack, where _attack and
 * _attackTimer form a small cycle: wait, choose, then throw or stare. Standing, moving, running
 * and recoiling put _attack back to SA_WAIT. loadSoul fills the pool that createProjectile draws
 * on, and an inactive projectile counts as free.
 */
#include "creatures/object_soul.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "objects/object_projectile.h"
#include "player/player.h"
#include "scene/scene.h"

using namespace irr;

namespace object {

namespace {

// Drawn with additive light in every mode.
const CreatureLook LOOK = {"Soul", "shaders/redflash.frag", true, true, true,
                           video::EMT_TRANSPARENT_ADD_COLOR, true};
// Black blood; its splats stay for good at the highest decals setting.
const CreatureBlood BLOOD = {
    false, false, false,
    {0.01f, {0.1f, 0.1f, 0.1f}, 1000, 0xFF000000, 0xFF000000, 5, 500, 45, 0.2f, 3.5f},
    {10, {0.1f, 0.1f, 0.1f}, 1000, 0xFF000000, 0xFF000000, 5, 500, 180, 0.2f, 3.5f},
    nullptr, true, "blackbloodsplat.png", "black.jpg", true};
const LangText NAME(L"Soul", L"Soul");
// No soul shows on the radar, dead or alive.
const RadarDot NO_DOT = {0, 0};
const f32 SCALE = 12.0f;
const char* const TEXTURE = "soul.png";

// The eyes: glows on the head.
const char* const GLOW = "bbflash.png";
const core::vector3df EYE_PLACE[2] = {{-0.4f, 0.7f, -1.3f}, {0.4f, 0.7f, -1.3f}};
const f32 EYE_SIZE = 35;
const video::SColor EYE_COLOUR(0xFFFF0000);
// The projectiles: glows flying at 0.75 units per ms from above the body,
// bursting into a purple explosion where they land.
const f32 PROJECTILE_SIZE = 40;
const video::SColor PROJECTILE_COLOUR(0x00C00030);
const float PROJECTILE_SPEED = 0.75f;
const float PROJECTILE_RADIUS = 5;
const int PROJECTILE_POWER = 2;
const core::vector3df LAUNCH_HEIGHT(0, 32, 0);
const video::SColor BLAST_COLOUR(0x00800030);
const int BLAST_POWER = 20;
const int BLAST_RADIUS = 256;
const f32 THROW_SOUND_POWER = 512;
const f32 STARE_SOUND_POWER = 2048;

// The attacks' timing (ms) and frames.
const float WAIT_CHOICE = 1000;
const float DRAIN_PERIOD = 250;
// Frames 50 to 59 at 15 a second put the release 0.6 s into the throw; the last frame, 64, comes
// about 0.93 s after the start.
const int THROW_FIRST = 50, THROW_RELEASE = 59, THROW_LAST = 64, THROW_FPS = 15;
const int THROW_SPREAD = 16;
const core::vector3df AIM_HEIGHT(0, 32, 0);
const int RECOIL_FIRST = 30, RECOIL_LAST = 38, RECOIL_FPS = 45, RECOIL_SPEED = 100;

// Makes an unlit billboard with no parent, at the origin, for the caller to place. The eyes are
// then hung on the head, while a projectile's light is handed to the projectile.
scene::IBillboardSceneNode* glow(scene::ISceneManager* smgr, video::IVideoDriver* driver,
                                 f32 size, video::SColor colour)
{
    scene::IBillboardSceneNode* b = smgr->addBillboardSceneNode(
        nullptr, core::dimension2df(10, 10), core::vector3df(0, 0, 0), -1);
    for (u32 i = 0; i < b->getMaterialCount(); ++i) {
        b->getMaterial(i).MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
        b->getMaterial(i).Lighting = false;
    }
    b->setMaterialTexture(0, driver->getTexture(GLOW));
    b->setSize(core::dimension2df(size, size));
    b->setColor(colour);
    return b;
}

} // namespace

Soul::Soul(Zarvel* zarvel)
    : Creature(zarvel), _eye{nullptr, nullptr}, _attackTimer(0), _attack(SA_WAIT),
      _projectileSound(nullptr), _eyeAttackSound(nullptr)
{
    setMeshPath("soul.b3d");
    _maxHp = SOUL_MAX_HP;
    _specificBlood = true;
}

void Soul::load(core::vector3df position, int rotation)
{
    if (loadSoul(position, rotation, LOOK, BLOOD))
        _ai = true;
}

bool Soul::loadSoul(core::vector3df position, int rotation, const CreatureLook& look,
                    const CreatureBlood& blood)
{
    // A failed body ends the load here, before there are eyes, pool or sounds, and load then
    // leaves _ai alone.
    if (!loadBody(position, SCALE))
        return false;
    // Its light is drawn at one size, as near as far.
    _driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
    applyTexture(TEXTURE);
    // The flag belongs to the driver and would affect every texture loaded later, so it goes back
    // on at once, whatever it was before.
    _driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, true);
    _node->setRotation(core::vector3df(0, static_cast<f32>(rotation), 0));
    applyLook(look);
    _node->setTransitionTime(0.3f);
    setStartAnimation(1, 8, 7, true);
    applyBlood(blood);

    scene::ISceneNode* head = boneNode("tete");
    for (int i = 0; i < 2; ++i) {
        _eye[i] = glow(_smgr, _driver, EYE_SIZE, EYE_COLOUR);
        _eye[i]->setParent(head);
        _eye[i]->setPosition(EYE_PLACE[i]);
        _eye[i]->setVisible(false);
    }

    // The pool lives in the scene, which deletes it with its other objects.
    if (Scene* scene = currentScene()) {
        // Without a current scene the pool stays empty and createProjectile does nothing.
        for (int i = 0; i < SOUL_PROJECTILES; ++i) {
            scene::IBillboardSceneNode* light =
                glow(_smgr, _driver, PROJECTILE_SIZE, PROJECTILE_COLOUR);
            auto* p = new Projectile(_zarvel);
            p->load(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), PROJECTILE_SPEED,
                    PROJECTILE_RADIUS, PROJECTILE_POWER, light);
            Explosion blast;
            blast.color = BLAST_COLOUR;
            blast.power = BLAST_POWER;
            blast.radius = BLAST_RADIUS;
            blast.flash = true;
            p->setExplosion(blast);
            // Each one is loaded in full now, then parked inactive and hidden; createProjectile
            // undoes both when it lends it out.
            p->setActive(false);
            light->setVisible(false);
            scene->getObject()->push_back(p);
            _projectile.push_back(p);
        }
    }

    _projectileSound = addOwnSound("soul_projectile.wav", THROW_SOUND_POWER);
    _eyeAttackSound = addOwnSound("soul_eyeattack.wav", STARE_SOUND_POWER);
    // It sees in the dark.
    _nocturnalVision = true;
    return true;
}

void Soul::createProjectile(core::vector3df target)
{
    for (Projectile* p : _projectile) {
        if (p->getActive())
            continue;
        p->setActive(true);
        p->getNode()->setVisible(true);
        p->getNode()->setPosition(_node->getPosition() + LAUNCH_HEIGHT);
        p->setTarget(target);
        return;
    }
}

void Soul::draw()
{
    // beginFrame is called first, so a stunned soul still gets its frame work, but its eyes, death
    // and status are not handled in that frame.
    if (beginFrame(NO_DOT, NO_DOT) || _stunned)
        return;
    drawEyes();
    if (drawDeath(SOUL_POINTS, 40, 48, 15))
        return;
    switch (_status) {
    case OS_STAND:
        _ai = true;
        animate(1, 8, 7, true);
        // Leaving the attack cancels a throw or stare but keeps _attackTimer. A stare broken off
        // at 180 ms therefore leaves about 180 ms to wait when the soul attacks again.
        _attack = SA_WAIT;
        break;
    case OS_MOVE_FORWARD:
        _ai = true;
        animate(10, 28, 30, true);
        _attack = SA_WAIT;
        break;
    case OS_RUN:
        _ai = true;
        animate(160, 178, 35, true);
        _attack = SA_WAIT;
        break;
    case OS_WOUNDED:
        _ai = false;
        drawRecoil(OS_STAND);
        break;
    case OS_ATTACK:
        _ai = true;
        drawAttack();
        break;
    default:
        break;
    }
}

void Soul::drawEyes()
{
    // Judged from the status and attack as the previous frame left them: a stare chosen later in
    // this draw lights the eyes in the next one.
    const bool staring = _status == OS_ATTACK && _attack == SA_EYES;
    for (scene::IBillboardSceneNode* eye : _eye)
        if (eye)
            eye->setVisible(staring);
    if (staring)
        _eyeAttackSound->play(true, CSOUND_LOOP);
    else
        _eyeAttackSound->stop();
}

void Soul::drawRecoil(int settled)
{
    // The animation does not loop, so it comes to rest on its last frame, which the test below
    // waits for. Eight frames at 45 a second take about 0.18 s.
    animate(RECOIL_FIRST, RECOIL_LAST, RECOIL_FPS, false);
    move(180, RECOIL_SPEED);
    _attack = SA_WAIT;
    if (frame() == RECOIL_LAST)
        _status = settled;
}

void Soul::drawAttack()
{
    if (_player)
        faceNode(_player->getNode());
    const float dt = _zarvel->getDeltaTime();
    if (_attack == SA_WAIT) {
        if (_attackTimer >= 0) {
            _attackTimer -= dt;
            return;
        }
        // The number drawn is the SOUL_ATTACK value itself: 0 waits again, 1 to 4 all mean the
        // same throw, which weights the choice towards it, and 5 is the stare.
        _attack = random(0, 5);
        if (_attack == SA_WAIT) {
            // This frame is already counted: with dt at 16 the wait starts from 984. The timer
            // must fall below zero before the next choice, and a throw does not touch it, so the
            // choice after a throw comes without a new wait.
            _attackTimer = WAIT_CHOICE - dt;
            return;
        }
    }
    // SA_THROWN comes here too, so that the animation can play to its end after the launch.
    if (_attack != SA_EYES) {
        drawThrow();
        return;
    }
    animate(1, 8, 7, true);
    Game* game = _zarvel->getGame();
    if (game && game->getHUD())
        game->getHUD()->setSoulEffect(true);
    // A stare has no end of its own: it lasts until a change of status resets _attack.
    _attackTimer += dt;
    if (_attackTimer > DRAIN_PERIOD) {
        // The stare goes through any outfit, without the hit's sound.
        if (_player)
            _player->remHp(1, false, true);
        // The excess over the period is dropped and a frame takes one point at most. From zero,
        // frames of 100 ms give 100, 200, 300, so the point goes at 300 ms.
        _attackTimer = 0;
    }
}

void Soul::drawThrow()
{
    animate(THROW_FIRST, THROW_LAST, THROW_FPS, false);
    // A slow frame can jump past 59, hence the >=; SA_THROWN then keeps the remaining frames from
    // launching again.
    if (frame() >= THROW_RELEASE && _attack != SA_THROWN) {
        const int r1 = random(-THROW_SPREAD, THROW_SPREAD);
        const int r2 = random(-THROW_SPREAD, THROW_SPREAD);
        const int r3 = random(-THROW_SPREAD, THROW_SPREAD);
        // The hero's place is read at the release, not at the start of the throw. Each axis has
        // its own random offset, so the targets fill a box reaching 16 units each way round a
        // point 32 above him.
        const core::vector3df target =
            heroPosition() + AIM_HEIGHT +
            core::vector3df(static_cast<f32>(r1), static_cast<f32>(r2), static_cast<f32>(r3));
        _projectileSound->play(false, CSOUND_LOOP);
        createProjectile(target);
        _attack = SA_THROWN;
    }
    if (frame() == THROW_LAST) {
        animate(1, 8, 7, true);
        _attack = SA_WAIT;
    }
}

AnlzInfo* Soul::getAnalyzerInfo()
{
    return analyzerAnswer(NAME, core::vector3df(0, 16, 0), true, "Tete");
}

} // namespace object
