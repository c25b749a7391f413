/*
 * Gives one object what the dialog file of the current scene and language holds for it: a dialog,
 * a message and, for an item pickup, an item name. loadDialog() reads the file into memory, wraps
 * the bytes in an XML reader and passes that to readDialogFile() with the object's name; the
 * file's conditions are answered by GameDialogState. Only the parts found are then applied, so an
 * object keeps what it had for the rest, and a missing file changes nothing.
 */
#include "scene/s_map.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/item.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "objects/object.h"
#include "objects/object_pickup_item.h"
#include "player/inventory.h"
#include "scene/dialogfile.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <variant>

namespace {

// What the file's conditions test, from the running game's modules.
class GameDialogState : public DialogState {
public:
    explicit GameDialogState(Game* game)
        : _pmgr(game ? game->getProgressManager() : nullptr),
          _inv(game ? game->getInventory() : nullptr)
    {
    }

    // Without a progress manager the answer points to the one scratch quest, which the next call
    // overwrites; a caller must not hold two such answers at once.
    const Quest* getQuest(int id) override
    {
        if (_pmgr)
            return _pmgr->getQuest(id, false);
        // No campaign yet: every quest reads as a fresh one.
        _scratch = Quest();
        _scratch.id = id;
        return &_scratch;
    }
    // With no manager or inventory behind them, the queries still answer: a score of 0, no item
    // owned, everyone alive.
    int getScore() override { return _pmgr ? _pmgr->getScore() : 0; }
    bool getItem(const char* id) override { return _inv && _inv->getItem(id); }
    bool getIfAlive(const char* id) override { return !_pmgr || _pmgr->getIfAlive(id); }
    int random(int min, int max) override { return ::random(min, max); }
    void trace(const std::string& line) override { std::cout << line << std::endl; }

private:
    ProgressManager* _pmgr;
    Inventory* _inv;
    Quest _scratch;
};

// The item an item pickup gives, null for any other entity: only an item
// pickup takes an item name.
Item* itemOf(Object* object)
{
    auto* pickup = dynamic_cast<object::PickUp_Item*>(object);
    return pickup ? pickup->getItem() : nullptr;
}

std::wstring widen(const char* text)
{
    std::wstring out;
    // The step through unsigned char keeps bytes above 127 positive where char is signed: 0xE9
    // becomes 233 instead of a negative value. A null text gives an empty string.
    for (const char* p = text; p && *p; ++p)
        out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return out;
}

const wchar_t* orNull(const std::optional<std::wstring>& text)
{
    // The pointer reaches into the optional's own string and is good only as long as that string
    // lives unchanged.
    return text ? text->c_str() : nullptr;
}

void fill(Dialog* dialog, const std::vector<std::variant<DialogFilePage, DialogFileScript>>& list)
{
    // Emptied first because draw() can have dialogs loaded again, and the new pages would
    // otherwise follow the old ones.
    dialog->clear();
    for (const auto& entry : list) {
        if (const DialogFilePage* p = std::get_if<DialogFilePage>(&entry)) {
            dialog->addPage(orNull(p->text), p->next, orNull(p->answer[0]), p->jump[0],
                            orNull(p->answer[1]), p->jump[1], orNull(p->answer[2]), p->jump[2],
                            orNull(p->answer[3]), p->jump[3], orNull(p->answer[4]), p->jump[4]);
            continue;
        }
        const DialogFileScript& s = std::get<DialogFileScript>(entry);
        dialog->addScript(s.type.c_str());
        // The parameter calls name no script, so they come directly after their addScript(). All
        // three numbers are passed, but a string only when the file gave one.
        for (int k = 0; k < 3; ++k)
            dialog->addScriptParameter(k, s.i[k]);
        for (int k = 0; k < 3; ++k)
            if (s.s[k])
                dialog->addScriptParameter(k, s.s[k]->c_str());
    }
}

} // namespace

void S_Map::loadDialog(Object* object)
{
    if (!object)
        return;

    // The dialogs' folder by language: the French ones stand at the top.
    static const char* const DIALOG_FOLDERS[LN_COUNT] = {"scripts/dialogs/en/",
                                                         "scripts/dialogs/en/", "scripts/dialogs/"};
    const std::string file =
        std::string(DIALOG_FOLDERS[languageRow(_zarvel->getConfig()->language)]) + getSceneId() +
        ".dlg";
    irr::io::IFileSystem* fs = _device->getFileSystem();
    irr::io::IReadFile* in = fs->createAndOpenFile(file.c_str());
    if (!in)
        return;
    const long size = in->getSize();
    if (size < 0 || static_cast<unsigned long>(size) > DIALOG_FILE_MAX_SIZE) {
        log(file + " : not a dialog file (" + std::to_string(size) + " bytes)", true);
        in->drop();
        return;
    }
    std::vector<char> bytes(static_cast<std::size_t>(size));
    const irr::s32 got = size > 0 ? in->read(bytes.data(), static_cast<irr::u32>(size)) : 0;
    in->drop();
    // A read can return fewer bytes than asked for, or a negative count on failure. The buffer is
    // cut to what arrived, so the parser never sees the zero filling behind it.
    bytes.resize(static_cast<std::size_t>(std::max<irr::s32>(got, 0)));
    // The engine's reader, made safe against what its parser trusts.
    irr::io::IXMLReader* xml = createDialogReader(fs, bytes.data(), bytes.size());
    if (!xml)
        return;

    Item* item = itemOf(object);
    GameDialogState state(_game);
    const DialogFileResult result =
        readDialogFile(xml, widen(object->getName()), item != nullptr, state);
    xml->drop();

    // Errors do not stop the load: they are logged, and whatever could be read is still applied
    // below.
    for (const std::string& error : result.errors)
        log(file + " : " + error, true);
    if (result.itemName && item)
        item->name = result.itemName->substr(0, ITEM_TEXT_LENGTH);
    if (result.message)
        object->setMessage(result.message->c_str());
    if (result.dialogLoaded)
        fill(object->getDialog(false), result.dialog);
}
