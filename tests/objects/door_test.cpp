// The door: how the hero opens it, its motion, closing and locking, its
// hint, X-ray look and analyzer read-out, and its entity reader.
#include "objects/object_door.h"

#include "core/gameconfig.h"

#include "blast_fixture.h"
#include "support/entity_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;

namespace {

// Stands in for the door's message node: the engine's text node keeps its
// text and colour to itself.
class RecordingText : public scene::ITextSceneNode {
public:
    // A null parent keeps the scene graph from taking it, so the creator's reference is the only
    // one until DoorTest::TearDown drops it.
    explicit RecordingText(scene::ISceneManager* smgr) : ITextSceneNode(nullptr, smgr, -1) {}
    // A std::wstring must not be built from a null pointer, so null reads as empty text.
    void setText(const wchar_t* t) override { text = t ? t : L""; }
    void setTextColor(video::SColor c) override { color = c; }
    void render() override {}
    const core::aabbox3df& getBoundingBox() const override { return box; }

    std::wstring text;
    video::SColor color = video::SColor(0);
    core::aabbox3df box;
};

// Publishes the inherited message pointer, so that make() can swap the door's own node for a
// recorder.
class ProbeDoor : public object::Door {
public:
    using object::Door::Door;
    using Object::_message;
};

} // namespace

// Runs doors frame by frame beside the hero. make() builds one at z 50, placeAt() moves the hero
// along z, and frame() lets the clock run, draws the door once and updates its transforms; a test
// advances its doors through these calls.
class DoorTest : public testing_support::BlastTest {
protected:
    void TearDown() override
    {
        // The doors point at the recorders until the application is down, so the recorders are
        // dropped only afterwards.
        app.shutDown();
        for (RecordingText* r : recorders)
            r->drop();
        TempDirTest::TearDown();
    }

    // The hero on the axis, facing +Z.
    void placeAt(float z)
    {
        placeHero(core::vector3df(0, 0, z));
        player->getNode()->setRotation(core::vector3df(0, 0, 0));
    }

    // A door whose box spans z 40 to 60 and x -10 to 10, owned by the scene.
    ProbeDoor* make(int type = object::DT_ROTATE_X, int offset = 96, float speed = 0.5f)
    {
        auto* d = adopt(new ProbeDoor(&app.zarvel()));
        d->setName("door");
        d->load(core::vector3df(0, 16, 50), "lamp.jpg", 1, core::vector3df(20, 20, 20), type,
                offset, speed, "null", "null");
        // Replaces the node after load, so the later frames write to the recorder. The list keeps
        // the reference for TearDown.
        recorders.push_back(new RecordingText(app->getDevice()->getSceneManager()));
        d->_message = recorders.back();
        refresh(d);
        return d;
    }

    // The scene graph places the box before the door's probes see it.
    static void refresh(object::Door* d)
    {
        // Irrlicht builds a child's absolute position on its parent's last computed one, so the
        // hinge is updated before the box.
        d->getRotateCenter()->updateAbsolutePosition();
        d->getNode()->updateAbsolutePosition();
    }

    // One frame of `ms` for the door.
    void frame(object::Door* d, unsigned ms = 10)
    {
        // The clock goes first because the door's step is speed times the frame time; the refresh
        // comes last so that the next frame probes the box where this one left it.
        tick(ms);
        d->draw();
        refresh(d);
    }

    RecordingText* text(ProbeDoor* d) { return static_cast<RecordingText*>(d->_message); }

    std::vector<RecordingText*> recorders;
};

