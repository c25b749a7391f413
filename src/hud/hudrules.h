// The HUD's arithmetic, apart from its drawing: the gauges' targets and
// their step per frame, the crosshair's spread and the ammunition warning.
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
