// Save files and checkpoints: the record's byte image, and the round trip
// of a running game through it, on a started game in a small level.
#include "core/savesystem.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "menus/computermenu.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/weapon.h"
#include "support/harness.h"
#include "support/saved_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace irr;
using testing_support::logLines;
using testing_support::readFile;
using testing_support::TempDirTest;
using testing_support::TestApp;
using testing_support::writeFile;

namespace {

// Builds the number from its lowest byte upwards, so the result does not depend on the byte order
// of the machine. The bytes 25 00 00 00 give 37 and FF FF FF FF give -1. The four bytes from `at`
// must lie inside the string, so callers check the file size first.
int32_t intAt(const std::string& bytes, std::size_t at)
{
    uint32_t v = 0;
    // The cast to unsigned char comes before the widening: a char of 0xFF may be negative, and its
    // sign bits would otherwise fill the higher bytes of the result.
    for (int b = 0; b < 4; ++b)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + b])) << (8 * b);
    return static_cast<int32_t>(v);
}

// Reads up to the first zero byte, so whatever pads the field after its terminator is not
// compared. A field with no terminator would run on into the next one.
std::string textAt(const std::string& bytes, std::size_t at)
{
    return std::string(bytes.c_str() + at);
}

} // namespace

// --- the byte image alone ----------------------------------------------------

TEST(SaveRecord, TextsAreBoundedToTheirFieldsBothWays)
{
    // A file whose every byte is set has no terminator anywhere.
    std::vector<unsigned char> full(SAVED_GAME_SIZE, 0x41);
    // Records live on the heap throughout these tests: one holds a thousand quests besides its
    // other tables, which is a lot for a test's stack frame.
    auto record = std::make_unique<SavedGame>();
    ASSERT_TRUE(decodeSavedGame(full.data(), full.size(), *record));
    // A 50-byte text field gives at most 49 characters, as the last byte is kept for the
    // terminator. Wide names take 100 bytes, so 49 units again, and an objective takes 800 bytes,
    // so 399 units.
    EXPECT_EQ(record->sceneId, std::string(49, 'A'));
    EXPECT_EQ(record->boughtOutfit[99], std::string(49, 'A'));
    EXPECT_EQ(record->quest[999].name, std::wstring(49, L'\x4141'));
    EXPECT_EQ(record->quest[999].objective.size(), 399u);
    EXPECT_EQ(record->hp, 0x41414141);

    // Too long on the way out: cut, and the field keeps its terminator.
    record->clear();
    // Of the 80 characters, 49 fill bytes 0 to 48 and byte 49 is the terminator. Byte 50 starts
    // the first weapon slot, which would hold an 'x' if the writer copied past the field.
    record->sceneId = std::string(80, 'x');
    record->item[0].name = std::wstring(70, L'y');
    const std::vector<unsigned char> bytes = encodeSavedGame(*record);
    ASSERT_EQ(bytes.size(), SAVED_GAME_SIZE);
    EXPECT_EQ(bytes[48], 'x');
    EXPECT_EQ(bytes[49], 0);
    EXPECT_EQ(bytes[50], 0) << "the next field is untouched";
    ASSERT_TRUE(decodeSavedGame(bytes.data(), bytes.size(), *record));
    EXPECT_EQ(record->sceneId, std::string(49, 'x'));
    EXPECT_EQ(record->item[0].name, std::wstring(49, L'y'));
}

TEST(SaveRecord, WideTextIsSixteenBitLittleEndian)
{
    auto record = std::make_unique<SavedGame>();
    // One character below 0x10000 and one above it. The second, U+1F600, becomes the pair D83D
    // DE00 in the file, so a wchar_t of 32 bits has to be split on writing and joined again on
    // reading.
    record->quest[0].name = L"\u00e9\U0001F600";
    const std::vector<unsigned char> bytes = encodeSavedGame(*record);
    // Start of the quest table, and so of the first quest's name: the black list before it starts
    // at 81724 and has 500 entries of 101 bytes, and 81724 + 50500 = 132224.
    const std::size_t at = 132224;
    // Low byte first: E9 00 is the accented letter, 3D D8 and 00 DE are the two halves of the
    // pair, and 00 00 is the terminator.
    const std::vector<unsigned char> expected = {0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0x00};
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + at, bytes.begin() + at + 8), expected);
    ASSERT_TRUE(decodeSavedGame(bytes.data(), bytes.size(), *record));
    EXPECT_EQ(record->quest[0].name, L"\u00e9\U0001F600");
}

TEST(SaveRecord, ARecordReadOverAnotherHoldsOnlyTheNewFile)
{
    // The save system reads each file over the record read before: a text
    // or a number kept from the earlier file would be a stale piece of it.
    auto first = std::make_unique<SavedGame>();
    first->sceneId = "arc_center";
    first->item[3].name = L"Keycard";
    first->quest[5].name = L"\u00e9\U0001F600";
    first->quest[5].objective = L"Find the way";
    // Begins with the same five letters as the "guard" read over it later. A reader that compared
    // no further than the shorter text would take the two for equal and keep the long name.
    first->dReg[2].name = "guard_long_name_beyond_the_short_room";
    first->score = 41;
    auto second = std::make_unique<SavedGame>();
    second->sceneId = "arc";
    second->item[3].name = L"Key";
    second->quest[5].name = L"\u00e9";
    // Same units as the first up to the pair, which a surrogate pair ends.
    second->quest[5].objective = L"Find";
    second->dReg[2].name = "guard";
    const std::vector<unsigned char> a = encodeSavedGame(*first);
    const std::vector<unsigned char> b = encodeSavedGame(*second);

    auto over = std::make_unique<SavedGame>();
    ASSERT_TRUE(decodeSavedGame(a.data(), a.size(), *over));
    // The reward and the high score names have no place in the file image. They are dirtied here
    // by hand because no decoded file could put a value there.
    over->quest[7].reward = 300;
    over->quest[7].highscoreName[0][0] = 'R';
    ASSERT_TRUE(decodeSavedGame(b.data(), b.size(), *over));
    auto fresh = std::make_unique<SavedGame>();
    ASSERT_TRUE(decodeSavedGame(b.data(), b.size(), *fresh));
    // Encoding again covers the fields the file holds, all at once. It cannot see a stale reward
    // or high score name, which is why those are looked at one by one below.
    EXPECT_EQ(encodeSavedGame(*over), b);
    EXPECT_EQ(over->sceneId, "arc");
    EXPECT_EQ(over->item[3].name, L"Key");
    EXPECT_EQ(over->quest[5].name, L"\u00e9");
    EXPECT_EQ(over->quest[5].objective, L"Find");
    EXPECT_EQ(over->dReg[2].name, "guard");
    EXPECT_EQ(over->score, 0);
    // What the file does not hold reads as a fresh record has it.
    EXPECT_EQ(over->quest[7].reward, fresh->quest[7].reward);
    EXPECT_EQ(over->quest[7].highscoreName[0][0], '\0');

    // A text read back the same as the one there is kept whole, pairs and all.
    ASSERT_TRUE(decodeSavedGame(a.data(), a.size(), *over));
    ASSERT_TRUE(decodeSavedGame(a.data(), a.size(), *over));
    EXPECT_EQ(over->quest[5].name, L"\u00e9\U0001F600");
    EXPECT_EQ(encodeSavedGame(*over), a);
}

