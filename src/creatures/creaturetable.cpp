#include "creatures/creaturetable.h"

#include "ai/aimanager.h"
#include "creatures/object_iargatrice.h"
#include "creatures/object_soul.h"
#include "creatures/object_spirit.h"
#include "creatures/object_wraith.h"
#include "scene/mapfile.h"

#include <algorithm>

namespace {

// A kind's load takes its heading when it has one.
template <class T>
auto loadFrom(T* creature, const CreatureEntity& e, int)
    -> decltype(creature->load(e.position, e.angle))
{
    creature->load(e.position, e.angle);
}
template <class T>
void loadFrom(T* creature, const CreatureEntity& e, long)
{
    creature->load(e.position);
}

template <class T>
object::NPC* build(Zarvel* zarvel, const CreatureKind& kind, const CreatureEntity& e)
{
    auto* creature = new T(zarvel);
    prepareCreature(creature, kind, e);
    loadFrom(creature, e, 0);
    return creature;
}

using namespace mapfile;


const std::vector<CreatureKind> KINDS = {
    {MC_ARACNEA, "npc_aracnea",
     {CK_ORIGIN, CK_NAME, CK_ANGLE, CK_SIZE, CK_STARTJUNCTION, CK_INACTIVE, CK_RESPAWN,
      CK_BLACKLIST},
     4, RT_ARACNEA, RS_START_JUNCTION, RR_UNLESS_RESPAWN, nullptr, nullptr},
    {MC_BIRD, "npc_bird",
     {CK_ORIGIN, CK_NAME, CK_MODEL, CK_TEXTURE, CK_LIMIT, CK_SPEED, CK_SIZE, CK_ATTACKRANGE,
      CK_ONGROUND, CK_ALWAYSFLY, CK_DONTMOVE, CK_IMMORTAL, CK_INACTIVE, CK_NORESPAWN,
      CK_BLACKLIST},
     10, -1, RS_START_JUNCTION, RR_WHEN_NORESPAWN, nullptr, nullptr},
    {MC_BLOB, "npc_blob", {CK_ORIGIN, CK_SIZE, CK_NAME, CK_INACTIVE, CK_RESPAWN, CK_BLACKLIST},
     5, -1, RS_START_JUNCTION, RR_UNLESS_RESPAWN, nullptr, nullptr},
    {MC_BUG, "npc_bug", {CK_ORIGIN, CK_SIZE, CK_NAME, CK_TEXTURE}, 0, -1, RS_START_JUNCTION,
     RR_NEVER, nullptr, nullptr},
    {MC_BUTTERFLY, "npc_butterfly", {CK_ORIGIN, CK_SIZE, CK_NAME, CK_TEXTURE}, 0, -1,
     RS_START_JUNCTION, RR_NEVER, nullptr, nullptr},
    {MC_FLOWR, "npc_flowr", {CK_ORIGIN, CK_NAME}, 0, -1, RS_START_JUNCTION, RR_NEVER, nullptr,
     nullptr},
    {MC_IARGATRICE, "npc_iargatrice",
     {CK_ORIGIN, CK_NAME, CK_ANGLE, CK_INACTIVE, CK_RESPAWN, CK_BLACKLIST, CK_STARTJUNCTION}, 0,
     RT_IARGATRICE, RS_START_JUNCTION, RR_UNLESS_RESPAWN, nullptr, build<object::Iargatrice>},
    {MC_IARGN, "npc_iargn", {CK_ORIGIN, CK_NAME, CK_ANGLE}, 0, -1, RS_START_JUNCTION, RR_NEVER,
     nullptr, nullptr},
    {MC_IARGN_P, "npc_iargn_p", {CK_ORIGIN, CK_NAME, CK_ANGLE}, 0, -1, RS_START_JUNCTION,
     RR_ALWAYS_BLACK, "iargn_p.png", nullptr},
    {MC_NIFOUI, "npc_nifoui", {CK_ORIGIN, CK_NAME, CK_ANGLE}, 0, -1, RS_START_JUNCTION, RR_NEVER,
     nullptr, nullptr},
    {MC_PACNEA, "npc_pacnea",
     {CK_ORIGIN, CK_NAME, CK_ANGLE, CK_STARTJUNCTION, CK_INACTIVE, CK_RESPAWN, CK_BLACKLIST}, 0,
     -1, RS_START_JUNCTION, RR_UNLESS_RESPAWN, nullptr, nullptr},
    {MC_PHULRA, "npc_phulra",
     {CK_ORIGIN, CK_NAME, CK_ANGLE, CK_SIZE, CK_INACTIVE, CK_RESPAWN, CK_BLACKLIST}, 15,
     RT_PHULRA, RS_JUNCTION_0, RR_UNLESS_RESPAWN, nullptr, nullptr},
    {MC_RAMOUTH, "npc_ramouth", {CK_ORIGIN, CK_NAME, CK_ANGLE}, 0, -1, RS_START_JUNCTION,
     RR_NEVER, nullptr, nullptr},
    {MC_SOUL, "npc_soul",
     {CK_ORIGIN, CK_NAME, CK_ANGLE, CK_STARTJUNCTION, CK_INACTIVE, CK_RESPAWN, CK_BLACKLIST}, 0,
     RT_SOUL, RS_START_JUNCTION, RR_UNLESS_RESPAWN, nullptr, build<object::Soul>},
    {MC_SPIRIT, "npc_spirit", {CK_ORIGIN, CK_NAME, CK_INACTIVE, CK_RESPAWN, CK_BLACKLIST}, 0, -1,
     RS_START_JUNCTION, RR_UNLESS_RESPAWN, nullptr, build<object::Spirit>},
    {MC_STALKER, "npc_stalker", {CK_ORIGIN, CK_NAME, CK_INACTIVE, CK_NORESPAWN, CK_BLACKLIST}, 0,
     -1, RS_START_JUNCTION, RR_WHEN_NORESPAWN, nullptr, nullptr},
    {MC_TRAI, "npc_trai",
     {CK_ORIGIN, CK_NAME, CK_ANGLE, CK_CADENCE, CK_INACTIVE, CK_RESPAWN, CK_BLACKLIST}, 0,
     RT_TRAI, RS_JUNCTION_0, RR_UNLESS_RESPAWN, nullptr, nullptr},
    {MC_WRAITH, "npc_wraith",
     {CK_ORIGIN, CK_NAME, CK_ANGLE, CK_STARTJUNCTION, CK_INACTIVE, CK_RESPAWN, CK_BLACKLIST}, 0,
     RT_WRAITH, RS_START_JUNCTION, RR_UNLESS_RESPAWN, nullptr, build<object::Wraith>},
};

} // namespace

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
    if (hasKey(kind, CK_INACTIVE))
        creature->setActive(e.inactive == 0);
    creature->setName(e.name.c_str());
}
