/*
 * Shows either the choice screen or the transfer screen, and moves points between the score and
 * the account held by ProgressManager. Drawing puts button ids on screen, handle_event() turns a
 * clicked id into a change of _dAmount or _state, and the next draw() shows the result. _state
 * also tells which side the points come from, so balance() and both transfers depend on it. A
 * transfer takes a value from one side and gives the same value to the other, and reset() has to
 * come after it, since it clears both the state and the digits.
 */
#include "menus/bankmenu.h"

#include "core/game.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "menus/menukit.h"

#include <algorithm>

using namespace irr;

namespace {

// The texts of the bank, by key.
const MenuText TITLE = {L"BANK", L"BANQUE"};
const MenuText POSSESSED = {L"Possessed : %i Pts", L"Possédés : %i Pts"};
const MenuText ACCOUNT = {L"Account : %i Pts", L"Compte : %i Pts"};
const MenuText DEPOSIT_BUTTON = {L"Deposit", L"Déposer"};
const MenuText WITHDRAW_BUTTON = {L"Withdraw", L"Retirer"};
const MenuText ALL = {L"All of it !", L"Tout !"};
const MenuText DEPOSIT = {L"Deposit", L"Dépôt"};
const MenuText WITHDRAW = {L"Withdraw", L"Retrait"};
// English asks the same for both.
const MenuText DEPOSIT_QUESTION = {L"How much ?", L"Déposer combien ?"};
const MenuText WITHDRAW_QUESTION = {L"How much ?", L"Retirer combien ?"};

} // namespace

// The braces set the digits to 0; a std::array of int is otherwise left with indeterminate values,
// which amount() would add up.
BankMenu::BankMenu(Zarvel* zarvel) : Menu(zarvel), _dAmount{}
{
}

BankMenu::~BankMenu() = default;

void BankMenu::load()
{
}

int BankMenu::amount() const
{
    int value = 0;
    // Goes from the highest digit down to the units at index 0: {5, 2, 0, 0, 0, 0, 0} gives 25.
    // Seven digits reach at most 9999999, which fits an int.
    for (int i = BANK_DIGITS - 1; i >= 0; --i)
        value = value * 10 + _dAmount[static_cast<size_t>(i)];
    return value;
}

int BankMenu::balance() const
{
    ProgressManager* pmgr = _zarvel->getGame()->getProgressManager();
    // Any state but BANK_DEPOSIT gives the account, BANK_CHOICE included, so the result only means
    // something on a transfer screen.
    return _state == BANK_DEPOSIT ? pmgr->getScore() : pmgr->getAccount();
}

void BankMenu::reset()
{
    _state = BANK_CHOICE;
    _dAmount.fill(0);
}

void BankMenu::draw()
{
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();
    ProgressManager* pmgr = _zarvel->getGame()->getProgressManager();

    beginFrame();
    drawCanvas(TITLE.get(fr), BMI_QMENU_B);
    drawMenuText(_font,
                 formatText(100, POSSESSED.get(fr), pmgr->getScore()).c_str(),
                 o + core::position2di(30, 698), MTA_LEFT_MIDDLE);
    drawMenuText(_font,
                 formatText(100, ACCOUNT.get(fr), pmgr->getAccount()).c_str(),
                 o + core::position2di(30, 728), MTA_LEFT_MIDDLE);

    if (_state == BANK_CHOICE) {
        drawButton(o + core::position2di(437, 339), core::dimension2di(150, 40),
                   DEPOSIT_BUTTON.get(fr), BMI_GIVE_B, true);
        drawButton(o + core::position2di(437, 389), core::dimension2di(150, 40),
                   WITHDRAW_BUTTON.get(fr), BMI_TAKE_B, true);
    } else {
        drawTransfer();
    }
}

