// The walk through a level's dialog file for one object: its floating
// message, its item name and its conversation, with the branches chosen by
// quest state, items, score, chance and who is still alive. It reads the
// engine's wide-character XML reader and returns plain values, so that the
// map level, the tests and the fuzzer all run the same walk.
#pragma once

#include <irrlicht.h>

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct Quest;

// Values the dialog file copies are cut to this many characters, as the
// 50-character fields that receive them.
const std::size_t DIALOG_FILE_FIELD_LENGTH = 49;
// Dialog files are a few kilobytes; anything beyond this is not one.
const std::size_t DIALOG_FILE_MAX_SIZE = 1u << 20;

// What the conditions of a dialog file ask of the running game.
class DialogState {
public:
    virtual ~DialogState() = default;
    // Never null: an id without a record gives a scratch record.
    virtual const Quest* getQuest(int id) = 0;
    virtual int getScore() = 0;
    virtual bool getItem(const char* id) = 0;
    virtual bool getIfAlive(const char* id) = 0;
    virtual int random(int min, int max) = 0;
    // Debug chatter of the conditions (standard output in the game).
    virtual void trace(const std::string& line) = 0;
};

// One page, as handed to Dialog::addPage.
struct DialogFilePage {
    std::optional<std::wstring> text;
    int next = -2;  // -1 ends the dialog, -2 the following page, else an index
    std::array<std::optional<std::wstring>, 5> answer;
    std::array<int, 5> jump{};
};

// One script, as handed to Dialog::addScript and addScriptParameter.
struct DialogFileScript {
    std::string type;
    std::array<int, 3> i{};
    std::array<std::optional<std::wstring>, 3> s;
};

struct DialogFileResult {
    // The last floating message the file gave the object, if any.
    std::optional<std::wstring> message;
    // The display name of the object's item, if the file named it.
    std::optional<std::wstring> itemName;
    // A dialog was loaded: the object's dialog is cleared and refilled with
    // `dialog`, pages and scripts in file order.
    bool dialogLoaded = false;
    std::vector<std::variant<DialogFilePage, DialogFileScript>> dialog;
    // What was wrong with the file, one line each, without the error prefix.
    std::vector<std::string> errors;
};

// The engine's wide-character XML reader over the bytes of a dialog file.
// The engine's parser trusts its input: it reads past the end of its text
// when a tag, a closing tag or a comment is still open there, and asks for
// gigabytes on a comment or CDATA section that closes too early. So the
// text is first read in the engine's own encodings (8-bit, UTF-16 or
// UTF-32 by their byte-order marks), cut at its first zero character,
// spaced out where such a section closes too early and closed at its end;
// what a well-formed file says is unchanged. Null for bytes beyond
// DIALOG_FILE_MAX_SIZE or when the engine makes no reader.
irr::io::IXMLReader* createDialogReader(irr::io::IFileSystem* fs, const void* data,
                                        std::size_t size);

// Reads the whole file for the object called `objectName`. `itemPickup`
// tells whether the object takes an item name: for any other object an
// `item` element of its name is refused. A file that ends inside a block
// keeps what was read before the end and reports it.
DialogFileResult readDialogFile(irr::io::IXMLReader* xml, const std::wstring& objectName,
                                bool itemPickup, DialogState& state);
