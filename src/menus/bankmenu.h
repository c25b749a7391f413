// The bank (slot 6, "bank"): moves points between the score the hero
// carries and his account, an amount dialled digit by digit or everything.
#pragma once

#include "menus/menu.h"

#include <array>

enum BANKMENU_ID {
    BMI_TAKE_B = 101,
    BMI_GIVE_B,
    BMI_MORE0_B, // .. BMI_MORE6_B = 109: "+" above digit 0 (units) .. 6
    BMI_MORE6_B = 109,
    BMI_LESS0_B, // .. BMI_LESS6_B = 116: "-" below digit 0 .. 6
    BMI_LESS6_B = 116,
    BMI_ALL_B,
    BMI_CANCEL_B,
    BMI_VALID_B,
    BMI_QMENU_B,
    BMI_COUNT
};

// Screens of the bank, in Menu::_state.
enum { BANK_CHOICE = 0, BANK_DEPOSIT = 1, BANK_WITHDRAW = 2 };
const int BANK_DIGITS = 7;

class BankMenu : public Menu {
public:
    explicit BankMenu(Zarvel* zarvel);
    ~BankMenu() override;

    void load() override;
    void draw() override;
    void handle_event(int event) override;

    // The dialled amount.
    int amount() const;

private:
    void drawTransfer();
    // Back to the choice with every digit at 0.
    void reset();
    // What the current screen moves points from.
    int balance() const;

    std::array<int, BANK_DIGITS> _dAmount;
};
