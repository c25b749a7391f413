// The training menu on the null driver: the trainings reachable by the
// campaign's level, what each shows, and the choice of the next run.
#include "menus/trainingmenu.h"

#include "menus/menu_fixture.h"
#include "scene/scenehandler.h"

using namespace irr;
using testing_support::MenuTest;
using testing_support::Recorded;

// Steps through the trainings with the minus and plus buttons and checks what is shown against the
// training's quest record. A training can be reached when the campaign's level is high enough and
// the game holds its first map. The tests write straight into the quests: var[0] is the kind,
// var[1] the completed runs, var[2] the difficulty and var[3] to var[7] the five scores. The menu
// reads them while drawing, so a frame must follow each change before the texts are checked.
// SELECT writes the training's quest number into the campaign's status.
class TrainingMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        menu = make<TrainingMenu>();
        game->setMenu("training");
    }
    // Trainings count from 0 here and in the menu's title, while their quests start at
    // QUEST_TRAINING_FIRST.
    Quest* training(int n) { return pmgr->getQuest(QUEST_TRAINING_FIRST + n, false); }
    void previous() { click(*menu, 75, 384); }
    void next() { click(*menu, 949, 384); }
    void select() { click(*menu, 512, 684); }

    std::unique_ptr<Recorded<TrainingMenu>> menu;
};

TEST_F(TrainingMenuTest, OnlyTheTrainingsOfTheCampaignsLevelCanBeReached)
{
    pmgr->getQuest(QUEST_CAMPAIGN, false)->level = 0;
    // Gives each of the three its own level, so that raising the campaign by one opens exactly one
    // more of them.
    for (int n = 0; n < 3; ++n)
        training(n)->level = n;
    frame(*menu);
    EXPECT_FALSE(font->has(L"-"));
    EXPECT_FALSE(font->has(L"+"));
    EXPECT_EQ(idAt(*menu, 75, 384), MENU_FRAME_ID);
    // A click at the minus button's place on training 0, where no button is, must not step below
    // the first.
    menu->handle_event(EVT_MOUSE_CLICKED);
    EXPECT_TRUE(font->hasPart(L"Mission 0 - ''"));

    pmgr->getQuest(QUEST_CAMPAIGN, false)->level = 1;
    // No frame is needed first: the click itself must find the plus button that the new level
    // brings.
    next();
    EXPECT_TRUE(font->has(L"Mission 1 - ''" + training(1)->name + L"''"));
    EXPECT_TRUE(font->has(L"-"));
    EXPECT_FALSE(font->has(L"+")) << "training 2 opens at level 2";
    previous();
    EXPECT_TRUE(font->hasPart(L"Mission 0 - ''"));
}

// Late in the campaign every training's level is reached, but the bed can
// only send the recruit to a course whose first map the game holds: the menu
// stops before the first one that has none.
TEST_F(TrainingMenuTest, ATrainingWithoutItsFirstMapIsNotOffered)
{
    const int level = 100;
    pmgr->getQuest(QUEST_CAMPAIGN, false)->level = level;
    io::IFileSystem* files = device->getFileSystem();
    frame(*menu);
    int last = 0;
    // The count bounds the loop, so a plus button that never went away would fail the checks below
    // instead of hanging the test.
    while (font->has(L"+") && last < QUEST_TRAINING_COUNT) {
        next();
        ++last;
    }
    // Shows that each click moved one training on, so that last is the one on screen.
    EXPECT_TRUE(font->hasPart(L"Mission " + std::to_wstring(last) + L" - ''"));
    EXPECT_GE(last, 2) << "the three first courses are in the game";
    for (int n = 0; n <= last; ++n)
        EXPECT_TRUE(SceneHandler::knows(files, trainingFirstMap(n))) << n;
    // The menu may stop for three reasons: no such training, a level too high, or no first map.
    // The first must be tested first, because it keeps training(last + 1) from being used when
    // there is no such quest.
    EXPECT_TRUE(!isTrainingQuest(QUEST_TRAINING_FIRST + last + 1) ||
                training(last + 1)->level > level ||
                !SceneHandler::knows(files, trainingFirstMap(last + 1)))
        << "training " << last + 1 << " could have been offered";
}

