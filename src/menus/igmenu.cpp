/*
 * Draws the pause box and its confirmations, and turns clicks into resuming, quitting or a return
 * to the hub. _state selects the screen and also tells what a Yes answers, so each way out of a
 * confirmation puts it back to IMS_PAUSE. Resuming closes the menu at once, whereas the return
 * loads the auto-save and keeps the box on screen until draw() finds that the trip has arrived.
 */
#include "menus/igmenu.h"

#include "core/game.h"
#include "core/savesystem.h"
#include "core/zarvel.h"
#include "scene/scenehandler.h"

#include <cstring>

using namespace irr;

namespace {

// The only label particular to this box; the others are shared menu texts.
const MenuText RESUME = {L"Resume", L"Reprendre"};

// Scenes in which the way back is never offered: the hub itself, the
// training realm and the opening house.
const char* const NO_RETURN_SCENES[] = {"arc_", "tra_", "sur_sghouse"};

} // namespace

IGMenu::IGMenu(Zarvel* zarvel) : Menu(zarvel)
{
}

IGMenu::~IGMenu() = default;

// Nothing of the pause menu depends on the scene.
void IGMenu::load()
{
}

bool IGMenu::offersReturn() const
{
    // Asks for the auto-save, the same record that loadData(true) brings back after the
    // confirmation.
    const std::string save = _zarvel->getSaveSystem()->getFileName(true);
    if (save.empty() || !_device->getFileSystem()->existFile(save.c_str()))
        return false;
    const char* scene = _zarvel->getGame()->getSceneHandler()->getSceneId();
    // The parts are searched anywhere in the scene's name, not just at its start: "arc_training"
    // is excluded through "arc_".
    for (const char* part : NO_RETURN_SCENES)
        if (std::strstr(scene, part))
            return false;
    return true;
}

void IGMenu::draw()
{
    beginFrame();
    if (_state == IMS_PAUSE)
        drawPauseBox();
    else
        drawConfirmBox(text(MENU_TEXT_YES), IMI_YES_B, text(MENU_TEXT_NO), IMI_NO_B);

    // The trip to the auto-save's scene keeps the box up until it arrives.
    if (arrived())
        _zarvel->getGame()->setState(GS_PLAY);
}

void IGMenu::drawPauseBox()
{
    const int cx = width / 2;
    const int cy = height / 2;
    // Evaluated again each frame, so the button appears or goes with the file and the scene; the
    // result is kept so that frame and button agree within a frame.
    const bool back = offersReturn();
    // The frame leaves 15 pixels under its last row either way: it ends at cy + 55 below buttons
    // ending at cy + 40, or at cy + 105 below the one ending at cy + 90.
    drawButton(core::position2di(cx - 175, cy - 55), core::dimension2di(350, back ? 160 : 110),
               nullptr, MENU_FRAME_ID, true);
    drawText(L"Pause", core::recti(cx - 50, cy - 50, cx + 50, cy - 10));
    const core::dimension2di size(150, 40);
    drawButton(core::position2di(cx - 155, cy), size, text(RESUME), IMI_QMENU_B, true);
    drawButton(core::position2di(cx + 5, cy), size, text(MENU_TEXT_QUIT), IMI_QGAME_B, true);
    if (back)
        drawButton(core::position2di(cx - 155, cy + 50), core::dimension2di(310, 40),
                   text(MENU_TEXT_BACK_TO_HUB), IMI_VUDIDOVE_B, true);
}

void IGMenu::handle_event(int event)
{
    Game* game = _zarvel->getGame();
    // Handled ahead of the clicks because it needs no active button. Without the reset, the next
    // pause would open on the question left unanswered.
    if (event == EVT_ESCAPE_PRESSED) {
        // The pause key again: straight back to play, from any screen.
        _state = IMS_PAUSE;
        close();
        return;
    }
    if (event != EVT_MOUSE_CLICKED)
        return;

    switch (_activeButton) {
    case IMI_QMENU_B:
        game->playClick(0);
        // Resume is drawn only on the pause screen, so _state needs no reset here.
        close();
        break;
    case IMI_VUDIDOVE_B:
        game->playClick(0);
        _state = IMS_CONFIRM_HUB;
        break;
    case IMI_QGAME_B:
        game->playClick(0);
        _state = IMS_CONFIRM_QUIT;
        break;
    case IMI_YES_B:
        game->playClick(0);
        // Only a confirmation has a Yes button, and the state it was drawn for decides between
        // loading and quitting. The reset follows, since it would erase that information.
        if (_state == IMS_CONFIRM_HUB)
            _zarvel->getSaveSystem()->loadData(true);
        else if (_state == IMS_CONFIRM_QUIT)
            _zarvel->setRun(false, false);
        _state = IMS_PAUSE;
        break;
    case IMI_NO_B:
        game->playClick(0);
        _state = IMS_PAUSE;
        break;
    default:
        break;
    }
}
