// The clicks that read a conversation are the conversation's: a player who
// clicks through a talk at his own pace, one click more than its pages and
// his weapon raised at once, neither shoots, hits nor talks again with
// them, whoever stands beside him; a fresh click once the talk is over
// fires as it always does. In a cut-scene (the gallery's teacher) and in
// play (the training hall's teacher, a seller at his counter).
#include "training_e2e_player.h"

#include <functional>

using namespace irr;

class DialogClicks;

namespace {

struct TalkCase {
    const char* name;
    // Brings the hero to the talk, open or about to open, beside `person`.
    std::function<void(DialogClicks&)> reach;
    const char* person;
    // The scene he plays on in once the talk is over.
    const char* after;
    // The talks read on the way there.
    int talks;
    // Whether he may fire there; where he may not (the hub), the action
    // key's use beside the person is to ask for the talk again.
    bool fires;
};

void PrintTo(const TalkCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

class DialogClicks : public TrainingPlayer, public testing::WithParamInterface<TalkCase> {
  public:
    // The first slot saved in `scene` at school step `story`, loaded, and
    // his pistol drawn.
    void loadedArmedIn(const char* scene, int story)
    {
        ASSERT_NO_FATAL_FAILURE(loadedIn(scene, story));
        ASSERT_NO_FATAL_FAILURE(armed());
    }
    // A new game sent to the cut-scene `id`, as the course leaves him.
    void sentTo(const char* id)
    {
        ASSERT_NO_FATAL_FAILURE(startAGame());
        game()->getInventory()->setOutfit(OF_TRAINING);
        ASSERT_NO_FATAL_FAILURE(armed());
        game()->setDestination(id, "null", 1);
        for (int i = 0; i < 500 && std::strcmp(scene(), id) != 0; ++i)
            run->frame();
        ASSERT_STREQ(scene(), id);
    }
    // Asks `person` for his talk from where he stands.
    void askAt(float x, float z, float fz, bool zFirst)
    {
        ASSERT_NO_FATAL_FAILURE(squareTheView());
        run->useFrom(x, z, 0, fz, zFirst);
    }

    void answer(const wchar_t* text)
    {
        ASSERT_NO_FATAL_FAILURE(readPagesUntil(text));
        run->answer(text);
    }

    object::NPC* person(const char* name)
    {
        auto* map = static_cast<S_Map*>(game()->getSceneHandler()->getScene());
        return dynamic_cast<object::NPC*>(map->object(name, true));
    }
    Weapon* weapon() { return game()->getInventory()->getActiveWeapon(); }
    int clip() { return weapon()->getAttribute("clip"); }

  protected:
    void SetUp() override
    {
        TrainingPlayer::SetUp();
        testing_support::writeFile("zarvel.cfg", "resolution = 1024x768\n");
    }

    // The pistol drawn and loaded in the active slot.
    void armed()
    {
        Inventory* inv = game()->getInventory();
        game()->getPlayer()->setSlot(0);
        inv->getWeapon(0)->setWeapon(W_LOCK91);
        inv->addClip(W_LOCK91, 2);
        ASSERT_NE(weapon(), nullptr);
        weapon()->setHold(true);
        weapon()->setAttribute("clip", weapon()->getAttribute("capacity"));
        ASSERT_GT(clip(), 0);
    }

    // The left button as a hand works it: down for `held` frames, then up.
    void leftClick(int held)
    {
        run->key(AKC_ACTION, true);
        run->frames(held);
        run->key(AKC_ACTION, false);
    }

    // Clicks the talk to its end at a quick reader's pace, a click every
    // 100 ms; the one after the last page, already on its way as the box
    // closes, is still held when (`raise`) he raises his weapon. Back in
    // play, the buttons are let go.
    void clickThroughWithOneClickTooMany(bool raise)
    {
        HUDManager* hud = game()->getHUD();
        for (int i = 0; i < 1500 && !hud->getInDialog(); ++i)
            run->frame();
        ASSERT_TRUE(hud->getInDialog()) << "no talk opened";
        for (int click = 0; click < 40 && hud->getInDialog(); ++click) {
            leftClick(3);
            run->frames(2);
        }
        ASSERT_FALSE(hud->getInDialog()) << "the talk never ended";
        run->key(AKC_ACTION, true);
        if (raise)
            rightButton(true);
        run->frames(10);
        run->key(AKC_ACTION, false);
        run->frames(10);
        if (raise)
            rightButton(false);
        run->frames(5);
    }
};

TEST_P(DialogClicks, TheClicksThatReadTheTalkNeverAttackAndAFreshOneStillFires)
{
    const TalkCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.reach(*this));
    object::NPC* beside = person(c.person);
    ASSERT_NE(beside, nullptr);
    const int hp = beside->getHp();
    const int status = beside->getStatus();
    const int bullets = clip();

    for (int talk = 0; talk < c.talks; ++talk)
        ASSERT_NO_FATAL_FAILURE(clickThroughWithOneClickTooMany(c.fires));
    ASSERT_NO_FATAL_FAILURE(run->arriveIn(c.after));
    run->frames(20);
    Player* hero = game()->getPlayer();
    beside = person(c.person);
    ASSERT_NE(beside, nullptr);
    EXPECT_FALSE(game()->getHUD()->getInDialog()) << "the talk opened again";
    EXPECT_EQ(clip(), bullets) << "he fired";
    EXPECT_EQ(beside->getHp(), hp);
    EXPECT_EQ(beside->getStatus(), status);
    EXPECT_FALSE(beside->getStunned());
    EXPECT_NE(hero->getGState(), STA_C_MELEE);
    EXPECT_FALSE(hero->getState(STA_ACTION));

    if (c.fires) {
        // The weapon raised and a fresh click: the action key fires.
        rightButton(true);
        run->frames(10);
        leftClick(3);
        run->frames(5);
        rightButton(false);
        run->frames(5);
        EXPECT_EQ(clip(), bullets - 1) << "a click after the talk fires";
    } else {
        // A fresh click asks for the talk again.
        leftClick(3);
        run->frames(5);
        EXPECT_TRUE(game()->getHUD()->getInDialog()) << "a click after the talk asks again";
    }
    expectACleanLog();
}

INSTANTIATE_TEST_SUITE_P(
    Talks, DialogClicks,
    testing::Values(
        // The gallery's cut-scene ends on the teacher's word; play resumes
        // with him beside the hero.
        TalkCase{"TheGalleryCutScene", [](DialogClicks& t) { t.sentTo("testcn2"); }, "teacher",
                 "tra_test3", 2, true},
        TalkCase{"TheTeacherInTheTrainingHall",
                 [](DialogClicks& t) {
                     ASSERT_NO_FATAL_FAILURE(t.loadedArmedIn("arc_training", 4));
                     t.askAt(-230, 120, 1, true);
                 },
                 "teacher", "arc_training", 1, false},
        TalkCase{"TheWeaponSeller",
                 [](DialogClicks& t) {
                     ASSERT_NO_FATAL_FAILURE(t.loadedArmedIn("arc_center", 8));
                     t.askAt(-640, 190, 1, true);
                     // Not now: his goodbye is the page left to read.
                     ASSERT_NO_FATAL_FAILURE(t.answer(L"No, thanks."));
                 },
                 "wseller_npc", "arc_center", 1, false}),
    [](const testing::TestParamInfo<TalkCase>& info) { return std::string(info.param.name); });
