// The characters' arithmetic as small pure functions: turning steps, the
// damage of a hit, the view cone, and the sight and hearing levels.
#pragma once

#include <irrlicht.h>

#include <cmath>
#include <cstdlib>

namespace npcrules {

// Yaw in whole degrees, reduced as the turning code reads it: the remainder
// by 360 made non-negative by its absolute value (-90 reads 90).
inline int reducedYaw(int angle)
{
    return std::abs(angle % 360);
}

// One turning step from `current` towards `target` (both reduced first).
// Returns the difference current - target before the step (0 when equal,
// with `next` left at `current`); `next` is the new yaw, where a step
// below 0 wraps to 359 and one above 359 is left for the next call.
inline int alignStep(int current, int target, int& next)
{
    const int t = reducedYaw(target);
    const int c = reducedYaw(current);
    next = c;
    if (t == c)
        return 0;
    const int d = c - t;
    const int ad = std::abs(d);
    const int s = ad < 360 - ad ? ad : 360 - ad;
    const int step = s <= 10 ? 1 : s <= 45 ? 5 : s <= 90 ? 10 : 20;
    const bool decrease = (d > 0 && d < 180) || d < -180;
    next = decrease ? c - step : c + step;
    if (next < 0)
        next = 359;
    return d;
}

// The horizontal angle from one point to another, degrees in [0, 360).
inline float yawTo(const irr::core::vector3df& from, const irr::core::vector3df& to)
{
    float yaw = static_cast<float>(std::atan2(to.X - from.X, to.Z - from.Z) * 180.0 / M_PI);
    if (yaw < 0)
        yaw += 360;
    else if (yaw >= 360)
        yaw -= 360;
    return yaw;
}

// A facing difference (own yaw - yaw to the target) inside the +-60 degree
// cone, the limits excluded.
inline bool inSightCone(float difference)
{
    return (difference > -60 && difference < 60) || (difference > 300 && difference < 420) ||
           (difference > -420 && difference < -300);
}

// The character faces the hero within 90 degrees (own yaw b, yaw y from the
// body to the hero).
inline bool facesWithin90(float b, float y)
{
    const float d = b - y;
    return (d > -90 && d < 90) || (d > 270 && d < 450) || (d > -450 && d < -270);
}

// Hit points a vest or a limb loses to a projectile of `power` with the
// draw r (50..150): 0.01 as a float, the product in double, truncated, then
// a third in whole numbers.
inline int limbDamage(int r, int power)
{
    const double f = static_cast<double>(0.01f) * r * power;
    return static_cast<int>(f) / 3;
}

// The torso's factor f: 0.01 r in single precision.
inline float torsoFactor(int r)
{
    return static_cast<float>(0.01f * r);
}

inline int torsoDamage(int r, int power)
{
    return static_cast<int>(torsoFactor(r) * power);
}

// The base distance of sight for the hero's light level and stance
// (stance 0 normal, 1 crouching or against a wall, 2 lying down).
inline float sightBase(bool nightVision, int light, int stance, bool keen)
{
    float base = 100.0f;
    if (!nightVision) {
        base = static_cast<float>(light + 5);
        if (stance == 2)
            base *= 0.5f;
        else if (stance == 1)
            base *= 0.6f;
    }
    if (keen)
        base *= 1.5f;
    return base;
}

// 2 seen, 1 glimpsed, 0 not seen, by distance; within 64 a hero in the
// normal stance is seen whatever the light.
inline int sightLevel(float d, float base, bool normalStance)
{
    if (d <= 6 * base)
        return 2;
    if (d <= 10 * base)
        return 1;
    if (d <= 64 && normalStance)
        return 2;
    return 0;
}

// The hearing level of a noise n (0..5) at distance d; `clear` when no wall
// stands between the two. An explosion (level 5 of the scene) is not a
// noise of the hero's and is handled by the caller.
inline int hearingLevel(int n, float d, bool clear)
{
    if (n == 5)
        return d < 1024 ? 4 : d < 2048 ? 3 : 0;
    if (n < 1 || n > 4)
        return 0;
    static const float inner[] = {32, 64, 256, 512};
    static const float outer[] = {48, 96, 384, 768};
    static const float near[] = {16, 32, 128, 256};
    static const float far[] = {24, 48, 192, 384};
    const int k = n - 1;
    int open, walled;
    if (d < inner[k]) {
        open = 2;
        walled = 1;
    } else if (d < outer[k]) {
        open = 1;
        walled = 0;
    } else {
        return 0;
    }
    if (clear)
        return open;
    int level = d <= near[k] ? open : walled;
    if (d > far[k])
        level -= 1;
    return level < 0 ? 0 : level;
}

} // namespace npcrules
