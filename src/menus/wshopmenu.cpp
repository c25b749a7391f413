#include "menus/wshopmenu.h"

WShopMenu::WShopMenu(Zarvel* zarvel) : Menu(zarvel)
{
}

WShopMenu::~WShopMenu() = default;

// The screen itself is not built yet: it shows nothing and ignores input.
void WShopMenu::load()
{
}

void WShopMenu::draw()
{
}

void WShopMenu::handle_event(int event)
{
}