TEST_F(DoorTest, WalkingIntoADoorOpensItAwayFromTheHeroStepByStep)
{
    auto* d = make();
    EXPECT_EQ(d->getRotateCenter()->getPosition(), core::vector3df(10, 16, 50)) << "hinge at +X";
    EXPECT_EQ(d->getNode()->getAbsolutePosition(), core::vector3df(0, 16, 50));
    // 15 units before the near face at z 40, close enough to count as contact.
    placeAt(25);
    frame(d);
    EXPECT_EQ(d->getStatus(), object::DS_OPENING);
    EXPECT_EQ(d->getDirection(), 1) << "the hero stands on the hinge's -Z side";
    EXPECT_EQ(d->getActualOffset(), 5) << "0.5 per ms over 10 ms";
    frame(d, 1);
    EXPECT_FLOAT_EQ(d->getActualOffset(), 5.5f) << "a step under one degree counts too";
    placeAt(-100);
    // From 5.5 degrees at 5 a frame, the 19th step would reach 100.5 and is held at 96. The bound
    // of 30 makes a stuck door fail instead of looping for ever.
    for (int i = 0; i < 30 && d->getStatus() == object::DS_OPENING; ++i)
        frame(d);
    EXPECT_EQ(d->getStatus(), object::DS_OPEN);
    EXPECT_EQ(d->getActualOffset(), 96);
    EXPECT_EQ(d->getRotateCenter()->getRotation(), core::vector3df(0, 96, 0));

    auto* other = make();
    placeAt(75);
    other->setDirection(player->getNode()->getPosition());
    EXPECT_EQ(other->getDirection(), -1) << "from the far side it swings the other way";
}

// A frame's step is seldom a whole unit: at 60 frames a second (16 and 17
// ms in turn) and on a fast machine the door keeps its speed, and a slow
// door does not stick.
TEST_F(DoorTest, ADoorMovesAtItsSpeedWhateverTheFrameTime)
{
    // The three cases need 4, 60 and 38 frames for the 30 units; the last one moves only 0.8 units
    // a frame, so the fraction has to carry over.
    const struct {
        float speed;
        std::vector<unsigned> frameMs; // repeated until the door is open
    } cases[] = {
        {0.5f, {16, 17}},
        {0.5f, {1}},
        {0.05f, {16}},
    };
    for (const auto& c : cases) {
        auto* d = make(object::DT_SLIDE_Z, 30, c.speed);
        placeAt(-300);
        d->trigger();
        unsigned elapsed = 0;
        int frames = 0;
        for (; frames < 2000 && d->getStatus() != object::DS_OPEN; ++frames) {
            const unsigned ms = c.frameMs[static_cast<std::size_t>(frames) % c.frameMs.size()];
            frame(d, ms);
            elapsed += ms;
            // The last step is cut at 30, so the product holds only while opening: 16, 17, 16 and
            // 17 ms at 0.5 would give 33.
            if (d->getStatus() == object::DS_OPENING)
                ASSERT_NEAR(d->getActualOffset(), c.speed * static_cast<float>(elapsed), 1e-3f)
                    << c.speed << " after " << elapsed << " ms";
        }
        EXPECT_EQ(d->getStatus(), object::DS_OPEN) << c.speed;
        EXPECT_NEAR(static_cast<float>(elapsed), 30.0f / c.speed, 17.0f)
            << c.speed << ": opened in its time, within a frame";
        // The scene still owns the door, so it is switched off before the next case puts another
        // in the same place.
        d->setActive(false);
    }
}

TEST_F(DoorTest, EveryDoorIsAnObstacleForTheHeroTheCameraAndTheLaserDot)
{
    const std::size_t before = player->getCollisionObjects()->size();
    auto* d = make();
    EXPECT_EQ(player->getCollisionObjects()->size(), before + 1);

    core::vector3df point;
    core::triangle3df triangle;
    scene::ISceneNode* hit = nullptr;
    // Runs through the middle of the box, whose near face is at 50 - 20 / 2 = 40.
    const core::line3df across(core::vector3df(0, 16, 0), core::vector3df(0, 16, 100));
    EXPECT_TRUE(app->getDevice()->getSceneManager()->getSceneCollisionManager()->getCollisionPoint(
        across, scene->getCameraSelector(), point, triangle, hit));
    EXPECT_FLOAT_EQ(point.Z, 40);

    // The hero's camera looking straight at the door.
    scene::ICameraSceneNode* camera = player->getCameraNode();
    // Under the root node the camera's position is in world coordinates, and placing the hero
    // afterwards does not drag it along.
    camera->setParent(app->getDevice()->getSceneManager()->getRootSceneNode());
    camera->setPosition(core::vector3df(0, 16, -100));
    camera->setTarget(core::vector3df(0, 16, 0));
    camera->updateAbsolutePosition();
    placeAt(-200);
    frame(d);
    EXPECT_EQ(player->getLaserNode()->getPosition(), core::vector3df(0, 16, 40));
}

