#include "menus/ofshopmenu.h"

OfShopMenu::OfShopMenu(Zarvel* zarvel) : Menu(zarvel)
{
}

OfShopMenu::~OfShopMenu() = default;

// The screen itself is not built yet: it shows nothing and ignores input.
void OfShopMenu::load()
{
}

void OfShopMenu::draw()
{
}

void OfShopMenu::handle_event(int event)
{
}
