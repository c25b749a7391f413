#include "menus/missionmenu.h"

MissionMenu::MissionMenu(Zarvel* zarvel) : Menu(zarvel)
{
}

MissionMenu::~MissionMenu() = default;

// The screen itself is not built yet: it shows nothing and ignores input.
void MissionMenu::load()
{
}

void MissionMenu::draw()
{
}

void MissionMenu::handle_event(int event)
{
}