TEST_F(DoorTest, SlidingDoorsMoveAlongTheirAxisAndANegativeOffsetOpensTheOtherWay)
{
    // Each open position is (0, 16, 50) with the signed offset added on one axis, as 16 - 30 = -14
    // for the Y door.
    const struct {
        int type;
        int offset;
        core::vector3df open;
    } cases[] = {
        {object::DT_SLIDE_X, 30, {30, 16, 50}},
        {object::DT_SLIDE_Y, -30, {0, -14, 50}},
        {object::DT_SLIDE_Z, 30, {0, 16, 80}},
    };
    for (const auto& c : cases) {
        auto* d = make(c.type, c.offset);
        d->trigger();
        placeAt(-100);
        for (int i = 0; i < 10 && d->getStatus() != object::DS_OPEN; ++i)
            frame(d);
        EXPECT_EQ(d->getStatus(), object::DS_OPEN) << c.type;
        EXPECT_EQ(d->getActualOffset(), c.offset) << c.type;
        EXPECT_EQ(d->getNode()->getPosition(), c.open) << c.type;
        d->setActive(false);
    }
}

TEST_F(DoorTest, ADoorWithNoOffsetOpensAndClosesWithoutMoving)
{
    auto* d = make(object::DT_SLIDE_Y, 0);
    // Over 256 units away, as a door does not close on a nearer hero.
    placeAt(-300);
    d->trigger();
    frame(d);
    EXPECT_EQ(d->getStatus(), object::DS_OPEN);
    frame(d, 5000);
    frame(d);
    EXPECT_EQ(d->getStatus(), object::DS_CLOSED);
    EXPECT_EQ(d->getNode()->getPosition(), core::vector3df(0, 16, 50));
}

TEST_F(DoorTest, AnOpenDoorClosesOnlyOnceTheHeroIsFarAndFiveSecondsHavePassed)
{
    auto* d = make(object::DT_SLIDE_Y, 10);
    d->trigger();
    placeAt(-100);
    frame(d);
    frame(d);
    ASSERT_EQ(d->getStatus(), object::DS_OPEN);
    // Nine seconds pass, so only the hero's distance can be what keeps the door open.
    for (int i = 0; i < 3; ++i)
        frame(d, 3000);
    EXPECT_EQ(d->getStatus(), object::DS_OPEN) << "the hero is within 256 units";
    placeAt(-300);
    frame(d);
    EXPECT_EQ(d->getStatus(), object::DS_CLOSING);
    EXPECT_EQ(d->getActualOffset(), 5);

    auto* early = make(object::DT_SLIDE_Y, 10);
    early->trigger();
    // This frame opens the door at once, as 0.5 x 1000 exceeds 10, and the wait counts from it:
    // 4000, 4990, then 5000 ms.
    frame(early, 1000);
    frame(early, 4000);
    EXPECT_EQ(early->getStatus(), object::DS_OPEN) << "4000 ms after the frame it began to open";
    frame(early, 990);
    EXPECT_EQ(early->getStatus(), object::DS_OPEN);
    frame(early, 10);
    EXPECT_EQ(early->getStatus(), object::DS_CLOSING);

    auto* forever = make(object::DT_SLIDE_Y, 10);
    // The hero is still far and 12 seconds follow the opening frame, so only this flag holds the
    // door.
    forever->setDefinitive(true);
    forever->trigger();
    for (int i = 0; i < 5; ++i)
        frame(forever, 3000);
    EXPECT_EQ(forever->getStatus(), object::DS_OPEN);
}

