// The pause menu (slot 0): resume, back to the hub, quit.
#pragma once

#include "menus/menu.h"

class IGMenu : public Menu {
public:
    explicit IGMenu(Zarvel* zarvel);
    ~IGMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;
};
