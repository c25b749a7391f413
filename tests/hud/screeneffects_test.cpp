// The HUD's screen effects on the null driver, with fixed frame times: the
// film filter's specks and their period, the hit flash, the soul tint and
// the sun glare's opacities, and the arithmetic behind them.
#include "hud/hudmanager.h"
#include "hud/hudrules.h"

#include "core/game.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "support/harness.h"

#include <gtest/gtest.h>

#include <vector>

using namespace irr;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

const unsigned FRAME = 16;
// The rectangle the first 75 specks hold before their first placing; the later ones start empty
// instead.
const core::rect<s32> UNPLACED(0, 0, 2, 2);

} // namespace

TEST(HudEffectRules, FilterLevelsGiveTheirSpecksScratchChanceAndSize)
{
    // Levels outside 1 to 4 get the same all-zero look as level 0, so an out-of-range level draws
    // no specks.
    const struct {
        int level, specks, chance, size;
    } cases[] = {{-1, 0, 0, 0}, {0, 0, 0, 0}, {1, 25, 40, 2}, {2, 50, 25, 2},
                 {3, 75, 10, 3}, {4, 200, 2, 5}, {5, 0, 0, 0}};
    for (const auto& c : cases) {
        const FilterLook look = hudFilterLook(c.level);
        EXPECT_EQ(look.specks, c.specks) << c.level;
        EXPECT_EQ(look.scratchChance, c.chance) << c.level;
        EXPECT_EQ(look.size, c.size) << c.level;
    }
}

TEST(HudEffectRules, OpacitiesStayInTheColoursAlphaByte)
{
    EXPECT_EQ(hudAlphaBits(0), 0u);
    EXPECT_EQ(hudAlphaBits(96), 0x60000000u);
    EXPECT_EQ(hudAlphaBits(255), 0xFF000000u);
    // The value is limited before it is shifted into the top byte. Shifted as it is, 300 would
    // lose its high bit and come out as 0x2C, and a negative value would wrap to a strong opacity.
    EXPECT_EQ(hudAlphaBits(300), 0xFF000000u) << "a long frame's flash";
    EXPECT_EQ(hudAlphaBits(-20), 0u) << "a long frame's fade";
}

TEST(HudEffectRules, TheHitFlashRisesSwitchesItselfOffAndFades)
{
    int alpha = 0;
    bool requested = true;
    // Each row holds the state after one 16 ms step. The flash gains 2 per millisecond (32 a
    // frame) and loses 1.5 (24 a frame). At 96 it is past 95, so the fourth step only clears the
    // request, and the fade begins with the fifth. The step that reaches 0 still reports drawing;
    // the one after it does not.
    const struct {
        int alpha;
        bool requested, drawn;
    } frames[] = {{32, true, true}, {64, true, true}, {96, true, true}, {96, false, true},
                  {72, false, true}, {48, false, true}, {24, false, true}, {0, false, true},
                  {0, false, false}};
    int i = 0;
    for (const auto& f : frames) {
        const bool drawn = hudHitStep(alpha, requested, 16.0f);
        EXPECT_EQ(alpha, f.alpha) << "frame " << i;
        EXPECT_EQ(requested, f.requested) << "frame " << i;
        EXPECT_EQ(drawn, f.drawn) << "frame " << i;
        ++i;
    }

    // A new hit during the fade rises from where the flash stands.
    alpha = 40;
    requested = true;
    hudHitStep(alpha, requested, 16.0f);
    EXPECT_EQ(alpha, 72);
}

