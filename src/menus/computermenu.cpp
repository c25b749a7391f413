#include "menus/computermenu.h"

#include <cwchar>

ComputerMenu::ComputerMenu(Zarvel* zarvel) : Menu(zarvel)
{
    for (MailStr& mail : _mail) {
        std::wcscpy(mail.subject, L"null");
        std::wcscpy(mail.body, L"null");
        std::wcscpy(mail.from, L"null");
        mail.read = false;
    }
}

ComputerMenu::~ComputerMenu() = default;

// The terminal's screens are not built yet: it shows nothing and ignores
// input. The read flags already work for the save record.
void ComputerMenu::load()
{
}

void ComputerMenu::draw()
{
}

void ComputerMenu::handle_event(int event)
{
}

bool ComputerMenu::getMailRead(int id) const
{
    if (id < 0 || id >= COMPUTER_MAIL_COUNT)
        return false;
    return _mail[static_cast<size_t>(id)].read;
}

void ComputerMenu::setMailRead(int id, bool r)
{
    if (id < 0 || id >= COMPUTER_MAIL_COUNT)
        return;
    _mail[static_cast<size_t>(id)].read = r;
}
