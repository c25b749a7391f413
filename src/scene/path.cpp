/*
 * Stores the junctions in a vector in the order they are added and finds them by a linear search
 * on id, so with duplicate ids the first one added wins. Building is stateful: parameters go to
 * the junction at the back of the vector, so each junction's parameters must be set before the
 * next is added. The debug markers are made from the vector as it stands when load runs; junctions
 * added later get none.
 */
#include "scene/path.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/zarvel.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Truncation toward zero that stays defined for values no int holds.
int truncated(float value)
{
    if (std::isnan(value))
        return 0;
    // The largest int rounds up to 2147483648 as a float, so >= also catches that value, which the
    // cast could not hold; the next float below, 2147483520, converts exactly.
    if (value >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int linkFrom(unsigned link)
{
    return link == JUNCTION_NO_LINK ? -1 : static_cast<int>(link);
}

// Debug colour of each kind of junction.
irr::video::SColor typeColor(int type)
{
    switch (type) {
    case JT_NORMAL:
        return irr::video::SColor(0, 0, 0, 255);
    case JT_WAIT:
        return irr::video::SColor(0, 0, 255, 0);
    case JT_HIDE:
        return irr::video::SColor(0, 128, 128, 128);
    case JT_SEARCH:
        return irr::video::SColor(0, 255, 100, 0);
    case JT_EXIT:
        return irr::video::SColor(0, 255, 0, 0);
    default:
        return irr::video::SColor(0, 255, 255, 255);
    }
}

} // namespace

// The driver and scene manager are taken from _device, so _device must stay declared before them
// in the class. The player pointer is null when there is no game yet.
Path::Path(Zarvel* zarvel)
    : _zarvel(zarvel), _player(zarvel->getGame() ? zarvel->getGame()->getPlayer() : nullptr),
      _device(zarvel->getDevice()), _driver(_device->getVideoDriver()),
      _smgr(_device->getSceneManager()), _actual(0)
{
}

Path::~Path() = default;

int Path::addJunction(int id, irr::core::vector3df position, JUNCTION_TYPE type, unsigned link0,
                      unsigned link1, unsigned link2, unsigned link3)
{
    Junction junction;
    junction.position = position;
    junction.type = type;
    junction.id = id;
    const unsigned links[JUNCTION_LINK_COUNT] = {link0, link1, link2, link3};
    // Links keep their slots: 3, 255, 7, 255 gives linked {3, -1, 7, -1} and numberWays 2. A walk
    // over the links must therefore test all four slots for -1 rather than stop at numberWays.
    for (int i = 0; i < JUNCTION_LINK_COUNT; ++i) {
        junction.linked[i] = linkFrom(links[i]);
        if (links[i] != JUNCTION_NO_LINK)
            ++junction.numberWays;
    }
    _junction.push_back(junction);
    return id;
}

void Path::setJunctionParameter(const char* name, float value)
{
    if (_junction.empty() || !name)
        return;
    Junction& j = _junction.back();
    if (std::strcmp(name, "time") == 0) {
        j.time = value;
    } else if (std::strcmp(name, "angle") == 0) {
        j.angle = truncated(value);
    } else if (std::strcmp(name, "aStart") == 0) {
        j.aStart = truncated(value);
        // A junction given only "aStart" 10 thus holds the single frame 10 to 10.
        j.aEnd = j.aStart;
    } else if (std::strcmp(name, "aEnd") == 0) {
        j.aEnd = truncated(value);
    } else if (std::strcmp(name, "aSpeed") == 0) {
        j.aSpeed = truncated(value);
    } else if (std::strcmp(name, "aRepeat") == 0) {
        j.aRepeat = value != 0.0f;
    }
}

Junction Path::getJunction(int id) const
{
    for (const Junction& j : _junction) {
        if (j.id == id)
            return j;
    }
    return _junction.empty() ? Junction() : _junction.front();
}

// The pointer goes into the vector, so a later addJunction may reallocate and leave it dangling;
// do not keep it while the network is being built.
Junction* Path::getPointerToJunction(int id)
{
    for (Junction& j : _junction) {
        if (j.id == id)
            return &j;
    }
    return nullptr;
}

void Path::load()
{
    if (!_zarvel->getConfig()->debug || _junction.empty())
        return;

    irr::gui::IGUIFont* font = _device->getGUIEnvironment()->getSkin()->getFont();
    for (const Junction& j : _junction) {
        irr::video::SMaterial material;
        material.MaterialType = irr::video::EMT_SOLID;
        material.AmbientColor = irr::video::SColor(0, 0, 0, 0);
        material.DiffuseColor = irr::video::SColor(0, 0, 0, 0);
        material.SpecularColor = irr::video::SColor(0, 0, 0, 0);
        // Emissive colour needs no light source, so the type shows in dark places too.
        material.EmissiveColor = typeColor(j.type);

        // The longest int, -2147483648, takes 11 characters and the terminator, so 16 are enough.
        wchar_t text[16];
        std::swprintf(text, 16, L"%i", j.id);
        _smgr->addTextSceneNode(font, text, irr::video::SColor(100, 255, 255, 255), nullptr,
                                j.position + irr::core::vector3df(0, 24, 0), -1);

        irr::scene::IMeshSceneNode* cube = _smgr->addCubeSceneNode(
            4, nullptr, -1, irr::core::vector3df(0, 0, 0), irr::core::vector3df(0, 0, 0),
            irr::core::vector3df(1, 1, 1));
        if (cube) {
            cube->setPosition(j.position + irr::core::vector3df(0, 16, 0));
            cube->getMaterial(0) = material;
        }
    }
}
