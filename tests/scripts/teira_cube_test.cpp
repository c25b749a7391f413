// Mission 12's blocks on the realm's own maps: the machine of room 4 (its
// switch, power, breaker and cursors, and the switch between the room's two
// versions), the cube's upside-down halls, the maze's gates and its calm and
// flicker phases with its stalkers, the holes, the emptiness and Legion's
// hall.
#include "teira_fixture.h"

#include "core/csound.h"
#include "core/gameconfig.h"
#include "creatures/object_flyingsoul.h"
#include "creatures/object_stalker.h"
#include "objects/object_soundemitter.h"

#include <AL/al.h>

#include <cstdlib>

using namespace irr;

namespace {

// Reads and sets the state the map scripts work on. The tests write quest 12's variables or move
// the hero, let frames or a bare call of the script run, then look at scene, camera, fog and
// sounds through these helpers, which ask for the current map afresh on each call and so stay good
// after enter().
class TeiraCube : public TeiraTest {
protected:
    Quest* machine() { return quest(12); }
    // Writes the five inputs of the machine: power, the three cursors and the switch. var[5], the
    // script's verdict on the setting, is left alone so that a test sees what the script makes of
    // it. It goes through the quest and not the map, so it may be called before enter().
    void set(int power, int c1, int c2, int c3, int on)
    {
        machine()->var[0] = power;
        machine()->var[1] = c1;
        machine()->var[2] = c2;
        machine()->var[3] = c3;
        machine()->var[4] = on;
    }
    // False as well when the emitter is missing or holds no sound, so a negative check does not
    // prove that the emitter exists.
    bool playing(const char* emitter)
    {
        object::SoundEmitter* s = map()->sound(emitter, true);
        return s && s->getSound() && s->getSound()->getState() == AL_PLAYING;
    }
    // The driver hands back its whole fog setting through references; the tests compare only
    // colour and density, and the rest goes into locals.
    void fog(video::SColor& colour, float& density)
    {
        video::E_FOG_TYPE type;
        f32 start, end;
        bool pixel, range;
        app->getDevice()->getVideoDriver()->getFog(colour, type, start, end, density, pixel,
                                                   range);
    }
    // The sign matters: a negative field of view is how the tests recognise a view turned upside
    // down.
    float fov() { return app->getDevice()->getSceneManager()->getActiveCamera()->getFOV(); }
    core::vector3df at(const char* node) { return map()->node(node, true)->getPosition(); }
    // A scene change is waiting as long as the game's scene id is not "null". The fixture's
    // arrived() relies on the same mark.
    bool pending() { return std::strcmp(game->getSceneId(), "null") != 0; }
};

} // namespace

// With the switch on, 5 + 5 + 1 = 11 notches trip a power of 1, while 5 + 4 + 1 = 10 are still
// carried. At power 2, 21 notches trip it and 15 do not. With the switch off nothing trips, and
// even the right setting 7 3 5 does not count.
TEST_F(TeiraCube, TooManyNotchesForThePowerTripTheBreaker)
{
    campaign()->status = 12;
    struct Case {
        int power, c1, c2, c3, on;
        int powerAfter;
        bool right;
    } const cases[] = {
        {1, 5, 5, 1, 1, 0, false}, {1, 5, 4, 1, 1, 1, false}, {2, 9, 9, 3, 1, 0, false},
        {2, 7, 3, 5, 0, 2, false}, {1, 5, 5, 1, 0, 1, false}, {2, 7, 3, 5, 1, 2, true},
        {2, 7, 3, 4, 1, 2, false},
    };
    enter("tei_higmrkt_machinery");
    // All cases run in the same room without entering it again, so each one sets all five inputs.
    // The last case follows the right setting on purpose: var[5] must fall from 1 back to 0 when
    // cursor 3 moves from 5 to 4.
    for (const Case& c : cases) {
        set(c.power, c.c1, c.c2, c.c3, c.on);
        frames(1);
        const std::string setting = std::to_string(c.power) + ": " + std::to_string(c.c1) + " " +
                                    std::to_string(c.c2) + " " + std::to_string(c.c3) +
                                    " switch " + std::to_string(c.on);
        EXPECT_EQ(machine()->var[0], c.powerAfter) << setting;
        EXPECT_EQ(machine()->var[5], c.right ? 1 : 0) << setting;
        frames(1);
        // A case whose power changes is one where the breaker trips, so the snap is expected there
        // and silence in the others.
        EXPECT_EQ(playing("pdSound"), c.powerAfter != c.power) << "the breaker: " << setting;
        // The snap plays in real time: silenced before the next setting.
        map()->sound("pdSound", true)->stop();
    }
}

