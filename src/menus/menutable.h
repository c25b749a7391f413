// The in-game menus, by the keyword that opens one. A menu has its own files
// and one row in the table of menutable.cpp; nothing else changes to add
// one. The game creates, loads and deletes them in the table's order, and
// the first row is the menu any other keyword opens.
#pragma once

#include <cstddef>

class Menu;
class Zarvel;

struct MenuRow {
    // As a level script or a terminal asks for it: "pause", "bank", ...
    const char* keyword;
    // As the creation log names it.
    const char* className;
    Menu* (*create)(Zarvel*);
};

std::size_t menuCount();
// Row i of the table, i below menuCount().
const MenuRow& menuRow(std::size_t i);
// The row of the keyword (compared exactly), or -1 for none or null.
int findMenu(const char* keyword);
