// The base of every level entity: its name, its life flags and timers, the
// floating message above it, its conversation and what the analyzer reads.
#pragma once

#include "core/libs.h"

#include <memory>
#include <string>

class Zarvel;
class Player;
class Scene;
class Dialog;
class SceneShared;
class ShaderMaterials;

enum OBJ_TYPE { OT_NONE = 0, OT_HUMAN, OT_COUNT };

// Names are cut to this many characters, as the entity file's fields are.
const std::size_t OBJECT_NAME_LENGTH = 49;

// How long a floating message stays up once shown (ms of the entity's clock).
const float OBJECT_MESSAGE_TIME = 5000.0f;

// The analyzer's read-out of one entity. A text "null" hides its line; with
// `count` 0 the analyzer shows nothing at all.
struct AnlzInfo {
    std::wstring name = L"null";
    int hp = 0;
    int maxHp = 0;
    std::wstring status = L"null";
    irr::video::SColor statusColor = irr::video::SColor(0xC0FFFFFF);
    std::wstring weapon = L"null";
    std::wstring info = L"null";
    irr::video::SColor infoColor = irr::video::SColor(0xC0FFFFFF);
    bool hostile = false;
    irr::core::vector3df position = irr::core::vector3df(0, 0, 0);
    float timer = 0;   // ms the label has been on screen
    int count = 0;     // lines of the label
};

class Object {
public:
    explicit Object(Zarvel* zarvel);
    virtual void draw() = 0;
    virtual ~Object();
    virtual AnlzInfo* getAnalyzerInfo();

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Each subclass's load calls this once, before it places the message.
    void load_base();
    // Per-frame base work: the message timeout and the dialog.
    void draw_base();

    void trigger() { _trigger = true; }
    void resetTrigger() { _trigger = false; }
    void kill() { _killed = true; }
    void respawn() { _killed = false; }
    void setActive(bool b) { _active = b; }
    void setAnalyzable(bool b) { _analyzable = b; }
    void setName(const char* nName);
    const char* getName() const { return _name.c_str(); }
    // Only an active entity counts as triggered.
    bool getTrigger() const { return _active && _trigger; }
    bool getActive() const { return _active; }
    bool getKilled() const { return _killed; }
    int getType() const { return _type; }
    void setType(int t) { _type = t; }

    // Shows the message node; it hides again OBJECT_MESSAGE_TIME later.
    void drawMessage();
    void setMessage(const wchar_t* message);

    // The conversation, created on the first request unless `nocreation`.
    Dialog* getDialog(bool nocreation);
    bool isDialog() const { return _dialog != nullptr; }

protected:
    // The scene the game is playing, or null between scenes.
    Scene* currentScene() const;
    // The hero's time-stopping power is in use: things in flight stand still.
    bool timeStopped() const;
    // What the scene's entities share by class, and the shader materials of
    // the device: both the game's, which is there whenever an entity is.
    SceneShared& sceneShared() const;
    ShaderMaterials& shaderMaterials() const;

    Player* _player;
    Zarvel* _zarvel;
    irr::IrrlichtDevice* _device;
    irr::video::IVideoDriver* _driver;
    irr::scene::ISceneManager* _smgr;
    irr::gui::IGUIEnvironment* _gui;
    bool _active;
    bool _trigger;
    bool _killed;
    float _time;    // the engine clock as the subclass last read it
    float _dTime;
    float _uTime;   // free for the subclass
    float _tTime;   // _time when the message was last shown
    std::string _name;
    int _type;
    // Lives in the scene graph, which is cleared at every scene change.
    irr::scene::ITextSceneNode* _message;
    std::unique_ptr<Dialog> _dialog;
    std::unique_ptr<AnlzInfo> _anInfo;
    bool _analyzable;
};
