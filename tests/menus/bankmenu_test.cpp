// The bank on the null driver: deposits and withdrawals dialled digit by
// digit within the balance, everything at once, cancelling and leaving.
#include "menus/bankmenu.h"

#include "menus/menu_fixture.h"

using namespace irr;
using testing_support::MenuTest;
using testing_support::Recorded;

class BankMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        bank = make<BankMenu>();
        game->setMenu("bank");
        // The score is what a deposit can draw on and the account what a withdrawal can, so most
        // tests below measure their limits against 5000 and 20000.
        pmgr->setScore(5000);
        pmgr->setAccount(20000);
    }
    void deposit() { click(*bank, 512, 359); }
    void withdraw() { click(*bank, 512, 409); }
    // Digit 0 is the units and each higher place lies 25 pixels further left, so the thousands are
    // at 712 - 75 = 637. The raising buttons sit 30 pixels above the digits and the lowering ones
    // 30 below.
    void more(int digit) { click(*bank, 712 - 25 * digit, 334); }
    void less(int digit) { click(*bank, 712 - 25 * digit, 394); }
    void all() { click(*bank, 317, 494); }
    void cancel() { click(*bank, 547, 494); }
    void confirm() { click(*bank, 707, 494); }
    // The seven digits as drawn, millions first.
    std::wstring digits()
    {
        // Each digit is found by its exact corner, so the string comes out empty or short when the
        // dial is not on screen.
        std::wstring shown;
        for (int i = 6; i >= 0; --i)
            for (const auto& d : font->drawn)
                if (d.at.UpperLeftCorner == core::position2di(712 - 25 * i, 364))
                    shown += d.text;
        return shown;
    }

    std::unique_ptr<Recorded<BankMenu>> bank;
};

TEST_F(BankMenuTest, ADepositIsDialledWithinTheScore)
{
    deposit();
    EXPECT_TRUE(font->has(L"Deposit"));
    EXPECT_TRUE(font->has(L"How much ?"));
    // One raise of these places adds at least 10000, more than the score, so it is refused as a
    // whole and not cut down to 5000.
    for (int digit : {6, 5, 4}) {
        more(digit);
        EXPECT_EQ(digits(), L"0000000") << "digit " << digit << " would pass 5000";
    }
    for (int i = 0; i < 6; ++i)
        more(3);
    EXPECT_EQ(digits(), L"0005000") << "the sixth raise is undone";
    EXPECT_EQ(bank->amount(), 5000);

    confirm();
    EXPECT_EQ(pmgr->getScore(), 0);
    EXPECT_EQ(pmgr->getAccount(), 25000);
    EXPECT_TRUE(font->has(L"Withdraw")) << "back on the choice";
    EXPECT_TRUE(font->has(L"Possessed : 0 Pts"));
    EXPECT_TRUE(font->has(L"Account : 25000 Pts"));
}

TEST_F(BankMenuTest, AWithdrawalIsDialledWithinTheAccount)
{
    withdraw();
    // Two raises reach the 20000 in the account and the third is refused. At that limit even a
    // single point more is turned down.
    more(4);
    more(4);
    more(4);
    EXPECT_EQ(bank->amount(), 20000);
    more(0);
    EXPECT_EQ(bank->amount(), 20000);
    // 20000 - 10000 + 1000 leaves 11000 to move: the account falls to 9000 and the score grows
    // from 5000 to 16000.
    less(4);
    more(3);
    confirm();
    EXPECT_EQ(pmgr->getAccount(), 9000);
    EXPECT_EQ(pmgr->getScore(), 16000);
}

