// The level-script step of every map level and cut-scene: the realm script
// by scene id, then the rules that any map's named objects follow.
#include "scene/s_map.h"

#include "core/game.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/savesystem.h"
#include "core/zarvel.h"
#include "hud/dialog.h"
#include "hud/hudmanager.h"
#include "objects/object.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scripts/realmscripts.h"

#include <cstring>

namespace {

// The selector terminals and the menus they open.
struct Selector {
    const char* object;
    const char* menu;
};
const Selector SELECTORS[] = {
    {"enpselector", "enp_selector"},
    {"ofselector", "outfit_selector"},
    {"wselector", "weapon_selector"},
};

const float SELECTOR_REARM_TIME = 500.0f;

} // namespace

void S_Map::script()
{
    // A realm whose script is not written yet runs nothing, as "kan_"
    // never does.
    if (const RealmScript* realm = findRealmScript(_sceneId))
        if (realm->run)
            (this->*realm->run)();

    // Named objects: the first keyword in the name decides.
    for (std::size_t i = 0; i < _object.size(); ++i) {
        Object* o = _object[i];
        const char* name = o->getName();
        if (std::strstr(name, "fall")) {
            if (o->getTrigger())
                _player->remHp(999, true, true);
        } else if (std::strstr(name, "checkpoint")) {
            if (o->getTrigger())
                _zarvel->getSaveSystem()->saveCheckPoint();
        } else if (std::strstr(name, "hintdialog")) {
            if (_inv->getOutfit() != OF_TRAINING || !o->getTrigger() || o->getKilled())
                continue;
            _game->getHUD()->setDrawInfo(true);
            Dialog* dialog = o->getDialog(false);
            if (_player->getGState() == STA_C_NORMAL && _player->getState(STA_ASK_INFO) &&
                !dialog->getActive()) {
                dialog->start(0);
                // A registered hint is given once and stays gone.
                if (_pmgr->getIfInReg(name, false))
                    o->kill();
            }
        }
    }

    _menuTimer -= _zarvel->getDeltaTime();

    for (const Selector& selector : SELECTORS) {
        Object* terminal = object(selector.object, true);
        if (terminal && terminal->getTrigger()) {
            _menuTimer = SELECTOR_REARM_TIME;
            terminal->setActive(false);
            _game->setMenu(selector.menu);
        }
    }

    // The "save0" terminal of the maps (not "arc_home", whose script keeps
    // its own): every reading of its page 2 saves once.
    if (std::strcmp(_sceneId, "arc_home") != 0) {
        Object* terminal = object("save0", true);
        if (terminal && terminal->getDialog(false)->getPage(2)->read) {
            _zarvel->getSaveSystem()->saveData(false);
            terminal->getDialog(false)->getPage(2)->read = false;
        }
    }

    // A terminal stays off for the first half second of play after its
    // menu, so that the hero still standing at it does not reopen it.
    if (_menuTimer <= 0) {
        for (const Selector& selector : SELECTORS) {
            Object* terminal = object(selector.object, false);
            terminal->setActive(true);
            terminal->resetTrigger();
        }
    }

    _load = true;
}
