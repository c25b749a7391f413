// The HUD's arithmetic, apart from its drawing: the gauges' targets and
// their step per frame, the crosshair's spread, the ammunition warning and
// the screen effects' opacities, sizes and places.
#pragma once

#include "hud/hudmanager.h"
#include "player/player.h"

#include <optional>

// Empty part of the health bar (200 pixels tall) for the hero's health.
// Without a maximum there is nothing to fill.
inline int hudHealthTarget(int hp, int maxHp)
{
    return maxHp > 0 ? 200 - hp * 200 / maxHp : 200;
}

// Empty part of the light gauge (75 pixels): full when the hero is well lit.
inline float hudLightTarget(int light)
{
    const float x = 75.0f - 75.0f * static_cast<float>(light) / 100.0f;
    return x < 0.0f ? 0.0f : x;
}

// Empty part of the boss bar (400 pixels); the caller has a maximum.
inline int hudBossTarget(int hp, int maxHp)
{
    return maxHp != 0 ? 400 - hp * 400 / maxHp : 400;
}

// Gap of the crosshair: wider for a loose weapon and when moving, tighter
// crouched and lying down.
inline int hudCrosshairSpread(int precision, bool moving, int stance)
{
    int s = 100 - precision;
    if (moving)
        s += 50;
    if (stance == STA_C_CROUCHING)
        s -= 10;
    else if (stance == STA_C_LYING_DOWN)
        s -= 20;
    return s < 0 ? 0 : (s > 100 ? 100 : s);
}

// The clip count turns red at a quarter of the capacity or less.
inline bool hudClipIsLow(int clip, int capacity)
{
    return capacity <= 0 || clip * 100 / capacity <= 25;
}

// One step of 1 toward the target: down if above it, then up if below.
// Whole numbers settle on the target; a gauge that is a fraction off keeps
// the whole step above it.
template <class T>
T hudGaugeStep(T shown, T target)
{
    if (shown > target)
        shown -= 1;
    if (shown < target)
        shown += 1;
    return shown;
}

// A gauge that has never been shown starts at its target.
template <class T>
T followGauge(std::optional<T>& gauge, T target)
{
    gauge = gauge ? hudGaugeStep(*gauge, target) : target;
    return *gauge;
}

// The one copy of the gauges for the whole run.
HUDManager::Gauges& hudGauges();

// --- screen effects ---------------------------------------------------------

// An opacity as the alpha byte of a colour: a long frame can carry a flash
// past 255 and a fade below 0, which must not spill into the colour.
inline irr::u32 hudAlphaBits(int alpha)
{
    const int a = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
    return static_cast<irr::u32>(a) << 24;
}

// The film filter at a level: its specks, the chance n of a scratch (one
// when random(0, n) gives 1) and the largest speck and the scratch's width.
// Levels outside 1 .. 4 show nothing.
struct FilterLook {
    int specks;
    int scratchChance;
    int size;
};
inline FilterLook hudFilterLook(int level)
{
    switch (level) {
    case 1:
        return {25, 40, 2};
    case 2:
        return {50, 25, 2};
    case 3:
        return {75, 10, 3};
    case 4:
        return {200, 2, 5};
    default:
        return {0, 0, 0};
    }
}

// The specks stay put this long, in ms, before they jump.
const float HUD_FILTER_PERIOD = 40.0f;

// One frame of the hit flash. While requested it rises by 2 per ms; once
// past 95 the request ends and it fades by 1.5 per ms. True when drawn.
inline bool hudHitStep(int& alpha, bool& requested, float dt)
{
    if (requested) {
        if (alpha <= 95)
            alpha = static_cast<int>(alpha + 2.0f * dt);
        else
            requested = false;
        return true;
    }
    if (alpha > 0) {
        alpha = static_cast<int>(alpha - 1.5f * dt);
        if (alpha < 0)
            alpha = 0;
        return true;
    }
    alpha = 0;
    return false;
}

// The soul tint's field of view is pi over this divisor: 2.5 is the
// normal 72 degrees, 1.5 the widest, 120 degrees.
const float HUD_SOUL_NORMAL_FOV = 2.5f;
const float HUD_SOUL_WIDE_FOV = 1.5f;

// One frame of the soul tint: it grows while requested and fades after.
// True when drawn, with `fov` then given to the hero's camera.
inline bool hudSoulStep(int& alpha, float& fov, bool requested, float dt)
{
    if (requested) {
        if (alpha <= 95)
            alpha = static_cast<int>(alpha + 0.25f * dt);
        if (fov > HUD_SOUL_WIDE_FOV)
            fov -= 0.0025f * dt;
        return true;
    }
    if (fov < HUD_SOUL_NORMAL_FOV || alpha > 0) {
        if (alpha > 0) {
            alpha = static_cast<int>(alpha - 0.25f * dt);
            if (alpha < 0)
                alpha = 0;
        }
        if (fov < HUD_SOUL_NORMAL_FOV)
            fov += 0.001f * dt;
        return true;
    }
    alpha = 0;
    fov = HUD_SOUL_NORMAL_FOV;
    return false;
}

// The sun glare's and the lens flare's target opacities for a factor 0 .. 100.
inline int hudGlareTarget(int factor)
{
    return factor * 192 / 100;
}
inline int hudFlareTarget(int factor)
{
    return factor * 96 / 100;
}

// An opacity moving toward its target by `rate` per ms; within 5 of the
// target it holds.
inline float hudOpacityStep(float alpha, int target, float rate, float dt)
{
    if (alpha < target - 5)
        alpha += rate * dt;
    else if (alpha > target + 5)
        alpha -= rate * dt;
    return alpha;
}

// The lens flare's step from the sun toward the centre of a W x H screen:
// one eighth of the way, so that 8 steps reach the centre and 16 the sun's
// mirror image. A sun within a pixel of the centre has no direction: all
// images then lie on the sun.
inline irr::core::position2di hudFlareStep(irr::core::position2di sun, int W, int H)
{
    const irr::core::vector2df toCentre(static_cast<float>(W / 2 - sun.X),
                                        static_cast<float>(H / 2 - sun.Y));
    const int d = static_cast<int>(toCentre.getLength());
    if (d == 0)
        return irr::core::position2di(0, 0);
    const int dx = static_cast<int>(toCentre.X / static_cast<float>(d) * 1000.0f);
    const int dy = static_cast<int>(toCentre.Y / static_cast<float>(d) * 1000.0f);
    const int L = static_cast<int>(0.125f * static_cast<float>(d));
    return irr::core::position2di(static_cast<int>(0.001f * static_cast<float>(dx * L)),
                                  static_cast<int>(0.001f * static_cast<float>(dy * L)));
}
