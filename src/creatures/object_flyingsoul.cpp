#include "creatures/object_flyingsoul.h"

#include "core/libs.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "scene/scene.h"

#include <cmath>

using namespace irr;

namespace object {

namespace {

// Solid, and the same in arcade mode.
const CreatureLook LOOK = {"FlyingSoul", "shaders/redflash.frag", true, true, true,
                           video::EMT_SOLID, false};
// The souls' black blood; its splats never stay for good.
const CreatureBlood BLOOD = {
    false, false, false,
    {0.01f, {0.1f, 0.1f, 0.1f}, 1000, 0xFF000000, 0xFF000000, 5, 500, 45, 0.2f, 3.5f},
    {10, {0.1f, 0.1f, 0.1f}, 1000, 0xFF000000, 0xFF000000, 5, 500, 180, 0.2f, 3.5f},
    nullptr, true, "textures/blackbloodsplat.png", nullptr, false};
// Its name and word on the analyzer are no language of ours.
const LangText NAME(L"L?(3GI4O!-", L"L?(3GI4O!-");
const wchar_t* const WORD = L"?F?4/!??";
const video::SColor WORD_COLOUR(0xC0808080);
const int DODGE = 8;

// The pursuit: the sight line runs between chests; nearer than this it
// attacks; it closes in at this speed (units per second), never sinking
// below the floor of its flight.
const core::vector3df CHEST(0, 48, 0);
const f32 ATTACK_RANGE = 384;
const f32 FLIGHT_SPEED = 200;
const f32 LOWEST = 128;
// The jump: a chance every so often (ms), and a dodge's reach.
const float JUMP_PERIOD = 2000;
const int DODGE_REACH = 64;

} // namespace

FlyingSoul::FlyingSoul(Zarvel* zarvel) : Soul(zarvel), _trailEffect(nullptr)
{
    setMeshPath("flyingsoul.b3d");
    _maxHp = FLYINGSOUL_MAX_HP;
}

void FlyingSoul::load(core::vector3df position, int rotation,
                      const std::vector<core::vector3df>& path)
{
    _a = path;
    _dodge = DODGE;
    if (!loadSoul(position, rotation, LOOK, BLOOD))
        return;
    _ai = true;
    // It floats where it is put.
    if (_sceneCollision)
        _sceneCollision->setGravity(core::vector3df(0, 0, 0));

    // Black smoke left behind it: the particles stay where they are born.
    _trailEffect = _smgr->addParticleSystemSceneNode(true, nullptr, -1);
    for (u32 i = 0; i < _trailEffect->getMaterialCount(); ++i) {
        video::SMaterial& m = _trailEffect->getMaterial(i);
        m.MaterialType = video::EMT_SOLID;
        m.Lighting = false;
        m.FogEnable = true;
    }
    _trailEffect->setMaterialTexture(0, _driver->getTexture("black.jpg"));
    _trailEffect->setParent(boneNode("corps"));
    scene::IParticleEmitter* smoke = _trailEffect->createSphereEmitter(
        core::vector3df(0, 1, 0), 2, core::vector3df(0, 0, 0), 100, 200,
        video::SColor(0xFF000000), video::SColor(0xFF000000), 100, 2000, 0,
        core::dimension2df(1, 1), core::dimension2df(4, 4));
    _trailEffect->setEmitter(smoke);
    smoke->drop();
}

void FlyingSoul::draw()
{
    if (beginSoulFrame())
        return;
    drawEyes();
    if (_hp < 1) {
        // Gone at once, eyes and smoke with it; the death plays unseen.
        _node->setVisible(false);
        drawDeath(0, 40, 48, 15);
        return;
    }
    if (_status != OS_WOUNDED && _status != OS_DODGE)
        pursue();
    jump();
    drawStatus();
}

void FlyingSoul::pursue()
{
    const core::vector3df hero = heroPosition();
    const core::vector3df me = _node->getPosition();
    Scene* scene = currentScene();
    core::vector3df hit;
    core::triangle3df triangle;
    scene::ISceneNode* hitNode = nullptr;
    const bool hidden =
        scene && scene->getSelector() &&
        _smgr->getSceneCollisionManager()->getCollisionPoint(
            core::line3df(hero + CHEST, me + CHEST), scene->getSelector(), hit, triangle,
            hitNode);
    if (hidden) {
        _status = OS_FLY;
        if (_player)
            faceNode(_player->getNode());
        return;
    }
    if (hero.getDistanceFrom(me) < ATTACK_RANGE) {
        _status = OS_ATTACK;
        return;
    }
    core::vector3df d = (hero - me).normalize();
    if (me.Y < LOWEST)
        d.Y = 0;
    _node->setPosition(me + d * FLIGHT_SPEED * _dTime);
    int heading = static_cast<int>(std::atan2(d.X, d.Z) * 180.0f / core::PI);
    if (heading < 0)
        heading += 360;
    alignToAngle(heading);
    _status = OS_FLY;
}

void FlyingSoul::jump()
{
    _uTime += _zarvel->getDeltaTime();
    if (_uTime <= JUMP_PERIOD)
        return;
    if (random(0, 2) == 0 && !_a.empty())
        _node->setPosition(_a[random(0, static_cast<int>(_a.size()) - 1)]);
    _uTime = 0;
}

void FlyingSoul::drawStatus()
{
    switch (_status) {
    case OS_FLY:
        animate(91, 95, 10, true);
        resetAttack();
        break;
    case OS_ATTACK:
        drawAttack();
        break;
    case OS_WOUNDED:
        drawRecoil(OS_FLY);
        break;
    case OS_DODGE: {
        const int z = random(-DODGE_REACH, DODGE_REACH);
        const int y = random(-DODGE_REACH, DODGE_REACH);
        const int x = random(-DODGE_REACH, DODGE_REACH);
        core::vector3df p = _node->getPosition() +
                            core::vector3df(static_cast<f32>(x), static_cast<f32>(y),
                                            static_cast<f32>(z));
        if (p.Y < LOWEST)
            p.Y = LOWEST;
        _node->setPosition(p);
        _status = OS_FLY;
        break;
    }
    default:
        break;
    }
}

AnlzInfo* FlyingSoul::getAnalyzerInfo()
{
    AnlzInfo* info = analyzerAnswer(NAME, core::vector3df(0, 16, 0), false, "Tete");
    // Its strength is not for the analyzer to read.
    info->hp = 0;
    info->maxHp = 0;
    info->info = WORD;
    info->infoColor = WORD_COLOUR;
    info->count = 2;
    return info;
}

} // namespace object
