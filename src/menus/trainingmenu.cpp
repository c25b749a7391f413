#include "menus/trainingmenu.h"

TrainingMenu::TrainingMenu(Zarvel* zarvel) : Menu(zarvel)
{
}

TrainingMenu::~TrainingMenu() = default;

// The screen itself is not built yet: it shows nothing and ignores input.
void TrainingMenu::load()
{
}

void TrainingMenu::draw()
{
}

void TrainingMenu::handle_event(int event)
{
}
