// Owner of the current scene: creates it by name at a scene change and
// draws it every frame of the live game.
#pragma once

#include <irrlicht.h>

class Zarvel;
class Scene;

class SceneHandler {
public:
    explicit SceneHandler(Zarvel* zarvel);
    ~SceneHandler();

    SceneHandler(const SceneHandler&) = delete;
    SceneHandler& operator=(const SceneHandler&) = delete;

    // Creates the scene object for the name; the game loads it next.
    void setScene(const char* sceneId);
    // The current scene; null while none exists.
    Scene* getScene() const { return _scene; }

private:
    Zarvel* _zarvel;
    irr::IrrlichtDevice* _device;
    irr::scene::ISceneManager* _smgr;
    irr::video::IVideoDriver* _driver;
    Scene* _scene;
};
