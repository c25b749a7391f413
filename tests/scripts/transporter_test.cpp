// The transporter's look: the pillar when the hero may leave, the idle
// sprite otherwise, chosen by the force and the current mission's end.
#include "scene/s_map.h"

#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "objects/object_transferdoor.h"
#include "support/harness.h"
#include "support/named_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using namespace irr;
using testing_support::gameDir;
using testing_support::logLines;
using testing_support::NamedObject;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::writeFile;

namespace {

// Gives each test a started game and a map that holds nothing but the world entity, so that the
// pillars and sprites it looks at come from addTransporter().
class Transporter : public TempDirTest {
protected:
    void SetUp() override
    {
        // The order counts: the game data has to be installed before startUp() needs it, and the
        // map file written before the map is loaded.
        TempDirTest::SetUp();
        installGameDataWithOwnScripts();
        ASSERT_EQ(app.startUp(), -1);
        app->getGame()->load();
        writeFile("scripts/maps/tei_trans.map",
                  "// entity 0\n{\n\"classname\" \"worldspawn\"\n}\n");
        map = std::make_unique<S_Map>(&app.zarvel());
        map->setScene("tei_trans");
        testing::internal::CaptureStdout();
        map->load();
        testing::internal::GetCapturedStdout();
        smgr = app->getDevice()->getSceneManager();
    }

    std::vector<scene::ISceneNode*> nodes(scene::ESCENE_NODE_TYPE type)
    {
        core::array<scene::ISceneNode*> found;
        smgr->getSceneNodesFromType(type, found);
        return std::vector<scene::ISceneNode*>(found.pointer(), found.pointer() + found.size());
    }

    ProgressManager* pmgr() { return app->getGame()->getProgressManager(); }

    // Declared before map and so destroyed after it: the map was built on this app's engine and
    // has to go first.
    TestApp app;
    std::unique_ptr<S_Map> map;
    scene::ISceneManager* smgr = nullptr;
};

// The texture names a node's animator shows, sampled every `frameMs` from
// the animator's start (the engine time when it was made).
std::vector<std::string> cycle(scene::ISceneNode* node, u32 start, u32 frameMs, int frames)
{
    std::vector<std::string> names;
    // The node must have an animator: the first one is taken without a check.
    scene::ISceneNodeAnimator* animator = *node->getAnimators().begin();
    for (int i = 0; i < frames; ++i) {
        // Each sample falls in the middle of its frame, away from the switch to the next image: at
        // 75 ms a frame they lie 37, 112 and 187 ms after the start, and so on.
        animator->animateNode(node, start + i * frameMs + frameMs / 2);
        video::ITexture* texture = node->getMaterial(0).getTexture(0);
        const std::string path = texture ? texture->getName().getPath().c_str() : "";
        // Without a slash find_last_of() gives npos, and npos + 1 wraps to 0, so a bare file name
        // is kept whole.
        names.push_back(path.substr(path.find_last_of('/') + 1));
    }
    return names;
}

} // namespace

TEST_F(Transporter, TheForceAndTheMissionsEndChooseThePillarOrTheSprite)
{
    pmgr()->addQuest(30);
    struct Case {
        int current; // quest 1's status
        bool ended;  // that quest's end
        // 1 forces the pillar, 0 lets the mission's end decide, and the other values tried, 2 and
        // -1, give the sprite even after the end.
        int force;
        bool pillar;
    } const cases[] = {
        {30, false, 1, true}, {30, true, 0, true},  {30, false, 0, false},
        {30, true, 2, false}, {30, true, -1, false}, {0, true, 0, true},
        {0, false, 0, false}, {4242, true, 0, false},
    };
    for (const Case& c : cases) {
        pmgr()->getQuest(QUEST_CAMPAIGN, false)->status = c.current;
        // The cases share one game, so an end set by an earlier one has to be cleared in both
        // quests.
        pmgr()->getQuest(30, true)->end = false;
        pmgr()->getQuest(QUEST_STORY, true)->end = false;
        // No quest is fetched for 4242, so the case's end is not set anywhere, and the choice has
        // to fall back to the sprite.
        if (c.current != 4242)
            pmgr()->getQuest(c.current, true)->end = c.ended;
        // Nodes of earlier cases stay in the scene; only the growth against these counts tells
        // what this case added.
        const std::size_t lights = nodes(scene::ESNT_VOLUME_LIGHT).size();
        const std::size_t sprites = nodes(scene::ESNT_BILLBOARD).size();
        map->addTransporter(core::vector3df(10, 32, 20), c.force);
        const std::string label = std::to_string(c.current) + " " + std::to_string(c.ended) +
                                  " force " + std::to_string(c.force);
        EXPECT_EQ(nodes(scene::ESNT_VOLUME_LIGHT).size() - lights, c.pillar ? 1u : 0u) << label;
        EXPECT_EQ(nodes(scene::ESNT_BILLBOARD).size() - sprites, c.pillar ? 0u : 1u) << label;
    }
}

