// The junction network of a map: numbered points with up to four links each
// that the characters walk, built by the entity file reader and read by the
// AI for the rest of the scene.
#pragma once

#include <irrlicht.h>

#include <vector>

class Zarvel;
class Player;

enum JUNCTION_TYPE { JT_NORMAL = 0, JT_WAIT, JT_HIDE, JT_EXIT, JT_SEARCH, JT_ONEWAY, JT_COUNT };

// Links per junction.
const int JUNCTION_LINK_COUNT = 4;
// The entity file writes an absent link as this id.
const unsigned JUNCTION_NO_LINK = 255;

struct Junction {
    irr::core::vector3df position = irr::core::vector3df(0, 0, 0);
    int type = JT_NORMAL;
    // -1 only in the record a lookup returns when the network is empty.
    int id = -1;
    int linked[JUNCTION_LINK_COUNT] = {-1, -1, -1, -1};
    int numberWays = 0;
    // What a character does when it stands here.
    float time = 0.0f;
    int angle = -1;
    int aStart = 0;
    int aEnd = 0;
    int aSpeed = 5;
    bool aRepeat = false;
};

class Path {
public:
    explicit Path(Zarvel* zarvel);
    ~Path();

    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;

    // Appends a junction; a link of 255 is no link. Returns the id.
    int addJunction(int id, irr::core::vector3df position, JUNCTION_TYPE type, unsigned link0,
                    unsigned link1, unsigned link2, unsigned link3);
    // Sets one parameter ("time", "angle", "aStart", "aEnd", "aSpeed",
    // "aRepeat") of the junction added last; other names are ignored.
    // "aStart" sets the end frame too, so "aEnd" must follow it.
    void setJunctionParameter(const char* name, float value);

    // The first junction with this id. Without one: the first junction of
    // the network, or a default record (id -1) when the network is empty.
    Junction getJunction(int id) const;
    // The first junction with this id, or null.
    Junction* getPointerToJunction(int id);
    int getSize() const { return static_cast<int>(_junction.size()); }
    std::vector<Junction> getJunctionTab() const { return _junction; }

    // With the debug setting on, marks every junction with a cube coloured
    // by its type and its id written above it.
    void load();
    void draw() {}

private:
    Zarvel* _zarvel;
    Player* _player;
    irr::IrrlichtDevice* _device;
    irr::video::IVideoDriver* _driver;
    irr::scene::ISceneManager* _smgr;
    std::vector<Junction> _junction;
    int _actual;
};
