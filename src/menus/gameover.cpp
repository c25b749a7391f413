/*
 * Offers the ways on after the hero's death, with one set of buttons for a training run, one while
 * lives are left and one without. draw() picks the set each frame, and handle_event() acts on the
 * active button, either at once or after a confirmation kept in _state. A choice that leads to a
 * scene only starts the trip; the screen stays up, deaf to further clicks, until draw() sees the
 * arrival and switches to play. load() has to run at each arrival, because the layout and the load
 * button rely on the _gotLives it sets.
 */
#include "menus/gameover.h"

#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/savesystem.h"
#include "core/zarvel.h"
#include "scene/scenehandler.h"
#include "player/player.h"

#include <cstdio>
#include <cstring>

using namespace irr;

namespace {

const MenuText CONTINUE = {L"Continue", L"Continuer"};
const MenuText LOAD = {L"Load game", L"Charger sauvegarde"};
const MenuText RESTART = {L"Restart", L"Recommencer"};
// The confirmation's answers read the same in both languages.
const wchar_t* const YES = L"Oui";
const wchar_t* const NO = L"Non";

const core::dimension2di BUTTON(350, 40);

} // namespace

GameOver::GameOver(Zarvel* zarvel) : Menu(zarvel), _gotLives(true)
{
}

GameOver::~GameOver() = default;

// The answer is kept instead of being asked again each frame. Continuing with one life left takes
// the count to 0 at once, yet the box keeps its three buttons until the next arrival.
void GameOver::load()
{
    // A save can carry any count: only a positive one leaves a life to
    // spend.
    _gotLives = _zarvel->getGame()->getProgressManager()->getLives() > 0;
}

bool GameOver::inTraining() const
{
    return _zarvel->getGame()->getProgressManager()->getQuest(1)->status >=
           GAMEOVER_TRAINING_STATUS;
}

bool GameOver::saveAvailable() const
{
    const std::string save = _zarvel->getSaveSystem()->getFileName(false);
    // An empty name means there is no file to look for, so the file system is not asked.
    return !save.empty() && _device->getFileSystem()->existFile(save.c_str());
}

void GameOver::draw()
{
    beginFrame(video::SColor(MENU_BLACK));
    if (_state == GOS_BOX)
        drawBox();
    else
        drawConfirmBox(YES, GOI_YES_B, NO, GOI_NO_B);

    // The trip a choice started keeps the screen up until it arrives.
    if (arrived())
        _zarvel->getGame()->setState(GS_PLAY);
}

void GameOver::drawBox()
{
    const int cx = width / 2;
    const int cy = height / 2;
    // Half of the button width, which centres the 350 pixel buttons in the 400 pixel frame.
    const int x = cx - 175;
    drawButton(core::position2di(cx - 200, cy - 105), core::dimension2di(400, 210), nullptr,
               MENU_FRAME_ID, true);
    drawText(L"Game Over...", core::recti(cx - 50, cy - 100, cx + 50, cy - 60));
    // Comes first because a training run ignores both lives and save files.
    if (inTraining()) {
        drawButton(core::position2di(x, cy - 25), BUTTON, text(RESTART), GOI_RESTART_B, true);
        drawButton(core::position2di(x, cy + 25), BUTTON, text(MENU_TEXT_BACK_TO_HUB),
                   GOI_VUDIDOVE_B, true);
    } else if (_gotLives) {
        // Before the first checkpoint there is nothing to continue from.
        drawChoice(cy - 50, text(CONTINUE), GOI_CONTINUE_B,
                   _zarvel->getSaveSystem()->hasCheckPoint());
        drawChoice(cy, text(LOAD), GOI_LOADSAVEDGAME_B, saveAvailable());
        drawButton(core::position2di(x, cy + 50), BUTTON, text(MENU_TEXT_QUIT), GOI_QUIT_B, true);
    } else {
        drawChoice(cy - 25, text(LOAD), GOI_LOADSAVEDGAME_B, saveAvailable());
        drawButton(core::position2di(x, cy + 25), BUTTON, text(MENU_TEXT_QUIT), GOI_QUIT_B, true);
    }
}

