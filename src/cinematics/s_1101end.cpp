#include "cinematics/s_1101end.h"

#include "ai/aimanager.h"
#include "ai/object_npc.h"
#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "hud/dialog.h"

using namespace irr;

namespace {

const int QUEST_COUPLE = 1003;
const int QUEST_BOY = 1101;
// The parents made it up: both are home.
const int COUPLE_TOGETHER = 3;
// The boy's quest: home with both parents, or home alone.
const int BOY_HOME_WITH_PARENTS = 3;
const int BOY_HOME_ALONE = 5;

const float TALK_DELAY = 500.0f;
const float HEADS_TURN_AFTER = 1000.0f;

} // namespace

S_1101End::S_1101End(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("tei_higgate_h1");
}

void S_1101End::load()
{
    load_cinematic();
    // The hero stays far below the house, out of sight.
    setStartPosition(core::vector3df(0, -1000, 0), core::vector3df(0, 0, 0));
    addCamera(core::vector3df(144, 96, 76), core::vector3df(-24, 32, 0));
    setCamera(0);
}

void S_1101End::draw()
{
    draw_cinematic();
    // The house's characters keep their routines during the talk.
    if (_game && _game->getAIManager())
        _game->getAIManager()->draw();

    switch (_s) {
    case 0:
        updateTimer();
        if (checkTimer(TALK_DELAY))
            dialog("dialog0")->start(0);
        break;
    case 1: {
        updateTimer();
        const bool together = _pmgr->getQuest(QUEST_COUPLE, false)->status == COUPLE_TOGETHER;
        if (together && _t > HEADS_TURN_AFTER) {
            auto* boy = dynamic_cast<object::NPC*>(object("cine0"));
            if (boy && boy->getNode()) {
                for (const char* parent : {"tei_husband_bl", "tei_wife_bl"})
                    if (auto* npc = dynamic_cast<object::NPC*>(object(parent)))
                        npc->headFaceNode(boy->getNode());
            }
        }
        if (!dialog("dialog0")->getActive()) {
            _pmgr->getQuest(QUEST_BOY, false)->status =
                together ? BOY_HOME_WITH_PARENTS : BOY_HOME_ALONE;
            if (_game)
                _game->setDestination("tei_higgate_h1", "tei_higgate", 1);
        }
        break;
    }
    default:
        break;
    }
}