TEST(HudEffectRules, TheSoulTintWidensTheViewThenLetsItReturn)
{
    int alpha = 0;
    float fov = HUD_SOUL_NORMAL_FOV;
    for (int t = 0; t < 1000; t += 10)
        EXPECT_TRUE(hudSoulStep(alpha, fov, true, 10.0f));
    EXPECT_EQ(alpha, 96) << "it stops once past 95";
    // The view closes in on the wide angle without having to hit it exactly, hence the tolerance;
    // the way back ends exactly on the normal angle.
    EXPECT_NEAR(fov, HUD_SOUL_WIDE_FOV, 0.03f);

    int t = 0;
    while (alpha > 0) {
        hudSoulStep(alpha, fov, false, 10.0f);
        t += 10;
    }
    EXPECT_LE(t, 400) << "the tint fades within about 0.4 s";
    // The step keeps returning true after the tint is gone, for as long as the view is still
    // moving. t runs on from the fade, so the second is measured from the end of the request, not
    // from the end of the tint.
    while (hudSoulStep(alpha, fov, false, 10.0f))
        t += 10;
    EXPECT_NEAR(t, 1000, 20) << "the view returns in about a second";
    EXPECT_FLOAT_EQ(fov, HUD_SOUL_NORMAL_FOV);
    EXPECT_EQ(alpha, 0);
}

TEST(HudEffectRules, OpacitiesMoveTowardTheirTargetAndHoldNearIt)
{
    // Both targets scale with the sun factor and are cut to whole numbers: 33 percent of 192 is
    // 63.36, so 63, and 33 percent of 96 is 31.68, so 31.
    EXPECT_EQ(hudGlareTarget(100), 192);
    EXPECT_EQ(hudGlareTarget(33), 63);
    EXPECT_EQ(hudFlareTarget(100), 96);
    EXPECT_EQ(hudFlareTarget(33), 31);

    // A step is rate times milliseconds, here 0.5 * 16 = 8. A gap of 5 or less holds the value, so
    // 190 and 197 stay. 198 is 6 away and moves the full 8 to 190, past the target but inside the
    // band, where it rests instead of swinging to and fro.
    EXPECT_FLOAT_EQ(hudOpacityStep(0.0f, 192, 0.5f, 16.0f), 8.0f);
    EXPECT_FLOAT_EQ(hudOpacityStep(190.0f, 192, 0.5f, 16.0f), 190.0f);
    EXPECT_FLOAT_EQ(hudOpacityStep(197.0f, 192, 0.5f, 16.0f), 197.0f);
    EXPECT_FLOAT_EQ(hudOpacityStep(198.0f, 192, 0.5f, 16.0f), 190.0f);
}

TEST(HudEffectRules, TheFlareStepsAnEighthOfTheWayTowardTheCentre)
{
    const struct {
        core::position2di sun, step;
    } cases[] = {
        // The left edge: along the middle line, 16 steps reach the right edge.
        {{0, 300}, {50, 0}},
        {{800, 300}, {-50, 0}},
        {{400, 0}, {0, 37}},
        // A diagonal: (0.8, 0.6) of 62 pixels, each cut to whole pixels.
        {{0, 0}, {49, 37}},
        // At the centre there is no direction: every image on the sun.
        {{400, 300}, {0, 0}},
        {{400, 301}, {0, 0}},
    };
    // The length is cut before the direction is applied: from the corner 500 / 8 = 62.5 becomes
    // 62, and 0.8 * 62 = 49.6 gives 49, where an uncut length would give 50. One pixel off the
    // centre the length is already 0, the same as on it.
    for (const auto& c : cases)
        EXPECT_EQ(hudFlareStep(c.sun, 800, 600), c.step) << c.sun.X << "," << c.sun.Y;
}

// A loaded game with the hero in a level; the test runs the effects itself
// with fixed frame times.
class ScreenEffects : public testing_support::LoadedGameTest {
protected:
    ScreenEffects() : LoadedGameTest(-1) {}

    void SetUp() override
    {
        LoadedGameTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it has to be
        // checked here before the game is used.
        if (HasFatalFailure())
            return;
        testing_support::putHeroInLevel(app.zarvel(), "test_box");
        hud = game->getHUD();
        ASSERT_NE(hud, nullptr);
        player = game->getPlayer();
        app.pass(100);
    }