void GameOver::drawChoice(int y, const wchar_t* t, int id, bool available)
{
    const core::position2di p(width / 2 - 175, y);
    if (available) {
        drawButton(p, BUTTON, t, id, true);
        return;
    }
    // Drawn under the frame id, so the choice's own id never becomes active and handle_event()
    // needs no check of its own.
    drawButton(p, BUTTON, t, MENU_FRAME_ID, true);
    // Half-transparent black, so the text still shows through; it must follow the button to cover
    // it.
    _driver->draw2DRectangle(video::SColor(GAMEOVER_GREYED),
                             core::recti(p.X, p.Y, p.X + BUTTON.Width, p.Y + BUTTON.Height));
}

void GameOver::handle_event(int event)
{
    if (event != EVT_MOUSE_CLICKED)
        return;
    Game* game = _zarvel->getGame();
    // A choice is already on its way: a second click during the fade would
    // load twice or spend a second life.
    if (std::strcmp(game->getSceneId(), "null") != 0)
        return;

    switch (_activeButton) {
    case GOI_CONTINUE_B:
        game->playClick(0);
        // Forgotten before the checkpoint is loaded, as in the other ways out of this screen.
        game->getSceneHandler()->clearNPCState();
        // The life is spent only on a checkpoint actually restored.
        if (_zarvel->getSaveSystem()->loadCheckPoint() == 0 &&
            game->getProgressManager()->getLives() > 0)
            game->getProgressManager()->remLife();
        break;
    case GOI_LOADSAVEDGAME_B:
        game->playClick(0);
        // While Continue is still a choice, loading asks first; without lives it starts
        // immediately.
        if (_gotLives)
            _state = GOS_CONFIRM_LOAD;
        else
            loadSave();
        break;
    case GOI_QUIT_B:
        game->playClick(0);
        _state = GOS_CONFIRM_QUIT;
        break;
    case GOI_RESTART_B:
        restartTraining();
        break;
    case GOI_VUDIDOVE_B:
        leaveTraining();
        break;
    case GOI_YES_B:
        game->playClick(0);
        // Yes carries the same id for both questions, so the state must be read before it is reset
        // below.
        if (_state == GOS_CONFIRM_LOAD)
            loadSave();
        else if (_state == GOS_CONFIRM_QUIT)
            _zarvel->setRun(false, false);
        _state = GOS_BOX;
        break;
    case GOI_NO_B:
        game->playClick(0);
        _state = GOS_BOX;
        break;
    default:
        break;
    }
}

void GameOver::loadSave()
{
    _zarvel->getGame()->getSceneHandler()->clearNPCState();
    _zarvel->getSaveSystem()->loadData(false);
}

void GameOver::restartTraining()
{
    Game* game = _zarvel->getGame();
    ProgressManager* pmgr = game->getProgressManager();
    // Serves twice: a status of 9002 is the number of the quest describing the run, and less 9000
    // it gives 2, the run whose first map is loaded. A quest with that number must exist, as it is
    // used without a check.
    const int run = pmgr->getQuest(1)->status;
    // The hero is dead at this point and needs hit points before he is sent back into a scene.
    game->getPlayer()->addHp(999);
    game->getSceneHandler()->clearNPCState();
    pmgr->clearReg();
    const Quest* training = pmgr->getQuest(run);
    // A restarted run does not keep the points it had gathered: it starts with the quest's reward
    // if var[0] is 1, else with 0.
    pmgr->setScore(training->var[0] == 1 ? training->reward : 0);
    // The map name is a temporary string, so the pointer is valid only during this call.
    game->setDestination(trainingFirstMap(run - GAMEOVER_TRAINING_STATUS).c_str(), "mstart", 1);
}

void GameOver::leaveTraining()
{
    Game* game = _zarvel->getGame();
    // Unlike a restart, this ends the run for good: arcade mode goes off and endOfTraining() is
    // called before the trip to the hub.
    game->setArcadeMode(false);
    game->getPlayer()->addHp(999);
    game->getSceneHandler()->clearNPCState();
    game->getProgressManager()->endOfTraining(true);
    game->setDestination("arc_training", "fromTB1", 1);
}
