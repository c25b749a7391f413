// An invisible box that notices the hero: his short reach line crossing it,
// with the action input where needed, sets its triggered flag. Level
// scripts read it by name; transfer doors and pickups own one each as their
// contact sensor.
#pragma once

#include "objects/object.h"

namespace object {

class Trigger : public Object {
public:
    explicit Trigger(Zarvel* zarvel);

    // `size` is only the debug cube's edge; the volume is `scale` around
    // `position`. An `offset` of 0 gives a reach of 1.
    void load(irr::core::vector3df position, int size, irr::core::vector3df scale,
              bool retriggerable, int offset, bool visible);
    // Needing the action input lengthens the reach to 64.
    void setActionNeeded(bool b);
    void setOffset(int o) { _offset = o; }
    int getOffset() const { return _offset; }
    bool getActionNeeded() const { return _nAction; }
    bool getRetriggerable() const { return _retriggerable; }
    const irr::core::aabbox3df& getBox() const { return _aabbox; }
    // The debug cube, or null.
    irr::scene::IMeshSceneNode* getNode() const { return _node; }

    void draw() override;

private:
    // Whether the hero's reach line crosses the box.
    bool reached() const;
    void setCubeColor(irr::u32 emissive);

    irr::scene::IMeshSceneNode* _node;
    irr::core::aabbox3df _aabbox;
    bool _retriggerable;
    bool _nAction;
    int _offset;
    // Whether the trigger was set when the last frame opened dialogs.
    bool _wasTriggered;
};

} // namespace object
