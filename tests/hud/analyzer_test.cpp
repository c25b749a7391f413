// The analyzer's labels of the entities in view and the floating damage
// labels of hits.
#include "hud/hudrules.h"
#include "objects/object.h"
#include "radar_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace irr;
using testing_support::HudFeedTest;

namespace {

// An entity that describes itself with a fixed number of lines, afresh on
// every call as real entities do.
class Analyzed : public Object {
public:
    Analyzed(Zarvel* zarvel, core::vector3df at, int lines) : Object(zarvel), _lines(lines)
    {
        // An entity starts active here because the HUD leaves inactive ones alone: their label
        // timer neither runs nor resets.
        setActive(true);
        _anInfo->position = at;
    }
    void draw() override {}
    AnlzInfo* getAnalyzerInfo() override
    {
        _anInfo->name = L"guard";
        // The HUD raises count in this same record when it stacks labels, so each call writes the
        // entity's own number of lines back. Without that, a stacked label would start the next
        // frame from its raised count.
        _anInfo->count = _lines;
        return _anInfo.get();
    }
    // Reads the record as the HUD left it. Going through getAnalyzerInfo() instead would reset
    // count and hide the stacking a test wants to see.
    AnlzInfo* record() { return _anInfo.get(); }

private:
    int _lines;
};

} // namespace

TEST(HudAnalyzerRules, LabelsUnfoldStrokeRiserThenLines)
{
    EXPECT_EQ(hudAnalyzerStroke(0), 0);
    // One pixel per 10 ms, the fraction dropped: 55 ms gives 5, and 5000 ms stops at the full
    // length of 10.
    EXPECT_EQ(hudAnalyzerStroke(55), 5);
    EXPECT_EQ(hudAnalyzerStroke(5000), 10);

    EXPECT_EQ(hudAnalyzerRiser(100, 3), 0);
    // The riser grows between 100 and 400 ms. At 250 ms half of the 2 * 25 pixels is 25, less one
    // is 24.
    EXPECT_EQ(hudAnalyzerRiser(250, 2), 24) << "halfway, a pixel short as well";
    // A risen label stands one pixel short of 25 per line.
    EXPECT_EQ(hudAnalyzerRiser(400, 3), 74);
    EXPECT_EQ(hudAnalyzerRiser(5000, 6), 149);

    // Name, health, status, weapon at 500, 600, 700, 800 ms; hostile at 900.
    for (int k = 0; k < 5; ++k) {
        const float at = 500.0f + 100.0f * static_cast<float>(k);
        // The threshold itself is excluded: at exactly 500 ms the name is still hidden, half a
        // millisecond later it shows.
        EXPECT_FALSE(hudAnalyzerLineShown(k, at)) << k;
        EXPECT_TRUE(hudAnalyzerLineShown(k, at + 0.5f)) << k;
    }
    EXPECT_EQ(hudAnalyzerBar(20, 40), 50);
    EXPECT_EQ(hudAnalyzerBar(40, 40), 100);
}

TEST(HudAnalyzerRules, DamageLabelsNameSpecialHitsAndFallAway)
{
    // Only -5 to -1 stand for words; -6 is printed as a number again. The last case shows the cut
    // at nine characters, the minus sign included.
    const struct {
        int damage;
        const wchar_t* text;
    } texts[] = {{-5, L"KEV"}, {-4, L"AMR"}, {-3, L"WND"}, {-2, L"FTL"}, {-1, L"HS"},
                 {999, L"999"}, {0, L"0"},   {-6, L"-6"},  {-2000000000, L"-20000000"}};
    for (const auto& t : texts)
        EXPECT_EQ(hudDamageText(t.damage), t.text) << t.damage;

    DamageEntry e;
    e.position = core::position2di(100, 100);
    e.velocity = core::vector2df(-4.6f, -8.0f);
    e.timer = 1000.0f;
    hudDamageStep(e, 20.0f);
    // The fraction of the velocity is dropped before the move: 100 - 4 = 96, not 95. The move also
    // comes before the velocity changes, since the new Y of -7.4 would give 93 instead of 92.
    EXPECT_EQ(e.position, core::position2di(96, 92)) << "moved by the whole velocity";
    EXPECT_FLOAT_EQ(e.velocity.X, -4.1f);
    EXPECT_FLOAT_EQ(e.velocity.Y, -7.4f);
    EXPECT_FLOAT_EQ(e.timer, 980.0f);
    // The sideways speed shrinks towards zero from either side, -4.6 to -4.1 above and 2.0 to 1.5
    // here, while Y gains 0.6 and so turns the label downwards.
    e.velocity.X = 2.0f;
    hudDamageStep(e, 20.0f);
    EXPECT_FLOAT_EQ(e.velocity.X, 1.5f);
}

class HudAnalyzerTest : public HudFeedTest {
protected:
    void SetUp() override
    {
        HudFeedTest::SetUp();
        // A camera of our own in the room, looking down its length.
        camera = smgr->addCameraSceneNode(nullptr, core::vector3df(0, 100, -200),
                                          core::vector3df(0, 100, 200));
        smgr->setActiveCamera(camera);
        // Label timers and damage labels both depend on the analyzer being the equipment in use;
        // the tests switch to the radar to show the difference.
        inv->setActiveEquipment(EQP_ANALYZER);
    }
    Analyzed* add(core::vector3df at, int lines)
    {
        Analyzed* o = new Analyzed(&app.zarvel(), at, lines);
        // The order of adding counts: of two neighbours, the one added later gets the higher
        // label.
        scene->getObject()->push_back(o);
        return o;
    }
    scene::ICameraSceneNode* camera = nullptr;
};

