#include "menus/wselectormenu.h"

WSelectorMenu::WSelectorMenu(Zarvel* zarvel) : Menu(zarvel)
{
}

WSelectorMenu::~WSelectorMenu() = default;

// The screen itself is not built yet: it shows nothing and ignores input.
void WSelectorMenu::load()
{
}

void WSelectorMenu::draw()
{
}

void WSelectorMenu::handle_event(int event)
{
}
