// Moving, turning and animating the hero's model, and the straight probe
// lines cast from him. Each call is one frame's step.
#include "player/player.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "scene/linehit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

using namespace irr;

namespace {

// Whole degrees of an engine angle, for any float the engine may hold.
int wholeDegrees(float degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    return static_cast<int>(std::fmod(degrees, 360.0f));
}

// 0..359; a negative remainder counts as its size (-90 is 90).
int reduceAngle(int angle)
{
    return std::abs(angle % 360);
}

// The turn of one step, by what is left to turn (current minus target):
// the shorter way, in steps of 20, 10, 5 and 1 degrees as the turn ends.
int turnStep(int d)
{
    struct Band {
        int from, to, turn;
    };
    static const Band BANDS[] = {
        {1, 10, -1},        {11, 45, -5},       {46, 90, -10},      {91, 179, -20},
        {180, 269, 20},     {270, 314, 10},     {315, 349, 5},      {350, 359, 1},
        {-10, -1, 1},       {-45, -11, 5},      {-90, -46, 10},     {-180, -91, 20},
        {-269, -181, -20},  {-314, -270, -10},  {-349, -315, -5},   {-359, -350, -1},
    };
    for (const Band& band : BANDS)
        if (d >= band.from && d <= band.to)
            return band.turn;
    return 0;
}

const float RAD = core::PI / 180.0f;

// A walk of `distance` along the yaw `degrees`.
core::vector3df stride(float degrees, float distance)
{
    return core::vector3df(std::sin(degrees * RAD) * distance, 0.0f,
                           std::cos(degrees * RAD) * distance);
}

// The horizontal angle (atan2(x, z), 0..360) toward a point, whole degrees.
int yawToward(const core::vector3df& from, const core::vector3df& to)
{
    return wholeDegrees((to - from).getHorizontalAngle().Y);
}

void drawProbe(video::IVideoDriver* driver, const core::line3d<float>& line)
{
    driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    video::SMaterial material;
    material.Lighting = false;
    driver->setMaterial(material);
    driver->draw3DLine(line.start, line.end, video::SColor(255, 255, 0, 0));
}

} // namespace

void Player::forgetAnimation()
{
    _lastRequest.forwarded = false;
}

void Player::animate(int start, int end, int speed, bool repeat)
{
    AnimationRequest& last = _lastRequest;
    const int s = static_cast<int>(_game->getSpeed() * static_cast<float>(speed));
    if (_node) {
        const bool all = !last.forwarded;
        if (all || start != last.start || end != last.end)
            _node->setFrameLoop(start, end);
        if (all || s != last.speed)
            _node->setAnimationSpeed(static_cast<f32>(s));
        if (all || repeat != last.repeat)
            _node->setLoopMode(repeat);
        last.forwarded = true;
    }
    last.start = start;
    last.end = end;
    last.speed = s;
    last.repeat = repeat;
}

int Player::alignToAngle(int angle, bool relativeToCam)
{
    if (relativeToCam) {
        if (const scene::ICameraSceneNode* camera = _smgr->getActiveCamera())
            angle += wholeDegrees(
                (camera->getTarget() - camera->getAbsolutePosition()).getHorizontalAngle().Y);
    }
    if (!_node)
        return 0;
    const int t = reduceAngle(angle);
    core::vector3df rotation = _node->getRotation();
    const int c = reduceAngle(wholeDegrees(rotation.Y));
    if (c == t)
        return 0;

    const int d = c - t;
    int yaw = c + turnStep(d);
    if (yaw < 0)
        yaw = 359;
    rotation.Y = static_cast<float>(yaw);
    _node->setRotation(rotation);
    return d;
}

bool Player::stepForward(float distance, float angle)
{
    // A jump stops against a wall rather than sliding up it.
    if (_gState == STA_C_JUMPING &&
        lineHits(_smgr->getSceneCollisionManager(), _selector, getLine(25, false, 4, 0)))
        return false;
    _node->setPosition(_node->getPosition() + stride(_node->getRotation().Y + angle, distance));
    return true;
}

void Player::move(int angle, int speed, bool relativeToCam, bool force)
{
    if (!_node || (_cinematicMode && !force))
        return;

    if (!relativeToCam) {
        stepForward(static_cast<float>(speed) * _dTime, static_cast<float>(angle));
        return;
    }
    // He turns toward the direction first, slower while much is left.
    const int d = std::abs(alignToAngle(angle, true));
    const int effective = d == 0 ? speed : std::max(0, speed - d);
    stepForward(static_cast<float>(effective) * _dTime, 0.0f);
}

bool Player::moveTo(core::vector3df target, int speed)
{
    std::cout << "moveto" << std::endl;
    if (!_node)
        return false;

    const core::vector3df p = _node->getPosition();
    const core::vector3df lo = target - core::vector3df(8, 8, 8);
    const core::vector3df hi = target + core::vector3df(8, 8, 8);
    if (p.X > lo.X && p.X < hi.X && p.Y > lo.Y && p.Y < hi.Y && p.Z > lo.Z && p.Z < hi.Z)
        return true;

    const int d = faceVector(target);
    // Not clamped: with much left to turn he backs away while turning.
    stepForward(static_cast<float>(speed - std::abs(d)) * _dTime, 0.0f);
    return false;
}

bool Player::followPath(const core::array<core::vector3df>& a, const char* stance)
{
    int speed = 100;
    int flag = -1;
    if (stance && std::strcmp(stance, "run") == 0) {
        speed = 200;
        flag = STA_RUN;
    } else if (stance && std::strcmp(stance, "discrete") == 0) {
        speed = 75;
        flag = STA_DISCRETE;
    } else if (stance && std::strcmp(stance, "lying_down") == 0) {
        speed = 50;
        _gState = STA_C_LYING_DOWN;
    }

    // Written straight into the flags: scripted walks hold in cinematic
    // mode too.
    if (_fpIterator < 0 || static_cast<u32>(_fpIterator) >= a.size()) {
        _fpIterator = 0;
        _state[STA_MOVE_FORWARD] = false;
        if (flag >= 0)
            _state[flag] = false;
        return true;
    }
    if (moveTo(a[static_cast<u32>(_fpIterator)], speed)) {
        ++_fpIterator;
        return false;
    }
    if (flag >= 0)
        _state[flag] = true;
    _state[STA_MOVE_FORWARD] = true;
    return false;
}

int Player::faceVector(core::vector3df vec)
{
    if (!_node)
        return 0;
    return alignToAngle(yawToward(_node->getPosition(), vec), false);
}

int Player::faceNode(scene::ISceneNode* fNode)
{
    if (!fNode || !_node)
        return 0;
    return faceVector(fNode->getPosition());
}

core::line3d<float> Player::getLine(int length, bool draw, int height, int offset) const
{
    const core::vector3df p = _node ? _node->getPosition() : core::vector3df(0, 0, 0);
    const float yaw = _node ? _node->getRotation().Y : 0.0f;
    const core::vector3df start =
        core::vector3df(p.X, p.Y + static_cast<float>(height), p.Z) +
        stride(yaw + 90.0f, static_cast<float>(offset));
    const core::line3d<float> line(start, start + stride(yaw, static_cast<float>(length)));
    if (draw || _config->debug != 0)
        drawProbe(_driver, line);
    return line;
}

core::line3d<float> Player::getLine(core::vector3df end, bool draw, int height) const
{
    const core::vector3df p = _node ? _node->getPosition() : core::vector3df(0, 0, 0);
    const core::line3d<float> line(p + core::vector3df(0, static_cast<float>(height), 0), end);
    if (draw)
        drawProbe(_driver, line);
    return line;
}