    // Returns a copy of the range from (included) to to (excluded), so a saved set keeps its old
    // places while later frames move the specks.
    std::vector<core::rect<s32>> specks(int from, int to)
    {
        const auto& all = hud->getFilterSpecks();
        return std::vector<core::rect<s32>>(all.begin() + from, all.begin() + to);
    }
    void filterFrame(unsigned ms = FRAME)
    {
        app.pass(ms);
        hud->drawFilter();
    }
    // The request is repeated before each drawing because one drawing uses it up.
    void sunFrame(int factor, unsigned ms = FRAME)
    {
        app.pass(ms);
        hud->setSunEffect(factor, core::position2di(100, 100));
        hud->drawSunEffect();
    }

    HUDManager* hud = nullptr;
    Player* player = nullptr;
};

TEST_F(ScreenEffects, FilterSpecksJumpEveryFortyMillisecondsAndStayPutBetween)
{
    const int W = static_cast<int>(app->getDevice()->getVideoDriver()->getScreenSize().Width);
    const int H = static_cast<int>(app->getDevice()->getVideoDriver()->getScreenSize().Height);
    hud->setFilterLevel(4);
    filterFrame();
    filterFrame();
    // Two frames make 32 ms, short of the 40 ms period; the third makes 48 and places the specks.
    EXPECT_EQ(specks(0, 1)[0], UNPLACED) << "32 ms: not moved yet";
    filterFrame();
    const std::vector<core::rect<s32>> placed = specks(0, HUD_FILTER_SPECKS);
    int moved = 0;
    for (const core::rect<s32>& r : placed) {
        // Entries from 75 on start as empty rectangles, which also differ from UNPLACED, so this
        // count alone would not reveal one that was left alone. The width check below does, as an
        // empty rectangle is 0 wide.
        moved += r != UNPLACED;
        EXPECT_GE(r.UpperLeftCorner.X, 0);
        EXPECT_LE(r.UpperLeftCorner.X, W);
        EXPECT_GE(r.UpperLeftCorner.Y, 0);
        EXPECT_LE(r.UpperLeftCorner.Y, H);
        EXPECT_EQ(r.getWidth(), r.getHeight());
        EXPECT_GE(r.getWidth(), 1);
        EXPECT_LE(r.getWidth(), 5);
    }
    EXPECT_GT(moved, 190);

    filterFrame();
    filterFrame();
    EXPECT_EQ(specks(0, HUD_FILTER_SPECKS), placed) << "32 ms later they stand still";
    filterFrame();
    EXPECT_NE(specks(0, HUD_FILTER_SPECKS), placed) << "48 ms later they have jumped";
}

TEST_F(ScreenEffects, ALowLevelPlacesOnlyItsOwnSpecksAndLevelZeroStopsTheTimer)
{
    const std::vector<core::rect<s32>> initial = specks(0, HUD_FILTER_SPECKS);
    EXPECT_EQ(initial[74], UNPLACED);
    EXPECT_EQ(initial[75], core::rect<s32>(0, 0, 0, 0));

    for (int i = 0; i < 10; ++i)
        filterFrame();
    EXPECT_EQ(specks(0, HUD_FILTER_SPECKS), initial) << "level 0 draws and moves nothing";

    hud->setFilterLevel(1);
    // One 50 ms frame passes the 40 ms period by itself. Level 1 owns 25 specks, so entries from
    // 25 on must keep their starting rectangles.
    filterFrame(50);
    EXPECT_NE(specks(0, 25), std::vector<core::rect<s32>>(initial.begin(), initial.begin() + 25));
    EXPECT_EQ(specks(25, HUD_FILTER_SPECKS),
              std::vector<core::rect<s32>>(initial.begin() + 25, initial.end()));

    // Switched off between two placings, the timer waits where it stood.
    hud->setFilterLevel(0);
    const std::vector<core::rect<s32>> level1 = specks(0, 25);
    // These 30 ms at level 0 must not count. If they did, the next 30 ms would make 60 and the
    // specks would jump one frame too early; as it is they jump after 30 + 30 ms at level 1.
    filterFrame(30);
    hud->setFilterLevel(1);
    filterFrame(30);
    EXPECT_EQ(specks(0, 25), level1);
    filterFrame(30);
    EXPECT_NE(specks(0, 25), level1);
}

