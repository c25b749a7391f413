// A door that blocks a passage with a textured box and swings about a hinge
// at one edge or slides along an axis. The hero opens it with the action
// input or by walking into it, characters through the AI, scripts by
// triggering it; it may be locked until the hero holds its key item.
#pragma once

#include "core/langtext.h"
#include "objects/object.h"

#include <memory>
#include <string>

class CSound;

namespace object {

enum DOOR_TYPE { DT_ROTATE_X = 0, DT_ROTATE_Z, DT_SLIDE_X, DT_SLIDE_Y, DT_SLIDE_Z, DT_COUNT };

enum DOOR_STATE { DS_CLOSED = 0, DS_OPENING, DS_OPEN, DS_CLOSING, DS_COUNT };

// The X-ray look of doors and invisible walls: while `xray` holds, the
// node's first material is saved once and the node shows as a wireframe of
// `texture`; once it ends, the saved material comes back. A saved material
// of type EMT_LIGHTMAP means that nothing is saved.
void swapXRayLook(irr::video::IVideoDriver* driver, irr::scene::ISceneNode* node,
                  irr::video::SMaterial& saved, bool xray, const char* texture,
                  bool frontFaceCullingOff);

// What the marker of a door, swinging or leading to another scene, says.
extern const LangText DOOR_TEXT_OPEN;
extern const LangText DOOR_TEXT_LOCKED;

class Door : public Object {
public:
    explicit Door(Zarvel* zarvel);
    ~Door() override;

    // `spatho` and `spathc` are sound files under "sounds/"; "null" takes
    // the default opening and closing sounds.
    void load(irr::core::vector3df position, const char* texturePath, int size,
              irr::core::vector3df scale, int type, int offset, float speed, std::string spatho,
              std::string spathc);

    // The key id is cut to 49 characters.
    void setLocked(bool l, const char* keyId);
    bool getLocked() const { return _locked; }
    const char* getKeyId() const { return _keyId.c_str(); }
    int getStatus() const { return _status; }
    bool getPlayerCanTrigger() const { return _playerCanTrigger; }
    void setPlayerCanTrigger(bool b) { _playerCanTrigger = b; }
    bool getNPCCanTrigger() const { return _npcCanTrigger; }
    void setNPCCanTrigger(bool b) { _npcCanTrigger = b; }
    bool getDefinitive() const { return _definitive; }
    void setDefinitive(bool d) { _definitive = d; }
    int getDoorType() const { return _doorType; }
    int getOffset() const { return _offset; }
    float getActualOffset() const { return _actualOffset; }
    float getSpeed() const { return _speed; }
    int getDirection() const { return _direction; }
    irr::scene::IMeshSceneNode* getNode() const { return _node; }
    irr::scene::ISceneNode* getRotateCenter() const { return _rotateCenter; }
    irr::scene::IBillboardSceneNode* getMarker() const { return _marker; }
    irr::scene::ITriangleSelector* getSelector() const { return _selector; }

    // A rotating door swings away from the side of its hinge where `ref` is.
    void setDirection(irr::core::vector3df ref);
    // One frame's step of the motion.
    void open();
    void close();

    void draw() override;
    AnlzInfo* getAnalyzerInfo() override;

private:
    bool probeHits(const irr::core::line3df& line) const;
    void applyXRay();
    void applyPosition();
    void applyMaterial(const char* texturePath);

    std::unique_ptr<CSound> _opening;
    std::unique_ptr<CSound> _closing;
    irr::scene::IMeshSceneNode* _node;
    irr::video::SMaterial _material;
    irr::scene::ISceneNode* _rotateCenter;
    irr::scene::ITriangleSelector* _selector;
    irr::core::vector3df _originalPosition;
    irr::scene::IBillboardSceneNode* _marker;
    irr::video::ITexture* _oTex;
    irr::video::ITexture* _cTex;
    int _doorType;
    int _offset;
    // Kept in fractions: a frame's step is seldom a whole unit.
    float _actualOffset;
    int _status;
    signed char _direction;
    bool _locked;
    bool _definitive;
    bool _playerCanTrigger;
    bool _npcCanTrigger;
    std::string _keyId;
    float _speed;
};

} // namespace object