TEST(SaveRecord, ATextReadOverOneOfItsLengthIsFoundAgainOnlyWhenItIsTheSame)
{
    // The reader compares a text with the one the record holds in words of
    // the file: one character changed, or made unprintable, at the start,
    // in the middle or at the end of a text of any length, or a terminator
    // moved, reads as a fresh record reads it and is checked as such.
    auto known = [](const std::string& id) { return id == "test_box"; };
    // Units put in place of an 'a'. They mix printable characters, control characters and values
    // that are no character at all, so both outcomes of the check are reached by the one loop.
    const struct {
        const char* name;
        wchar_t unit; // what the change puts at the position
    } changes[] = {
        {"a letter", L'Q'},     {"a control", L'\x01'}, {"a delete", L'\x7f'}, {"a tab", L'\t'},
        {"a C1 control", L'\x85'}, {"an accent", L'\u00e9'}, {"a line break", L'\n'},
        {"the saturation value", L'\x7fff'}, {"a high character", L'\x8041'},
        {"a lone surrogate", L'\xd800'}, {"a non-character", L'\xfffe'},
    };
    auto record = testing_support::soundRecord("test_box");
    auto over = std::make_unique<SavedGame>();
    auto fresh = std::make_unique<SavedGame>();
    // Each of the three texts set, or changed, in `record`.
    auto set = [&record](const std::string& name, const std::wstring& wide) {
        record->dReg[3].name = name;
        record->item[2].name = wide;
        record->quest[4].objective = wide + wide;
    };
    // The lengths lie on and around 4, 8 and 16, where a comparison by words goes from whole words
    // to a remainder. 49 is the longest text that fits a 50-unit field with its terminator.
    for (const std::size_t length : {1u, 3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 48u, 49u}) {
        const std::string name(length, 'a');
        const std::wstring wide(length, L'a');
        set(name, wide);
        const std::vector<unsigned char> was = encodeSavedGame(*record);
        std::vector<std::pair<std::string, std::vector<unsigned char>>> images;
        // First, middle and last position. With a length of 1 all three are 0, which merely
        // repeats the same images; with 9 they are 0, 4 and 8.
        for (const std::size_t at : {std::size_t(0), length / 2, length - 1}) {
            const std::string where = std::to_string(length) + " characters, at " + std::to_string(at);
            for (const auto& change : changes) {
                // One text at a time: a fault of one is not hidden by another's.
                const char* const fields[] = {"the registry entry", "the item name", "the objective"};
                for (int field = 0; field < 3; ++field) {
                    std::string n = name;
                    std::wstring w = wide;
                    // The objective is twice as long as the other two texts, so its change goes to
                    // position at * 2. With length 9 and at 8 that is position 16 of 18.
                    std::wstring o = wide + wide;
                    // The registry name is made of bytes, so a unit of 0x100 or more cannot be put
                    // there. No branch is taken for it then, and the image added equals the
                    // unchanged one.
                    if (field == 0 && change.unit < 0x100)
                        n[at] = static_cast<char>(change.unit);
                    else if (field == 1)
                        w[at] = change.unit;
                    else if (field == 2)
                        o[at * 2] = change.unit;
                    set(n, w);
                    // set() builds the objective out of the item name, so a change to the item
                    // name would show up there twice. Writing the objective again keeps the change
                    // in one text.
                    record->quest[4].objective = o;
                    images.emplace_back(where + ", " + change.name + " in " + fields[field],
                                        encodeSavedGame(*record));
                }
            }
            // The terminator comes early.
            set(name.substr(0, at), wide.substr(0, at));
            // Here all three texts are cut together. At position 0 they become empty, and
            // elsewhere the bytes that held the rest of the text must now read as padding.
            images.emplace_back(where + ", cut there", encodeSavedGame(*record));
        }
        images.emplace_back(std::to_string(length) + " characters, the same", was);
        for (const auto& [where, image] : images) {
            // The reference takes the plain route: an emptied record, a decode, then a check of
            // the finished record. The one-pass reader below must give the same texts and the same
            // words for the fault.
            fresh->clear();
            ASSERT_TRUE(decodeSavedGame(image.data(), image.size(), *fresh));
            const std::string fault = checkSavedGame(*fresh, known);
            // Over the record of the texts before, and over one that holds
            // the same texts already (a file refused before, read again).
            for (const std::vector<unsigned char>* before : {&was, &image}) {
                ASSERT_TRUE(decodeSavedGame(before->data(), before->size(), *over));
                // readSavedGame() is given no length, so the image must be a whole record, as
                // encodeSavedGame() returns it. It answers with the text of the fault, which is
                // empty for a sound record.
                EXPECT_EQ(readSavedGame(image.data(), *over, known), fault) << where;
                EXPECT_EQ(over->dReg[3].name, fresh->dReg[3].name) << where;
                EXPECT_EQ(over->item[2].name, fresh->item[2].name) << where;
                EXPECT_EQ(over->quest[4].objective, fresh->quest[4].objective) << where;
            }
        }
    }
}

TEST(SaveRecord, AShortImageIsRefusedAndLeavesTheRecordAlone)
{
    auto record = std::make_unique<SavedGame>();
    record->score = 77;
    // Size and pointer are refused separately: one byte too few with a valid pointer, then the
    // right size with a null one. The score of 77 shows that neither attempt reset the record
    // before giving up.
    const std::vector<unsigned char> bytes(SAVED_GAME_SIZE - 1, 0);
    EXPECT_FALSE(decodeSavedGame(bytes.data(), bytes.size(), *record));
    EXPECT_FALSE(decodeSavedGame(nullptr, SAVED_GAME_SIZE, *record));
    EXPECT_EQ(record->score, 77);
}