TEST_F(HudAnalyzerTest, LabelTimerRunsWhileInViewAndRestartsWhenHidden)
{
    Analyzed* seen = add(core::vector3df(0, 100, 0), 2);
    Analyzed* empty = add(core::vector3df(30, 100, 0), 0);
    Analyzed* walled = add(core::vector3df(0, 100, 400), 2);   // behind the far wall
    Analyzed* behind = add(core::vector3df(0, 100, -240), 2);  // behind the camera
    // A timer already running, so that the 0 expected below proves a reset and not just an
    // untouched start value.
    empty->record()->timer = 50;
    frame();
    frame();
    EXPECT_FLOAT_EQ(seen->record()->timer, 2.0f * FRAME);
    EXPECT_FLOAT_EQ(empty->record()->timer, 0.0f) << "no lines, no label";
    EXPECT_FLOAT_EQ(walled->record()->timer, 0.0f);
    EXPECT_FLOAT_EQ(behind->record()->timer, 0.0f);

    // Other equipment leaves the timers alone; an inactive entity too.
    inv->setActiveEquipment(EQP_RADAR);
    frame();
    EXPECT_FLOAT_EQ(seen->record()->timer, 2.0f * FRAME);
    inv->setActiveEquipment(EQP_ANALYZER);
    seen->setActive(false);
    frame();
    EXPECT_FLOAT_EQ(seen->record()->timer, 2.0f * FRAME);

    // Moving out of sight drops the label at once.
    seen->setActive(true);
    // The HUD goes by the position in the record, so changing it is enough to put the entity
    // behind the far wall, where the walled one stands.
    seen->record()->position = core::vector3df(0, 100, 400);
    frame();
    EXPECT_FLOAT_EQ(seen->record()->timer, 0.0f);
}

TEST_F(HudAnalyzerTest, NeighboursLabelsStackOneAboveTheOther)
{
    Analyzed* first = add(core::vector3df(0, 100, 0), 3);
    Analyzed* second = add(core::vector3df(60, 100, 0), 3);
    Analyzed* far = add(core::vector3df(200, 100, 0), 3);
    frame();
    EXPECT_EQ(first->record()->count, 3);
    // It stands 60 units from the first, within 128, so the first's 3 lines are added to its own
    // 3. The far one is 200 and 140 units away and keeps 3.
    EXPECT_EQ(second->record()->count, 6);
    EXPECT_EQ(far->record()->count, 3) << "more than 128 units from both";
    // Once risen: 74 and 149 pixels above their points.
    EXPECT_EQ(hudAnalyzerRiser(1000, first->record()->count), 74);
    EXPECT_EQ(hudAnalyzerRiser(1000, second->record()->count), 149);
}

TEST_F(HudAnalyzerTest, DamageLabelsLiveASecondAndLeaveOneAFrame)
{
    const core::vector3df hit(0, 100, 0);
    hud->addDamageEntry(hit, 12, video::SColor(0xC0FF0000));
    hud->addDamageEntry(hit, -2, video::SColor(0xC0FFFFFF));
    ASSERT_EQ(hud->getDamageEntries().size(), 2u);
    for (const DamageEntry& e : hud->getDamageEntries()) {
        EXPECT_FLOAT_EQ(e.timer, 1000.0f);
        EXPECT_GE(e.velocity.X, -5.0f);
        EXPECT_LE(e.velocity.X, 5.0f);
        EXPECT_GE(e.velocity.Y, -10.0f);
        EXPECT_LE(e.velocity.Y, -5.0f);
    }
    // 1000 ms of 16 ms frames: below 0 after the 63rd.
    for (int i = 0; i < 62; ++i)
        frame();
    EXPECT_EQ(hud->getDamageEntries().size(), 2u);
    // After 62 frames 1000 - 992 = 8 ms are left; this one brings both timers to -8. Only the
    // older entry leaves now, the other a frame later.
    frame();
    ASSERT_EQ(hud->getDamageEntries().size(), 1u);
    EXPECT_EQ(hud->getDamageEntries()[0].damage, -2);
    frame();
    EXPECT_TRUE(hud->getDamageEntries().empty());
}

TEST_F(HudAnalyzerTest, AHitWithOtherEquipmentClearsTheDamageLabels)
{
    hud->addDamageEntry(core::vector3df(0, 100, 0), 5, video::SColor(0xC0FF0000));
    hud->addDamageEntry(core::vector3df(0, 100, 0), 7, video::SColor(0xC0FF0000));
    inv->setActiveEquipment(EQP_RADAR);
    // This hit does two things: it empties the list of the earlier two, and it is not added
    // itself.
    hud->addDamageEntry(core::vector3df(0, 100, 0), 9, video::SColor(0xC0FF0000));
    EXPECT_TRUE(hud->getDamageEntries().empty());
}
