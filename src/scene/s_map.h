// A playable map level: geometry from "<id>.bsp", entities from the entity
// file "scripts/maps/<id>.map", dialogs from the dialog file, and the level
// script that runs every frame. Also the base of every cut-scene.
#pragma once

#include "scene/scene.h"

#include <cstdio>
#include <memory>
#include <string>

class Object;
struct Quest;
class Path;
namespace object {
class PickUp;
}
namespace entitykeys {
struct Key;
struct Entity;
}
namespace mapfile {
struct Place;
}

// A level holds at most this many characters, those placed and the
// spawners' reserves together.
const int MAP_MAX_CHARACTERS = 256;

// A map level always has at least this many lights; the ones added to make
// up the count are parked far below the level.
const int MAP_MIN_LIGHTS = 8;

struct CreatureKind;

class S_Map : public Scene {
public:
    explicit S_Map(Zarvel* zarvel);
    ~S_Map() override;

    // The map's name, cut to 49 characters.
    void setScene(const char* id);
    const char* getSceneId() const { return _sceneId; }
    // "scripts/maps/<id>.map".
    std::string entityFile() const override;

    // Prepares the hero, loads the level mesh and the entity file, and
    // makes up the lights to eight.
    void load() override;
    // The shared scene work, the level script, then a requested reload of
    // every entity's dialog.
    void draw() override;

    // --- entity file reader --------------------------------------------
    // Reads "scripts/maps/<id>.map" and builds what it describes. A missing
    // file gives an error line and an empty level with an empty network.
    void loadFromFile();
    // Removes every double quote of the string in place; returns it.
    static const char* formatString(char* c);
    // Reads the box brush that follows a "brush" line: an array of two
    // vectors, centre and size in engine axes, that the caller releases
    // with delete[]. Null when the file ends inside the brush.
    irr::core::vector3df* getBrushInfo(FILE* mapfile);
    // The reader's error lines: "ERROR : <file> : line <n> : entity <e>
    // (<class>) : <what>", at the line last read, at the entity's
    // classname line, and for a file that ends inside the entity.
    void entityError(const std::string& what);
    void entityErrorAtStart(const std::string& what);
    void entityCut();
    // Word tables of the entity keys; unknown words give the first entry.
    static int getWeaponIdFromString(const char* c);
    static int getEquipmentIdFromString(const char* c);
    static int getPowerIdFromString(const char* c);
    // A material word to an engine material type. The first call of the run
    // creates the two cartoon shader materials; without the shaders setting
    // (or when the driver refused them) the cartoon words give EMT_SOLID.
    int getMaterialIdFromString(const char* c);

    // --- spawn conditions ----------------------------------------------
    // Whether one "condition" line of an entity holds now.
    bool spawnCondition(const char* line);

    // --- junction network ----------------------------------------------
    void addJunctionFF(FILE* mapfile);
    // Triggers, transfer doors and sound emitters: each consumes its entity
    // up to its end line and builds its object when the entity's
    // conditions hold.
    void addTriggerFF(FILE* mapfile);
    void addTransferDoorFF(FILE* mapfile);
    void addSoundEmitterFF(FILE* mapfile);
    // Doors, destructible and invisible walls, teleport targets: each
    // consumes its entity up to its end line.
    void addDoorFF(FILE* mapfile);
    void addDestructibleWallFF(FILE* mapfile);
    void addInvisibleWallFF(FILE* mapfile);
    void addTeleportTargetFF(FILE* mapfile);
    // The nine pickups; each consumes its entity up to its end line.
    void addPickUpWeaponFF(FILE* mapfile);
    void addPickUpItemFF(FILE* mapfile);
    void addPickUpAmmoFF(FILE* mapfile);
    void addPickUpAccessoryFF(FILE* mapfile);
    void addPickUpPowerFF(FILE* mapfile);
    void addPickUpEquipmentFF(FILE* mapfile);
    void addPickUpHealthFF(FILE* mapfile);
    void addPointsFF(FILE* mapfile);
    void add1UpFF(FILE* mapfile);

    // Guards and civilians, and the spawners of reserve guards; each
    // consumes its entity up to its end line.
    void addHumanFF(FILE* mapfile);
    void addSpawnerFF(FILE* mapfile);
    // A creature of the kind (creatures/creaturetable.h): its keys, then,
    // when the conditions hold and the kind is built, the creature with its
    // routine and registration; a kind not built yet is read past with one
    // log line.
    void addCreatureFF(FILE* mapfile, const CreatureKind& kind);

