// The outfit shop (slot 4).
#pragma once

#include "menus/menu.h"

class OfShopMenu : public Menu {
public:
    explicit OfShopMenu(Zarvel* zarvel);
    ~OfShopMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;
};
