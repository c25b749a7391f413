// The mission list (slot 3).
#pragma once

#include "menus/menu.h"

class MissionMenu : public Menu {
public:
    explicit MissionMenu(Zarvel* zarvel);
    ~MissionMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;
};
