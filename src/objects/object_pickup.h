// What every pickup shares: the contact box that tells when the hero is in
// reach, the arrow above it, the radar blip, taking it by touch or with the
// action input, the one frame in which its kind hands out the reward, the
// pick-up sound, the message that stays a while after a take, and the hop
// of loot thrown out by a character or a script.
#pragma once

#include "objects/object.h"

#include <memory>
#include <string>

class CSound;
class Inventory;

namespace object {

class Trigger;

class PickUp : public Object {
public:
    explicit PickUp(Zarvel* zarvel);
    ~PickUp() override;

    // Starts the hop; call it after the kind's load, which makes the mesh.
    // Loot that a character drops when it falls (its weapon's ammunition,
    // health) is made by the character code with the kinds' load and this
    // hop; that joins with the characters.
    void pop();
    // Null once the pickup was taken: the engine removes the mesh then.
    irr::scene::IMeshSceneNode* getNode() const { return _node; }
    // Both win over what the kind's load chose.
    void setDrawArrow(bool da) { _drawArrow = da; }
    void setAuto(bool a) { _auto = a; }
    bool getDrawArrow() const { return _drawArrow; }
    bool getAuto() const { return _auto; }
    bool getPickedUp() const { return _pickedUp; }
    bool getPopping() const { return _pop; }
    Trigger* getSensor() const { return _bbox; }
    irr::scene::IBillboardSceneNode* getArrow() const { return _arrow; }
    // The pick-up sound every pickup of the scene shares; null before the
    // first pickup's load.
    CSound* pickupSound() const;

protected:
    // The first step of every kind's load: the contact box (into the
    // scene's object list, so that it runs before the pickup), the arrow and
    // the shared sound.
    void load_pickup(irr::core::vector3df position, int size, irr::core::vector3df scale);
    // The first step of every kind's draw, once per frame.
    void draw_pickup();
    // True only in the frame of the take: the kind grants its reward then.
    bool taken() const { return _active && _trigger; }
    // Hands the mesh to the engine for removal; the pickup forgets it.
    void removeNode();
    // The full-screen flash of a take.
    void flash(irr::video::SColor color);
    bool french() const;
    // A mesh node of the model file, or null when the engine has no such
    // mesh.
    irr::scene::IMeshSceneNode* addMesh(const std::string& file);
    void setTextureEverywhere(irr::scene::ISceneNode* node, const char* file);
    // The material a kind's class keeps for the device, under its name
    // among the shader materials: it starts at -1 (undecided). With
    // `arcadeStep` the arcade mode makes it plain and lit.
    void applyClassMaterial(const char* kind, bool arcadeStep);
    // The analyzer record anchored at the mesh with `count` lines for the
    // kind to fill; null once taken (the record then shows nothing).
    AnlzInfo* analyzerRecord(int count);
    // A fresh material that glows in `emissive` and adds to the picture.
    static irr::video::SMaterial glowMaterial(irr::video::SColor diffuse,
                                              irr::video::SColor emissive);
    // An icon on a plane (scale 8) inside a glass sphere, as _node.
    void makeCapsule(const char* icon);
    // The message and the arrow at their usual heights above `at`.
    void placeLabels(irr::core::vector3df at);
    // Spins about the vertical axis.
    void addSpin();
    // Spins and bobs between `low` and `high` above `position`, which
    // places the mesh.
    void addBobbing(irr::core::vector3df position, float low, float high);

    Inventory* _inv;
    Trigger* _bbox;
    irr::scene::IMeshSceneNode* _node;
    irr::scene::IBillboardSceneNode* _arrow;
    irr::core::vector3df _scale;
    bool _auto;
    bool _drawArrow;
    bool _pickedUp;
    int _counter;   // ms the message still stays after the take
    bool _pop;
    irr::core::vector3df _popVelocity;
    int _popBaseY;
    // Where the hop began: the landing is kept on reachable floor from there.
    irr::core::vector3df _popFrom;

private:
    void take(int counter);
    void land();
    void sendRadarEntry();

    // Owns the box until the scene's object list takes it.
    std::unique_ptr<Trigger> _ownBox;
};

// Texts of the floating messages and the analyzer, cut to 49 characters.
std::wstring pickupText(const std::wstring& text);
std::wstring widen(const char* text);

} // namespace object
