// The weapon selector (slot 2): which bought weapons go into the slots.
#pragma once

#include "menus/menu.h"

class WSelectorMenu : public Menu {
public:
    explicit WSelectorMenu(Zarvel* zarvel);
    ~WSelectorMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;
};