TEST_F(DoorTest, ATriggerWhileTheDoorIsNotClosedOpensItAgainOnceClosed)
{
    auto* d = make(object::DT_SLIDE_Y, 100);
    placeAt(-300);
    d->trigger();
    frame(d, 1000);
    ASSERT_EQ(d->getStatus(), object::DS_OPEN);
    // The five seconds are split so that the closing frame is short: it takes 5 units off 100 and
    // leaves the door still closing for the trigger.
    frame(d, 4990);
    frame(d, 10);
    ASSERT_EQ(d->getStatus(), object::DS_CLOSING);
    d->trigger();
    // Long enough to cover the remaining 95 units; the trigger waits until the door is shut and is
    // used up when it reopens.
    frame(d, 1000);
    EXPECT_EQ(d->getStatus(), object::DS_CLOSED);
    frame(d, 10);
    EXPECT_EQ(d->getStatus(), object::DS_OPENING);
    EXPECT_FALSE(d->getTrigger());
}

TEST_F(DoorTest, TheActionKeyOpensButNotWhileAimingWhereasContactAlwaysDoes)
{
    auto* d = make();
    // 40 units from the near face: the action key reaches this far, contact does not.
    placeAt(0);
    frame(d);
    EXPECT_EQ(d->getStatus(), object::DS_CLOSED) << "within reach but no action";
    player->setState(STA_ACTION, true);
    player->setGState(STA_C_AIMING);
    frame(d);
    EXPECT_EQ(d->getStatus(), object::DS_CLOSED);
    player->setGState(STA_C_NORMAL);
    frame(d);
    EXPECT_EQ(d->getStatus(), object::DS_OPENING);

    auto* contact = make();
    player->setState(STA_ACTION, false);
    player->setGState(STA_C_AIMING);
    placeAt(25);
    frame(contact);
    EXPECT_EQ(contact->getStatus(), object::DS_OPENING);

    // The hero still stands at z 25, where contact opened the previous door, so the flag alone
    // makes the difference.
    auto* reserved = make();
    reserved->setPlayerCanTrigger(false);
    frame(reserved);
    EXPECT_EQ(reserved->getStatus(), object::DS_CLOSED) << "reserved to characters";
}

TEST_F(DoorTest, ALockedDoorStaysShutUntilTheHeroHoldsItsKey)
{
    auto* d = make();
    d->setLocked(true, "key_red");
    video::IVideoDriver* driver = app->getDevice()->getVideoDriver();
    placeAt(25);
    frame(d);
    EXPECT_EQ(d->getStatus(), object::DS_CLOSED);
    EXPECT_EQ(text(d)->text, L"Locked");
    EXPECT_EQ(text(d)->color.color, 0xFFFF0000u);
    EXPECT_EQ(d->getMarker()->getMaterial(0).getTexture(0), driver->getTexture("dmarkerc.png"));
    EXPECT_TRUE(d->getMarker()->isVisible());

    game->getInventory()->addItem("key_red", L"", "");
    frame(d);
    EXPECT_FALSE(d->getLocked());
    EXPECT_EQ(text(d)->text, L"Locked") << "the display follows on the next frame";
    EXPECT_EQ(d->getStatus(), object::DS_OPENING) << "the contact already opens it";
    frame(d);
    EXPECT_EQ(text(d)->text, L"Open");
    EXPECT_EQ(text(d)->color.color, 0xFFFFFFFFu);
    EXPECT_EQ(d->getMarker()->getMaterial(0).getTexture(0), driver->getTexture("dmarker.png"));
}

TEST_F(DoorTest, TheHintShowsOnlyWhileTheDoorIsClosedOpenableAndWithinReach)
{
    auto* d = make();
    // A lock without its key keeps the door closed through the cases and does not hide the hint.
    d->setLocked(true, "nothing");
    // With the near face at z 40, the hero at -20 is 60 units away and out of reach, and at 0 he
    // is 40 away and within it.
    const struct {
        float z;
        bool canTrigger;
        bool shown;
    } cases[] = {{-20, true, false}, {0, true, true}, {0, false, false}};
    for (const auto& c : cases) {
        placeAt(c.z);
        d->setPlayerCanTrigger(c.canTrigger);
        frame(d);
        EXPECT_EQ(text(d)->isVisible(), c.shown) << c.z;
        EXPECT_EQ(d->getMarker()->isVisible(), c.shown) << c.z;
    }
}

