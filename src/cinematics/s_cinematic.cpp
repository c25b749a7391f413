/*
 * Gives the cut-scenes their shared tools: a step counter with a timer, cameras with smooth moves,
 * grouped actor animation, and texts. A derived scene names its map in the constructor, calls
 * load_cinematic before adding its own things, and calls draw_cinematic at the start of each draw.
 * Its steps then switch on _s, which checkTimer advances. The helpers for movement take one step
 * per call, scaled by the frame's time, so they must be called on each draw until they return
 * true.
 */
#include "cinematics/s_cinematic.h"

#include "ai/object_npc.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "objects/object.h"
#include "player/player.h"

#include <iostream>

using namespace irr;

namespace {
const float CIN_PI = 3.1415927f;
// A camera (or its target) counts as arrived strictly within this many
// units of its goal on every axis.
const float CIN_ARRIVAL_BOX = 4.0f;
// A field of view counts as reached within this much of the divisor.
const float CIN_FOV_TOLERANCE = 0.1f;
} // namespace

// _lastRepeat starts at -1, which is neither 0 nor 1, so the first animateAll sets the loop mode
// whatever it is.
S_Cinematic::S_Cinematic(Zarvel* zarvel)
    : S_Map(zarvel), _hud(_game ? _game->getHUD() : nullptr), _t(0), _s(0), w(0), h(0),
      _lastStart(0), _lastEnd(0), _lastSpeed(0), _lastRepeat(-1)
{
    const core::dimension2d<u32> size = _driver->getScreenSize();
    w = static_cast<int>(size.Width);
    h = static_cast<int>(size.Height);
}

S_Cinematic::~S_Cinematic()
{
    for (std::size_t i = 0; i < _text.size(); ++i) {
        std::cout << "Removing cinematic text " << i << "...";
        _text[i]->remove();
        std::cout << " Done." << std::endl;
    }
}

void S_Cinematic::load_cinematic()
{
    if (_player) {
        _player->setCinematicMode(true);
        _player->setCanKill(true);
    }
    if (_game)
        _game->drawHud(false);

    // Built from the scene set in the derived constructor, as in "sur_a_camp.bsp", and before
    // load_base.
    _mapName = std::string(_sceneId) + ".bsp";
    load_base();
    loadFromFile();
}

void S_Cinematic::draw_cinematic()
{
    draw_base();
    script();
    // Texts are hidden again on each draw, so a scene has to call drawText in every draw that
    // should show one.
    for (gui::IGUIStaticText* text : _text)
        text->setVisible(false);
}

void S_Cinematic::updateTimer()
{
    _t += _zarvel->getDeltaTime();
}

void S_Cinematic::resetTimer()
{
    _t = 0;
}

// Ends a step when the time is strictly exceeded. The excess is dropped, and _s has already moved
// on when the caller acts on true, so a talk started then is watched by the next step.
bool S_Cinematic::checkTimer(float time)
{
    if (_t > time) {
        _t = 0;
        ++_s;
        return true;
    }
    return false;
}

void S_Cinematic::startDialogAfter(float time, const char* name, int line)
{
    updateTimer();
    if (checkTimer(time))
        dialog(name)->start(line);
}

void S_Cinematic::leaveAfterDialog(const char* name, const char* scene, const char* target,
                                   int fader)
{
    if (!dialog(name)->getActive() && _game)
        _game->setDestination(scene, target, fader);
}

// The fraction is cut off, so 26.7 still counts as 26. A slow draw can jump over a middle frame,
// but an animation that does not repeat stops on its last one, which makes end frames the reliable
// ones to wait for.
bool S_Cinematic::checkFrame(int frame)
{
    if (_aNode.empty() || !_aNode[0])
        return false;
    return static_cast<int>(_aNode[0]->getFrameNr()) == frame;
}

void S_Cinematic::animateAll(int start, int end, int speed, bool repeat)
{
    const float gameSpeed = _game ? _game->getSpeed() : 1.0f;
    // Cut to a whole number: speed 15 at half game speed gives 7.
    const int s = static_cast<int>(static_cast<float>(speed) * gameSpeed);
    const int loop = repeat ? 1 : 0;
    for (scene::IAnimatedMeshSceneNode* actor : _aNode) {
        if (!actor)
            continue;
        // setFrameLoop puts the actor back to the start frame, so calling it on each draw with the
        // same range would freeze the animation there.
        if (start != _lastStart || end != _lastEnd)
            actor->setFrameLoop(start, end);
        if (s != _lastSpeed)
            actor->setAnimationSpeed(static_cast<f32>(s));
        if (loop != _lastRepeat)
            actor->setLoopMode(repeat);
    }
    // Stored after the loop, so that all actors are compared with the same previous values.
    _lastStart = start;
    _lastEnd = end;
    _lastSpeed = s;
    _lastRepeat = loop;
}

void S_Cinematic::setCamera(unsigned int c)
{
    if (c < _camera.size())
        _smgr->setActiveCamera(_camera[c]);
}

