// The hub through the real program loop after the first training course,
// with only the input a player would give: a game saved in the training
// hall at the end of the test course is loaded from the main menu; the
// teacher sends the recruit to change, the centre's tour, the save at home
// and the way to the transporter hall.
#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/savedgame.h"
#include "core/savesystem.h"
#include "core/zarvel.h"
#include "player/inventory.h"
#include "player/weapon.h"
#include "support/harness.h"
#include "support/opening_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing_support::logLines;
using testing_support::OpeningRun;
using testing_support::TempDirTest;
using testing_support::TestApp;

namespace {

class HubE2E : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        testing_support::writeFile("zarvel.cfg", "resolution = 1024x768\n");
        // The first slot: the recruit in his training kit, back in the
        // training hall from the test course (quest 0 at step 4).
        auto record = std::make_unique<SavedGame>();
        record->sceneId = "arc_training";
        record->hp = 100;
        record->lives = 2;
        record->outfit = SaveSystem::getStringFromOutfitId(OF_TRAINING);
        for (Quest& q : record->quest)
            q.id = -1;
        record->quest[0].id = QUEST_STORY;
        record->quest[0].status = 4;
        record->quest[1].id = QUEST_CAMPAIGN;
        const std::vector<unsigned char> bytes = encodeSavedGame(*record);
        testing_support::writeFile("save0", std::string(bytes.begin(), bytes.end()));
    }

    int story() { return app->getGame()->getProgressManager()->getQuest(QUEST_STORY, false)->status; }

    TestApp app;
};

} // namespace

TEST_F(HubE2E, FromTheTestCoursesEndThroughTheCentreAndHomeToTheTransporterHall)
{
    OpeningRun run(app);
    ASSERT_NO_FATAL_FAILURE(run.splashToTitle());
    ASSERT_NO_FATAL_FAILURE(run.chooseLanguage(LN_ENGLISH));
    ASSERT_NO_FATAL_FAILURE(run.loadTheFirstSlot("arc_training"));
    ASSERT_EQ(story(), 4);

    ASSERT_NO_FATAL_FAILURE(run.hearTheTeacherAgain());
    EXPECT_EQ(story(), 5) << "the course is done: off to change";
    ASSERT_NO_FATAL_FAILURE(run.backToTheSchool());
    ASSERT_NO_FATAL_FAILURE(run.changeIntoTheUniform());
    EXPECT_EQ(story(), 6);
    Inventory* inv = app->getGame()->getInventory();
    EXPECT_EQ(inv->getOutfit(), OF_ORDER_NH);
    EXPECT_EQ(inv->getWeapon(0)->getWeapon(), W_NULL);

    ASSERT_NO_FATAL_FAILURE(run.takeTheCentresTour());
    EXPECT_EQ(story(), 7) << "the seven stations seen";
    ASSERT_NO_FATAL_FAILURE(run.saveAtHome());
    EXPECT_EQ(story(), 8);
    // The slot now holds the game saved at home.
    const std::string saved = testing_support::readFile("save0");
    SavedGame record;
    ASSERT_TRUE(decodeSavedGame(reinterpret_cast<const unsigned char*>(saved.data()), saved.size(),
                                record));
    EXPECT_EQ(record.sceneId, "arc_home");
    EXPECT_TRUE(testing_support::fileExists("asave0"));

    ASSERT_NO_FATAL_FAILURE(run.goToTheTransporterHall());

    for (const std::string& line : logLines())
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}