// Cursors left at 0 come up on notch 1, while cursor 2 keeps its 4. Each notch above the first
// lowers the node by one unit: cursor 2 stands at 55 - (4 - 1) = 52, the other two at 55.
TEST_F(TeiraCube, RoomFoursCursorsLeverAndHumFollowTheMachine)
{
    campaign()->status = 12;
    set(0, 0, 4, 0, 0);
    enter("tei_higmrkt_h2_room4");
    EXPECT_EQ(machine()->var[1], 1);
    EXPECT_EQ(machine()->var[2], 4);
    EXPECT_EQ(machine()->var[3], 1);
    EXPECT_EQ(at("cursor1"), core::vector3df(254, 55, 129.5f));
    EXPECT_EQ(at("cursor2"), core::vector3df(254, 52, 123.5f));
    EXPECT_EQ(at("cursor3"), core::vector3df(254, 55, 117.5f));
    EXPECT_EQ(at("cursorf"), core::vector3df(78, 39, -60));
    EXPECT_FALSE(playing("machineSound"));

    machine()->var[0] = 1;
    machine()->var[4] = 1;
    frames(2);
    EXPECT_EQ(at("cursorf"), core::vector3df(78, 35, -60));
    EXPECT_TRUE(playing("machineSound"));

    // A value written past the end wraps round to 1. The panel behaves differently: its pages stop
    // at 9 and at 1, as the cases below show.
    machine()->var[1] = 10;
    frames(1);
    EXPECT_EQ(machine()->var[1], 1) << "past 9, back to 1";

    // The panel: each page one notch, between 1 and 9.
    struct Case {
        int cursor, before;
        unsigned int page;
        int after;
    } const cases[] = {
        {1, 8, 6, 9},   {1, 9, 6, 9},   {1, 2, 7, 1},  {1, 1, 7, 1},  {2, 3, 11, 4},
        {2, 9, 11, 9},  {2, 1, 12, 1},  {3, 5, 16, 6}, {3, 9, 16, 9}, {3, 2, 17, 1},
    };
    machine()->var[0] = 3; // no trip: at most 27 notches
    for (const Case& c : cases) {
        machine()->var[c.cursor] = c.before;
        read("settings", c.page);
        frames(2);
        EXPECT_EQ(machine()->var[c.cursor], c.after) << "page " << c.page << " from " << c.before;
    }
}

TEST_F(TeiraCube, OnTheFirstVisitThePanelShowsTheCursorsWhereTheRoomSetThem)
{
    // Never set: the room puts every cursor on its first notch, and the
    // panel's pages are laid out for that.
    campaign()->status = 12;
    set(0, 0, 0, 0, 0);
    enter("tei_higmrkt_h2_room4");
    frames(2);
    Dialog* panel = object("settings")->getDialog(false);
    const std::wstring cursor1 = L"Cursor 1 stands at 1.";
    EXPECT_EQ(panel->getPage(4)->text, cursor1) << "the answers of 'Cursor 1'";
    EXPECT_EQ(panel->getPage(9)->text, L"Cursor 2 stands at 1.");
    EXPECT_EQ(panel->getPage(14)->text, L"Cursor 3 stands at 1.");
    // The other tests reach the panel's answers by page number, so a page more or less in this
    // dialog would make them read the wrong ones.
    EXPECT_EQ(panel->getPageCount(), 19u);
}

