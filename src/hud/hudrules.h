// The HUD's arithmetic, apart from its drawing: the gauges' targets and
// their step per frame, the crosshair's spread, the ammunition warning and
// the screen effects' opacities, sizes and places, the radar's projection,
// the markers' animation and the analyzer's labels.
#pragma once

#include "core/saturating.h"
#include "hud/hudmanager.h"
#include "player/player.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

// Empty part of the health bar (200 pixels tall) for the hero's health.
// Without a maximum there is nothing to fill.
inline int hudHealthTarget(int hp, int maxHp)
{
    return maxHp > 0 ? saturatingSub(200, saturatingMulDiv(hp, 200, maxHp)) : 200;
}

// Empty part of the light gauge (75 pixels): full when the hero is well lit.
inline float hudLightTarget(int light)
{
    const float x = 75.0f - 75.0f * static_cast<float>(light) / 100.0f;
    return x < 0.0f ? 0.0f : x;
}

// Empty part of the boss bar (400 pixels) for the boss's hit points as they
// are: all of it at 0 or below (a fatal hit leaves them far under 0), none
// of it at the maximum or above.
inline int hudBossTarget(int hp, int maxHp)
{
    if (maxHp <= 0)
        return 400;
    const int empty = saturatingSub(400, saturatingMulDiv(hp, 400, maxHp));
    return empty < 0 ? 0 : (empty > 400 ? 400 : empty);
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
    return capacity <= 0 || saturatingMulDiv(clip, 100, capacity) <= 25;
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
// The colours every part of the HUD draws with.
const irr::video::SColor HUD_WHITE(0xFFFFFFFF);
const irr::video::SColor HUD_BLACK(0xFF000000);
const irr::video::SColor HUD_BLACK_HALF(0x80000000);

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

// --- radar, teleport-target markers, analyzer ------------------------------

// The radar reaches this far from the hero, and this far above and below.
const float HUD_RADAR_RANGE = 768.0f;
const float HUD_RADAR_BAND = 192.0f;
// Side of the square radar panel, in pixels.
const int HUD_RADAR_SIDE = 128;

// The blip of an entity d away from the hero (scene units), turned by the
// camera's yaw in degrees. Nothing when it lies out of range, out of the
// height band or too near the panel's edge for its size.
inline std::optional<RadarEntry> hudRadarBlip(irr::core::vector3df d, float yaw,
                                              irr::video::SColor color, unsigned int size)
{
    if (d.getLength() >= HUD_RADAR_RANGE)
        return std::nullopt;
    if (d.Y > HUD_RADAR_BAND || d.Y < -HUD_RADAR_BAND)
        return std::nullopt;
    // Higher entities look nearer, lower ones farther; near the hero's own
    // height they keep their size.
    if (d.Y > 32.0f || d.Y < -32.0f)
        size = static_cast<unsigned int>(static_cast<float>(size) * (d.Y * 0.00390625f + 1.0f));
    const int alpha = static_cast<int>(255.0f - std::fabs(d.Y) / HUD_RADAR_BAND * 255.0f);

    // Whole degrees, the remainder keeping the yaw's sign.
    const double a = (static_cast<int>(yaw) % 360) * irr::core::DEGTORAD64;
    const double x = d.X * std::cos(a) - d.Z * std::sin(a);
    const double z = d.X * std::sin(a) + d.Z * std::cos(a);
    // 1024 units across, the hero in the middle.
    const double rx = x / 8.0 + 64.0;
    const double rz = z / 8.0 + 64.0;
    const double low = static_cast<double>(size);
    const double high = HUD_RADAR_SIDE - static_cast<double>(size);
    if (!(low < rx && rx < high && low < rz && rz < high))
        return std::nullopt;

    const int half = static_cast<int>(size / 2);
    RadarEntry entry;
    entry.position = irr::core::position2di(static_cast<int>(rx - half),
                                            static_cast<int>(HUD_RADAR_SIDE - rz - half));
    entry.color = irr::video::SColor((static_cast<irr::u32>(alpha) << 24) |
                                     (color.color & 0x00FFFFFF));
    entry.size = size;
    return entry;
}

// The selected marker's animation: one frame every time more than 75 ms
// have gone by, three frames in a loop.
inline void hudTargetAnimStep(float& timer, int& frame, float dt)
{
    timer += dt;
    if (timer > 75.0f) {
        frame = (frame + 1) % HUD_TARGET_FRAMES;
        timer = 0.0f;
    }
}

// A marker's tint: reddish for the selected target, white for the others.
inline irr::video::SColor hudTargetColor(bool active, int alpha)
{
    return irr::video::SColor(hudAlphaBits(alpha) | (active ? 0xFF8080u : 0xFFFFFFu));
}

// The analyzer labels what lies nearer than this to the camera; labels of
// entities nearer than the stacking reach to each other sit one above the
// other.
const float HUD_ANALYZER_RANGE = 768.0f;
const float HUD_ANALYZER_STACKING = 128.0f;

// The label's leader stroke grows one pixel per 10 ms, up to 10.
inline int hudAnalyzerStroke(float timer)
{
    const int n = static_cast<int>(timer) / 10;
    return n < 10 ? n : 10;
}

// Height of the label's riser for `count` lines: it rises from 100 ms to
// 400 ms. A risen label stands one pixel short of 25 per line.
inline int hudAnalyzerRiser(float timer, int count)
{
    float v = (timer - 100.0f) / 3.0f;
    v = v < 0.0f ? 0.0f : (v > 100.0f ? 100.0f : v);
    // The hundredth is held in single precision and the product taken in
    // double, which keeps it just short of the whole number.
    const float f = 0.01f;
    return static_cast<int>(static_cast<double>(v) * static_cast<double>(f) * 25.0 * count);
}

// The k-th line of a label appears once it has been shown this long.
inline bool hudAnalyzerLineShown(int k, float timer)
{
    return timer > 500.0f + 100.0f * static_cast<float>(k);
}

// Width of the health bar in a label's 100-pixel box.
inline int hudAnalyzerBar(int hp, int maxHp)
{
    return maxHp != 0 ? hp * 100 / maxHp : 0;
}

// A damage label's text: the amount, or the name of a special hit.
inline std::wstring hudDamageText(int damage)
{
    switch (damage) {
    case -5:
        return L"KEV";
    case -4:
        return L"AMR";
    case -3:
        return L"WND";
    case -2:
        return L"FTL";
    case -1:
        return L"HS";
    default: {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%i", damage);
        // Nine characters at most.
        buf[9] = '\0';
        return std::wstring(buf, buf + std::strlen(buf));
    }
    }
}

// A damage label's move after it was drawn: it drifts by its whole
// velocity, the drift slows and it falls faster; its time runs out.
inline void hudDamageStep(DamageEntry& e, float dt)
{
    e.position += irr::core::position2di(static_cast<int>(e.velocity.X),
                                         static_cast<int>(e.velocity.Y));
    if (e.velocity.X < 0.0f)
        e.velocity.X += 0.025f * dt;
    else if (e.velocity.X > 0.0f)
        e.velocity.X -= 0.025f * dt;
    e.velocity.Y += 0.03f * dt;
    e.timer -= dt;
}

// --- quick menu and its panels ----------------------------------------------

// The framed square of an equipment or power row: the last slot holding the
// active choice; none (-1) when nothing is chosen, so empty slots stay plain.
inline int hudSelectedSlot(const int (&slots)[INVENTORY_SLOT_COUNT], int active)
{
    int selected = -1;
    for (int j = 0; j < INVENTORY_SLOT_COUNT; ++j)
        if (slots[j] != 0 && slots[j] == active)
            selected = j;
    return selected;
}

// A weapon panel's ammunition: shots in the clip / capacity - spare clips.
inline std::string hudWeaponAmmoText(int clip, int capacity, int spare)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%i/%i-%i", clip, capacity, spare);
    return buf;
}