    // --- environment -----------------------------------------------------
    // The level's settings (ambient light, fog, music, ambient sound,
    // decals, the level's random number) and its sky; read up to the next
    // entity's comment line.
    void setWorldspawnFF(FILE* mapfile);
    // The sky of that word, unless the level has one already; reads nothing.
    void addSkyboxFF(FILE* mapfile, const char* id);
    // Classes "light" and "func_light_nl".
    void addLightFF(FILE* mapfile);
    void addBillboardFF(FILE* mapfile);
    // An invisible collision box.
    void addClipFF(FILE* mapfile);
    // A visible box without collision.
    void addFakeWallFF(FILE* mapfile);
    void addParticleEmitterFF(FILE* mapfile);
    // The hero's start point when its name is the arrival target.
    void addTargetFF(FILE* mapfile);
    void addVolumeLightFF(FILE* mapfile);
    void addWaterFF(FILE* mapfile);
    // A static mesh; nothing is built when it names no mesh or no texture.
    void addModelFF(FILE* mapfile);
    Path* getPath() const { return _path; }

    // --- dialog file -----------------------------------------------------
    void loadDialog(Object* object);

    // --- level script ----------------------------------------------------
    // One step per frame: the realm script chosen by the scene id, the
    // rules on named map objects, the selector terminals; ends the first
    // frame (_load).
    void script();
    // The level script of the realm that the tag names, one step: each
    // realm defines its own in scripts/script_<realm>.cpp, and the table of
    // scripts/realmscripts.cpp chooses it by the scene id's prefix.
    template <class Realm>
    void realmScript();
    // One scene block of a realm's script, tagged by a type that the
    // realm's own files declare (scripts/script_tei.h lists Teira's).
    template <class Block>
    void sceneBlock();
    // Where the hub's transporter hall leads for the mission quest id
    // `mission` (by its tens digit), with `teiraStatus` the status of
    // quest 11; null where the map's own destination stays.
    static const char* hallDestination(int mission, int teiraStatus);
    // The transporter's look at `position`: force 1 the active pillar, 0 the
    // pillar once the current mission is ended (else the idle sprite) and
    // the "transporter" exit prepared, any other value the sprite.
    void addTransporter(irr::core::vector3df position, int force);
    // The flashing pillar of light of an active transporter at `position`.
    irr::scene::IVolumeLightSceneNode* addTransporterPillar(irr::core::vector3df position);
    // The flickering sprite of an idle transporter, centred at `position`.
    irr::scene::IBillboardSceneNode* addTransporterSprite(irr::core::vector3df position);

protected:
    // Hands an entity to its class's reader (mapfile::MAP_CLASS). For -1, a
    // class word of no class, the file loop reads the entity's lines itself.
    void dispatchEntity(FILE* mapfile, int mapClass);
    // The hub's training hall: its bed, door, lights and receptionist.
    void scriptTrainingHall(Quest* story, Quest* campaign);
    // The hub's teacher: the one who walks the recruit round, and the
    // map's "teacher" turning to the hero.
    void addTeacher();
    void teacherFacesHero();
    // The tour's teacher while a stand's words are read (script_hub.cpp).
    void teacherPresents(bool talking);
    // The Suraja base: a keycard dropped at `position` (the scene owns it),
    // and the laboratory's distortion field and LED puzzle.
    void dropKeycard(const char* id, irr::core::vector3df position);
    void scriptLaboratory(Quest* mission);
    // The reader of a class whose entities are not built yet: consumes the
    // entity (its default name counted as its reader would) and builds
    // nothing.
    void skipEntity(FILE* mapfile, int mapClass);
    // A built pickup into the object list, and into the registry unless
    // the file lets it come back.
    void keepPickUp(object::PickUp* pickup, int respawn, int blacklist);
    // The readers of the pickups that take one value: power, equipment,
    // health and points.
    template <class P>
    void readValuePickUp(FILE* mapfile, int& value, const entitykeys::Key& valueKey);

    // The number of the entity file's line that ends at `offset`; 0 when
    // no file is being read.
    int readerLine(long offset);
    // An entity error line at that line (0 for none).
    void entityErrorAt(int line, const std::string& what);
    // A brush entity's box, or one error line saying that the entity is
    // not built without it.
    bool hasBox(const std::unique_ptr<irr::core::vector3df[]>& box,
                const entitykeys::Entity& entity);

    bool _load;
    char _sceneId[50];
    Path* _path;
    int _objId;
    // Where the entity reader stands, while it reads.
    std::unique_ptr<mapfile::Place> _place;
    // The characters of the level so far: those placed and the spawners'
    // reserves.
    int _characters;
};
