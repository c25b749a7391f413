// Teira's level script: the realm rules of every "tei_" scene
// (script_tei.cpp) and one block per scene, by exact scene id, in the
// realm's other files: the village (script_tei_village.cpp), the valley
// below it (script_tei_valley.cpp), the inn's machine and the cube
// (script_tei_cube.cpp).
#pragma once

#include "scene/s_map.h"

#include <vector>

struct Quest;

// The realm's quests, as its scripts and dialogs use them.
namespace tei {

// The missions.
const int MISSION_PASS = 10;     // the Order's pass, from Higanva
const int MISSION_GIRL = 11;     // the intruder from Suraja
const int MISSION_ROOM4 = 12;    // room 4 of the inn
const int MISSION_AFTER = 13;    // the mission after it, whose statue stays
// The side quests.
const int QUEST_PARASITES = 101; // the farmer's parasite iargns
const int QUEST_RASK = 102;      // Rask's death
const int QUEST_SNOWMAN = 103;   // the snowman outfit
const int QUEST_LOOTER = 1002;   // the infected looter
const int QUEST_COUPLE = 1003;   // the couple of the gate house
const int QUEST_BOY = 1101;      // the little boy
const int QUEST_HUNTER = 1103;   // the hunter's HLS-0
const int QUEST_COLLECTOR = 1202; // the Sikar collector's WP-Gun
const int QUEST_MARKET = 1203;   // the market woman

// The machine of room 4 keeps its settings in mission 12's variables.
const int MACHINE_POWER = 0;     // 0: off, or the breaker tripped
const int MACHINE_CURSOR1 = 1;   // the three cursors, 1 to 9
const int MACHINE_CURSOR2 = 2;
const int MACHINE_CURSOR3 = 3;
const int MACHINE_SWITCH = 4;    // the main switch, not 0 when on
const int MACHINE_ACTIVATED = 5; // 1 while room 4 is in its activated version
// The setting that opens the cube (the inn's register gives it away).
const int RIGHT_POWER = 2;
const int RIGHT_CURSORS[3] = {7, 3, 5};
// Each power level carries this many notches of the three cursors.
const int NOTCHES_PER_POWER = 10;
bool rightCombination(const Quest& machine);
bool overloaded(const Quest& machine);

// The stalkers of the maze run or walk, all together.
void setStalkersFast(bool fast);

// The scene blocks, in the order the realm script looks for them.
struct Gate;
struct CoupleHouse;
struct PostHouse;
struct CollectorHouse;
struct Cliff;
struct WestQuarter;
struct TransporterCellar;
struct RaskFloor;
struct SikarCellar;
struct HunterHouse;
struct Market;
struct PainterHouse;
struct River;
struct Cavern;
struct CorruptedPlain;
struct LeftCorridor;
struct RightCorridor;
struct Cells;
struct GirlsCell;
struct MachineRoom;
struct RoomFour;
struct CubeWest;
struct Maze;
struct Pit;
struct Holes;
struct Emptiness;

// A particle system of flakes falling (or hanging) round the hero, named
// so that later frames find it, and appended to the scene's nodes.
struct Flakes {
    const char* name;
    // Null for none.
    const char* texture;
    irr::core::aabbox3df box;
    irr::core::vector3df direction;
    irr::u32 minPerSecond, maxPerSecond;
    irr::video::SColor colour;
    irr::u32 minLife, maxLife;
    irr::s32 spread;
    irr::f32 minSize, maxSize;
};
// The black flakes of the corrupted plain and the ash of Legion's hall.
Flakes blackFlakes(const char* name);
void addFlakes(irr::scene::ISceneManager* smgr, irr::video::IVideoDriver* driver,
               std::vector<irr::scene::ISceneNode*>& nodes, const Flakes& flakes);

} // namespace tei

template <> void S_Map::sceneBlock<tei::Gate>();
template <> void S_Map::sceneBlock<tei::CoupleHouse>();
template <> void S_Map::sceneBlock<tei::PostHouse>();
template <> void S_Map::sceneBlock<tei::CollectorHouse>();
template <> void S_Map::sceneBlock<tei::Cliff>();
template <> void S_Map::sceneBlock<tei::WestQuarter>();
template <> void S_Map::sceneBlock<tei::TransporterCellar>();
template <> void S_Map::sceneBlock<tei::RaskFloor>();
template <> void S_Map::sceneBlock<tei::SikarCellar>();
template <> void S_Map::sceneBlock<tei::HunterHouse>();
template <> void S_Map::sceneBlock<tei::Market>();
template <> void S_Map::sceneBlock<tei::PainterHouse>();
template <> void S_Map::sceneBlock<tei::River>();
template <> void S_Map::sceneBlock<tei::Cavern>();
template <> void S_Map::sceneBlock<tei::CorruptedPlain>();
template <> void S_Map::sceneBlock<tei::LeftCorridor>();
template <> void S_Map::sceneBlock<tei::RightCorridor>();
template <> void S_Map::sceneBlock<tei::Cells>();
template <> void S_Map::sceneBlock<tei::GirlsCell>();
template <> void S_Map::sceneBlock<tei::MachineRoom>();
template <> void S_Map::sceneBlock<tei::RoomFour>();
template <> void S_Map::sceneBlock<tei::CubeWest>();
template <> void S_Map::sceneBlock<tei::Maze>();
template <> void S_Map::sceneBlock<tei::Pit>();
template <> void S_Map::sceneBlock<tei::Holes>();
template <> void S_Map::sceneBlock<tei::Emptiness>();