// The setting 7 3 5 at power 2 is right from the start, but the room waits for the switch. Once
// changed, the room goes back as soon as the setting no longer holds.
TEST_F(TeiraCube, TheRightSettingSwitchesRoomFourToItsOtherVersionAndBack)
{
    campaign()->status = 12;
    set(2, 7, 3, 5, 0);
    enter("tei_higmrkt_h2_room4");
    EXPECT_FALSE(pending());
    machine()->var[4] = 1;
    frames(2);
    EXPECT_TRUE(playing("sparkSound"));
    // Two frames are few enough for the change to be still waiting, so the game's scene id names
    // the destination and not the room the hero stands in.
    EXPECT_STREQ(game->getSceneId(), "tei_higmrkt_h2_room4_ca");
    EXPECT_STREQ(game->getTarget(), "fromActivation");
    EXPECT_EQ(machine()->var[5], 1);

    enter("tei_higmrkt_h2_room4_ca", "fromActivation");
    EXPECT_FALSE(pending()) << "the activated room stays while the setting holds";
    EXPECT_NE(object("tdoor_tocube"), nullptr);
    // Page 7 lowers cursor 1 from 7 to 6, which spoils the setting and must send the hero back to
    // the plain room.
    read("settings", 7);
    frames(2);
    EXPECT_EQ(machine()->var[1], 6);
    EXPECT_STREQ(game->getSceneId(), "tei_higmrkt_h2_room4");
    EXPECT_EQ(machine()->var[5], 0);
}

TEST_F(TeiraCube, TheWestHallAndThePitTurnTheViewOverOnceUpHigh)
{
    // As a number this is 0x141628. The comparisons mask the background with 0xFFFFFF so that its
    // alpha plays no part.
    const video::SColor haze(0, 20, 22, 40);
    enter("tei_thecube_west");
    EXPECT_LT(fov(), 0) << "the platform stands 256 high";
    EXPECT_EQ(game->getBackgroundColor().color & 0xFFFFFF, haze.color & 0xFFFFFF)
        << "past the camera's reach, the haze";
    placeHero(core::vector3df(0, 40, 0));
    // Once turned, the view has to hold. A script that turned it again on each frame would leave
    // the field of view positive after these five.
    frames(5);
    EXPECT_LT(fov(), 0) << "still turned down on the floor";

    enter("tei_thecube_pit");
    EXPECT_LT(fov(), 0) << "the ledge stands 1024 high";
    EXPECT_EQ(game->getBackgroundColor().color & 0xFFFFFF, haze.color & 0xFFFFFF);
    scene::ICameraSceneNode* camera = app->getDevice()->getSceneManager()->getActiveCamera();
    // Turned upright by hand, so that a script which acts at either of the two heights below shows
    // itself by a negative value. The heights lie just outside the band from 512 to 2048.
    camera->setFOV(-camera->getFOV());
    placeHero(core::vector3df(0, 2100, 0));
    // The script is called alone, without a frame, so the hero is still exactly where he was put.
    map()->script();
    EXPECT_GT(fov(), 0) << "not above 2048";
    placeHero(core::vector3df(0, 500, 0));
    map()->script();
    EXPECT_GT(fov(), 0) << "nor below 512";
}

TEST_F(TeiraCube, TheMazesGatesRiseOnceTheLeverIsPulledUpToTheirTop)
{
    quest(12)->status = 0;
    enter("tei_thecube_maze");
    const float y0 = at("cube0").Y;
    frames(10);
    EXPECT_EQ(at("cube0").Y, y0) << "the lever holds them";
    quest(12)->status = 1;
    // A place above the maze, where the game runs at speed 1; down inside it runs at 0.8. The
    // expected rise is worked out for full frames: 10 frames of 20 ms at 0.01 a millisecond make 2
    // units.
    placeHero(core::vector3df(-1344, 700, -1344));
    frames(10);
    EXPECT_NEAR(at("cube0").Y, y0 + 10 * 20 * 0.01f, 0.01f);
    EXPECT_NEAR(at("cube3").Y - at("cube0").Y, -96, 0.01f) << "the last lags behind";
    EXPECT_TRUE(playing("moveSound"));
    // Put just under the top to save the long climb. At 0.2 a frame the first step leads from
    // 1143.9 to 1144.1, past the limit, which is why the check below asks for at least 1144 and
    // not for equality.
    map()->node("cube0", true)->setPosition(core::vector3df(672, 1143.9f, 1216));
    frames(2);
    const float stopped = at("cube0").Y;
    EXPECT_GE(stopped, 1144.0f);
    frames(5);
    EXPECT_EQ(at("cube0").Y, stopped) << "up at the top";
    // Only cube0 was lifted by hand, yet the sound must already be off once it has stopped.
    EXPECT_FALSE(playing("moveSound"));
}

