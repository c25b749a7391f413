// The training runs (slot 9) with their high-score tables.
#pragma once

#include "menus/menu.h"

class TrainingMenu : public Menu {
public:
    explicit TrainingMenu(Zarvel* zarvel);
    ~TrainingMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;
};