TEST(SaveRecord, NameTablesKnowOnlyTheirNames)
{
    EXPECT_STREQ(SaveSystem::getStringFromWeaponId(W_FALCON), "falcon");
    EXPECT_STREQ(SaveSystem::getStringFromWeaponId(W_HLS0), "hls0");
    // Ids without a name of their own give the word "null", inside the table as well as on both
    // sides of it, so a caller gets a usable text for any of them.
    for (int id : {0, 1, 7, 19, -1, 20})   // no weapon, weapon types, outside
        EXPECT_STREQ(SaveSystem::getStringFromWeaponId(id), "null") << id;
    EXPECT_EQ(SaveSystem::getWeaponIdFromString("theorder"), W_THEORDER);
    // The lookup is exact about case, and a null pointer counts as an unknown name. An unknown
    // weapon gives W_NULL, whereas the outfit lookup below gives -1.
    for (const char* name : {"null", "NULL", "Falcon", "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(SaveSystem::getWeaponIdFromString(name), W_NULL);

    EXPECT_STREQ(SaveSystem::getStringFromOutfitId(OF_BASE), "base");
    EXPECT_STREQ(SaveSystem::getStringFromOutfitId(OF_PRISONER), "prisoner");
    // An outfit can have an id and still no name in the save file; it is then written as "null",
    // which reads back as -1.
    EXPECT_STREQ(SaveSystem::getStringFromOutfitId(OF_SURAJAGUY), "null");
    EXPECT_EQ(SaveSystem::getOutfitIdFromString("bpvest_mask"), OF_BPVEST_MASK);
    EXPECT_EQ(SaveSystem::getOutfitIdFromString("null"), -1);
    EXPECT_EQ(SaveSystem::getOutfitIdFromString("Base"), -1);
}

TEST(SaveRecord, ASoundRecordPassesTheCheckAndEachFaultIsNamed)
{
    // The check takes the question of which scenes exist from its caller. Two names are known
    // here, so a scene other than the level of the sound record can pass too.
    auto known = [](const std::string& id) { return id == "test_box" || id == "intro"; };
    const struct {
        const char* name;
        // Changes one thing in a record that is otherwise sound, so the fault reported can only
        // come from that change.
        std::function<void(SavedGame&)> damage;
        const char* fault; // a part of what the check says; "" for none
    } cases[] = {
        {"sound", [](SavedGame&) {}, ""},
        {"a cut-scene and an objective on two lines",
         [](SavedGame& r) { r.sceneId = "intro"; r.quest[0].id = 3; r.quest[0].objective = L"Go.\nNow."; }, ""},
        {"no scene", [](SavedGame& r) { r.sceneId = ""; }, "the scene id is not a scene name"},
        {"scene null", [](SavedGame& r) { r.sceneId = "null"; }, "the scene \"null\" is not a scene of the game"},
        {"unknown level", [](SavedGame& r) { r.sceneId = "lp1"; }, "the scene \"lp1\" is not"},
        {"a path", [](SavedGame& r) { r.sceneId = "maps/test_box"; }, "the scene id is not a scene name"},
        {"a parent path", [](SavedGame& r) { r.sceneId = "../test_box"; }, "the scene id is not a scene name"},
        {"raw bytes", [](SavedGame& r) { r.sceneId = "\x01\xff"; }, "the scene id is not a scene name"},
        {"dead hero", [](SavedGame& r) { r.hp = 0; }, "the hit points is 0"},
        {"lowest hit points", [](SavedGame& r) { r.hp = INT32_MIN; }, "the hit points"},
        {"negative lives", [](SavedGame& r) { r.lives = -1; }, "the lives"},
        {"negative score", [](SavedGame& r) { r.score = -5; }, "the score is -5"},
        {"negative account", [](SavedGame& r) { r.account = -1; }, "the account"},
        {"negative clip", [](SavedGame& r) { r.clip[2] = -1; }, "the loaded clip of slot 2"},
        {"equipment slot", [](SavedGame& r) { r.equipment[1] = 9; }, "the equipment of slot 1 is 9"},
        {"power slot", [](SavedGame& r) { r.power[0] = -1; }, "the power of slot 0"},
        {"active equipment", [](SavedGame& r) { r.activeEquipment = -1; }, "the active equipment"},
        {"active power", [](SavedGame& r) { r.activePower = 4; }, "the active power"},
        {"spare clips", [](SavedGame& r) { r.ammo[3].amount = -3; }, "the spare clips 3"},
        {"equipment amount", [](SavedGame& r) { r.equipmentAmount[1] = -2; }, "the equipment amount 1"},
        {"bought equipment", [](SavedGame& r) { r.boughtEquipment[0] = 9; }, "the bought equipment 0"},
        {"bought power", [](SavedGame& r) { r.boughtPower[5] = -2; }, "the bought power 5"},
        {"a quest twice",
         [](SavedGame& r) { r.quest[0].id = 5; r.quest[7].id = 5; }, "the quest id 5 is there twice"},
        {"zero-filled quests",
         [](SavedGame& r) { for (Quest& q : r.quest) q.id = 0; }, "the quest id 0 is there twice"},
        {"quest id", [](SavedGame& r) { r.quest[2].id = -7; }, "the id of quest 2"},
        {"item id", [](SavedGame& r) { r.item[4].id = "key\x01"; }, "the id of item 4 holds an unprintable"},
        {"quest name", [](SavedGame& r) { r.quest[1].name = L"a\x07"; }, "the name of quest 1"},
        {"registry", [](SavedGame& r) { r.dReg[9].name = "x\x7f"; }, "the registry entry 9"},
        {"high score", [](SavedGame& r) { r.highscore[3][1] = -1; }, "the high score of training 3"},
        {"Latin-1 and accented texts",
         [](SavedGame& r) {
             // A byte above 0x7F in a byte text is an accented letter in Latin-1 and is accepted,
             // as are accents in the wide texts. The control characters from 0x80 to 0x9F are
             // refused, as a case below shows.
             r.outfit = "caf\xe9";
             r.item[0].name = L"Cl\u00e9 d'acc\u00e8s";
             r.quest[0].id = 3;
             r.quest[0].name = L"\u00c9t\u00e9";
         },
         ""},
        {"a long name", [](SavedGame& r) { r.boughtOutfit[2] = "stealth_suit\x05"; }, "the bought outfit 2"},
        {"a long objective",
         [](SavedGame& r) { r.quest[3].objective = L"Find the\x01 way"; }, "the objective of quest 3"},
        {"a C1 control", [](SavedGame& r) { r.quest[4].name = L"ab\u0085cd"; }, "the name of quest 4"},
        {"a non-character", [](SavedGame& r) { r.item[1].name = L"x\uFFFE"; }, "the name of item 1"},
    };
    // A load reads and checks the file's bytes in one pass, over the record
    // a sound file left, over a fresh one, and over the same file read
    // before: it says what the check of the record says.
    const std::vector<unsigned char> soundImage = encodeSavedGame(*testing_support::soundRecord("test_box"));
    auto overSound = std::make_unique<SavedGame>();
    auto fresh = std::make_unique<SavedGame>();
    for (const auto& c : cases) {
        // A new sound record for each case, as damage left from the case before would be reported
        // in place of its own.
        auto record = testing_support::soundRecord("test_box");
        c.damage(*record);
        const std::string fault = checkSavedGame(*record, known);
        // The sound cases need a comparison of their own: an empty text is found in any string, so
        // the search below would pass whatever the check said.
        if (*c.fault == '\0')
            EXPECT_EQ(fault, "") << c.name;
        else
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.name << ": " << fault;

        const std::vector<unsigned char> image = encodeSavedGame(*record);
        ASSERT_TRUE(decodeSavedGame(soundImage.data(), soundImage.size(), *overSound));
        *fresh = SavedGame();
        // The order matters. The first read goes over the sound record, the second over a new one,
        // and the third over the record that the first read has already filled with this same
        // image.
        for (SavedGame* over : {overSound.get(), fresh.get(), overSound.get()}) {
            EXPECT_EQ(readSavedGame(image.data(), *over, known), fault) << c.name;
            // A refused image is still read to its end: the record encodes back to the very bytes
            // it came from, whatever fault was found on the way.
            EXPECT_EQ(encodeSavedGame(*over), image) << c.name;
        }
    }
}

// --- on a running game -------------------------------------------------------

class Saves : public TempDirTest {
protected:
    // Brings up a whole game with the hero in "test_box", the scene a save taken here will name. A
    // failed ASSERT in here makes the test fail without running its body, so the bodies may use
    // the pointers unchecked.
    void SetUp() override
    {
        TempDirTest::SetUp();
        installGameData();
        // -1 is the value startUp() gives when the game has started.
        ASSERT_EQ(app.startUp(), -1);
        // Chosen before load(), as the messages and the mission names that the tests compare
        // follow the configured language. Tests that need another language change it later.
        app->getConfig()->language = LN_ENGLISH;
        app->getGame()->load();
        app->setState(-5);
        testing_support::putHeroInLevel(app.zarvel(), "test_box");
        // These pointers are borrowed from the running application and never deleted here. They
        // are not used again once TearDown() has shut it down.
        saves = app->getSaveSystem();
        game = app->getGame();
        pmgr = game->getProgressManager();
        inv = game->getInventory();
        player = game->getPlayer();
    }

    void TearDown() override
    {
        // The reverse of SetUp(): the game is shut down before the base fixture takes its own part
        // away.
        app.shutDown();
        TempDirTest::TearDown();
    }

    // The HUD's message box text.
    std::wstring message()
    {
        // Walks the whole tree of GUI elements with an explicit stack, starting at the root. The
        // box has no handle to ask for, so it has to be recognised among all elements.
        std::vector<gui::IGUIElement*> todo = {app->getDevice()->getGUIEnvironment()->getRootGUIElement()};
        while (!todo.empty()) {
            gui::IGUIElement* e = todo.back();
            todo.pop_back();
            // The box is told from other static texts by its place on the screen alone. If the HUD
            // moves or resizes it, this rectangle must follow, or message() finds nothing and
            // returns an empty text.
            if (e->getType() == gui::EGUIET_STATIC_TEXT &&
                e->getAbsolutePosition() == core::rect<s32>(25, 25, 265, 165))
                return e->getText();
            for (gui::IGUIElement* child : e->getChildren())
                todo.push_back(child);
        }
        return L"";
    }

    TestApp app;
    SaveSystem* saves = nullptr;
    Game* game = nullptr;
    ProgressManager* pmgr = nullptr;
    Inventory* inv = nullptr;
    Player* player = nullptr;
};

TEST_F(Saves, ASaveFileRestoresTheRunningGame)
{
    // Each row puts the game into state 0 (saved) or 1 (overwritten before
    // the load) and shows what it set.
    struct Field {
        const char* name;
        // Both functions act on the live game and never on the record. A field that the writer
        // drops, or that the reader does not put back, therefore shows as a different text after
        // the load.
        std::function<void(int)> set;
        std::function<std::string()> show;
    };
    // The ids in list order, so a quest that is lost, doubled or moved changes the text.
    auto quests = [this] {
        std::string s;
        for (const auto& q : *pmgr->getQuestVector())
            s += std::to_string(q->id) + ",";
        return s;
    };
    const std::vector<Field> fields = {
        {"points", [&](int v) { pmgr->setScore(1000 + v); pmgr->setAccount(2000 + v); pmgr->setLives(3 + v); },
         [&] { return std::to_string(pmgr->getScore()) + " " + std::to_string(pmgr->getAccount()) + " " +
                      std::to_string(pmgr->getLives()); }},
        {"hp", [&](int v) { player->setHp(40 + v); }, [&] { return std::to_string(player->getHp()); }},
        {"weapon slots",
         [&](int v) {
             // Each slot changes kind between the states, one from a weapon to none and one from
             // none to a weapon, so a load has to fill an empty slot as well as empty a full one.
             const int kinds[2][3] = {{W_FALCON, W_CSG5, W_NULL}, {W_MAMBA, W_NULL, W_HLS0}};
             for (int i = 0; i < 3; ++i) {
                 Weapon* w = inv->getWeapon(i);
                 w->setWeapon(kinds[v][i]);
                 // Clips are 5, 6, 7 in state 0 and 15, 16, 17 in state 1. The suppressor sits on
                 // slot 0 and then on slot 1, with the laser on the other two, so swapped slots or
                 // swapped flags show up.
                 w->setAttribute("clip", 5 + i + 10 * v);
                 w->setAttribute("suppressor", i == v);
                 w->setAttribute("laser", i != v);
                 w->setAttribute("scope", i == 2);
             }
         },
         [&] {
             std::string s;
             for (int i = 0; i < 3; ++i) {
                 const Weapon* w = inv->getWeapon(i);
                 s += w->getTag() + " " + std::to_string(w->getAttribute("clip")) +
                      std::to_string(w->getAttribute("suppressor")) + std::to_string(w->getAttribute("laser")) +
                      std::to_string(w->getAttribute("scope")) + "; ";
             }
             return s;
         }},
        {"equipment and power slots",
         [&](int v) {
             for (int i = 0; i < 3; ++i) {
                 // The slots hold kinds 0, 1, 2 and then the three that follow; powers move on by
                 // one. The modulo keeps the ids inside the number of kinds.
                 inv->setEquipment(i, (i + v * 3) % EQP_COUNT);
                 inv->setPower(i, (i + v) % PWR_COUNT);
             }
             inv->setActiveEquipment(v ? EQP_NVG : EQP_MEDPAK);
             inv->setActivePower(v ? PWR_STOPTIME : PWR_TELEPORT);
         },
         [&] {
             std::string s;
             for (int i = 0; i < 3; ++i)
                 s += std::to_string(inv->getEquipment(i)) + std::to_string(inv->getPower(i));
             return s + " " + std::to_string(inv->getActiveEquipment()) + std::to_string(inv->getActivePower());
         }},
        {"outfit", [&](int v) { inv->setOutfit(v ? OF_WARM : OF_STEALTH); },
         [&] { return std::to_string(inv->getOutfit()); }},
        {"spare clips, accessories and amounts by kind",
         [&](int v) {
             inv->setClipCount(W_LOCK91, 3 + v);
             inv->setClipCount(W_HLS0, 9 - v);
             inv->setAccessory(W_CSG5, "scope", v == 0);
             inv->setAccessory(W_FALCON, "laser", v == 1);
             inv->setEquipmentAmount(EQP_GRENADE, 4 + v);
             inv->setEquipmentAmount(EQP_MEDPAK, 1 - v);
         },
         [&] {
             return std::to_string(inv->getClipCount(W_LOCK91)) + std::to_string(inv->getClipCount(W_HLS0)) +
                    std::to_string(inv->getAccessory(W_CSG5, "scope")) +
                    std::to_string(inv->getAccessory(W_FALCON, "laser")) +
                    std::to_string(inv->getEquipmentAmount(EQP_GRENADE)) +
                    std::to_string(inv->getEquipmentAmount(EQP_MEDPAK));
         }},
        {"items in order",
         [&](int v) {
             // The list is emptied first so that each state holds exactly its own items. State 0
             // has the same key twice and is out of alphabetical order: merging equal items or
             // sorting them would change the text shown.
             inv->getPointerToItemVector()->clear();
             if (v == 0) {
                 inv->addItem("key_b", L"", "icon_b");
                 inv->addItem("key_a", L"", "icon_a");
                 inv->addItem("key_b", L"", "icon_b");
             } else {
                 inv->addItem("pass", L"", "icon_p");
             }
         },
         [&] {
             std::string s;
             for (const Item& item : inv->getItemVector())
                 s += item.id + "/" + item.icon + "/" + ::narrow(item.name.c_str()) + " ";
             return s;
         }},
        {"registry and black list",
         [&](int v) {
             *pmgr->getRegVector() = {RegEntry("crate", "test_box", v == 0), RegEntry("guard", "sur_a_camp", true)};
             // State 1 has one entry fewer, so the load has to bring back a lost entry as well as
             // correct the flag of the remaining one.
             if (v == 1)
                 pmgr->getRegVector()->pop_back();
             *pmgr->getBlackListVector() = {RegEntry(v ? "other" : "boss", "sur_a_base_n", true)};
         },
         [&] {
             std::string s;
             for (auto* list : {pmgr->getRegVector(), pmgr->getBlackListVector()}) {
                 for (const RegEntry& e : *list)
                     s += e.name + "@" + e.sceneId + (e.dead ? "+" : "-") + " ";
                 s += "| ";
             }
             return s;
         }},
        {"quests in order",
         [&](int v) {
             // State 1 removes a quest that state 0 added, so state 0 must have run first. The
             // load then has to create that quest again and not just update those it finds.
             if (v == 0) {
                 pmgr->addQuest(4711);
                 pmgr->addQuest(4712);
             } else {
                 pmgr->getQuestVector()->pop_back();
             }
             Quest* q = pmgr->getQuest(4711, true);
             q->setName(v ? L"Other" : L"The lost \u00e9cu");
             q->setObjective(L"Find it.");
             q->status = 2 + v;
             q->level = 7 - v;
             // One value changes from 4 to 5 and the last is negative, so that a sign lost on the
             // way to the file or back would be seen.
             q->var = {1, 2, 3, 4 + v, 5, 6, 7, -8};
             q->end = v == 0;
         },
         [&] {
             const Quest* q = pmgr->getQuest(4711, true);
             return quests() + " " + ::narrow(q->name.c_str()) +
                    ::narrow(q->objective.c_str()) + std::to_string(q->status) +
                    std::to_string(q->level) + std::to_string(q->var[3]) + std::to_string(q->var[7]) +
                    std::to_string(q->end);
         }},
        {"mail read",
         [&](int v) {
             // The first flag, one inside and the last of the 200 in the record. State 1 is the
             // exact opposite of state 0: the text shown goes from 010 to 101.
             for (int i : {0, 3, 199})
                 game->getComputerMenu()->setMailRead(i, (i == 3) == (v == 0));
         },
         [&] {
             std::string s;
             for (int i : {0, 3, 199})
                 s += std::to_string(game->getComputerMenu()->getMailRead(i));
             return s;
         }},
        {"acquired lists",
         [&](int v) {
             // The four lists are cleared in both states, so the texts show just what is added
             // here. In state 1 three of them stay empty, and the load has to fill them again.
             for (auto* list : {pmgr->getWeaponVector(), pmgr->getOutfitVector(), pmgr->getEquipmentVector(),
                                pmgr->getPowerVector()})
                 list->clear();
             if (v == 0) {
                 pmgr->addWeapon(W_CSG16);
                 pmgr->addWeapon(W_LOCK91);
                 pmgr->addOutfit(OF_PRISONER);
                 pmgr->addOutfit(OF_ORDER);
                 pmgr->addEquipment(EQP_ANALYZER);
                 pmgr->addEquipment(EQP_GRENADE);
                 pmgr->addPower(PWR_TELEPORT);
             } else {
                 pmgr->addWeapon(W_FALCON);
             }
         },
         [&] {
             std::string s;
             for (auto* list : {pmgr->getWeaponVector(), pmgr->getOutfitVector(), pmgr->getEquipmentVector(),
                                pmgr->getPowerVector()}) {
                 for (int id : *list)
                     s += std::to_string(id) + ",";
                 s += "| ";
             }
             return s;
         }},
        {"the hero's places in the training tables",
         [&](int v) {
             // The tables are configured again first, so the scores of each state are ranked among
             // the default entries and not among those of the state before.
             pmgr->configureMissions();
             pmgr->addScoreToTab(9003, v ? 50 : 900);
             pmgr->addScoreToTab(9003, v ? 40 : 700);
             pmgr->addScoreToTab(9000, v ? 9999 : 99999);
         },
         [&] {
             std::string s;
             // A training quest keeps its five scores in var[3] to var[7], and highscoreName holds
             // the matching names from 0 to 4. Both are shown, as a right score under a wrong name
             // is also a failure.
             for (int t : {9000, 9003}) {
                 const Quest* q = pmgr->getQuest(t, true);
                 for (int p = 0; p < 5; ++p)
                     s += std::to_string(q->var[3 + p]) + q->highscoreName[p] + " ";
             }
             return s;
         }},
    };

    // What each row shows is noted at once, before the next row is set. The rows must therefore
    // not disturb one another in state 0, or the text noted would not be what the file holds.
    std::vector<std::string> saved;
    for (const Field& f : fields) {
        f.set(0);
        saved.push_back(f.show());
    }
    saves->setSlot(1);
    ASSERT_EQ(saves->saveData(false), 0);
    for (const Field& f : fields) {
        // Without a visible change the comparison after the load would pass even if the load did
        // nothing. The row's index comes from its address in the vector, which is why the loop
        // takes it by reference.
        f.set(1);
        ASSERT_NE(f.show(), saved[&f - fields.data()]) << f.name << " does not change";
    }

    // The load prints the quests it handles. The output is taken and dropped to keep the test's
    // own output readable.
    testing::internal::CaptureStdout();
    ASSERT_EQ(saves->loadData(false), 0);
    testing::internal::GetCapturedStdout();
    for (std::size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(fields[i].show(), saved[i]) << fields[i].name;

    // The game then travels to the saved scene, the registry left as loaded.
    EXPECT_STREQ(game->getSceneId(), "test_box");
    // The target tells the two ways of coming back apart: a checkpoint sets "fromCheckPoint"
    // instead.
    EXPECT_STREQ(game->getTarget(), "fromSave");
}

TEST_F(Saves, MissionsTakeTheirDataFromTheConfigurationAndSideQuestsFromTheRecord)
{
    // The two quests are opposites: 4711 is added by hand, 10 comes from the mission data. Both
    // get a false reward in the running game, and neither reward is expected to survive.
    pmgr->addQuest(4711);
    pmgr->getQuest(4711, true)->reward = 300;
    pmgr->getQuest(4711, true)->setName(L"Side");
    pmgr->getQuest(10, true)->reward = 5;
    auto record = std::make_unique<SavedGame>();
    ASSERT_EQ(saves->writeSavedGame(record.get()), 0);
    // The language changes between writing and loading. A mission name that came out of the record
    // would still be English.
    app->getConfig()->language = LN_FRENCH;
    testing::internal::CaptureStdout();
    ASSERT_EQ(saves->loadSavedGame(record.get()), 0);
    const std::string out = testing::internal::GetCapturedStdout();

    // The 300 is not carried by the record, so the side quest comes back with the default reward
    // of 0 and level of 1. Mission 10 gets 2000 from its configuration in place of the 5, yet the
    // name "Side" is kept.
    EXPECT_EQ(pmgr->getQuest(4711, true)->reward, 0);
    EXPECT_EQ(pmgr->getQuest(4711, true)->rewardLevel, 1);
    EXPECT_EQ(pmgr->getQuest(10, true)->reward, 2000);
    EXPECT_EQ(pmgr->getQuest(10, true)->name, L"La premi\u00e8re fois");
    EXPECT_EQ(pmgr->getQuest(4711, true)->name, L"Side");
    EXPECT_NE(out.find("Quest ID :4711\n"), std::string::npos);
}

TEST_F(Saves, TrainingRowsHoldOnlyTheHerosPlacesAndAreRankedBackIntoTheDefaults)
{
    // The two scores land on places 0 and 2, with a default entry between them. This leaves a gap
    // in the hero's row, which a writer that packed the scores together would lose.
    pmgr->addScoreToTab(9000, 20000);
    pmgr->addScoreToTab(9000, 10000);
    const Quest* training = pmgr->getQuest(9000, true);
    ASSERT_STREQ(training->highscoreName[0], "REY");
    ASSERT_STREQ(training->highscoreName[2], "REY");
    // A copy, since the quest it comes from is changed by the configuration and the load that
    // follow.
    const std::array<int, 8> table = training->var;

    auto record = std::make_unique<SavedGame>();
    ASSERT_EQ(saves->writeSavedGame(record.get()), 0);
    // Row 0 belongs to training 9000. Places held by someone else are written as 0, so 20000, 0,
    // 10000, 0, 0 means first and third place. The row of the next training has no score of the
    // hero and is all zero.
    EXPECT_EQ(record->highscore[0], (std::array<int, 5>{20000, 0, 10000, 0, 0}));
    EXPECT_EQ(record->highscore[1], (std::array<int, 5>{}));

    pmgr->configureMissions();
    testing::internal::CaptureStdout();
    ASSERT_EQ(saves->loadSavedGame(record.get()), 0);
    testing::internal::GetCapturedStdout();
    // Fetched again, as the quest behind the earlier pointer may have been replaced by the
    // configuration or the load.
    training = pmgr->getQuest(9000, true);
    // Only var[3] to var[7] are places of the table; the three values before them are no scores
    // and are left out.
    for (int p = 3; p < 8; ++p)
        EXPECT_EQ(training->var[p], table[p]) << "place " << p - 3;
    EXPECT_STREQ(training->highscoreName[1], "PEX");
}

TEST_F(Saves, AnEmptyItemListIsWrittenAsNullEntriesAndLoadsAsNoItem)
{
    inv->getPointerToItemVector()->clear();
    auto record = std::make_unique<SavedGame>();
    ASSERT_EQ(saves->writeSavedGame(record.get()), 0);
    for (const Item& item : record->item)
        ASSERT_EQ(item.id, "null");

    // Something for the load to remove: had the list stayed empty, a load that left it untouched
    // would pass too.
    inv->addItem("key", L"", "icon");
    testing::internal::CaptureStdout();
    ASSERT_EQ(saves->loadSavedGame(record.get()), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(inv->getItemVector().empty());
}

TEST_F(Saves, EachSlotAndKindHasItsOwnFileOfOneWholeRecord)
{
    // The flag chooses between the prefixes "save" and "asave", and the slot number is added to
    // it. The last row shows that a missing language falls back to the English message.
    const struct {
        int slot;
        bool arc;
        const char* file;
        int language;
        const wchar_t* message;
    } cases[] = {
        {1, false, "save1", LN_ENGLISH, L"Your progress has been saved."},
        {0, true, "asave0", LN_FRENCH, L"Partie sauvegard\u00e9e."},
        {7, false, "save7", LN_NONE, L"Your progress has been saved."},
    };
    for (const auto& c : cases) {
        app->getConfig()->language = c.language;
        saves->setSlot(c.slot);
        testing::internal::CaptureStdout();
        EXPECT_EQ(saves->saveData(c.arc), 0);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("Game saved.\n"), std::string::npos);
        ASSERT_TRUE(fs::exists(c.file)) << c.file;
        // The size is written out instead of using SAVED_GAME_SIZE, so a change of that constant
        // is noticed. The last table starts at 1120024 and has 100 numbers of 4 bytes, which gives
        // 1120424.
        EXPECT_EQ(fs::file_size(c.file), 1120424u) << c.file;
        EXPECT_EQ(message(), c.message) << c.file;
        EXPECT_FALSE(fs::exists(std::string(c.file) + ".tmp"));
        fs::remove(c.file);
    }
}

TEST_F(Saves, TheFileHoldsTheFieldsAtTheirOffsets)
{
    player->setHp(37);
    pmgr->setLives(4);
    // An empty item list makes the first entry a null one, which the checks at 11160 and after
    // rely on.
    inv->getPointerToItemVector()->clear();
    saves->setSlot(0);
    ASSERT_EQ(saves->saveData(false), 0);
    const std::string bytes = readFile("save0");
    ASSERT_EQ(bytes.size(), SAVED_GAME_SIZE);

    const int firstQuest = pmgr->getQuestVector()->front()->id;
    const std::size_t questCount = pmgr->getQuestVector()->size();
    // The offsets are plain numbers, on purpose independent of the encoder. Most tables follow
    // each other directly, but numbers start at multiples of 4: the outfit ends at 31210, so the
    // lives are at 31212.
    const struct {
        std::size_t at;
        int value;
    } ints[] = {
        {212, 37}, {31212, 4}, {31216, pmgr->getScore()},
        {132224 + 900, firstQuest},
        {132224 + 976 * questCount + 900, -1},      // the first empty quest
        {1119224, pmgr->getEquipmentVector()->empty() ? -1 : pmgr->getEquipmentVector()->front()},
        {1120024 + 4 * EQP_NVG, -1}, {1120024 + 4 * 9, -1},
    };
    for (const auto& c : ints)
        EXPECT_EQ(intAt(bytes, c.at), c.value) << "offset " << c.at;

    const struct {
        std::size_t at;
        const char* text;
    } texts[] = {
        {0, "test_box"},
        {260 + 56 * W_FALCON, "falcon"}, {260 + 56 * W_T_CAC, "null"}, {5860 + 53 * W_CSG5, "csg5"},
        {11160, "null"}, {11160 + 150, "null"},
        {31224, pmgr->getRegVector()->empty() ? "null" : pmgr->getRegVector()->front().name.c_str()},
        {81724 + 101 * 499 + 50, "null"},
    };
    for (const auto& c : texts)
        EXPECT_EQ(textAt(bytes, c.at), c.text) << "offset " << c.at;
    // Wide text has a zero after each plain letter: 'n' at 11210 and 0 at 11211. A byte text would
    // have its 'u' there.
    EXPECT_EQ(bytes[11160 + 50], 'n') << "the item name is wide";
    EXPECT_EQ(bytes[11160 + 51], 0);
}

TEST_F(Saves, ALoadOfAMissingCutOrDamagedFileChangesNothingAndKeepsTheFile)
{
    // The good save goes to slot 2 with a score of 1234, and the damaged files to slot 0 while the
    // score is 555. A load that changed the game before refusing the file would show in the score.
    saves->setSlot(2);
    pmgr->setScore(1234);
    ASSERT_EQ(saves->saveData(false), 0);
    const std::string whole = readFile("save2");
    saves->setSlot(0);
    pmgr->setScore(555);
    const std::size_t quests = pmgr->getQuestVector()->size();

    auto withScene = [&](const char* scene) { return testing_support::withSceneId(whole, scene); };
    const std::string random = testing_support::randomRecordBytes(7);
    const struct {
        const char* name;
        bool present;
        std::string bytes;
        const wchar_t* message;
    } cases[] = {
        {"missing", false, "", L"There is no save to load."},
        {"empty", true, "", L"This save is damaged and cannot be loaded."},
        {"one byte short", true, whole.substr(0, SAVED_GAME_SIZE - 1), L"This save is damaged and cannot be loaded."},
        {"one byte long", true, whole + "x", L"This save is damaged and cannot be loaded."},
        {"zero-filled", true, std::string(SAVED_GAME_SIZE, '\0'), L"This save is damaged and cannot be loaded."},
        {"random bytes", true, random, L"This save is damaged and cannot be loaded."},
        {"scene null", true, withScene("null"), L"This save is damaged and cannot be loaded."},
        {"unknown level", true, withScene("lp1"), L"This save is damaged and cannot be loaded."},
        {"a path", true, withScene("../build/test_box"), L"This save is damaged and cannot be loaded."},
    };
    for (const auto& c : cases) {
        // The file of the previous case goes first, as "missing" must really find none and the
        // others must not depend on their order.
        fs::remove("save0");
        if (c.present)
            writeFile("save0", c.bytes);
        // Empties the message box. Most cases expect the same words, and a message left from the
        // case before would otherwise pass for the new one.
        game->getHUD()->drawMessage(L"", 0);
        EXPECT_NE(saves->loadData(false), 0) << c.name;
        EXPECT_EQ(pmgr->getScore(), 555) << c.name;
        EXPECT_EQ(pmgr->getQuestVector()->size(), quests) << c.name;
        // "null" is the scene the game reports as long as no load or checkpoint has sent it
        // anywhere.
        EXPECT_STREQ(game->getSceneId(), "null") << c.name << ": no journey";
        EXPECT_EQ(message(), c.message) << c.name;
        EXPECT_EQ(fs::exists("save0"), c.present) << c.name;
        if (c.present)
            EXPECT_EQ(readFile("save0"), c.bytes) << c.name << ": the file is kept";
        const std::vector<std::string> lines = logLines();
        ASSERT_FALSE(lines.empty());
        // rfind() from position 0 can match at the start only, so this asks whether the line
        // begins with the file's name after ERROR.
        EXPECT_EQ(lines.back().rfind("ERROR : save0 : ", 0), 0u) << c.name << ": " << lines.back();
        // The random file may hold any byte in its texts, and the reason for refusing it is
        // logged. The line must stay within printable ASCII whatever the file says.
        for (const char ch : lines.back())
            ASSERT_TRUE(ch >= 0x20 && ch < 0x7F) << c.name << ": no raw bytes in the log";
    }

    // The checkpoint taken by the save is still the one restored.
    ASSERT_EQ(saves->loadCheckPoint(), 0);
    EXPECT_EQ(pmgr->getScore(), 1234);
}

TEST_F(Saves, AFailedWriteKeepsThePreviousFileLeavesNoTemporaryFileAndSaysSo)
{
    // A save goes to a temporary file that then takes the place of the old one. The first row
    // blocks the temporary file and the second blocks the replacement, so each step fails once.
    const struct {
        const char* name;
        int slot;
        const char* blocker; // a directory where the game needs a file
        int language;
        const wchar_t* message;
    } cases[] = {
        {"no temporary file can be made", 0, "save0.tmp", LN_ENGLISH, L"Your progress could not be saved."},
        {"the save cannot be replaced", 1, "save1", LN_FRENCH,
         L"La partie n'a pas pu \u00eatre sauvegard\u00e9e."},
    };
    pmgr->setScore(1);
    saves->setSlot(0);
    ASSERT_EQ(saves->saveData(false), 0);
    const std::string before = readFile("save0");
    for (const auto& c : cases) {
        app->getConfig()->language = c.language;
        saves->setSlot(c.slot);
        // The directory inside keeps the blocker from being empty. An empty one could be removed
        // by an ordinary remove() and the save would then succeed.
        fs::create_directories(std::string(c.blocker) + "/inside");
        // Differs from the score already saved, so finding the old bytes in "save0" at the end
        // proves that nothing of the new record got there.
        pmgr->setScore(2);
        EXPECT_NE(saves->saveData(false), 0) << c.name;
        EXPECT_EQ(message(), c.message) << c.name;
        const std::string file = saves->getFileName(false);
        const std::vector<std::string> lines = logLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("ERROR : " + file + " : ", 0), 0u) << lines.back();
        EXPECT_TRUE(fs::is_directory(c.blocker)) << c.name << ": what was there stays";
        EXPECT_TRUE(fs::exists(c.blocker + std::string("/inside")));
    }
    // In the second case the temporary file was made before the replacement failed, so it has to
    // be deleted again. "save0.tmp" is not checked here, as it is the blocking directory itself.
    EXPECT_FALSE(fs::exists("save1.tmp")) << "no temporary file left";
    EXPECT_EQ(readFile("save0"), before);
}

TEST_F(Saves, WithoutASlotNothingIsSavedOrLoaded)
{
    // -1 stands for no slot chosen. Saving and loading both give up with 1, for either kind of
    // file.
    EXPECT_EQ(saves->getSlot(), -1);
    EXPECT_EQ(saves->saveData(false), 1);
    EXPECT_EQ(saves->saveData(true), 1);
    EXPECT_EQ(saves->loadData(false), 1);
    // "save-1" is what pasting the slot number into the name would give, and "save0" is what a
    // silent default slot would give.
    for (const char* file : {"save-1", "asave-1", "save0", "asave0"})
        EXPECT_FALSE(fs::exists(file)) << file;
    // A successful save also takes a checkpoint; a refused one must not.
    EXPECT_FALSE(saves->hasCheckPoint());
    EXPECT_STREQ(game->getSceneId(), "null");

    saves->setSlot(2);
    // Once a slot is chosen, -1 is ignored: the slot stays 2 and cannot be taken back this way.
    saves->setSlot(-1);
    EXPECT_EQ(saves->getSlot(), 2);
}

TEST_F(Saves, TheCheckpointComesBackWithFullHealth)
{
    EXPECT_NE(saves->loadCheckPoint(), 0) << "no checkpoint yet";
    EXPECT_STREQ(game->getSceneId(), "null");

    // The checkpoint is taken at 30 hit points and loaded at 1. Coming back with the maximum shows
    // that neither value is used, while the score does come from the checkpoint.
    player->setHp(30);
    pmgr->setScore(4321);
    ASSERT_EQ(saves->saveCheckPoint(), 0);
    EXPECT_EQ(message(), L"Checkpoint.");
    EXPECT_FALSE(fs::exists("save0")) << "a checkpoint stays in memory";

    player->setHp(1);
    pmgr->setScore(0);
    testing::internal::CaptureStdout();
    ASSERT_EQ(saves->loadCheckPoint(), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(player->getHp(), player->getMaxHp());
    EXPECT_EQ(pmgr->getScore(), 4321);
    EXPECT_STREQ(game->getSceneId(), "test_box");
    EXPECT_STREQ(game->getTarget(), "fromCheckPoint");
}

// --- a record made byte by byte, through a load and a save -------------------

namespace {

// The record's layout as the file format gives it, written here by hand so
// that the game's own writer is not the judge of its reader.
class RecordImage {
public:
    // Everything starts as zero, so padding, flags that are not set and the tails of texts need no
    // writing. The comparison with the saved file then also demands zeros in those places.
    RecordImage() : _bytes(SAVED_GAME_SIZE, '\0') {}

    // The value is made unsigned before the shift, so no sign is drawn in from the left; -1
    // becomes four bytes of FF. The offset must leave room for all four.
    void int32(std::size_t at, int32_t v)
    {
        for (int b = 0; b < 4; ++b)
            _bytes[at + b] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * b)) & 0xFF);
    }
    // The field is cleared first, so a shorter text written over a longer one leaves no tail. The
    // text must be shorter than its field, or no terminator remains.
    void text(std::size_t at, std::size_t field, const std::string& s)
    {
        std::fill(_bytes.begin() + at, _bytes.begin() + at + field, '\0');
        std::copy(s.begin(), s.end(), _bytes.begin() + at);
    }
    // Neither clears nor terminates the field: it relies on the zeros of a new image, so a field
    // is to be written once. It keeps 16 bits per character, which suits the plain texts used here
    // but not one that needs a surrogate pair.
    void wide(std::size_t at, const std::wstring& s)
    {
        for (std::size_t i = 0; i < s.size(); ++i) {
            _bytes[at + 2 * i] = static_cast<char>(s[i] & 0xFF);
            _bytes[at + 2 * i + 1] = static_cast<char>((s[i] >> 8) & 0xFF);
        }
    }
    void flag(std::size_t at, bool b) { _bytes[at] = b ? 1 : 0; }
    const std::string& bytes() const { return _bytes; }

private:
    std::string _bytes;
};

// The position is the weapon's id, and "null" stands where an id has no name. There must be a name
// for each of the SAVED_WEAPON_KINDS places, as the loops below make strings of them all.
const char* const WEAPON_NAMES[SAVED_WEAPON_KINDS] = {
    "null", "null", "lock91", "falcon", "mamba", "aze10", "nebula", "null", "shot21", "null",
    "csg5", "null", "csg16", "theorder", "hurleur", "wpgun", "null", "hls0", "null", "null"};

struct SavedQuest {
    int id;
    std::wstring name, objective;
    int status, level;
    std::array<int, 8> var;
    bool end;
};

} // namespace

