// Lesna's level script: the realm rules of every "les_" scene and its
// scene blocks, in the order the realm script runs them (script_les.cpp):
// the surface, the underground and the village (script_les.cpp), the
// village fight against Lyria (script_les_fight.cpp), the building and the
// visions (script_les_building.cpp), the machine rooms and the Legion room
// (script_les_machine.cpp).
#pragma once

#include "scene/s_map.h"

namespace les {

// The missions and the realm's quests, as its scripts and dialogs use them.
const int MISSION_BUILDING = 20;    // the building from the sky
const int MISSION_UNDERGROUND = 21; // Arc, lost underground
const int QUEST_SHOP = 201;         // the village shop: var[0] 1 while a medpak fits
const int QUEST_UNDERGROUND = 202;  // var[0] seconds spent underground
const int QUEST_CELLAR = 2002;      // the farm cellar's spider
const int QUEST_HOUSE = 2101;       // the village house's reward

// Mission 21's steps (quest 21's status).
const int UG_MET_STIF = 2;
const int UG_IN_BUILDING = 3;
const int UG_TOWER_UNIT = 4;
const int UG_ARC_JOINED = 5;
const int UG_LYRIA_BEATEN = 6;

// The village fight's numbers.
const int LYRIA_HP = 250;
const int LYRIA_BEATEN_HP = 50;
const int SHIELD_STRENGTH = 100;
const int SHIELD_BREAK_CAP = 25;
const float SHIELD_DOWN_TIME = 5000.0f;
const float SHIELD_FLASH_TIME = 100.0f;
const float FIRST_SUPPLY_TIME = 20000.0f;

// The scene nodes the realm's blocks make on a visit's first frame and find
// again by these names in the scene's node list, which owns them until the
// scene changes.
extern const char* const SHIELD_NODE;
extern const char* const SPARKS_NODE;
extern const char* const LAMP_NODES[5]; // A, B, C, power on, power off

// The scene blocks, in the order the realm script looks for them.
struct Companion;
struct CompanionDeath;
struct Completion;
struct UndergroundClock;
struct VisionView;
struct VisionExit;
struct PainWater;
struct Lake;
struct River;
struct FarmCellar;
struct Plain;
struct Pier;
struct Transporter;
struct VillageFight;
struct VillageShop;
struct VillageHouse;
struct BuildingEntrance;
struct Building1Rb;
struct Building1Rd;
struct GreatHall;
struct SkyHover;
struct Hole;
struct LegionRoom;
struct Antechamber;
struct Corridor;
struct MachineLamps;
struct MachineRoom;
struct FirstVision;
struct UndergroundVillage;

} // namespace les

template <> void S_Map::sceneBlock<les::Companion>();
template <> void S_Map::sceneBlock<les::CompanionDeath>();
template <> void S_Map::sceneBlock<les::Completion>();
template <> void S_Map::sceneBlock<les::UndergroundClock>();
template <> void S_Map::sceneBlock<les::VisionView>();
template <> void S_Map::sceneBlock<les::VisionExit>();
template <> void S_Map::sceneBlock<les::PainWater>();
template <> void S_Map::sceneBlock<les::Lake>();
template <> void S_Map::sceneBlock<les::River>();
template <> void S_Map::sceneBlock<les::FarmCellar>();
template <> void S_Map::sceneBlock<les::Plain>();
template <> void S_Map::sceneBlock<les::Pier>();
template <> void S_Map::sceneBlock<les::Transporter>();
template <> void S_Map::sceneBlock<les::VillageFight>();
template <> void S_Map::sceneBlock<les::VillageShop>();
template <> void S_Map::sceneBlock<les::VillageHouse>();
template <> void S_Map::sceneBlock<les::BuildingEntrance>();
template <> void S_Map::sceneBlock<les::Building1Rb>();
template <> void S_Map::sceneBlock<les::Building1Rd>();
template <> void S_Map::sceneBlock<les::GreatHall>();
template <> void S_Map::sceneBlock<les::SkyHover>();
template <> void S_Map::sceneBlock<les::Hole>();
template <> void S_Map::sceneBlock<les::LegionRoom>();
template <> void S_Map::sceneBlock<les::Antechamber>();
template <> void S_Map::sceneBlock<les::Corridor>();
template <> void S_Map::sceneBlock<les::MachineLamps>();
template <> void S_Map::sceneBlock<les::MachineRoom>();
template <> void S_Map::sceneBlock<les::FirstVision>();
template <> void S_Map::sceneBlock<les::UndergroundVillage>();
