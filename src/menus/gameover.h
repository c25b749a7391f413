// The game-over screen, shown on black after the hero's death. The game
// owns it apart from the eleven in-game menus and never opens it by keyword.
#pragma once

#include "menus/menu.h"

class GameOver : public Menu {
public:
    explicit GameOver(Zarvel* zarvel);
    ~GameOver() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;

private:
    // The hero had lives left at the arrival in the current scene.
    bool _gotLives;
};
