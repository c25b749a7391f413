// The radar's projection of the entities around the hero and its queue,
// and the teleport targets' markers with their animation.
#include "hud/hudrules.h"
#include "radar_fixture.h"

#include <gtest/gtest.h>

#include <optional>

using namespace irr;
using testing_support::HudFeedTest;

namespace {

const video::SColor BLIP(0xFFFFFF00);

// The coordinates are an offset from the hero. The result is empty when the blip is dropped, so a
// test that dereferences it directly must pick an offset the radar shows.
std::optional<RadarEntry> blip(float x, float y, float z, float yaw = 0.0f, unsigned size = 4)
{
    return hudRadarBlip(core::vector3df(x, y, z), yaw, BLIP, size);
}

} // namespace

TEST(HudRadarRules, HeightBandDecidesWhatShows)
{
    // The panel reaches less far than the range: its corner is in view.
    const struct {
        core::vector3df d;
        bool shown;
    } cases[] = {
        {core::vector3df(0, 192, 0), true},      {core::vector3df(0, -192, 0), true},
        {core::vector3df(0, 192.5f, 0), false},  {core::vector3df(0, -193, 0), false},
        {core::vector3df(470, 100, 470), true},  {core::vector3df(0, 0, 0), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hudRadarBlip(c.d, 0.0f, BLIP, 4).has_value(), c.shown)
            << c.d.X << " " << c.d.Y << " " << c.d.Z;
}

TEST(HudRadarRules, HeightScalesAndFadesTheBlip)
{
    // The sizes follow 4 + dY / 64 with halves going to the even number: 32 gives 4.5 and -32
    // gives 3.5, both 4, while -96 gives 2.5 and so 2. Alpha follows 255 * (1 - |dY| / 192), cut
    // to a whole number: 64 gives 170, -96 gives 127, and 192 is still an entry but fully
    // transparent.
    const struct {
        float dY;
        unsigned size;
        u32 alpha;
    } cases[] = {
        {64, 5, 170}, {-96, 2, 127}, {32, 4, 212}, {-32, 4, 212}, {0, 4, 255}, {192, 7, 0},
    };
    for (const auto& c : cases) {
        const std::optional<RadarEntry> e = blip(0, c.dY, 0);
        // This has to stop the test before the entry is read, because dereferencing an empty
        // optional is undefined.
        ASSERT_TRUE(e) << c.dY;
        EXPECT_EQ(e->size, c.size) << c.dY;
        EXPECT_EQ(e->color.getAlpha(), c.alpha) << c.dY;
        EXPECT_EQ(e->color.color & 0x00FFFFFFu, 0x00FFFF00u) << "the sender's colour stays";
    }
    // Centred on the hero: the panel's middle less half the blip.
    EXPECT_EQ(blip(0, 64, 0)->position, core::position2di(62, 62));
}

TEST(HudRadarRules, TurnsWithTheYawInWholeDegrees)
{
    // Straight ahead of an unturned camera: 400 units is 50 radar pixels.
    EXPECT_EQ(blip(400, 0, 0)->position, core::position2di(112, 62));
    EXPECT_EQ(blip(0, 0, 400)->position, core::position2di(62, 12));

    // The fraction is cut toward zero, so -45.5 acts as -45 and not -46, and full turns drop out:
    // 725 - 720 = 5. The blip lies 50 pixels out because one degree there moves it by about 0.87
    // pixels, enough to change a whole pixel.
    const struct {
        float yaw, same, other;
    } turns[] = {{359.9f, 359.0f, 0.0f}, {-45.5f, -45.0f, -46.0f}, {725.0f, 5.0f, 6.0f}};
    for (const auto& t : turns) {
        EXPECT_EQ(blip(400, 0, 0, t.yaw)->position, blip(400, 0, 0, t.same)->position) << t.yaw;
        EXPECT_NE(blip(400, 0, 0, t.yaw)->position, blip(400, 0, 0, t.other)->position) << t.yaw;
    }
    EXPECT_EQ(blip(80, 0, 0, 90.0f)->position, core::position2di(62, 52));
}

TEST(HudRadarRules, BlipsNearerTheEdgeThanTheirSizeAreDropped)
{
    // x' / 8 + 64 must stay strictly between size and 128 - size.
    EXPECT_TRUE(blip(479, 0, 0));
    // 480 / 8 + 64 = 124 equals 128 - 4 and is refused, while 479 gives 123.875 and passes. On the
    // other side -480 gives 4, the size itself. With size 3 the limit moves out to 125, so 480
    // fits again.
    EXPECT_FALSE(blip(480, 0, 0));
    EXPECT_TRUE(blip(-479, 0, 0));
    EXPECT_FALSE(blip(-480, 0, 0));
    EXPECT_FALSE(blip(0, 0, 480));
    EXPECT_TRUE(blip(480, 0, 0, 0.0f, 3));
}

TEST(HudTargetRules, SelectedMarkerAnimatesAfterMoreThan75Ms)
{
    float timer = 0;
    int frame = 0;
    // The caller keeps timer and frame between calls. 75 + 0.5 passes the limit, and the timer
    // then restarts at zero instead of keeping the extra 0.5.
    hudTargetAnimStep(timer, frame, 75.0f);
    EXPECT_EQ(frame, 0) << "exactly 75 ms is not enough";
    hudTargetAnimStep(timer, frame, 0.5f);
    EXPECT_EQ(frame, 1);
    EXPECT_FLOAT_EQ(timer, 0.0f);
    hudTargetAnimStep(timer, frame, 80.0f);
    hudTargetAnimStep(timer, frame, 80.0f);
    EXPECT_EQ(frame, 0) << "three frames in a loop";

    EXPECT_EQ(hudTargetColor(true, 192).color, 0xC0FF8080u);
    EXPECT_EQ(hudTargetColor(false, 192).color, 0xC0FFFFFFu);
    // 300 is limited to 255; keeping just its low byte would give 0x2C, a nearly invisible marker.
    EXPECT_EQ(hudTargetColor(false, 300).color, 0xFFFFFFFFu) << "alpha kept to a byte";
}

TEST_F(HudFeedTest, RadarQueuesBlipsOnlyWhileSelectedAndDrawingEmptiesTheQueue)
{
    const core::vector3df above = player->getNode()->getPosition() + core::vector3df(0, 64, 0);
    inv->setActiveEquipment(EQP_NONE);
    hud->addRadarEntry(above, BLIP, 4);
    EXPECT_TRUE(hud->getRadarEntries().empty());

    inv->setActiveEquipment(EQP_RADAR);
    hud->addRadarEntry(above, BLIP, 4);
    // This point is 64 + 200 = 264 units above the hero, so it is refused on adding and not left
    // for the drawing to skip.
    hud->addRadarEntry(above + core::vector3df(0, 200, 0), BLIP, 4);   // above the band
    ASSERT_EQ(hud->getRadarEntries().size(), 1u);
    EXPECT_EQ(hud->getRadarEntries()[0].size, 5u);
    EXPECT_EQ(hud->getRadarEntries()[0].position, core::position2di(62, 62));

    // Frames without the full HUD leave the queue for the next one.
    app.pass(FRAME);
    hud->drawDialogTab();
    EXPECT_EQ(hud->getRadarEntries().size(), 1u);
    frame();
    EXPECT_TRUE(hud->getRadarEntries().empty());
}

TEST_F(HudFeedTest, MarkersWaitForAFrameWithTheTeleportPower)
{
    // Unlike radar blips, markers are accepted while their power is not active, and they stay
    // queued through full frames until one runs with it.
    inv->setActivePower(PWR_NONE);
    hud->addTeleportTargetEntry(core::position2di(100, 100), true, 192);
    hud->addTeleportTargetEntry(core::position2di(200, 100), false, 64);
    frame();
    ASSERT_EQ(hud->getTeleportTargetEntries().size(), 2u)
        << "nothing draws the markers without the power";
    EXPECT_TRUE(hud->getTeleportTargetEntries()[0].active);
    EXPECT_EQ(hud->getTeleportTargetEntries()[1].alpha, 64);

    inv->setActivePower(PWR_TELEPORT);
    frame();
    EXPECT_TRUE(hud->getTeleportTargetEntries().empty());
}
