#include "menus/enpshopmenu.h"

EnPShopMenu::EnPShopMenu(Zarvel* zarvel) : Menu(zarvel)
{
}

EnPShopMenu::~EnPShopMenu() = default;

// The screen itself is not built yet: it shows nothing and ignores input.
void EnPShopMenu::load()
{
}

void EnPShopMenu::draw()
{
}

void EnPShopMenu::handle_event(int event)
{
}
