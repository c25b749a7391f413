#include "menus/gameover.h"

GameOver::GameOver(Zarvel* zarvel)
    : Menu(zarvel), _gotLives(true)
{
}

GameOver::~GameOver() = default;

// The screen itself is not built yet: it shows nothing and ignores input.
void GameOver::load()
{
}

void GameOver::draw()
{
}

void GameOver::handle_event(int event)
{
}