TEST_F(Transporter, ThePillarFlashesUpAndDownAndTheSpriteFlickers)
{
    map->addTransporter(core::vector3df(10, 32, 20), 1);
    scene::ISceneNode* pillar = nodes(scene::ESNT_VOLUME_LIGHT).back();
    EXPECT_EQ(pillar->getPosition(), core::vector3df(10, 32, 20));
    EXPECT_EQ(pillar->getScale(), core::vector3df(200, 200, 200));
    ASSERT_EQ(pillar->getAnimators().size(), 1u);
    // The animator is the node's alone: the script keeps no reference.
    EXPECT_EQ((*pillar->getAnimators().begin())->getReferenceCount(), 1);
    // Eleven samples follow the light from flash0 up to flash5 and back to flash0. The start is
    // right only because no time has passed since addTransporter() made the animator.
    EXPECT_EQ(cycle(pillar, app.now(), 75, 11),
              (std::vector<std::string>{"flash0.bmp", "flash1.bmp", "flash2.bmp", "flash3.bmp",
                                        "flash4.bmp", "flash5.bmp", "flash4.bmp", "flash3.bmp",
                                        "flash2.bmp", "flash1.bmp", "flash0.bmp"}));

    map->addTransporter(core::vector3df(10, 32, 20), 2);
    auto* sprite = static_cast<scene::IBillboardSceneNode*>(nodes(scene::ESNT_BILLBOARD).back());
    // The sprite stands 32 above the given height, 32 + 32 = 64, whereas the pillar sits at the
    // given point.
    EXPECT_EQ(sprite->getPosition(), core::vector3df(10, 64, 20));
    EXPECT_EQ(sprite->getSize(), core::dimension2d<f32>(75, 100));
    EXPECT_EQ(sprite->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    EXPECT_EQ((*sprite->getAnimators().begin())->getReferenceCount(), 1);
    EXPECT_EQ(cycle(sprite, app.now(), 75, 4),
              (std::vector<std::string>{"transflash0.png", "transflash1.png", "transflash2.png",
                                        "transflash0.png"}));
}

// Each slice of the pillar's light is a sheet blended over everything the
// pillar covers on the screen, so their number is what its frames cost
// (bench/transporter_gl_bench measures them): sixteen each way, with the
// foot, are 35 sheets where thirty-two each way made 67.
TEST_F(Transporter, ThePillarsLightIsSlicedSixteenTimesEachWay)
{
    map->addTransporter(core::vector3df(10, 32, 20), 1);
    auto* pillar =
        static_cast<scene::IVolumeLightSceneNode*>(nodes(scene::ESNT_VOLUME_LIGHT).back());
    EXPECT_EQ(pillar->getSubDivideU(), 16u);
    EXPECT_EQ(pillar->getSubDivideV(), 16u);
}

TEST_F(Transporter, TheDefaultChoicePreparesTheExitAndUnlocksItOnceTheMissionIsEnded)
{
    pmgr()->addQuest(30);
    pmgr()->getQuest(QUEST_CAMPAIGN, false)->status = 30;
    auto* door = new object::TransferDoor(&app.zarvel());
    // addTransporter() finds the exit by this name.
    door->setName("transporter");
    map->getObject()->push_back(door);

    struct Case {
        // Force 0 sets the fader to 2 and takes the lock off if the mission has ended; forces 1
        // and 2 leave the door as it was, locked and with fader 1, even after the end.
        int force;
        bool ended;
        bool locked;
        int fader;
    } const cases[] = {
        {0, false, true, 2}, {0, true, false, 2}, {1, true, true, 1}, {2, true, true, 1},
    };
    for (const Case& c : cases) {
        // Puts the door back to locked, with a key and fader 1, so that each case shows its own
        // effect and not the one before.
        door->setLocked(true, "pass");
        door->setFader(1);
        pmgr()->getQuest(30, true)->end = c.ended;
        map->addTransporter(core::vector3df(0, 32, 0), c.force);
        EXPECT_EQ(door->getLocked(), c.locked) << c.force << " " << c.ended;
        EXPECT_EQ(door->getFader(), c.fader) << c.force << " " << c.ended;
        if (!c.locked)
            EXPECT_STREQ(door->getKeyId(), "null");
    }
}

TEST_F(Transporter, AnExitThatIsNoTransferDoorIsLeftAloneWithOneLogLine)
{
    // With status 0 the story quest's end decides, so the pillar is due here.
    pmgr()->getQuest(QUEST_CAMPAIGN, false)->status = 0;
    pmgr()->getQuest(QUEST_STORY, true)->end = true;
    // Has the name of the exit but not its type.
    map->getObject()->push_back(new NamedObject(&app.zarvel(), "transporter"));
    map->addTransporter(core::vector3df(0, 32, 0), 0);
    const std::vector<std::string> lines = logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "S_Map::addTransporter() -> \"transporter\" is no transfer door"),
              1);
    EXPECT_EQ(nodes(scene::ESNT_VOLUME_LIGHT).size(), 1u) << "the look is built all the same";
}
