/*
 * Crawls a small creature about in legs of random heading with pauses between, and flattens it
 * into a splat once a moving hero comes within BUG_SQUASH_DISTANCE. draw() does both, on the node
 * that load() made; squash() clears _active, so later frames stop before the radar dot, the crawl
 * and the squash test.
 */
#include "creatures/object_bug.h"

#include "core/libs.h"
#include "core/zarvel.h"
#include "player/player.h"

using namespace irr;

namespace object {

namespace {

const RadarDot DOT = {0xFF806040, 2};
const int CRAWL_SPEED = 20;
// The splat lies flat where the bug was.
const core::vector3df SPLAT_SCALE(12, 1, 12);

} // namespace

Bug::Bug(Zarvel* zarvel) : Creature(zarvel), _move(0), _angle(0)
{
    setMeshPath("models/bug.b3d");
    _maxHp = 1;
    _boundingBox = core::vector3df(4, 4, 4);
}

void Bug::load(core::vector3df position, int size, const std::string& texture)
{
    const int s = size == 0 ? random(4, 10) : size;
    if (!loadBareBody(position, static_cast<f32>(s)))
        return;
    // On the ground and stopped by walls.
    addSceneCollision();
    insectLook(false);
    applyTexture(texture == "null" ? "textures/bug0.png" : texture.c_str());
}

void Bug::draw()
{
    wiresUnderXRay();
    if (!_active || !_node)
        return;
    _dTime = _zarvel->getDeltaTime() * 0.001f;
    addRadarDot(DOT);
    // Stopped time also skips the squash test below, so a hero walking over a frozen bug leaves it
    // whole.
    if (timeStopped())
        return;

    if (legOver()) {
        _move = drawLeg();
        // A pause keeps the old _angle; only a moving leg draws a new heading, 0 to 359.
        if (_move != 0)
            _angle = random(0, 359);
    }
    if (_move != 0) {
        alignToAngle(_angle);
        move(0, CRAWL_SPEED);
    }

    scene::ISceneNode* hero = _player ? _player->getNode() : nullptr;
    if (hero && !_player->getState(STA_STAND) &&
        _node->getPosition().getDistanceFrom(hero->getPosition()) < BUG_SQUASH_DISTANCE)
        squash();
}

void Bug::squash()
{
    _node->setScale(SPLAT_SCALE);
    for (u32 i = 0; i < _node->getMaterialCount(); ++i) {
        video::SMaterial& m = _node->getMaterial(i);
        m.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
        m.Lighting = true;
    }
    applyTexture("insbloodsplat.png");
    _active = false;
    removeSceneCollision();
}

} // namespace object
