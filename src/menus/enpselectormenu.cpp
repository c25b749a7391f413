#include "menus/enpselectormenu.h"

EnPSelectorMenu::EnPSelectorMenu(Zarvel* zarvel) : Menu(zarvel)
{
}

EnPSelectorMenu::~EnPSelectorMenu() = default;

// The screen itself is not built yet: it shows nothing and ignores input.
void EnPSelectorMenu::load()
{
}

void EnPSelectorMenu::draw()
{
}

void EnPSelectorMenu::handle_event(int event)
{
}
