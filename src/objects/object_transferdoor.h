// A level exit: touched, or stood at with the action input, it asks the game
// for a change to another scene and names where the hero arrives. It may be
// locked until the hero carries a key item. Its contact sensor is a trigger
// of its own, which stands before it in the scene's object list.
#pragma once

#include "objects/object.h"

#include <string>

namespace object {

class Trigger;

class TransferDoor : public Object {
public:
    explicit TransferDoor(Zarvel* zarvel);

    // Builds the sensor and the marker; the hero arrives, unless told
    // otherwise, at the object named after the scene he leaves.
    void load(irr::core::vector3df position, const char* id, int size, irr::core::vector3df scale);
    // Ids and names are cut to 49 characters.
    void setSceneId(const char* id);
    void setTarget(const char* target);
    // The sensor's reach becomes 64 with the action input, 5 without; only
    // once loaded.
    void setActionNeeded(bool b);
    void setFader(int fader) { _fader = fader; }
    void setLocked(bool l, const char* keyId);
    bool getLocked() const { return _locked; }

    const char* getSceneId() const { return _sceneId.c_str(); }
    const char* getTarget() const { return _target.c_str(); }
    const char* getKeyId() const { return _keyId.c_str(); }
    int getFader() const { return _fader; }
    bool getActionNeeded() const { return _nAction; }
    Trigger* getSensor() const { return _bbox; }
    irr::scene::IBillboardSceneNode* getMarker() const { return _marker; }

    void draw() override;

private:
    void fire();

    Trigger* _bbox;
    irr::scene::IBillboardSceneNode* _marker;
    irr::video::ITexture* _oTex;
    irr::video::ITexture* _cTex;
    std::string _sceneId;
    std::string _target;
    bool _nAction;
    bool _locked;
    std::string _keyId;
    int _fader;
};

} // namespace object
