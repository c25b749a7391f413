// The outfit selector (slot 5).
#pragma once

#include "menus/menu.h"

class OfSelectorMenu : public Menu {
public:
    explicit OfSelectorMenu(Zarvel* zarvel);
    ~OfSelectorMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;
};