// The amount under an equipment icon, four digits at most; uncounted kinds
// (-1) show none.
inline std::optional<std::string> hudAmountText(int amount)
{
    if (amount < 0)
        return std::nullopt;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", amount);
    buf[4] = '\0';
    return std::string(buf);
}

// A weapon's display name on its panel is cut at 29 characters.
const std::size_t HUD_WEAPON_NAME_LENGTH = 29;

// Black for a mounted accessory's overlay, faint for one owned but off.
inline irr::u32 hudAccessoryTint(bool mounted)
{
    return mounted ? 0xFF000000u : 0x40000000u;
}

// Layout of the quick menu on a W x H screen. Weapon panels span
// (left, 0)-(right, 120); equipment and power squares are 64 wide, 84 apart.
const int HUD_PANEL_HEIGHT = 120;
const int HUD_SQUARE = 64;
const int HUD_SQUARE_STEP = 84;
const int HUD_ROW_LEFT = 20;
inline int hudPanelLeft(int slot, int W)
{
    return slot == 0 ? 20 : (slot == 1 ? 190 : W - 420);
}
inline int hudPanelRight(int slot, int W)
{
    return slot == 0 ? 170 : (slot == 1 ? 340 : W - 20);
}
inline int hudEquipmentRowTop(int H)
{
    return H - 378;
}
inline int hudPowerRowTop(int H)
{
    return H - 304;
}

// Clicks hit only strictly inside: an edge selects nothing.
inline bool hudStrictlyInside(int x, int y, int left, int top, int right, int bottom)
{
    return left < x && x < right && top < y && y < bottom;
}
// The weapon panel under (x, y), or -1; panels are tried from slot 0 on.
inline int hudPanelAt(int x, int y, int W)
{
    for (int i = 0; i < INVENTORY_SLOT_COUNT; ++i)
        if (hudStrictlyInside(x, y, hudPanelLeft(i, W), 0, hudPanelRight(i, W), HUD_PANEL_HEIGHT))
            return i;
    return -1;
}
// The square of a row whose top is `top` under (x, y), or -1.
inline int hudSquareAt(int x, int y, int top)
{
    for (int j = 0; j < INVENTORY_SLOT_COUNT; ++j) {
        const int left = HUD_ROW_LEFT + HUD_SQUARE_STEP * j;
        if (hudStrictlyInside(x, y, left, top, left + HUD_SQUARE, top + HUD_SQUARE))
            return j;
    }
    return -1;
}

// The objective applies during a mission, not without one (0) nor during a
// training run (9000 and above).
inline bool hudObjectiveApplies(int missionStatus)
{
    return missionStatus != 0 && missionStatus <= 8999;
}

// The item grid: five columns, six rows, cells of 50 pixels 60 apart.
const int HUD_GRID_COLUMNS = 5;
const int HUD_GRID_CELLS = 30;
const int HUD_GRID_ICON = 50;
inline irr::core::position2di hudGridCell(int k, irr::core::position2di topLeft)
{
    return topLeft + irr::core::position2di(15 + 60 * (k % HUD_GRID_COLUMNS),
                                            40 + 60 * (k / HUD_GRID_COLUMNS));
}
