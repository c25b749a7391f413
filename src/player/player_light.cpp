// How the hero shows himself: how lit he is and how loud, for the AI's
// sight and hearing, and the line along which he aims.
#include "player/player.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/libs.h"
#include "core/saturating.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/weapon.h"
#include "scene/linehit.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

#include <algorithm>
#include <cmath>

using namespace irr;

namespace {

// Lights farther than this from the eye do not light him.
const float LIGHT_REACH = 1024.0f;
// How many of the nearest lights count.
const int LIGHT_SLOTS = 4;
// A light closer than this to the eye counts as this far, so that a light
// at the eye lights him a great deal rather than infinitely.
const float LIGHT_MIN_DISTANCE = 1.0f;
// The aim line's length before the spread.
const float SIGHT_LENGTH = 4000.0f;

bool parked(const core::vector3df& p)
{
    return p.equals(SCENE_PARKED_LIGHT, 0.000001f);
}

// Whether the straight way between the two points is open.
bool clearRay(scene::ISceneCollisionManager* collision, scene::ITriangleSelector* selector,
              const core::vector3df& from, const core::vector3df& to)
{
    return !lineHits(collision, selector, core::line3d<f32>(from, to));
}

// An 8-bit channel of a colour component (0..1).
int channel(f32 c)
{
    if (!(c > 0.0f))
        return 0;
    if (c >= 1.0f)
        return 255;
    return static_cast<int>(c * 255.0f);
}

} // namespace

void Player::setLightFactor()
{
    if (_inv->getUsedPower() == PWR_INVISIBLE) {
        _lightFactor = 0;
        _transparent = true;
        return;
    }

    // The scene made every light there is: its list, not a search of the
    // scene graph every frame.
    Scene* scene = _game->getSceneHandler()->getScene();
    const std::vector<scene::ILightSceneNode*> noLights;
    const std::vector<scene::ILightSceneNode*>& lights = scene ? scene->getLights() : noLights;
    scene::ITriangleSelector* selector = scene ? scene->getLightSelector() : nullptr;
    scene::ISceneCollisionManager* collision = _smgr->getSceneCollisionManager();

    core::vector3df eye = _node->getPosition() + core::vector3df(0, 50, 0);
    if (_stance == STA_C_CROUCHING)
        eye.Y -= 26;
    else if (_stance == STA_C_LYING_DOWN)
        eye.Y -= 24;

    float distance[LIGHT_SLOTS];
    float divisor[LIGHT_SLOTS];
    std::fill(distance, distance + LIGHT_SLOTS, LIGHT_REACH);
    std::fill(divisor, divisor + LIGHT_SLOTS, 1.0f);
    float sun = 0.0f;
    core::line3d<f32> sunRay(core::vector3df(0, 0, 0), core::vector3df(1, 1, 1));

    // Each light's way is tested once, when a pass first needs it.
    _lightRays.assign(lights.size(), 0);
    auto open = [&](std::size_t i, const core::vector3df& position) {
        if (_lightRays[i] == 0)
            _lightRays[i] = clearRay(collision, selector, eye, position) ? 1 : 2;
        return _lightRays[i] == 1;
    };

    // Each pass settles the next slot with the nearest light still free of
    // obstacles; lights at the same distance share one slot.
    const std::size_t passes = std::min<std::size_t>(lights.size(), LIGHT_SLOTS);
    for (std::size_t pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < lights.size(); ++i) {
            const core::vector3df position = lights[i]->getPosition();
            const core::vector3df scale = lights[i]->getScale();
            if (scale.Y > 0.0f) {
                sunRay = core::line3d<f32>(eye, position);
                if (open(i, position))
                    sun = scale.Y;
                continue;
            }
            if (parked(position))
                continue;
            const float d = eye.getDistanceFrom(position);
            if (d > LIGHT_REACH)
                continue;
            int slot = 0;
            while (slot < LIGHT_SLOTS && d > distance[slot])
                ++slot;
            if (slot < LIGHT_SLOTS && open(i, position)) {
                distance[slot] = d;
                divisor[slot] = scale.X;
            }
        }
    }

    double sum = 0.0;
    for (int slot = 0; slot < LIGHT_SLOTS; ++slot) {
        if (!(distance[slot] < LIGHT_REACH))
            continue;
        const double d = std::max(distance[slot], LIGHT_MIN_DISTANCE);
        const double denominator = d * d * divisor[slot] * 0.75;
        // A light that carries no divisor adds nothing rather than infinity.
        if (denominator != 0.0 && std::isfinite(denominator))
            sum += 1.0 / denominator;
    }
    float light = static_cast<float>(30000.0 * sum);
    if (light < 0.0f)
        light = 0.0f;

    if (sun != 0.0f)
        light += 100.0f - (sun - 2.0f) * 100.0f / 10.0f;

    const video::SColorf ambient = _smgr->getAmbientLight();
    const int a = channel(ambient.r) + channel(ambient.g) + channel(ambient.b);
    const int t = (a - 3 * _config->gamma) * 2;
    if (t > 0 && _inv->getUsedEquipment() != EQP_NVG)
        light += static_cast<float>(t);

    if (_config->debug != 0) {
        _driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
        video::SMaterial material;
        material.Lighting = false;
        _driver->setMaterial(material);
        _driver->draw3DLine(sunRay.start, sunRay.end, video::SColor(0));
    }

    _lightFactor = saturatingInt(light);
}

int Player::getNoiseFactor() const
{
    const bool suppressed = activeWeaponAttribute("suppressor") != 0;
    if (_shoot && !suppressed)
        return 5;
    if (_inv->getUsedPower() == PWR_INVISIBLE)
        return 0;
    if (_shoot || _whisper)
        return 4;
    if (_gState == STA_C_MELEE)
        return 3;
    if (_state[STA_STAND])
        return 0;
    if (_state[STA_RUN] && _gState == STA_C_NORMAL)
        return 3;
    if (_state[STA_DISCRETE] && _gState == STA_C_NORMAL)
        return 0;
    if (_gState == STA_C_LYING_DOWN)
        return 1;
    if (_gState == STA_C_NORMAL || _gState == STA_C_JUMPING)
        return 2;
    return 0;
}

core::line3d<float> Player::getSight(bool clean) const
{
    int p = activeWeaponAttribute("precision");
    if (activeWeaponAttribute("laser") != 0)
        p += 10;
    if (activeWeaponAttribute("scope") != 0)
        p += 10;
    if (_stance == STA_C_CROUCHING)
        p += 10;
    else if (_stance == STA_C_LYING_DOWN)
        p += 20;
    if (!_state[STA_STAND])
        p -= 50;
    const int spread = 2 * (100 - std::clamp(p, 0, 100));

    if (!_camera)
        return core::line3d<float>();
    const core::vector3df start = _camera->getAbsolutePosition();
    core::vector3df direction = _camera->getTarget() - start;
    if (!core::iszero(direction.getLengthSQ(), 0.000001f))
        direction.normalize();
    core::vector3df end = start + direction * SIGHT_LENGTH;
    if (!clean) {
        end.X += static_cast<float>(random(-spread, spread));
        end.Y += static_cast<float>(random(-spread, spread));
        end.Z += static_cast<float>(random(-spread, spread));
    }
    return core::line3d<float>(start, end);
}
