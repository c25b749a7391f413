// The entity file reader of map levels: the file loop with its class table,
// the box brush and the word tables that the class readers share.
#include "scene/s_map.h"

#include "ai/aimanager.h"
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "creatures/creaturetable.h"
#include "player/inventory.h"
#include "player/weapon.h"
#include "scene/entitykeys.h"
#include "scene/mapfile.h"
#include "scene/path.h"

#include <cstring>
#include <string>

namespace {

struct Word {
    const char* word;
    int id;
};

// N is deduced from the array, so a table can grow without a count or an end marker. The match is
// exact and case-sensitive: "Falcon" does not find "falcon" and gets the fallback, as does a null
// word.
template <std::size_t N>
int lookUp(const Word (&table)[N], const char* c, int fallback)
{
    if (!c)
        return fallback;
    for (const Word& w : table) {
        if (std::strcmp(c, w.word) == 0)
            return w.id;
    }
    return fallback;
}

} // namespace

// Reads the entity file from start to end and hands each entity to dispatchEntity. The path object
// is made and given to the AI manager before that, so it is in place while the class readers run;
// its load() comes after the loop, and also when the file cannot be opened.
void S_Map::loadFromFile()
{
    // Without an AI manager to own it, the map level keeps its network.
    if (!_aimgr)
        delete _path;
    _path = new Path(_zarvel);
    if (_aimgr)
        _aimgr->setPath(_path);

    const std::string fileName = entityFile();
    std::FILE* mapfile = std::fopen(fileName.c_str(), "r");
    *_place = mapfile::Place();
    _place->file = fileName;
    _place->stream = mapfile;
    _characters = 0;

    _load = false;
    _skybox = nullptr;
    if (_game)
        _game->setBackgroundColor(irr::video::SColor(0));

    if (!mapfile) {
        log("S_Map::loadFromFile() -> cannot open " + fileName, true);
        _path->load();
        return;
    }

    std::string line;
    // A class reader takes its lines from this same stream, so the loop goes on where the reader
    // stopped. An entity of unknown class has no reader; its remaining lines pass through here and
    // are dropped for lack of "classname".
    while (mapfile::readLine(mapfile, line)) {
        std::printf("%s\n", line.c_str());
        if (!mapfile::contains(line, "classname"))
            continue;
        // A stop asked for during a long load ends it here; the run then
        // stops before the level is ever played.
        if (_zarvel->stopRequested()) {
            log("S_Map::loadFromFile() -> stop asked for, " + fileName + " read no further");
            break;
        }
        const int mapClass = mapfile::findClass(line);
        ++_place->entity;
        _place->className = mapClass >= 0 ? mapfile::removeQuotes(mapfile::MAP_CLASSES[mapClass].word)
                                          : mapfile::removeQuotes(mapfile::token(line, 1));
        // Taken after the classname line is read and before a reader moves the stream on;
        // entityErrorAtStart needs this offset to point back at the entity once its reader has
        // gone further.
        _place->entityOffset = std::ftell(mapfile);
        dispatchEntity(mapfile, mapClass);
    }

    _path->load();
    std::fclose(mapfile);
    // Cleared with the close: entityError and entityCut test this pointer, and calling ftell on a
    // closed stream is undefined.
    _place->stream = nullptr;
}

int S_Map::readerLine(long offset)
{
    return mapfile::lineAt(*_place, offset);
}

void S_Map::entityErrorAt(int line, const std::string& what)
{
    mapfile::Place place = *_place;
    if (place.file.empty())
        place.file = entityFile();
    log(mapfile::describe(place, line) + " : " + what, true);
}

void S_Map::entityError(const std::string& what)
{
    entityErrorAt(_place->stream ? readerLine(std::ftell(_place->stream)) : 0, what);
}

void S_Map::entityErrorAtStart(const std::string& what)
{
    entityErrorAt(readerLine(_place->entityOffset), what);
}

// The message is placed at the entity's start and names in its text the line where the file ran
// out.
void S_Map::entityCut()
{
    const int end = _place->stream ? readerLine(std::ftell(_place->stream)) : 0;
    entityErrorAtStart("the file ends at line " + std::to_string(end) +
                       ", inside the entity; it is not built");
}

