#include "hud/dialog.h"

#include "core/game.h"
#include "core/zarvel.h"

namespace {

std::wstring cut(const wchar_t* text)
{
    std::wstring s(text);
    if (s.size() > DIALOG_FIELD_LENGTH)
        s.resize(DIALOG_FIELD_LENGTH);
    return s;
}

std::optional<std::wstring> answer(const wchar_t* text)
{
    if (!text)
        return std::nullopt;
    return std::wstring(text);
}

} // namespace

Dialog::Dialog(Zarvel* zarvel)
    : _zarvel(zarvel), _player(nullptr), _hud(nullptr), _device(zarvel->getDevice()),
      _driver(_device->getVideoDriver()), _gui(_device->getGUIEnvironment()),
      _bufferPage(std::make_unique<Page>()), _currentPage(0), _lastPage(-1), _active(false),
      _action(0)
{
    if (Game* game = zarvel->getGame()) {
        _player = game->getPlayer();
        _hud = game->getHUD();
    }
}

Dialog::~Dialog() = default;

void Dialog::addPage(const wchar_t* t, int np, const wchar_t* qt0, int qj0, const wchar_t* qt1,
                     int qj1, const wchar_t* qt2, int qj2, const wchar_t* qt3, int qj3,
                     const wchar_t* qt4, int qj4)
{
    auto page = std::make_unique<Page>();
    page->text = t ? t : L"text";
    if (np == -2)
        page->nextPage = -1;
    else if (np == -1)
        page->end = true;
    else
        page->nextPage = np;

    page->qText0 = answer(qt0);
    page->qText1 = answer(qt1);
    page->qText2 = answer(qt2);
    page->qText3 = answer(qt3);
    page->qText4 = answer(qt4);
    page->qJump0 = qj0;
    page->qJump1 = qj1;
    page->qJump2 = qj2;
    page->qJump3 = qj3;
    page->qJump4 = qj4;
    _page.push_back(std::move(page));
}

void Dialog::addScript(const char* type)
{
    PageScript script;
    if (type) {
        script.type = type;
        if (script.type.size() > DIALOG_FIELD_LENGTH)
            script.type.resize(DIALOG_FIELD_LENGTH);
    }
    // Attached to the page added last; one added before any page never fires.
    script.execPage = static_cast<int>(_page.size()) - 1;
    _script.push_back(std::move(script));
}

void Dialog::addScriptParameter(int n, int ip)
{
    if (_script.empty() || n < 0 || n > 2)
        return;
    _script.back().iParam[n] = ip;
}

void Dialog::addScriptParameter(int n, const wchar_t* cp)
{
    if (_script.empty() || n < 0 || n > 2)
        return;
    _script.back().cParam[n] = cp ? cut(cp) : std::wstring();
}

void Dialog::clear()
{
    _page.clear();
    _script.clear();
}

Page* Dialog::getPage(unsigned int p)
{
    if (p < _page.size())
        return _page[p].get();
    _bufferPage->end = false;
    _bufferPage->read = false;
    return _bufferPage.get();
}
