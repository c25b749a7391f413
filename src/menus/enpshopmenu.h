// The equipment and powers shop (slot 7).
#pragma once

#include "menus/menu.h"

class EnPShopMenu : public Menu {
public:
    explicit EnPShopMenu(Zarvel* zarvel);
    ~EnPShopMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;
};