TEST_F(Saves, ARecordMadeFieldByFieldComesBackByteForByteThroughALoadAndASave)
{
    // What the configured training table and the mission data supply; the
    // record carries them as the game will have them after the load.
    const Quest* fresh = pmgr->getQuest(9000, true);
    ASSERT_NE(fresh, nullptr);
    int best = 0;
    for (int p = 3; p < 8; ++p)
        best = std::max(best, fresh->var[p]);
    // Above every score of the configured table, so the hero's place is sure to be the first
    // whatever the configuration holds.
    const int heroScore = best + 1000; // first place of the table
    std::array<int, 8> training = fresh->var;
    training[1] = 6;
    // Moves the scores one place down, from the end so that none is overwritten before it has
    // moved. Scores 5, 4, 3, 2, 1 become 5, 5, 4, 3, 2, and the hero's score then replaces the
    // first; the last drops out.
    for (int p = 7; p > 3; --p)
        training[p] = training[p - 1];
    training[3] = heroScore;

    // The name and level of 9000 are taken from the running game, because a load takes them from
    // the configuration; other values here would not come back the same. Quest 700 is a side quest
    // and brings its own.
    const std::vector<SavedQuest> quests = {
        {0, L"Story", L"null", 1, 3, {4, 0, 0, 0, 0, 0, 0, 9}, false},
        {1, L"Campaign", L"null", 0, 2, {0, 9000, 0, 0, 0, 0, 0, 0}, false},
        {9000, fresh->name, L"Shoot the targets", 1, fresh->level, training, true},
        {700, L"A side quest", L"Find the lost key", 2, 0, {1, 2, 3, 4, 5, 6, 7, 8}, false},
    };

    RecordImage r;
    r.text(0, 50, "arc_home");
    // An empty weapon slot is written in capitals, unlike the "null" of the tables further on.
    // Since every byte is compared, the difference matters.
    const char* slots[3] = {"falcon", "NULL", "NULL"};
    for (int s = 0; s < 3; ++s)
        r.text(50 + 50 * s, 50, slots[s]);
    r.flag(200 + 1, true); // the falcon's laser
    r.int32(212, 50);
    r.int32(216, 5);
    for (int i = 0; i < SAVED_LIST_COUNT; ++i) {
        const bool kind = i < SAVED_WEAPON_KINDS;
        r.text(260 + 56 * i, 50, kind ? WEAPON_NAMES[i] : "null");
        // Each named weapon gets its own amount, such as 6 for id 2 and 9 for id 3. The number is
        // at 52 and not at 50 because it is aligned to 4 bytes, which makes the entry 56 bytes
        // long.
        r.int32(260 + 56 * i + 52, kind && std::string(WEAPON_NAMES[i]) != "null" ? i * 3 : 0);
        r.text(5860 + 53 * i, 50, kind ? WEAPON_NAMES[i] : "null");
        // One accessory for each named weapon, in turn: id 3 has the first, 4 the second, 5 the
        // third. A shifted flag or entry would therefore be seen.
        if (kind && std::string(WEAPON_NAMES[i]) != "null")
            r.flag(5860 + 53 * i + 50 + i % 3, true);
        const std::size_t item = 11160 + 200 * i;
        // The item's name is the one the item table gives its id.
        r.text(item, 50, i == 0 ? "orderpass" : "null");
        r.wide(item + 50, i == 0 ? L"Order pass" : L"null");
        r.text(item + 150, 50, i == 0 ? "pass" : "null");
    }
    r.text(31160, 50, "base");
    r.int32(31212, 3);
    r.int32(31216, 7000);
    r.int32(31220, 420);
    for (int i = 0; i < SAVED_REG_COUNT; ++i) {
        // An entry is a name of 50 bytes, a scene of 50 and one flag, 101 in all. The black list
        // follows the 500 entries of the registry: 31224 + 50500 = 81724.
        const std::size_t reg = 31224 + 101 * i, black = 81724 + 101 * i;
        r.text(reg, 50, i == 0 ? "guard1" : i == 1 ? "crate2" : "null");
        r.text(reg + 50, 50, i < 2 ? "test_box" : "null");
        r.flag(reg + 100, i == 0);
        r.text(black, 50, i == 0 ? "door3" : "null");
        r.text(black + 50, 50, i == 0 ? "elsewhere" : "null");
    }
    for (int i = 0; i < SAVED_QUEST_COUNT; ++i) {
        const std::size_t q = 132224 + 976 * i;
        const bool used = i < static_cast<int>(quests.size());
        r.wide(q, used ? quests[i].name : L"null");
        r.wide(q + 100, used ? quests[i].objective : L"null");
        // An id of -1 marks an entry as unused. Such an entry still has "null" in both texts, and
        // its other numbers stay zero.
        r.int32(q + 900, used ? quests[i].id : -1);
        if (!used)
            continue;
        r.int32(q + 904, quests[i].status);
        r.int32(q + 908, quests[i].level);
        for (int v = 0; v < 8; ++v)
            r.int32(q + 912 + 4 * v, quests[i].var[v]);
        r.flag(q + 944, quests[i].end);
    }
    // The table of scores must agree with the training quest above, whose var already has this
    // score in first place.
    r.int32(1108224, heroScore); // training 9000, first place
    r.flag(1109024 + 3, true);
    r.flag(1109024 + 199, true);
    const char* boughtWeapons[] = {"falcon", "csg5"};
    const char* boughtOutfits[] = {"base", "stealth"}; // the base outfit, bought back
    for (int i = 0; i < SAVED_LIST_COUNT; ++i) {
        r.text(1109224 + 50 * i, 50, i < 2 ? boughtWeapons[i] : "null");
        r.text(1114224 + 50 * i, 50, i < 2 ? boughtOutfits[i] : "null");
        r.int32(1119224 + 4 * i, i == 0 ? 2 : -1);
        r.int32(1119624 + 4 * i, i == 0 ? 1 : -1);
        // Kinds that are worn rather than counted keep no amount (-1).
        const bool counted = i < SAVED_EQUIPMENT_KINDS && inv->getEquipmentAmount(i) != -1;
        r.int32(1120024 + 4 * i, counted ? (i == 2 ? 4 : 0) : -1);
    }
    writeFile("save0", r.bytes());

    saves->setSlot(0);
    testing::internal::CaptureStdout();
    // The save goes to the slot just loaded, so "save0" now holds what the game made of the record
    // and no longer the bytes written by hand.
    ASSERT_EQ(saves->loadData(false), 0);
    ASSERT_EQ(saves->saveData(false), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(pmgr->getOutfit(OF_BASE)) << "the bought base outfit";

    // What the load itself changes: the trip to the saved scene has not
    // happened yet, and the restored high score set the campaign's result.
    RecordImage expected = r;
    expected.text(0, 50, "test_box");
    // Which of the two results is set is left to the game: the value is checked to be one of them
    // and then put in the expected image at var[2] of the second quest.
    const int result = pmgr->getQuest(1, true)->var[2];
    EXPECT_TRUE(result == TRAINING_HIGHSCORE || result == TRAINING_DONE);
    expected.int32(132224 + 976 * 1 + 912 + 4 * 2, result);

    const std::string written = readFile("save0");
    ASSERT_EQ(written.size(), SAVED_GAME_SIZE);
    // Stops after ten differences: one shifted field could make a large part of a file of more
    // than a million bytes differ, and the first offsets are enough to find it in the layout.
    for (std::size_t i = 0, shown = 0; i < written.size() && shown < 10; ++i)
        if (written[i] != expected.bytes()[i]) {
            ADD_FAILURE() << "byte " << i << ": written " << int(written[i]) << ", expected "
                          << int(expected.bytes()[i]);
            ++shown;
        }
}
