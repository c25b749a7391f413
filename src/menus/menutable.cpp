/*
 * Maps a keyword to a menu class: findMenu gives the index of a row, menuRow the row itself, and
 * the function in its last column builds the menu.
 */
#include "menus/menutable.h"

#include "menus/bankmenu.h"
#include "menus/computermenu.h"
#include "menus/enpselectormenu.h"
#include "menus/enpshopmenu.h"
#include "menus/igmenu.h"
#include "menus/missionmenu.h"
#include "menus/ofselectormenu.h"
#include "menus/ofshopmenu.h"
#include "menus/trainingmenu.h"
#include "menus/wselectormenu.h"
#include "menus/wshopmenu.h"

#include <cstring>
#include <iterator>

namespace {

// Gives each class a function of one shared type, whose address a row can hold. The object is
// allocated with new and handed to the caller.
template <class T>
Menu* create(Zarvel* zarvel)
{
    return new T(zarvel);
}

const MenuRow MENUS[] = {
    {"pause", "IGMenu", create<IGMenu>},
    {"weapon_shop", "WShopMenu", create<WShopMenu>},
    {"weapon_selector", "WSelectorMenu", create<WSelectorMenu>},
    {"mission", "MissionMenu", create<MissionMenu>},
    {"outfit_shop", "OfShopMenu", create<OfShopMenu>},
    {"outfit_selector", "OfSelectorMenu", create<OfSelectorMenu>},
    {"bank", "BankMenu", create<BankMenu>},
    {"enp_shop", "EnPShopMenu", create<EnPShopMenu>},
    {"enp_selector", "EnPSelectorMenu", create<EnPSelectorMenu>},
    {"training", "TrainingMenu", create<TrainingMenu>},
    {"computer", "ComputerMenu", create<ComputerMenu>},
};

} // namespace

std::size_t menuCount()
{
    return std::size(MENUS);
}

const MenuRow& menuRow(std::size_t i)
{
    // i must be below menuCount(), so a -1 from findMenu has to be ruled out first.
    return MENUS[i];
}

int findMenu(const char* keyword)
{
    if (!keyword)
        return -1;
    // The first match wins, so keywords must be unique. Case counts: "bank" gives 6, "Bank" gives
    // -1.
    for (std::size_t i = 0; i < std::size(MENUS); ++i)
        if (std::strcmp(keyword, MENUS[i].keyword) == 0)
            return static_cast<int>(i);
    return -1;
}
