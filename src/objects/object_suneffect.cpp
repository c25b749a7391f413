/*
 * Works out the sun's glare for the current frame and hands it to the HUD. draw() calls
 * getGlare(), which projects the sun onto the screen, gives up if the point is off the view or a
 * ray from the camera meets the level, and then rates the point with strength(). A frame without
 * glare sends the HUD nothing.
 */
#include "objects/object_suneffect.h"

#include "core/game.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace object {

SunEffect::SunEffect(Zarvel* zarvel)
    : Object(zarvel), _position(0, 0, 0),
      _width(static_cast<int>(_driver->getScreenSize().Width)),
      _height(static_cast<int>(_driver->getScreenSize().Height))
{
}

void SunEffect::load(irr::core::vector3df position)
{
    log("SunEffect::load()");
    _position = position;
}

int SunEffect::strength(irr::core::position2di point, int width, int height)
{
    const int halfWidth = width / 2;
    // A width below 2 would make the division below divide by zero.
    if (halfWidth <= 0)
        return 0;
    const float dx = static_cast<float>(point.X - halfWidth);
    const float dy = static_cast<float>(point.Y - height / 2);
    const long long d = static_cast<long long>(std::sqrt(dx * dx + dy * dy));
    // On an 800 by 600 screen, a sun at (600, 300) is 200 pixels from the centre, so 100 - 100 *
    // 200 / 400 gives 50.
    const long long s = 100 - 100 * d / halfWidth;
    return static_cast<int>(std::min(100LL, std::max(0LL, s)));
}

bool SunEffect::getGlare(int& factor, irr::core::position2di& point) const
{
    irr::scene::ICameraSceneNode* camera = _smgr->getActiveCamera();
    if (!camera)
        return false;
    irr::scene::ISceneCollisionManager* collision = _smgr->getSceneCollisionManager();
    point = collision->getScreenCoordinatesFrom3DPosition(_position, camera);
    // Irrlicht returns far negative coordinates for a point behind the camera, so this test drops
    // a sun behind the view too.
    if (point.X <= 0 || point.X >= _width || point.Y <= 0 || point.Y >= _height)
        return false;

    Game* game = _zarvel->getGame();
    SceneHandler* handler = game ? game->getSceneHandler() : nullptr;
    Scene* scene = handler ? handler->getScene() : nullptr;
    irr::scene::ITriangleSelector* selector = scene ? scene->getSelector() : nullptr;
    // Without a selector there is no geometry to test, and the sun counts as unobstructed.
    if (selector) {
        const irr::core::line3df ray(camera->getAbsolutePosition(), _position);
        irr::core::vector3df hit;
        irr::core::triangle3df triangle;
        irr::scene::ISceneNode* node = nullptr;
        if (collision->getCollisionPoint(ray, selector, hit, triangle, node))
            return false;
    }

    factor = strength(point, _width, _height);
    return true;
}

void SunEffect::draw()
{
    if (!_active)
        return;
    int factor = 0;
    irr::core::position2di point;
    if (!getGlare(factor, point))
        return;
    std::printf("FACTOR : %d\n", factor);
    if (Game* game = _zarvel->getGame())
        if (HUDManager* hud = game->getHUD())
            hud->setSunEffect(factor, point);
}

} // namespace object
