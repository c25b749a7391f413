// Base of every cut-scene: a map level whose scripted timeline of camera
// shots, texts and actors plays instead of the hero's play. The map's
// geometry, entities, dialogs and level script come with it; what it adds
// is cinematic mode, its own cameras and a step machine (_s, _t).
#pragma once

#include "scene/s_map.h"

#include <initializer_list>
#include <string>
#include <vector>

class Dialog;
class HUDManager;

class S_Cinematic : public S_Map {
public:
    explicit S_Cinematic(Zarvel* zarvel);
    // Removes the cut-scene's texts from the GUI; cameras and nodes go with
    // the scene graph, which the game clears at every scene change.
    ~S_Cinematic() override;

    // load() and draw() are left to the map level's own until every
    // cut-scene has its timeline: the cut-scenes not written yet still
    // show their map.

    // --- services of the cut-scene classes ------------------------------
    // Cinematic mode on, weapons allowed, full HUD off, then the map's mesh
    // and entity file (no log lines, no placeholder lights).
    void load_cinematic();
    // The shared scene frame and the level script, then every text hidden;
    // no pending dialog reload is carried out.
    void draw_cinematic();

    // The step timer, in ms of game time.
    void updateTimer();
    void resetTimer();
    // Past `time` (strictly): the timer restarts at 0, the step advances,
    // true. Otherwise nothing changes.
    bool checkTimer(float time);
    // The step's timer runs; past `time` the step advances and line `line`
    // of the dialog of the map object `name` starts.
    void startDialogAfter(float time, const char* name, int line);
    // Once the dialog of the map object `name` is closed, the game is asked
    // for the change to `scene` at `target` (again on every frame until it
    // takes place).
    void leaveAfterDialog(const char* name, const char* scene, const char* target, int fader);
    // The current frame of the first actor, truncated, equals `frame`;
    // false without actors.
    bool checkFrame(int frame);
    // Sets on every actor only the animation values that changed since the
    // last call; the speed follows the game speed.
    void animateAll(int start, int end, int speed, bool repeat);
    // Camera `c` of the scene's camera list becomes the active one; an
    // index beyond the list is ignored.
    void setCamera(unsigned int c);
    // A hidden white text, word-wrapped, optionally centred and on black at
    // half opacity; its index is its place in the order of creation.
    void addText(const std::wstring& text, irr::core::rect<irr::s32> rect, bool center,
                 bool drawBackground);
    // Shows text `t` for the rest of this frame; an index beyond the list
    // is ignored.
    void drawText(unsigned int t);
    // The dialog of the map object of that name (never null: an unknown
    // name gives the scene's placeholder object, with an empty dialog).
    Dialog* dialog(const char* name);
    // Puts the map's character of that name at `position`, turned to `yaw`
    // (degrees, 0 facing +z), as between two shots: he does not walk there.
    // Nothing when the map has no such character.
    void placeCharacter(const char* name, irr::core::vector3df position, float yaw);
    // Moves the active camera's field of view toward PI / fov at `speed`
    // divisor units per second; true once within 0.1 of it.
    bool smoothFOV(float fov, float speed);
    // Moves the active camera's position (target) toward `d` at `speed`
    // units per second; true once strictly within 4 units on every axis.
    bool moveCameraTo(irr::core::vector3df d, float speed);
    bool moveTargetTo(irr::core::vector3df d, float speed);
    // The hero's scripted walk through `points` in `stance`: the path is
    // filled anew on every frame of the step; true once he reached its last
    // point (false without a hero).
    bool walkHero(std::initializer_list<irr::core::vector3df> points, const char* stance);

    // A camera made as every cut-scene makes its cameras (no parent, at the
    // origin looking along z, id -1), appended to the scene's camera list
    // (its index is its place there), then placed and aimed. The engine
    // makes it the active camera. Without a target it keeps looking at the
    // point it was made looking at, (0, 0, 100).
    irr::scene::ICameraSceneNode* addCamera(irr::core::vector3df position,
                                            irr::core::vector3df target = {0, 0, 100});

    // The two text boxes the cut-scenes share: centred on the screen, and
    // near its bottom.
    irr::core::rect<irr::s32> centreBox() const;
    irr::core::rect<irr::s32> captionBox() const;

    // --- inspection --------------------------------------------------------
    float getTimer() const { return _t; }
    int getStep() const { return _s; }
    std::size_t getTextCount() const { return _text.size(); }
    irr::gui::IGUIStaticText* getText(unsigned int t) const
    {
        return t < _text.size() ? _text[t] : nullptr;
    }
    const std::vector<irr::scene::ICameraSceneNode*>& getCameras() const { return _camera; }
    std::vector<irr::scene::IAnimatedMeshSceneNode*>* getActors() { return &_aNode; }

protected:
    HUDManager* _hud;
    std::vector<irr::scene::ISceneNode*> _cNode;
    std::vector<irr::scene::IAnimatedMeshSceneNode*> _aNode;
    std::vector<irr::gui::IGUIStaticText*> _text;
    irr::core::array<irr::core::vector3df> _a;
    float _t;
    int _s;
    int w;
    int h;
    int _lastStart;
    int _lastEnd;
    int _lastSpeed;
    int _lastRepeat;

private:
    bool moveTowards(irr::core::vector3df p, irr::core::vector3df d, float speed,
                     irr::core::vector3df* moved) const;
};
