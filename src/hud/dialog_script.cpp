// The commands that a dialog file attaches to its pages: they run once the
// player has read their page, and each asks the scene to re-read its dialogs
// so that the conversation reflects what the command changed.
#include "hud/dialog.h"

#include "ai/aimanager.h"
#include "ai/object_npc.h"
#include "core/game.h"
#include "core/langtext.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scene.h"
#include "scene/scenehandler.h"

#include <cwchar>
#include <string>

namespace {

// The messages of the commands, by key.
const LangText OBTAINED_POINTS = {L"Obtained : %i pts.", L"Obtenu : %i pts."};
const LangText OBTAINED_ITEM = {L"Obtained : %ls.", L"Obtenu : %ls."};
const LangText REMOVED_ITEM = {L"Removed : %ls.", L"Retir\u00e9 : %ls."};

const float SCRIPT_MESSAGE_TIME = 5000.0f;

void showMessage(Game* game, const std::wstring& text)
{
    if (game->getHUD())
        game->getHUD()->drawMessage(text.c_str(), SCRIPT_MESSAGE_TIME);
}

void run(const PageScript& script, Game* game, bool french)
{
    const std::string& type = script.type;
    ProgressManager* progress = game->getProgressManager();
    Inventory* inventory = game->getInventory();

    if (type == "addPoints") {
        if (progress)
            progress->addPoints(script.iParam[0]);
        wchar_t text[50];
        std::swprintf(text, 50, OBTAINED_POINTS.get(french), script.iParam[0]);
        showMessage(game, text);
    } else if (type == "remPoints") {
        if (progress)
            progress->remPoints(script.iParam[0]);
    } else if (type == "addHpToPlayer") {
        if (game->getPlayer())
            game->getPlayer()->addHp(script.iParam[0]);
    } else if (type == "addQuest") {
        if (progress)
            progress->addQuest(script.iParam[0]);
    } else if (type == "setQuest") {
        if (!progress)
            return;
        Quest* quest = progress->getQuest(script.iParam[0], false);
        if (!quest)
            return;
        if (script.cParam[0] == L"status") {
            quest->status = script.iParam[1];
        } else if (script.cParam[0] == L"var") {
            // A variable number outside the quest's eight is refused.
            const int index = script.iParam[1];
            if (index >= 0 && index < Quest::VAR_COUNT)
                quest->var[index] = script.iParam[2];
        }
    } else if (type == "addItem") {
        if (inventory)
            inventory->addItem(narrow(script.cParam[0].c_str()).c_str(), script.cParam[1].c_str(),
                               narrow(script.cParam[2].c_str()).c_str());
        wchar_t text[200];
        std::swprintf(text, 200, OBTAINED_ITEM.get(french), script.cParam[1].c_str());
        showMessage(game, text);
    } else if (type == "remItem") {
        if (inventory)
            inventory->remItem(narrow(script.cParam[0].c_str()).c_str());
        wchar_t text[200];
        std::swprintf(text, 200, REMOVED_ITEM.get(french), script.cParam[1].c_str());
        showMessage(game, text);
    }
    // "reloadDialog" and unknown words only ask for the re-read.
}

// "setScared" and "setHostile": the characters who own this dialog flee, or
// turn on the hero. An owner without an AI routine is left alone.
void setMood(const std::string& type, Dialog* dialog, Game* game)
{
    SceneHandler* handler = game->getSceneHandler();
    Scene* scene = handler ? handler->getScene() : nullptr;
    AIManager* ai = game->getAIManager();
    if (!scene || !ai)
        return;
    for (Object* o : *scene->getObject()) {
        auto* npc = dynamic_cast<object::NPC*>(o);
        if (!npc || o->getDialog(true) != dialog || npc->getRoutineId() == -1 ||
            !ai->findRoutine(npc->getRoutineId()))
            continue;
        Routine* r = ai->getPointerToRoutine(npc->getRoutineId());
        if (type == "setScared") {
            r->state = AS_SCARED;
        } else {
            r->behavior = BH_HOSTILE;
            r->state = AS_ALERT;
        }
    }
}

} // namespace

void Dialog::handle_script()
{
    Dialog& dialog = *this;
    Zarvel* zarvel = _zarvel;
    Game* game = zarvel ? zarvel->getGame() : nullptr;
    if (!game)
        return;
    const bool french = frenchLanguage(zarvel);
    SceneHandler* handler = game->getSceneHandler();

    const std::vector<PageScript>& scripts = dialog.getScripts();
    for (std::size_t i = 0; i < dialog.getPageCount(); ++i) {
        Page* page = dialog.getPage(static_cast<unsigned int>(i));
        // A page seen unread (a re-read rebuilt it, or a level script cleared
        // its mark) may fire again once read again, whether or not the scene
        // serves the re-read.
        if (!page->read) {
            page->scriptsRan = false;
            continue;
        }
        if (page->scriptsRan)
            continue;
        bool fired = false;
        // Index-based: a script may change the quest or the items, but never
        // this dialog's lists.
        for (std::size_t s = 0; s < scripts.size(); ++s) {
            if (scripts[s].execPage != static_cast<int>(i))
                continue;
            fired = true;
            if (scripts[s].type == "setScared" || scripts[s].type == "setHostile")
                setMood(scripts[s].type, this, game);
            else
                run(scripts[s], game, french);
            if (Scene* scene = handler ? handler->getScene() : nullptr)
                scene->reloadDialog();
        }
        // A page without scripts keeps no record: there is nothing to repeat.
        if (fired)
            page->scriptsRan = true;
    }
}
