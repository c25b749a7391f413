/*
 * Turns a creature entity into a loaded creature by way of a constant table with one row per map
 * class. The row is found by map class, and its builder makes the creature, runs prepareCreature
 * on it and then calls load with whatever arguments that class takes. The builders differ just in
 * those arguments and in the setters round the load. A builder keeps no hold on what it made: the
 * raw pointer it returns is the caller's to look after.
 */
#include "creatures/creaturetable.h"

#include "ai/aimanager.h"
#include "creatures/object_aracnea.h"
#include "creatures/object_bird.h"
#include "creatures/object_blob.h"
#include "creatures/object_bug.h"
#include "creatures/object_butterfly.h"
#include "creatures/object_flowr.h"
#include "creatures/object_iargatrice.h"
#include "creatures/object_iargn.h"
#include "creatures/object_nifoui.h"
#include "creatures/object_pacnea.h"
#include "creatures/object_phulra.h"
#include "creatures/object_ramouth.h"
#include "creatures/object_soul.h"
#include "creatures/object_spirit.h"
#include "creatures/object_stalker.h"
#include "creatures/object_trai.h"
#include "creatures/object_wraith.h"
#include "scene/mapfile.h"

#include <algorithm>

namespace {

// A kind whose load takes its position alone.
template <class T>
object::NPC* buildAt(Zarvel* zarvel, const CreatureKind& kind, const CreatureEntity& e)
{
    auto* creature = new T(zarvel);
    prepareCreature(creature, kind, e);
    creature->load(e.position);
    return creature;
}

// The size must be above 0, because Aracnea::load multiplies the hit points by it: at 0 the
// creature would count as killed in its first active frame.
object::NPC* buildAracnea(Zarvel* zarvel, const CreatureKind& kind, const CreatureEntity& e)
{
    auto* creature = new object::Aracnea(zarvel);
    prepareCreature(creature, kind, e);
    creature->load(e.position, e.angle, e.size);
    return creature;
}

object::NPC* buildTrai(Zarvel* zarvel, const CreatureKind& kind, const CreatureEntity& e)
{
    auto* creature = new object::Trai(zarvel);
    prepareCreature(creature, kind, e);
    creature->load(e.position);
    // Handed over behind load, so the entity's cadence is the last one set here.
    creature->setCadence(e.cadence);
    return creature;
}

object::NPC* buildPhulra(Zarvel* zarvel, const CreatureKind& kind, const CreatureEntity& e)
{
    auto* creature = new object::Phulra(zarvel);
    prepareCreature(creature, kind, e);
    creature->load(e.position, e.size);
    // Phulra's load takes no heading, so the turn about the vertical axis is made here on the
    // finished node. Without a node the creature is still returned, unturned.
    if (creature->getNode())
        creature->getNode()->setRotation(irr::core::vector3df(0, static_cast<float>(e.angle), 0));
    return creature;
}

// The kinds whose load takes the position and the heading.
template <class T>
object::NPC* buildFacing(Zarvel* zarvel, const CreatureKind& kind, const CreatureEntity& e)
{
    auto* creature = new T(zarvel);
    prepareCreature(creature, kind, e);
    creature->load(e.position, e.angle);
    return creature;
}

object::NPC* buildBird(Zarvel* zarvel, const CreatureKind& kind, const CreatureEntity& e)
{
    auto* creature = new object::Bird(zarvel);
    prepareCreature(creature, kind, e);
    // The text "null" is the entity's default and means the key was not given, so the bird keeps
    // the mesh and texture of its constructor. The setters have to come before load, which reads
    // the model, the texture and the on-ground state once to pick the look and the first state.
    if (e.model != "null")
        creature->setModel(e.model);
    if (e.texture != "null")
        creature->setTexture(e.texture);
    creature->setOnGround(e.onGround != 0);
    creature->setAttackRange(e.attackRange);
    creature->setAlwaysFly(e.alwaysFly != 0);
    creature->setDontMove(e.dontMove != 0);
    creature->setImmortal(e.immortal != 0);
    creature->load(e.position, e.limit, e.speed, e.size);
    return creature;
}

object::NPC* buildBlob(Zarvel* zarvel, const CreatureKind& kind, const CreatureEntity& e)
{
    auto* creature = new object::Blob(zarvel);
    prepareCreature(creature, kind, e);
    creature->load(e.position, e.size);
    return creature;
}

// For the kinds whose load also takes the texture. It is passed on as it stands, so an entity that
// names none hands over the text "null".
template <class T>
object::NPC* buildInsect(Zarvel* zarvel, const CreatureKind& kind, const CreatureEntity& e)
{
    auto* creature = new T(zarvel);
    prepareCreature(creature, kind, e);
    creature->load(e.position, e.size, e.texture);
    return creature;
}

using namespace mapfile;


// Rows are filled by position, in the order of the fields of CreatureKind, so a field put in the
// middle of the struct must go into the same place in every row. The npc_aracnea row, for example,
// gives default size 4, a routine that starts at the entity's junction, registration unless
// "respawn" is set, no extra texture, and buildAracnea. The bird and the stalker read "norespawn"
// instead, which turns the rule round: they are registered just when it is set. Two rows may share
// a builder, as npc_iargn and npc_iargn_p do.
const std::vector<CreatureKind> KINDS = {
    {MC_ARACNEA, "npc_aracnea",
     {CK_ORIGIN, CK_NAME, CK_ANGLE, CK_SIZE, CK_STARTJUNCTION, CK_INACTIVE, CK_RESPAWN,
      CK_BLACKLIST},
     4, RT_ARACNEA, RS_START_JUNCTION, RR_UNLESS_RESPAWN, nullptr, buildAracnea},
    {MC_BIRD, "npc_bird",
     {CK_ORIGIN, CK_NAME, CK_MODEL, CK_TEXTURE, CK_LIMIT, CK_SPEED, CK_SIZE, CK_ATTACKRANGE,
      CK_ONGROUND, CK_ALWAYSFLY, CK_DONTMOVE, CK_IMMORTAL, CK_INACTIVE, CK_NORESPAWN,
      CK_BLACKLIST},
     10, -1, RS_START_JUNCTION, RR_WHEN_NORESPAWN, nullptr, buildBird},
    {MC_BLOB, "npc_blob", {CK_ORIGIN, CK_SIZE, CK_NAME, CK_INACTIVE, CK_RESPAWN, CK_BLACKLIST},
     5, -1, RS_START_JUNCTION, RR_UNLESS_RESPAWN, nullptr, buildBlob},
    {MC_BUG, "npc_bug", {CK_ORIGIN, CK_SIZE, CK_NAME, CK_TEXTURE}, 0, -1, RS_START_JUNCTION,
     RR_NEVER, nullptr, buildInsect<object::Bug>},
    {MC_BUTTERFLY, "npc_butterfly", {CK_ORIGIN, CK_SIZE, CK_NAME, CK_TEXTURE}, 0, -1,
     RS_START_JUNCTION, RR_NEVER, nullptr, buildInsect<object::Butterfly>},
    {MC_FLOWR, "npc_flowr", {CK_ORIGIN, CK_NAME}, 0, -1, RS_START_JUNCTION, RR_NEVER, nullptr,
     buildAt<object::Flowr>},
    {MC_FLOWRA, "npc_flowra", {CK_ORIGIN, CK_NAME}, 0, -1, RS_START_JUNCTION, RR_NEVER, nullptr,
     buildAt<object::Flowra>},
    {MC_IARGATRICE, "npc_iargatrice",
     {CK_ORIGIN, CK_NAME, CK_ANGLE, CK_INACTIVE, CK_RESPAWN, CK_BLACKLIST, CK_STARTJUNCTION}, 0,
     RT_IARGATRICE, RS_START_JUNCTION, RR_UNLESS_RESPAWN, nullptr, buildAt<object::Iargatrice>},
    {MC_IARGN, "npc_iargn", {CK_ORIGIN, CK_NAME, CK_ANGLE}, 0, -1, RS_START_JUNCTION, RR_NEVER,
     nullptr, buildAt<object::Iargn>},
    {MC_IARGN_P, "npc_iargn_p", {CK_ORIGIN, CK_NAME, CK_ANGLE}, 0, -1, RS_START_JUNCTION,
     RR_ALWAYS_BLACK, "iargn_p.png", buildAt<object::Iargn>},
    {MC_NIFOUI, "npc_nifoui", {CK_ORIGIN, CK_NAME, CK_ANGLE}, 0, -1, RS_START_JUNCTION, RR_NEVER,
     nullptr, buildAt<object::Nifoui>},
    {MC_PACNEA, "npc_pacnea",
     {CK_ORIGIN, CK_NAME, CK_ANGLE, CK_STARTJUNCTION, CK_INACTIVE, CK_RESPAWN, CK_BLACKLIST}, 0,
     -1, RS_START_JUNCTION, RR_UNLESS_RESPAWN, nullptr, buildFacing<object::Pacnea>},
    {MC_PHULRA, "npc_phulra",
     {CK_ORIGIN, CK_NAME, CK_ANGLE, CK_SIZE, CK_INACTIVE, CK_RESPAWN, CK_BLACKLIST}, 15,
     RT_PHULRA, RS_JUNCTION_0, RR_UNLESS_RESPAWN, nullptr, buildPhulra},
    {MC_RAMOUTH, "npc_ramouth", {CK_ORIGIN, CK_NAME, CK_ANGLE}, 0, -1, RS_START_JUNCTION,
     RR_NEVER, nullptr, buildAt<object::Ramouth>},
    {MC_SOUL, "npc_soul",
     {CK_ORIGIN, CK_NAME, CK_ANGLE, CK_STARTJUNCTION, CK_INACTIVE, CK_RESPAWN, CK_BLACKLIST}, 0,
     RT_SOUL, RS_START_JUNCTION, RR_UNLESS_RESPAWN, nullptr, buildFacing<object::Soul>},
    {MC_SPIRIT, "npc_spirit", {CK_ORIGIN, CK_NAME, CK_INACTIVE, CK_RESPAWN, CK_BLACKLIST}, 0, -1,
     RS_START_JUNCTION, RR_UNLESS_RESPAWN, nullptr, buildAt<object::Spirit>},
    {MC_STALKER, "npc_stalker", {CK_ORIGIN, CK_NAME, CK_INACTIVE, CK_NORESPAWN, CK_BLACKLIST}, 0,
     -1, RS_START_JUNCTION, RR_WHEN_NORESPAWN, nullptr, buildAt<object::Stalker>},
    {MC_TRAI, "npc_trai",
     {CK_ORIGIN, CK_NAME, CK_ANGLE, CK_CADENCE, CK_INACTIVE, CK_RESPAWN, CK_BLACKLIST}, 0,
     RT_TRAI, RS_JUNCTION_0, RR_UNLESS_RESPAWN, nullptr, buildTrai},
    {MC_WRAITH, "npc_wraith",
     {CK_ORIGIN, CK_NAME, CK_ANGLE, CK_STARTJUNCTION, CK_INACTIVE, CK_RESPAWN, CK_BLACKLIST}, 0,
     RT_WRAITH, RS_START_JUNCTION, RR_UNLESS_RESPAWN, nullptr, buildFacing<object::Wraith>},
};

} // namespace

// The first match wins, so a second row with the same map class would not be found. The pointer
// leads into the constant table and must not be freed.
const CreatureKind* creatureKind(int mapClass)
{
    for (const CreatureKind& kind : KINDS)
        if (kind.mapClass == mapClass)
            return &kind;
    return nullptr;
}

const std::vector<CreatureKind>& creatureKinds()
{
    return KINDS;
}

bool hasKey(const CreatureKind& kind, CREATURE_KEY key)
{
    return std::find(kind.keys.begin(), kind.keys.end(), key) != kind.keys.end();
}

void prepareCreature(object::NPC* creature, const CreatureKind& kind, const CreatureEntity& e)
{
    // A kind without this key, such as npc_bug, keeps the active state it was constructed with,
    // whatever the entity holds. For the others 0 means active and any other value inactive.
    if (hasKey(kind, CK_INACTIVE))
        creature->setActive(e.inactive == 0);
    creature->setName(e.name.c_str());
}