// Tells a reader whether it has a brush to build from. A refused brush gives false without a
// message; the message here is for an entity that reached its end with no brush at all.
bool S_Map::hasBox(const std::unique_ptr<irr::core::vector3df[]>& box,
                   const entitykeys::Entity& entity)
{
    if (box)
        return true;
    if (!entity.boxRefused)
        entityErrorAtStart("no brush before the entity's end; it is not built");
    return false;
}

// Chooses the reader by class index. Creatures have no case of their own: the default branch finds
// them through creatureKind. A class that is in the table but has no reader is skipped to its end,
// while a negative index, an unknown class, reads nothing.
void S_Map::dispatchEntity(FILE* mapfile, int mapClass)
{
    using namespace mapfile;
    switch (mapClass) {
    case MC_WORLDSPAWN: setWorldspawnFF(mapfile); break;
    case MC_LIGHT:
    case MC_LIGHT_NL: addLightFF(mapfile); break;
    case MC_BILLBOARD: addBillboardFF(mapfile); break;
    case MC_CLIP: addClipFF(mapfile); break;
    case MC_FAKE_WALL: addFakeWallFF(mapfile); break;
    case MC_PARTICLE_EMITTER: addParticleEmitterFF(mapfile); break;
    case MC_SOUND: addSoundEmitterFF(mapfile); break;
    case MC_TARGET: addTargetFF(mapfile); break;
    case MC_TRANSFER_DOOR: addTransferDoorFF(mapfile); break;
    case MC_TRIGGER: addTriggerFF(mapfile); break;
    case MC_DOOR: addDoorFF(mapfile); break;
    case MC_DESTRUCTIBLE_WALL: addDestructibleWallFF(mapfile); break;
    case MC_INVISIBLE_WALL: addInvisibleWallFF(mapfile); break;
    case MC_TELEPORT_TARGET: addTeleportTargetFF(mapfile); break;
    case MC_VOLUME_LIGHT: addVolumeLightFF(mapfile); break;
    case MC_WATER: addWaterFF(mapfile); break;
    case MC_PICKUP_1UP: add1UpFF(mapfile); break;
    case MC_PICKUP_ACCESSORY: addPickUpAccessoryFF(mapfile); break;
    case MC_PICKUP_AMMO: addPickUpAmmoFF(mapfile); break;
    case MC_PICKUP_EQUIPMENT: addPickUpEquipmentFF(mapfile); break;
    case MC_PICKUP_HEALTH: addPickUpHealthFF(mapfile); break;
    case MC_PICKUP_ITEM: addPickUpItemFF(mapfile); break;
    case MC_PICKUP_POWER: addPickUpPowerFF(mapfile); break;
    case MC_PICKUP_WEAPON: addPickUpWeaponFF(mapfile); break;
    case MC_PICKUP_POINTS: addPointsFF(mapfile); break;
    case MC_MODEL: addModelFF(mapfile); break;
    case MC_JUNCTION: addJunctionFF(mapfile); break;
    case MC_HUMAN: addHumanFF(mapfile); break;
    case MC_SPAWNER: addSpawnerFF(mapfile); break;
    default:
        if (const CreatureKind* kind = creatureKind(mapClass)) {
            addCreatureFF(mapfile, *kind);
            break;
        }
        if (mapClass >= 0)
            skipEntity(mapfile, mapClass);
        break;
    }
}

// The name returned is thrown away; the call is made for its effect on _objId, so that a skipped
// entity takes its turn in the default names as a built one does. A worldspawn that runs into the
// end of the file is not reported.
void S_Map::skipEntity(FILE* mapfile, int mapClass)
{
    if (mapClass >= 0 && mapClass < mapfile::MC_COUNT && mapfile::MAP_CLASSES[mapClass].named)
        mapfile::defaultName(_objId);
    if (!mapfile::skipEntity(mapfile, mapClass) && mapClass != mapfile::MC_WORLDSPAWN)
        entityCut();
}

const char* S_Map::formatString(char* c)
{
    mapfile::removeQuotes(c);
    return c;
}

