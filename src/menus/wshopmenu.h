// The weapon shop (slot 1).
#pragma once

#include "menus/menu.h"

class WShopMenu : public Menu {
public:
    explicit WShopMenu(Zarvel* zarvel);
    ~WShopMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;
};
