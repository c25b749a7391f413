#include "menus/bankmenu.h"

BankMenu::BankMenu(Zarvel* zarvel) : Menu(zarvel)
{
}

BankMenu::~BankMenu() = default;

// The screen itself is not built yet: it shows nothing and ignores input.
void BankMenu::load()
{
}

void BankMenu::draw()
{
}

void BankMenu::handle_event(int event)
{
}
