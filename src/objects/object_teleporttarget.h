// A place the hero can reach with the teleport power. While the power is
// selected, a target in range asks the HUD for a marker; the first target
// in the scene's order whose screen point lies in the central aiming square
// is the selected one, and using the power on it runs the whole jump.
#pragma once

#include "objects/object.h"

class CSound;
class Inventory;

namespace object {

class TeleportTarget : public Object {
public:
    explicit TeleportTarget(Zarvel* zarvel);

    // An arrival point of (0, -10000, 0) means the target itself.
    void load(irr::core::vector3df position, float minDist, float maxDist,
              irr::core::vector3df tPosition);
    // The sound every target of the scene shares; null before the first
    // target's load. Which target is selected in a frame is kept with it
    // (SceneShared): the inventory's power handling frees the pick at the
    // start of every frame, so that one target can be selected anew.
    CSound* teleportSound() const;

    irr::core::vector3df getPosition() const { return _position; }
    irr::core::vector3df getTargetPosition() const { return _tPosition; }
    float getMinDist() const { return _minDist; }
    float getMaxDist() const { return _maxDist; }
    int getPhase() const { return _phase; }
    bool getActiveTarget() const { return _activeTarget; }
    float getAlpha() const { return _alpha; }

    void draw() override;

private:
    // One frame of the running jump.
    void runPhase();
    // Every collision-response animator of the hero gets this translation;
    // the one against the level also the gravity.
    void setHeroCollisions(irr::core::vector3df translation, irr::core::vector3df gravity);
    void setFOV(float fov);

    Inventory* _inv;
    irr::core::vector3df _position;
    irr::core::vector3df _tPosition;
    int _phase;
    bool _activeTarget;
    float _minDist;
    float _maxDist;
    float _alpha;
};

} // namespace object
