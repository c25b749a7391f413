#include "menus/ofselectormenu.h"

OfSelectorMenu::OfSelectorMenu(Zarvel* zarvel) : Menu(zarvel)
{
}

OfSelectorMenu::~OfSelectorMenu() = default;

// The screen itself is not built yet: it shows nothing and ignores input.
void OfSelectorMenu::load()
{
}

void OfSelectorMenu::draw()
{
}

void OfSelectorMenu::handle_event(int event)
{
}
