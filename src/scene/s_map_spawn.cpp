// Spawn conditions: whether an entity of the entity file is built on this
// visit, by the state of the campaign and of the game.
#include "scene/s_map.h"

#include "ai/aimanager.h"
#include "core/game.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/mapfile.h"
#include "scene/scenehandler.h"

namespace {

// The running game as the conditions read it. A module that is missing
// reads as its fresh state.
class GameFacts : public mapfile::ConditionFacts {
public:
    // Both pointers are borrowed and may be null; the answers test them before use.
    GameFacts(Game* game, Player* player) : _game(game), _player(player) {}

    int questStatus(int id) override
    {
        const Quest* q = quest(id);
        return q ? q->status : 0;
    }
    // The index is checked before the array is read: 0 to VAR_COUNT - 1 gives the variable,
    // anything else gives 0, as does a quest that is not found.
    int questVar(int id, int index) override
    {
        const Quest* q = quest(id);
        return q && index >= 0 && index < Quest::VAR_COUNT ? q->var[index] : 0;
    }
    int masterRandom(int index) override
    {
        SceneHandler* sh = _game ? _game->getSceneHandler() : nullptr;
        return sh ? sh->getMasterRandom(index) : -1;
    }
    float playTime() override
    {
        SceneHandler* sh = _game ? _game->getSceneHandler() : nullptr;
        return sh ? sh->getPlayTime() : 0.0f;
    }
    std::string lastSceneId() override
    {
        SceneHandler* sh = _game ? _game->getSceneHandler() : nullptr;
        return sh ? sh->getLastSceneId() : "null";
    }
    bool hasItem(const std::string& id) override
    {
        Inventory* inv = _game ? _game->getInventory() : nullptr;
        return inv && inv->getItem(id.c_str());
    }
    bool cinematicMode() override { return _player && _player->getCinematicMode(); }
    // Without a progress manager everybody counts as alive, since there is no record of a death.
    bool isAlive(const std::string& name) override
    {
        ProgressManager* pmgr = _game ? _game->getProgressManager() : nullptr;
        return !pmgr || pmgr->getIfAlive(name.c_str());
    }
    float alarm() override
    {
        AIManager* ai = _game ? _game->getAIManager() : nullptr;
        return ai ? ai->getAlarm() : -1.0f;
    }
    // The :: picks the global function; without it the method would call itself without end.
    int random(int min, int max) override { return ::random(min, max); }

private:
    const Quest* quest(int id)
    {
        ProgressManager* pmgr = _game ? _game->getProgressManager() : nullptr;
        return pmgr ? pmgr->getQuest(id, false) : nullptr;
    }

    Game* _game;
    Player* _player;
};

} // namespace

// Parses the line into a condition and evaluates it against a GameFacts made for this one call, so
// the answer follows the state of the game at the moment of the call. A null line means no
// condition, and the entity is built.
bool S_Map::spawnCondition(const char* line)
{
    if (!line)
        return true;
    GameFacts facts(_game, _player);
    return mapfile::evaluateCondition(mapfile::parseCondition(line), facts);
}