TEST_F(TrainingMenuTest, ShowsTheKindDifficultyRunsAndTopFive)
{
    Quest* t = training(0);
    t->var[0] = 1; // stealth
    t->var[1] = 0;
    t->var[2] = 2;
    t->reward = 10000;
    for (int i = 0; i < 5; ++i) {
        // Gives 500, 400, 300, 200 and 100, so the first and the fifth place can be told apart.
        t->var[3 + i] = 500 - 100 * i;
        t->setHighscoreName(i, "ABC");
    }
    frame(*menu);
    for (const wchar_t* text : {L"TRAINING", L"Stealth", L"Keep a low profile!",
                                L"If an enemy sees you or if you fire your weapon...",
                                L"You'll lose points.", L"HIGH SCORE", L"1ST :", L"5TH :",
                                L"500 Pts", L"100 Pts", L"Difficulty: Hard", L"Not yet completed",
                                L"Counter : 10000 Pts", L"SELECT"})
        EXPECT_TRUE(font->has(text)) << std::string(text, text + wcslen(text));
    EXPECT_EQ(font->find(L"ABC").size(), 5u);

    // The counter belongs to the kinds played against it, stealth above and speedrun here. Kind 4
    // is outside the list, so no name is expected, only that the menu still draws.
    const struct {
        int kind;
        const wchar_t* name;
        bool counter;
    } kinds[] = {{0, L"Arcade", false}, {2, L"Speedrun", true}, {3, L"Survival", false},
                 {4, nullptr, false}};
    for (const auto& k : kinds) {
        t->var[0] = k.kind;
        frame(*menu);
        if (k.name)
            EXPECT_TRUE(font->has(k.name)) << k.kind;
        EXPECT_EQ(font->hasPart(L"Counter"), k.counter) << k.kind;
    }
    t->var[1] = 2;
    // A difficulty outside the known ones leaves the whole line out.
    t->var[2] = 7;
    frame(*menu);
    EXPECT_TRUE(font->has(L"Completed 2 time(s)"));
    EXPECT_FALSE(font->hasPart(L"Difficulty"));
}

TEST_F(TrainingMenuTest, SelectMakesTheShownTrainingTheCurrentMissionAndStartsAgainAtZero)
{
    pmgr->getQuest(QUEST_CAMPAIGN, false)->level = 100;
    // Two steps from training 0 reach training 2, whose quest number is the 9002 expected below.
    for (int i = 0; i < 2; ++i)
        next();
    select();
    EXPECT_EQ(pmgr->getQuest(QUEST_CAMPAIGN, false)->status, 9002);
    EXPECT_EQ(game->getState(), GS_PLAY);
    // Choosing puts the menu back on training 0, whereas closing by the cross further down leaves
    // it where it was.
    EXPECT_TRUE(font->hasPart(L"Mission 0 - ''"));

    next();
    game->setMenu("training");
    click(*menu, 990, 30);
    EXPECT_EQ(game->getState(), GS_PLAY);
    EXPECT_TRUE(font->hasPart(L"Mission 1 - ''")) << "the cross keeps the training shown";
    EXPECT_EQ(pmgr->getQuest(QUEST_CAMPAIGN, false)->status, 9002);
}

TEST_F(TrainingMenuTest, SpeaksFrench)
{
    french(true);
    Quest* t = training(0);
    t->var[0] = 2;
    t->var[1] = 3;
    t->var[2] = 0;
    frame(*menu);
    for (const wchar_t* text : {L"ENTRAINEMENT", L"Speedrun", L"Atteignez l'objectif au plus vite !",
                                L"Difficulté : Facile", L"Terminée : 3 fois", L"SELECTIONNER"})
        EXPECT_TRUE(font->has(text)) << std::string(text, text + wcslen(text));
    EXPECT_TRUE(font->hasPart(L"Compteur : "));
    // Zero runs has its own wording, so the same line is checked once with a count and once
    // without.
    t->var[1] = 0;
    frame(*menu);
    EXPECT_TRUE(font->has(L"Terminée : Non"));
}
