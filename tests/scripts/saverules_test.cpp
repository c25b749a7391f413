// The level-script rules that save: checkpoint zones and the "save0"
// terminals, run on a started game with a bare map.
#include "scene/s_map.h"

#include "core/game.h"
#include "core/progressmanager.h"
#include "core/savesystem.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "objects/object.h"
#include "support/harness.h"
#include "support/named_object.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using testing_support::NamedObject;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::writeFile;

namespace {

// Runs the saving rules of the level script on a map that holds only what a test adds. load()
// builds the map for a scene id, add() puts named objects in it, and step() lets time pass and
// runs the script once; the results are read from the save system and from the file "save0" on
// disk.
class SaveRules : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameDataWithOwnScripts();
        ASSERT_EQ(app.startUp(), -1);
        app->getGame()->load();
        app->setState(-5);
        saves = app->getSaveSystem();
        saves->setSlot(0);
    }

    // The id chooses the scene's rules, so it is set before loading. The old map is destroyed
    // before the new one is built, and objects added to it have to be added again.
    void load(const char* id)
    {
        writeFile(std::string("scripts/maps/") + id + ".map", testing_support::WORLDSPAWN_ENTITY);
        map.reset();
        map = std::make_unique<S_Map>(&app.zarvel());
        map->setScene(id);
        testing::internal::CaptureStdout();
        map->load();
        testing::internal::GetCapturedStdout();
    }

    NamedObject* add(const char* name, bool triggered = false)
    {
        NamedObject* thing = new NamedObject(&app.zarvel(), name);
        if (triggered)
            thing->trigger();
        map->getObject()->push_back(thing);
        return thing;
    }

    // Runs the script without the rest of the map's frame, so a trigger or a page's read mark
    // changes only if the script changes it.
    void step()
    {
        app.pass(20);
        testing::internal::CaptureStdout();
        map->script();
        testing::internal::GetCapturedStdout();
    }

    ProgressManager* pmgr() { return app->getGame()->getProgressManager(); }

    TestApp app;
    SaveSystem* saves = nullptr;
    // Declared after app and so destroyed before it, since the map is built on the app's zarvel().
    std::unique_ptr<S_Map> map;
};

} // namespace

TEST_F(SaveRules, ACheckpointZoneTakesACheckpointInEveryFrameItIsTriggered)
{
    load("test_rules");
    NamedObject* zone = add("checkpoint_gate");
    step();
    EXPECT_FALSE(saves->hasCheckPoint()) << "not triggered";

    zone->trigger();
    pmgr()->setScore(10);
    step();
    EXPECT_TRUE(saves->hasCheckPoint());
    // The zone was triggered once and still is. The new score tells the two checkpoints apart: 10
    // after loading would mean that only the first frame took one.
    pmgr()->setScore(20);
    step();
    pmgr()->setScore(0);
    testing::internal::CaptureStdout();
    ASSERT_EQ(saves->loadCheckPoint(), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(pmgr()->getScore(), 20) << "the checkpoint of the last triggered frame";
    // A checkpoint does not write the slot's save file.
    EXPECT_FALSE(fs::exists("save0"));
}

TEST_F(SaveRules, TheSaveTerminalSavesOncePerReadingOfItsThirdPage)
{
    const struct {
        const char* scene;
        bool saves;
    } cases[] = {{"test_rules", true}, {"sur_a_camp_inside", true}, {"arc_home", true}};
    // (In "arc_home" it is the hub's own terminal that saves; the hub's
    // tests follow what it does besides.)
    for (const auto& c : cases) {
        // The file shares its name with the terminal. Removing it before each scene and again
        // after the save means that finding it proves a new save.
        fs::remove("save0");
        load(c.scene);
        Dialog* dialog = add("save0")->getDialog(false);
        for (int p = 0; p < 3; ++p)
            dialog->addPage(L"page", -2, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
        dialog->getPage(1)->read = true;
        step();
        EXPECT_FALSE(fs::exists("save0")) << c.scene << ": another page";

        dialog->getPage(2)->read = true;
        step();
        EXPECT_EQ(fs::exists("save0"), c.saves) << c.scene;
        // The script clears the mark when it saves, which is why the step after the removal writes
        // nothing.
        EXPECT_EQ(dialog->getPage(2)->read, !c.saves) << c.scene;

        fs::remove("save0");
        step();
        EXPECT_FALSE(fs::exists("save0")) << c.scene << ": once per reading";
    }
}
