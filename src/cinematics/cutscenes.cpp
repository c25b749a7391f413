/*
 * Turns a scene name into a new cut-scene object through one constant table that pairs each name
 * with a function creating the matching class. Creation, the name test and the count all read this
 * table, so they cannot disagree. Nothing is built until a name has matched, and no state is kept
 * between calls.
 */
#include "cinematics/cutscenes.h"

#include "cinematics/s_1101end.h"
#include "cinematics/s_12_legion.h"
#include "cinematics/s_50_arrival.h"
#include "cinematics/s_50_caught.h"
#include "cinematics/s_50_leaving.h"
#include "cinematics/s_50_lyria01.h"
#include "cinematics/s_50_major.h"
#include "cinematics/s_50_prison.h"
#include "cinematics/s_50_vision.h"
#include "cinematics/s_building_legionintro.h"
#include "cinematics/s_demoend.h"
#include "cinematics/s_demointro.h"
#include "cinematics/s_haosintroduction.h"
#include "cinematics/s_intro0.h"
#include "cinematics/s_intro1.h"
#include "cinematics/s_intro2.h"
#include "cinematics/s_l01fight1_end.h"
#include "cinematics/s_l01fight1_start.h"
#include "cinematics/s_lyria01encounter.h"
#include "cinematics/s_start.h"
#include "cinematics/s_stifencounter.h"
#include "cinematics/s_testcn0.h"
#include "cinematics/s_testcn1.h"
#include "cinematics/s_testcn2.h"
#include "cinematics/s_testcn3.h"
#include "cinematics/s_towerunitproblem.h"

#include <iterator>

namespace {

// A constructor has no address, so this wrapper gives each class a plain function that fits the
// table. It returns the new object as a Scene pointer and keeps no hold on it, so the caller has
// to look after it.
template <class T>
Scene* create(Zarvel* zarvel)
{
    return new T(zarvel);
}

// The scene name need not follow the class name: "intro" creates S_Intro0.
struct CutScene {
    const char* name;
    Scene* (*create)(Zarvel*);
};

// The names that select a cut-scene; every other name is a map level.
const CutScene CUT_SCENES[] = {
    {"start", create<S_Start>},
    {"demointro", create<S_DemoIntro>},
    {"demoend", create<S_DemoEnd>},
    {"intro", create<S_Intro0>},
    {"intro1", create<S_Intro1>},
    {"intro2", create<S_Intro2>},
    {"testcn0", create<S_TestCn0>},
    {"testcn1", create<S_TestCn1>},
    {"testcn2", create<S_TestCn2>},
    {"testcn3", create<S_TestCn3>},
    {"1101end", create<S_1101End>},
    {"building_legionintro", create<S_Building_LegionIntro>},
    {"lyria01encounter", create<S_Lyria01Encounter>},
    {"stifencounter", create<S_StifEncounter>},
    {"towerunitproblem", create<S_TowerUnitProblem>},
    {"l01fight1_start", create<S_L01Fight1_Start>},
    {"l01fight1_end", create<S_L01Fight1_End>},
    {"haosintroduction", create<S_HaosIntroduction>},
    {"50_arrival", create<S_50_Arrival>},
    {"50_lyria01", create<S_50_Lyria01>},
    {"50_caught", create<S_50_Caught>},
    {"50_prison", create<S_50_Prison>},
    {"50_major", create<S_50_Major>},
    {"50_vision", create<S_50_Vision>},
    {"50_leaving", create<S_50_Leaving>},
    {"12_legion", create<S_12_Legion>},
};

// Searches from the top, so the first row would win if a name stood twice. The whole name must
// match in the same case: "intro3" and "Intro" both give null. The result points into the static
// table and must not be deleted.
const CutScene* findCutScene(const std::string& name)
{
    for (const CutScene& cut : CUT_SCENES)
        if (name == cut.name)
            return &cut;
    return nullptr;
}

} // namespace

Scene* createCutScene(Zarvel* zarvel, const std::string& name)
{
    const CutScene* cut = findCutScene(name);
    return cut ? cut->create(zarvel) : nullptr;
}

bool isCutScene(const std::string& name)
{
    return findCutScene(name) != nullptr;
}

std::size_t cutSceneCount()
{
    // Counted from the array itself, so a new row needs no change here.
    return std::size(CUT_SCENES);
}
