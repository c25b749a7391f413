#include "menus/igmenu.h"

IGMenu::IGMenu(Zarvel* zarvel) : Menu(zarvel)
{
}

IGMenu::~IGMenu() = default;

// The screen itself is not built yet: it shows nothing and ignores input.
void IGMenu::load()
{
}

void IGMenu::draw()
{
}

void IGMenu::handle_event(int event)
{
}