// Returns two vectors, the centre at [0] and the size at [1], or null when no brush could be read.
// The array comes from new[], so the caller owns it and must release it with delete[].
irr::core::vector3df* S_Map::getBrushInfo(FILE* mapfile)
{
    mapfile::Box box;
    if (!mapfile::readBrush(mapfile, box))
        return nullptr;
    std::printf("Pos : %f, %f, %f\n", box.centre.X, box.centre.Y, box.centre.Z);
    std::printf("Size : %f, %f, %f\n", box.size.X, box.size.Y, box.size.Z);
    return new irr::core::vector3df[2]{box.centre, box.size};
}

// An unknown word gives W_LOCK91, not W_NULL, so a misspelt weapon on an ammo pickup still yields
// a clip; the W_NULL test there stops only a missing word or an empty slot.
int S_Map::getWeaponIdFromString(const char* c)
{
    static const Word WEAPON_WORDS[] = {
        {"lock91", W_LOCK91},   {"falcon", W_FALCON},     {"mamba", W_MAMBA},
        {"aze10", W_AZE10},     {"nebula", W_NEBULA},     {"shot21", W_SHOT21},
        {"csg5", W_CSG5},       {"csg16", W_CSG16},       {"theorder", W_THEORDER},
        {"hurleur", W_HURLEUR}, {"wpgun", W_WPGUN},       {"hls0", W_HLS0},
    };
    return lookUp(WEAPON_WORDS, c, W_LOCK91);
}

int S_Map::getEquipmentIdFromString(const char* c)
{
    static const Word EQUIPMENT_WORDS[] = {
        {"grenade", EQP_GRENADE}, {"explosive", EQP_EXPLOSIVE}, {"flash", EQP_FLASH},
        {"nvg", EQP_NVG},         {"xray", EQP_XRAY},           {"medpak", EQP_MEDPAK},
        {"radar", EQP_RADAR},     {"analyzer", EQP_ANALYZER},
    };
    return lookUp(EQUIPMENT_WORDS, c, EQP_GRENADE);
}

int S_Map::getPowerIdFromString(const char* c)
{
    static const Word POWER_WORDS[] = {
        {"stoptime", PWR_STOPTIME}, {"invisible", PWR_INVISIBLE}, {"teleport", PWR_TELEPORT},
    };
    return lookUp(POWER_WORDS, c, PWR_STOPTIME);
}

int S_Map::getMaterialIdFromString(const char* c)
{
    using namespace irr::video;

    // Made once per device, whatever the word and the shaders setting; the
    // engine's answer is kept, a refusal included.
    ShaderMaterials& cache = _game->getShaderMaterials();
    // Asked before id() hands out the writable entries, so it still tells whether an earlier call
    // has filled them.
    const bool made = cache.has("S_Map cartoon");
    irr::s32& material = cache.id("S_Map cartoon");
    irr::s32& materialno = cache.id("S_Map cartoon_no_outline");
    if (!made) {
        material = addTextureShaderMaterial(_driver, "shaders/texture.frag");
        materialno = addTextureShaderMaterial(_driver, "shaders/nooutline.frag");
    }

    static const Word MATERIAL_WORDS[] = {
        {"solid", EMT_SOLID},
        {"sphere_map", EMT_SPHERE_MAP},
        {"reflection_2_layer", EMT_REFLECTION_2_LAYER},
        {"transparent_add_color", EMT_TRANSPARENT_ADD_COLOR},
        {"transparent_alpha_channel", EMT_TRANSPARENT_ALPHA_CHANNEL},
        {"transparent_alpha_channel_ref", EMT_TRANSPARENT_ALPHA_CHANNEL_REF},
        {"transparent_vertex_alpha", EMT_TRANSPARENT_VERTEX_ALPHA},
    };
    if (!c)
        return EMT_SOLID;

    // A refused program has no material to give: the node stays solid.
    const bool shaders = _zarvel->getConfig()->shaders != 0;
    // Needs both the setting and an id above 0: with shaders on and an id of 25 the answer is 25,
    // with shaders off or an id of -1 it is EMT_SOLID.
    if (std::strcmp(c, "cartoon") == 0)
        return shaders && material > 0 ? material : EMT_SOLID;
    if (std::strcmp(c, "cartoon_no_outline") == 0)
        return shaders && materialno > 0 ? materialno : EMT_SOLID;
    return lookUp(MATERIAL_WORDS, c, EMT_SOLID);
}