TEST_F(ScreenEffects, TheFullFrameRunsTheFlashAndTheTint)
{
    scene::ICameraSceneNode* camera = player->getCameraNode();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(hud->getEffects().hitAlpha, 0);
    ASSERT_EQ(hud->getEffects().soulAlpha, 0);

    hud->setHitEffect(true);
    hud->setSoulEffect(true);
    app.pass(FRAME);
    hud->draw();
    // The flash rises by 2 * 16 = 32 and the tint by a quarter per millisecond, 16 / 4 = 4. Both
    // are requested once, but the flash keeps its request until it has risen while the tint's is
    // cleared by the frame.
    EXPECT_EQ(hud->getEffects().hitAlpha, 32);
    EXPECT_TRUE(hud->getHitEffect());
    EXPECT_EQ(hud->getEffects().soulAlpha, 4);
    EXPECT_FALSE(hud->getSoulEffect()) << "the tint is asked for frame by frame";
    // The tint wins over the frame's own reset of the view.
    EXPECT_NEAR(camera->getFOV(), core::PI / (2.5f - 0.04f), 1e-4);

    // The flash goes to 64, then 96, and the third of these frames ends the request without
    // changing the opacity.
    for (int i = 0; i < 3; ++i) {
        app.pass(FRAME);
        hud->draw();
    }
    EXPECT_FALSE(hud->getHitEffect()) << "risen past 95, the flash ends its request";
    EXPECT_EQ(hud->getEffects().hitAlpha, 96);

    // Drawn only by the full frame: the flash keeps its state meanwhile.
    app.pass(FRAME);
    hud->drawFilter();
    hud->drawSunEffect();
    EXPECT_EQ(hud->getEffects().hitAlpha, 96);
    // Four frames at 24 each bring 96 down to 0.
    for (int i = 0; i < 4; ++i) {
        app.pass(FRAME);
        hud->draw();
    }
    EXPECT_EQ(hud->getEffects().hitAlpha, 0);
}

TEST_F(ScreenEffects, TheGlareFollowsTheSunFactorAndVanishesWithoutIt)
{
    int t = 0;
    // The loop stops at the edge of the holding band, since the opacity may rest up to 5 short of
    // 192. At about 0.5 per millisecond 187 takes some 24 frames, or 384 ms. The assertion inside
    // keeps a glare that stops rising from looping forever.
    while (hud->getSunGlareAlpha() < 192 - 5) {
        sunFrame(100);
        t += FRAME;
        ASSERT_LT(t, 2000);
    }
    EXPECT_NEAR(t, 380, FRAME);
    EXPECT_EQ(hud->getSunFactor(), 0) << "the request lasts one frame";
    while (hud->getSunFlareAlpha() < 96 - 5) {
        sunFrame(100);
        t += FRAME;
        ASSERT_LT(t, 3000);
    }
    // t still includes the glare's rise, so the flare needs about 1200 ms from the first request
    // to reach 91, a far slower rate than the glare's.
    EXPECT_NEAR(t, 1200, FRAME);
    for (int i = 0; i < 20; ++i)
        sunFrame(100);
    EXPECT_NEAR(hud->getSunGlareAlpha(), 192, 5);
    EXPECT_NEAR(hud->getSunFlareAlpha(), 96, 5);

    // A weaker sun: the glare drops toward its lower target.
    for (int i = 0; i < 40; ++i)
        sunFrame(50);
    // Half the factor halves the target to 96. At 8 a frame the drop takes about 12 frames, so 40
    // leave ample time.
    EXPECT_NEAR(hud->getSunGlareAlpha(), 96, 5);

    // One frame without a request removes both at once.
    app.pass(FRAME);
    // There is no fade here: a drawing without a request sets both opacities to exactly 0, however
    // high they stood.
    hud->drawSunEffect();
    EXPECT_EQ(hud->getSunGlareAlpha(), 0.0f);
    EXPECT_EQ(hud->getSunFlareAlpha(), 0.0f);
}