TEST_F(TeiraCube, InsideTheMazeCalmSlowMotionBrokenByFlickersAndNormalAboveIt)
{
    GameConfig* config = app->getConfig();
    // A value other than 0 and 1 shows later that the script gives back the volume it found, not a
    // fixed one.
    config->globalVolume = 0.8f;
    enter("tei_thecube_maze");
    video::SColor colour;
    float density = 0;

    // On the ledge, above the maze, the whole of it in sight.
    frames(1);
    EXPECT_GE(app->getDevice()->getSceneManager()->getActiveCamera()->getFarValue(), 4400.0f);
    fog(colour, density);
    EXPECT_EQ(density, 0.0f);
    EXPECT_EQ(game->getBackgroundColor(), video::SColor(0));
    EXPECT_FLOAT_EQ(game->getSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(config->globalVolume, 0.8f);

    // Down in it: the calm phase.
    random(0, 1);
    // A fixed seed makes std::rand give the same numbers on each run, so what is drawn from it
    // does not vary between runs.
    std::srand(7);
    placeHero(core::vector3df(-800, 40, -800));
    // Only the script runs here, so the field of view is read before a drawn frame can replace it.
    // The sound is checked after the full frame that follows.
    map()->script();
    fog(colour, density);
    EXPECT_EQ(colour, video::SColor(0x00C0FFFF));
    EXPECT_FLOAT_EQ(density, 0.001f);
    EXPECT_EQ(game->getBackgroundColor(), colour) << "the haze has no edge";
    EXPECT_FLOAT_EQ(game->getSpeed(), 0.8f);
    EXPECT_FLOAT_EQ(config->globalVolume, 0.0f);
    EXPECT_FLOAT_EQ(fov(), 1.2566371f);
    EXPECT_FALSE(object::Stalker::getFast(&app.zarvel()));
    frames(1);
    EXPECT_TRUE(playing("mazeSound")) << "heard with the volume down";

    // A flicker comes within a minute of game time, and goes again.
    bool flickered = false, calmAgain = false;
    // 3000 passes of 20 ms are the minute allowed. The loop ends early once a flicker has been
    // seen and the calm has come back after it.
    for (int i = 0; i < 3000 && !calmAgain; ++i) {
        // Put back before each frame, since the maze's rules hold only while he is down in it.
        placeHero(core::vector3df(-800, 40, -800));
        // The stalkers find him meanwhile: he stands it.
        hero()->setHp(hero()->getMaxHp());
        app.pass(20);
        fog(colour, density);
        if (colour == video::SColor(0x00202020)) {
            flickered = true;
            EXPECT_FLOAT_EQ(density, 0.002f);
            EXPECT_EQ(game->getBackgroundColor(), colour);
            EXPECT_FLOAT_EQ(game->getSpeed(), 1.0f);
            EXPECT_TRUE(object::Stalker::getFast(&app.zarvel())) << "they run in the dark";
            // The HUD sets its own view after the frame is drawn: the
            // script's is seen right after the script.
            map()->script();
            fog(colour, density);
            // The extra call of the script may itself have ended the flicker, so the colour is
            // read again before the flicker's field of view is expected.
            if (colour == video::SColor(0x00202020))
                EXPECT_FLOAT_EQ(fov(), 0.8975979f);
        } else if (flickered) {
            // The calm counts only after a flicker; the calm phase the loop starts in must not end
            // it.
            calmAgain = colour == video::SColor(0x00C0FFFF);
            if (calmAgain)
                EXPECT_FALSE(object::Stalker::getFast(&app.zarvel()));
        }
    }
    EXPECT_TRUE(flickered);
    EXPECT_TRUE(calmAgain);

    // Up out of it: all back as it was.
    placeHero(core::vector3df(-1344, 700, -1344));
    map()->script();
    fog(colour, density);
    EXPECT_EQ(density, 0.0f);
    EXPECT_EQ(game->getBackgroundColor(), video::SColor(0));
    EXPECT_FLOAT_EQ(game->getSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(config->globalVolume, 0.8f);
    EXPECT_EQ(game->getHUD()->getFilterLevel(), 0);
}

TEST_F(TeiraCube, TheHolesAndTheEmptiness)
{
    // Their halls are longer than the camera sees: past its reach the
    // picture is the haze's colour.
    const video::SColor haze(0, 20, 22, 40);
    enter("tei_thecube_holes");
    frames(1);
    EXPECT_EQ(game->getBackgroundColor().color & 0xFFFFFF, haze.color & 0xFFFFFF);
    EXPECT_NE(quest(12)->status, 2);
    // Coming this far along the hall is what moves the quest to status 2; the check before it
    // shows that entering alone does not.
    placeHero(core::vector3df(0, 40, 1150));
    frames(2);
    EXPECT_EQ(quest(12)->status, 2);

    enter("tei_thecube_emptiness");
    frames(1);
    EXPECT_EQ(game->getBackgroundColor().color & 0xFFFFFF, haze.color & 0xFFFFFF);
    video::SColor colour;
    float density = 0;
    // Both places share Z 3900, so the corner's edge lies between X -1500 and X -1600.
    placeHero(core::vector3df(-1500, 40, 3900));
    map()->script();
    fog(colour, density);
    EXPECT_NE(density, 0.002f) << "not yet in the corner";
    placeHero(core::vector3df(-1600, 40, 3900));
    map()->script();
    fog(colour, density);
    EXPECT_FLOAT_EQ(density, 0.002f);
    EXPECT_EQ(colour, video::SColor(0x00202020));
    EXPECT_EQ(game->getBackgroundColor(), colour) << "the dark corner's haze too";
}

TEST_F(TeiraCube, LegionFliesItsPathUnderItsBarAndItsDeathLeadsToTheTempleFiveSecondsOn)
{
    campaign()->status = 12;
    quest(12)->status = 2;
    enter("tei_thecube_fight", "fromCn");
    auto* legion = dynamic_cast<object::FlyingSoul*>(object("legion"));
    ASSERT_NE(legion, nullptr);
    const std::vector<core::vector3df> path = {
        {-512, 128, 0},    {512, 128, 0},    {0, 128, -512},  {0, 128, 512},
        {-896, 128, -896}, {896, 128, -896}, {-896, 128, 896}, {896, 128, 896}};
    EXPECT_EQ(legion->getPath(), path);
    EXPECT_EQ(legion->getHp(), 300);
    HUDManager* hud = game->getHUD();
    EXPECT_EQ(hud->getFilterLevel(), 3);
    EXPECT_EQ(game->getBackgroundColor(), video::SColor(0x00202020));
    // With the script called alone the hero does not move between the script and the check, so the
    // ash can be compared with his position exactly.
    map()->script();
    EXPECT_TRUE(hud->getDrawBossHp());
    EXPECT_EQ(at("ashEffect"), hero()->getNode()->getPosition() + core::vector3df(0, 256, 0));

    // The bar follows its hit points.
    legion->setHp(150);
    frames(2);
    ASSERT_TRUE(hud->getGauges().boss);
    EXPECT_EQ(*hud->getGauges().boss, 200);

    // Dead: its body gone at once, the music fading out over two seconds,
    // the mission done, the temple five seconds on.
    legion->setHp(0);
    frames(1);
    EXPECT_FALSE(legion->getNode()->isVisible());
    // The body vanishes at once, but the kill is reported later. At most 100 frames, two seconds,
    // are waited, and the hero is healed on each so that he outlives the wait.
    for (int i = 0; i < 100 && !legion->getKilled(); ++i) {
        hero()->setHp(hero()->getMaxHp());
        frames(1);
    }
    ASSERT_TRUE(legion->getKilled());
    frames(1);
    EXPECT_EQ(quest(12)->status, 3);
    EXPECT_TRUE(quest(12)->end);
    EXPECT_EQ(hud->getFilterLevel(), 0);
    const float early = game->getMusic()->getVolume();
    EXPECT_GT(early, 0.9f);
    // The frames add up from the death: 50 make one second and half the volume, 55 more make 2.1
    // seconds and silence with no scene change yet, and the last 150 bring it to 5.1 seconds, just
    // past the change.
    frames(50); // a second on
    EXPECT_NEAR(game->getMusic()->getVolume(), 0.5f, 0.05f);
    frames(55);
    EXPECT_FLOAT_EQ(game->getMusic()->getVolume(), 0.0f);
    EXPECT_FALSE(pending());
    frames(150); // five seconds after its death
    EXPECT_STREQ(game->getSceneId(), "tei_thecube_temple");
    EXPECT_STREQ(game->getTarget(), "fromBoss");
}