void BankMenu::drawTransfer()
{
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();
    const core::dimension2di small(20, 20);
    const core::dimension2di button(150, 40);

    drawButton(o + core::position2di(212, 234), core::dimension2di(600, 300), nullptr,
               MENU_FRAME_ID, true);
    for (int i = 0; i < BANK_DIGITS; ++i) {
        // The units are on the right, as in a written number: digit 0 at x = 702, digit 6 at 702 -
        // 150 = 552.
        const int x = 702 - 25 * i;
        drawButton(o + core::position2di(x, 324), small, L"+", BMI_MORE0_B + i, false);
        drawMenuText(_font, formatText(10, L"%i", _dAmount[static_cast<size_t>(i)]).c_str(),
                     o + core::position2di(x + 10, 364), MTA_CENTRE);
        drawButton(o + core::position2di(x, 384), small, L"-", BMI_LESS0_B + i, false);
    }
    drawMenuText(_font, L"Pts", o + core::position2di(752, 364), MTA_CENTRE);

    // With nothing to move, the button shows an X and carries the frame id instead of BMI_ALL_B.
    if (balance() != 0)
        drawButton(o + core::position2di(242, 474), button, ALL.get(fr), BMI_ALL_B, true);
    else
        drawButton(o + core::position2di(242, 474), button, L"X", MENU_FRAME_ID, true);
    drawButton(o + core::position2di(472, 474), button, MENU_TEXT_CANCEL.get(fr), BMI_CANCEL_B,
               true);
    // In the same way, BMI_VALID_B is only on screen once an amount is dialled.
    if (amount() != 0)
        drawButton(o + core::position2di(632, 474), button, MENU_TEXT_CONFIRM.get(fr),
                   BMI_VALID_B, true);
    else
        drawButton(o + core::position2di(632, 474), button, L"X", MENU_FRAME_ID, true);

    const bool deposit = _state == BANK_DEPOSIT;
    drawMenuText(_font, (deposit ? DEPOSIT : WITHDRAW).get(fr), o + core::position2di(512, 264),
                 MTA_CENTRE);
    drawMenuText(_font, (deposit ? DEPOSIT_QUESTION : WITHDRAW_QUESTION).get(fr),
                 o + core::position2di(232, 364), MTA_LEFT_MIDDLE);
}

void BankMenu::handle_event(int event)
{
    // Leaving keeps the screen and the digits for the next visit.
    const int id = clickedButton(event);
    Game* game = _zarvel->getGame();
    ProgressManager* pmgr = progress();

    if (id >= BMI_MORE0_B && id <= BMI_MORE6_B) {
        game->playClick(0);
        int& digit = _dAmount[static_cast<size_t>(id - BMI_MORE0_B)];
        // There is no carry into the next digit: a 9 stays a 9.
        if (digit < 9) {
            // The digit is raised first and taken back if the total passes the balance. With 25
            // dialled and 30 available, one more ten would make 35, so the tens return to 2.
            ++digit;
            if ((_state == BANK_DEPOSIT || _state == BANK_WITHDRAW) && amount() > balance())
                --digit;
        }
        return;
    }
    if (id >= BMI_LESS0_B && id <= BMI_LESS6_B) {
        game->playClick(0);
        // Lowering a digit only shrinks the total, so 0 is the one limit to check.
        int& digit = _dAmount[static_cast<size_t>(id - BMI_LESS0_B)];
        if (digit > 0)
            --digit;
        return;
    }
    switch (id) {
    case BMI_GIVE_B:
        game->playClick(0);
        _state = BANK_DEPOSIT;
        break;
    case BMI_TAKE_B:
        game->playClick(0);
        _state = BANK_WITHDRAW;
        break;
    case BMI_ALL_B: {
        game->playClick(2);
        if (_state == BANK_DEPOSIT) {
            // Read before the removal, so that both calls get the same value. The digits play no
            // part here, so this can move more than the 9999999 that can be dialled.
            const int all = pmgr->getScore();
            pmgr->remPoints(all);
            pmgr->addPointsToAccount(all);
        } else if (_state == BANK_WITHDRAW) {
            const int all = pmgr->getAccount();
            pmgr->remPointsToAccount(all);
            pmgr->addPoints(all);
        }
        reset();
        break;
    }
    case BMI_CANCEL_B:
        game->playClick(0);
        reset();
        break;
    case BMI_VALID_B: {
        // The digits were checked against the balance when raised, but the
        // bank may have been left by the pause key and the balance spent
        // since: never move more than there is, or points would be made.
        const int value = std::min(amount(), balance());
        game->playClick(amount() > 0 ? 2 : 0);
        // With 500 dialled and 300 left, value is 300 for both calls.
        if (_state == BANK_DEPOSIT) {
            pmgr->remPoints(value);
            pmgr->addPointsToAccount(value);
        } else if (_state == BANK_WITHDRAW) {
            pmgr->remPointsToAccount(value);
            pmgr->addPoints(value);
        }
        reset();
        break;
    }
    case BMI_QMENU_B:
        game->playClick(0);
        // Unlike the pause key, this way out forgets the screen and the digits.
        reset();
        close();
        break;
    default:
        break;
    }
}
