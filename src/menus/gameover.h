// The game-over screen, shown on black after the hero's death. The game
// owns it apart from the eleven in-game menus and never opens it by keyword.
// In a training run it offers to restart the run or to go back to the hub;
// otherwise to continue from the checkpoint at the cost of a life, to load
// the slot's save and to quit.
#pragma once

#include "menus/menu.h"

enum GAMEOVER_ID {
    GOI_CONTINUE_B = 201,
    GOI_LOADSAVEDGAME_B,
    GOI_QUIT_B,
    GOI_RESTART_B,
    GOI_VUDIDOVE_B,
    GOI_YES_B,
    GOI_NO_B,
    GOI_COUNT
};

// The game-over screen's screens.
enum GAMEOVER_STATE { GOS_BOX = 0, GOS_CONFIRM_LOAD, GOS_CONFIRM_QUIT };

// Quest 1's status from this value up is a training run (9000 + run).
const int GAMEOVER_TRAINING_STATUS = 9000;
// What hides the load button when there is no save to load.
const irr::u32 GAMEOVER_GREYED = 0x80000000;

class GameOver : public Menu {
public:
    explicit GameOver(Zarvel* zarvel);
    ~GameOver() override;

    // At every scene arrival: whether the hero has lives left here.
    void load() override;
    void draw() override;
    void handle_event(int event) override;

    int getState() const { return _state; }
    int getActiveButton() const { return _activeButton; }
    bool getGotLives() const { return _gotLives; }

private:
    bool inTraining() const;
    bool saveAvailable() const;
    void drawBox();
    // A button of the box at y; without what it needs (a save file, a
    // checkpoint) it is drawn greyed out and cannot act.
    void drawChoice(int y, const wchar_t* t, int id, bool available);
    void restartTraining();
    void leaveTraining();
    void loadSave();

    // The hero had lives left at the arrival in the current scene.
    bool _gotLives;
};