TEST_F(DoorTest, TheXRayShowsAWireframeOnceAndPutsTheMaterialBack)
{
    auto* d = make();
    // A copy, because the node's own material changes below.
    const video::SMaterial before = d->getNode()->getMaterial(0);
    Inventory* inv = game->getInventory();
    inv->setActiveEquipment(EQP_XRAY);
    inv->setUseEquipment(true);
    ASSERT_EQ(inv->getUsedEquipment(), EQP_XRAY);
    placeAt(-300);
    frame(d);
    const video::SMaterial& m = d->getNode()->getMaterial(0);
    EXPECT_TRUE(m.Wireframe);
    EXPECT_FALSE(m.Lighting);
    EXPECT_EQ(m.getTexture(0), app->getDevice()->getVideoDriver()->getTexture("lamp.jpg"));
    // Cleared by hand: a door that set the look on each frame would turn it on again.
    d->getNode()->getMaterial(0).Wireframe = false;
    frame(d);
    EXPECT_FALSE(d->getNode()->getMaterial(0).Wireframe) << "the look is set once per change";
    inv->setUseEquipment(false);
    frame(d);
    EXPECT_TRUE(d->getNode()->getMaterial(0) == before);
}

// The marker's word and the analyzer's label in each language; an unset
// language reads English.
TEST_F(DoorTest, ItsWordsAreThoseOfTheConfiguredLanguage)
{
    const struct {
        int language;
        const wchar_t* open;
        const wchar_t* locked;
        const wchar_t* name;
        const wchar_t* closed;
        const wchar_t* automatic;
    } cases[] = {
        {LN_ENGLISH, L"Open", L"Locked", L"Door", L"Closed", L"Automatic"},
        {LN_FRENCH, L"Ouvrir", L"Verrouill\u00e9e", L"Porte", L"Ferm\u00e9e", L"Automatique"},
        {LN_NONE, L"Open", L"Locked", L"Door", L"Closed", L"Automatic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        app->getConfig()->language = c.language;
        // Sliding, since the Automatic entry is checked on this type; the rotating door reports
        // only two entries.
        auto* d = make(object::DT_SLIDE_Z);
        // The hero is still where the fixture put him, far off, so the text follows the language
        // and lock even when no hint is due.
        frame(d);
        EXPECT_EQ(text(d)->text, c.open);
        AnlzInfo* info = d->getAnalyzerInfo();
        EXPECT_EQ(info->name, c.name);
        EXPECT_EQ(info->status, c.closed);
        EXPECT_EQ(info->info, c.automatic);
        d->setLocked(true, "k");
        frame(d);
        EXPECT_EQ(text(d)->text, c.locked);
        EXPECT_EQ(d->getAnalyzerInfo()->status, c.locked);
    }
}

TEST_F(DoorTest, TheAnalyzerDescribesDoorsTheHeroMayOpen)
{
    auto* d = make();
    d->setLocked(true, "k");
    AnlzInfo* info = d->getAnalyzerInfo();
    EXPECT_EQ(info->name, L"Door");
    EXPECT_EQ(info->status, L"Locked");
    EXPECT_EQ(info->statusColor.color, 0xC0FF0000u);
    // Two entries for a rotating door; a sliding one adds Automatic as a third, and a door closed
    // to the hero reports none.
    EXPECT_EQ(info->count, 2);
    EXPECT_EQ(info->position, core::vector3df(0, 16, 50));

    auto* sliding = make(object::DT_SLIDE_Z);
    info = sliding->getAnalyzerInfo();
    EXPECT_EQ(info->status, L"Closed");
    EXPECT_EQ(info->info, L"Automatic");
    EXPECT_EQ(info->count, 3);

    auto* reserved = make();
    reserved->setPlayerCanTrigger(false);
    EXPECT_EQ(reserved->getAnalyzerInfo()->count, 0);
}

// --- the entity reader ---------------------------------------------------

class DoorReaderTest : public testing_support::EntityReaderTest {
protected:
    std::vector<object::Door*> loadDoors(const std::string& entities)
    {
        return load<object::Door>(entities);
    }
    // Adds the brush that gives the door its box, centred on (10, 15, 20) and 20 x 30 x 40 in
    // size.
    static std::string doorEntity(const std::string& keys)
    {
        return brushEntity("func_door", keys);
    }
};

TEST_F(DoorReaderTest, ReadsTheKeysWithTheirDefaultsAndTakesTheBoxFromTheBrush)
{
    // The first entity sets the keys and the second leaves most out to show the defaults. The two
    // cant-trigger keys are negative: a 1 makes the getter false.
    const auto d = loadDoors(doorEntity("\"name\" \"gate\"\n\"type\" \"rotate_z\"\n\"offset\" \"-45\"\n"
                                   "\"speed\" \"2\"\n\"locked\" \"1\"\n\"keyid\" \"key_red\"\n"
                                   "\"npccanttrigger\" \"1\"\n\"definitive\" \"1\"\n") +
                        doorEntity("\"type\" \"Slide_x\"\n\"keyid\" \"kept\"\n"
                                   "\"playercanttrigger\" \"1\"\n"));
    ASSERT_EQ(d.size(), 2u);
    EXPECT_STREQ(d[0]->getName(), "gate");
    EXPECT_EQ(d[0]->getDoorType(), object::DT_ROTATE_Z);
    EXPECT_EQ(d[0]->getOffset(), -45);
    EXPECT_FLOAT_EQ(d[0]->getSpeed(), 2.0f);
    EXPECT_TRUE(d[0]->getLocked());
    EXPECT_STREQ(d[0]->getKeyId(), "key_red");
    EXPECT_TRUE(d[0]->getPlayerCanTrigger());
    EXPECT_FALSE(d[0]->getNPCCanTrigger());
    EXPECT_TRUE(d[0]->getDefinitive());
    EXPECT_EQ(d[0]->getNode()->getScale(), core::vector3df(20, 30, 40));
    // On Z the box is 40 long around 20, so its far edge is 20 + 40 / 2 = 40.
    EXPECT_EQ(d[0]->getRotateCenter()->getPosition(), core::vector3df(10, 15, 40))
        << "the hinge at the +Z edge of the box centred on (10, 15, 20)";

    EXPECT_STREQ(d[1]->getName(), "base1");
    EXPECT_EQ(d[1]->getDoorType(), object::DT_SLIDE_Y) << "the type word is case-sensitive";
    EXPECT_EQ(d[1]->getOffset(), 96);
    EXPECT_FLOAT_EQ(d[1]->getSpeed(), 0.5f);
    EXPECT_FALSE(d[1]->getLocked());
    EXPECT_STREQ(d[1]->getKeyId(), "kept");
    EXPECT_FALSE(d[1]->getPlayerCanTrigger());
    EXPECT_TRUE(d[1]->getNPCCanTrigger());
    EXPECT_FALSE(d[1]->getDefinitive());
}

TEST_F(DoorReaderTest, AnEntityWithoutABoxOrAFalseConditionBuildsNothing)
{
    EXPECT_TRUE(loadDoors("{\n\"classname\" \"func_door\"\n\"name\" \"bare\"\n}\n").empty());
    // The brush is opened but the text ends before it has any face.
    EXPECT_TRUE(loadDoors("{\n\"classname\" \"func_door\"\nbrush 0\n{\n").empty());
    // The hero does not hold key_red, so the condition fails although the brush is complete.
    EXPECT_TRUE(loadDoors(doorEntity("\"condition\" \"item key_red\"\n")).empty());
}