void S_Cinematic::addText(const std::wstring& text, core::rect<s32> rect, bool center,
                          bool drawBackground)
{
    gui::IGUIStaticText* t = _device->getGUIEnvironment()->addStaticText(
        text.c_str(), rect, false, true, nullptr, -1, false);
    t->setOverrideColor(video::SColor(0xFFFFFFFF));
    t->enableOverrideColor(true);
    if (drawBackground) {
        t->setBackgroundColor(video::SColor(0x80000000));
        t->setDrawBackground(true);
    }
    t->setVisible(false);
    if (center)
        t->setTextAlignment(gui::EGUIA_CENTER, gui::EGUIA_CENTER);
    _text.push_back(t);
}

void S_Cinematic::drawText(unsigned int t)
{
    if (t < _text.size())
        _text[t]->setVisible(true);
}

// The name must belong to an object of the map, as the result of the lookup is used directly.
Dialog* S_Cinematic::dialog(const char* name)
{
    return object(name, false)->getDialog(false);
}

void S_Cinematic::placeCharacter(const char* name, core::vector3df position, float yaw)
{
    auto* npc = dynamic_cast<object::NPC*>(object(name, true));
    if (!npc || !npc->getNode())
        return;
    // A cut, not a walk: his collision would drag him along the way.
    npc->removeSceneCollision();
    npc->getNode()->setPosition(position);
    npc->getNode()->setRotation(core::vector3df(0, yaw, 0));
    // Irrlicht would otherwise refresh the absolute position only in its next animation pass,
    // after the collision has been added again.
    npc->getNode()->updateAbsolutePosition();
    npc->addSceneCollision();
}

// Works on the divisor of PI, not on the angle: fov 4 means PI / 4, and a larger value zooms in.
// With speed 6 a frame of 16 ms moves it by 0.096.
bool S_Cinematic::smoothFOV(float fov, float speed)
{
    scene::ICameraSceneNode* camera = _smgr->getActiveCamera();
    if (!camera)
        return false;
    float c = CIN_PI / camera->getFOV();
    const float diff = c - fov;
    if (diff > -CIN_FOV_TOLERANCE && diff < CIN_FOV_TOLERANCE)
        return true;
    const float step = speed * 0.001f * _zarvel->getDeltaTime();
    if (fov > c)
        c += step;
    else if (c > fov)
        c -= step;
    camera->setFOV(CIN_PI / c);
    return false;
}

bool S_Cinematic::moveTowards(core::vector3df p, core::vector3df d, float speed,
                              core::vector3df* moved) const
{
    core::vector3df dir = d - p;
    dir.normalize();
    if (d.X - CIN_ARRIVAL_BOX < p.X && p.X < d.X + CIN_ARRIVAL_BOX &&
        d.Y - CIN_ARRIVAL_BOX < p.Y && p.Y < d.Y + CIN_ARRIVAL_BOX &&
        d.Z - CIN_ARRIVAL_BOX < p.Z && p.Z < d.Z + CIN_ARRIVAL_BOX)
        return true;
    *moved = p + dir * speed * _zarvel->getDeltaTime() * 0.001f;
    return false;
}

bool S_Cinematic::moveCameraTo(core::vector3df d, float speed)
{
    scene::ICameraSceneNode* camera = _smgr->getActiveCamera();
    if (!camera)
        return false;
    core::vector3df p;
    if (moveTowards(camera->getPosition(), d, speed, &p))
        return true;
    // On arrival the camera is not snapped to the goal; it stays where it is, less than 4 units
    // off on each axis.
    camera->setPosition(p);
    return false;
}

bool S_Cinematic::moveTargetTo(core::vector3df d, float speed)
{
    scene::ICameraSceneNode* camera = _smgr->getActiveCamera();
    if (!camera)
        return false;
    core::vector3df p;
    if (moveTowards(camera->getTarget(), d, speed, &p))
        return true;
    camera->setTarget(p);
    return false;
}

scene::ICameraSceneNode* S_Cinematic::addCamera(core::vector3df position, core::vector3df target)
{
    // Irrlicht makes a new camera the active one, so a load that adds several has to pick its
    // first view with setCamera afterwards.
    scene::ICameraSceneNode* camera =
        _smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), -1);
    _camera.push_back(camera);
    camera->setPosition(position);
    camera->setTarget(target);
    return camera;
}

bool S_Cinematic::walkHero(std::initializer_list<core::vector3df> points, const char* stance)
{
    // The path is rebuilt on each call, so a step can call this on every draw until it returns
    // true.
    _a.clear();
    for (const core::vector3df& p : points)
        _a.push_back(p);
    return _player && _player->followPath(_a, stance);
}

core::rect<s32> S_Cinematic::centreBox() const
{
    return core::rect<s32>(w / 2 - 200, h / 2 - 40, w / 2 + 200, h / 2 + 40);
}

core::rect<s32> S_Cinematic::captionBox() const
{
    return core::rect<s32>(w / 2 - 200, h - 140, w / 2 + 200, h - 60);
}