TEST_F(BankMenuTest, DigitsStopAtNineAndZeroAndConfirmNeedsAnAmount)
{
    // The score is set to the largest seven-digit amount so that the balance does not interfere
    // and the digit's own limit shows. A digit at 9 does not carry into the next place, and one at
    // 0 does not borrow.
    pmgr->setScore(9999999);
    deposit();
    for (int i = 0; i < 11; ++i)
        more(0);
    EXPECT_EQ(digits(), L"0000009");
    for (int i = 0; i < 11; ++i)
        less(0);
    EXPECT_EQ(digits(), L"0000000");
    EXPECT_EQ(idAt(*bank, 707, 494), MENU_FRAME_ID) << "a disabled X";
    EXPECT_EQ(font->find(L"X").size(), 2u) << "the close button and the disabled confirm";
    // The pointer still rests on the disabled button from the check above, so this click would
    // confirm if the button were live.
    bank->handle_event(EVT_MOUSE_CLICKED);
    EXPECT_EQ(pmgr->getScore(), 9999999);
}

TEST_F(BankMenuTest, AllOfItMovesTheWholeBalanceAndNeedsOne)
{
    pmgr->setScore(12345);
    deposit();
    all();
    // All of it takes the balance without any dialling and carries it out at once: 20000 + 12345 =
    // 32345.
    EXPECT_EQ(pmgr->getScore(), 0);
    EXPECT_EQ(pmgr->getAccount(), 32345);

    deposit();
    EXPECT_EQ(idAt(*bank, 317, 494), MENU_FRAME_ID) << "nothing to deposit";
    cancel();
    withdraw();
    all();
    EXPECT_EQ(pmgr->getScore(), 32345);
    EXPECT_EQ(pmgr->getAccount(), 0);
    withdraw();
    EXPECT_EQ(idAt(*bank, 317, 494), MENU_FRAME_ID);
}

TEST_F(BankMenuTest, CancelClearsButThePauseKeyKeepsTheScreenAndDigits)
{
    deposit();
    more(2);
    cancel();
    EXPECT_TRUE(font->has(L"Deposit"));
    EXPECT_TRUE(font->has(L"Withdraw"));
    deposit();
    EXPECT_EQ(digits(), L"0000000");

    more(2);
    // The key leaves the menu but keeps the deposit screen and its 100, so reopening shows the
    // same dial. Cancel above and the cross below both drop the amount.
    bank->handle_event(EVT_ESCAPE_PRESSED);
    EXPECT_EQ(game->getState(), GS_PLAY);
    game->setMenu("bank");
    frame(*bank);
    EXPECT_EQ(digits(), L"0000100");

    click(*bank, 990, 30);
    EXPECT_EQ(game->getState(), GS_PLAY);
    EXPECT_TRUE(font->has(L"Deposit")) << "the cross starts afresh";
    EXPECT_EQ(pmgr->getScore(), 5000);
}

// Left by the pause key with an amount dialled, the balance can be spent
// before the next visit: the bank never moves more than there is.
TEST_F(BankMenuTest, AConfirmedAmountAboveAShrunkBalanceMovesOnlyTheBalance)
{
    deposit();
    more(3);
    more(3);
    bank->handle_event(EVT_ESCAPE_PRESSED);
    // 2000 is dialled, but the score shrinks to 500 before the menu is opened again. Confirming
    // has to compare with the balance at that moment, and so moves 500.
    pmgr->setScore(500);
    game->setMenu("bank");
    confirm();
    EXPECT_EQ(pmgr->getScore(), 0);
    EXPECT_EQ(pmgr->getAccount(), 20500);
}

TEST_F(BankMenuTest, SpeaksFrench)
{
    french(true);
    frame(*bank);
    for (const wchar_t* text : {L"BANQUE", L"Déposer", L"Retirer", L"Possédés : 5000 Pts",
                                L"Compte : 20000 Pts"})
        EXPECT_TRUE(font->has(text)) << std::string(text, text + wcslen(text));
    deposit();
    for (const wchar_t* text : {L"Dépôt", L"Déposer combien ?", L"Tout !", L"Annuler"})
        EXPECT_TRUE(font->has(text)) << std::string(text, text + wcslen(text));
    // The confirm button shows its word only once there is an amount; at zero it is drawn as an X,
    // so a digit is raised first.
    more(0);
    EXPECT_TRUE(font->has(L"Valider"));
    cancel();
    withdraw();
    EXPECT_TRUE(font->has(L"Retrait"));
    EXPECT_TRUE(font->has(L"Retirer combien ?"));
}
