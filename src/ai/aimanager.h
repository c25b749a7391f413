// The AI registry: one routine per AI-driven character of the current
// scene, run once per frame, and the alarm.
#pragma once

#include <irrlicht.h>

class Zarvel;
class Inventory;
class Path;
class Player;

class AIManager {
public:
    // Starts with no routines.
    explicit AIManager(Zarvel* zarvel);
    // Deletes the junction network it holds.
    ~AIManager();

    AIManager(const AIManager&) = delete;
    AIManager& operator=(const AIManager&) = delete;

    // Takes ownership of the network of the map being loaded, which every
    // routine added afterwards walks; the network held before is deleted.
    void setPath(Path* gPath);
    Path* getPath() const { return _gPath; }

    // The alarm time left, in ms: above 0 while an alarm runs, 0 once it
    // has run out, -1 when none was ever raised (below 0: the scene has no
    // alarm system).
    void setAlarm(float alarm) { _alarm = alarm; }
    float getAlarm() const { return _alarm; }

private:
    Zarvel* _zarvel;
    Player* _player;
    irr::IrrlichtDevice* _device;
    irr::scene::ISceneManager* _smgr;
    irr::video::IVideoDriver* _driver;
    Inventory* _inv;
    Path* _gPath;
    float _alarm;
};
