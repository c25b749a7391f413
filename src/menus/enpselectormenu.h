// The equipment and power selector (slot 8).
#pragma once

#include "menus/menu.h"

class EnPSelectorMenu : public Menu {
public:
    explicit EnPSelectorMenu(Zarvel* zarvel);
    ~EnPSelectorMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;
};
