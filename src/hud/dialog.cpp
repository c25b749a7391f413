#include "hud/dialog.h"

#include "core/game.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "player/player.h"

#include <cstring>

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

const wchar_t* textOf(const std::optional<std::wstring>& text)
{
    return text ? text->c_str() : nullptr;
}

// The talk loop the hero plays while a dialog holds him.
const int TALK_FIRST_FRAME = 1;
const int TALK_LAST_FRAME = 7;
const int TALK_SPEED = 5;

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
    // A page written without a text shows none (its answers only).
    page->text = t ? t : L"";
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

void Dialog::start(int p)
{
    _currentPage = p == -1 ? 0 : p;
    if (_player) {
        // A cut-scene drives the hero itself; only his camera is taken away.
        if (!_player->getCinematicMode()) {
            _player->setActive(false);
            _player->setGState(STA_C_INDIALOG);
            _player->animate(TALK_FIRST_FRAME, TALK_LAST_FRAME, TALK_SPEED, true);
        }
        _player->setCameraActive(false);
    }
    _active = true;
    // So that the next frame sends the page, even the one shown last.
    _lastPage = -1;
}

void Dialog::end()
{
    _device->getCursorControl()->setPosition(0.5f, 0.5f);
    _active = false;
    if (_player) {
        if (!_player->getCinematicMode()) {
            _player->setActive(true);
            _player->setGState(STA_C_NORMAL);
        }
        _player->setCameraActive(true);
    }
}

Page* Dialog::currentPage() const
{
    if (_currentPage < 0 || static_cast<std::size_t>(_currentPage) >= _page.size())
        return nullptr;
    return _page[static_cast<std::size_t>(_currentPage)].get();
}

void Dialog::close()
{
    _currentPage = 0;
    end();
    _hud->stopDialog();
}

void Dialog::draw()
{
    Game* game = _zarvel->getGame();
    if (!game || !_hud)
        return;

    if (_active && std::strcmp(game->getSceneId(), "null") != 0) {
        end();
        _hud->stopDialog();
    }
    if (!_active)
        return;

    _zarvel->setCursorVisible(true);

    Page* page = currentPage();
    if (!page) {
        // Started at, or re-filled down to, an index without a page.
        close();
        return;
    }

    if (_currentPage != _lastPage) {
        // A page shows answers only if it has a first one.
        if (page->qText0)
            _hud->drawDialog(page->text.c_str(), textOf(page->qText0), textOf(page->qText1),
                             textOf(page->qText2), textOf(page->qText3), textOf(page->qText4));
        else
            _hud->drawDialog(page->text.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr);
        _lastPage = _currentPage;
    }

    _action = _hud->getDialogButton();
    const int jumps[] = {page->qJump0, page->qJump1, page->qJump2, page->qJump3, page->qJump4};
    if (_action == DA_NEXTBUTTON_CLICKED) {
        game->playClick(0);
        page->read = true;
        if (page->end)
            close();
        else
            _currentPage = page->nextPage == -1 ? _currentPage + 1 : page->nextPage;
    } else if (_action >= DA_QBUTTON0_CLICKED && _action <= DA_QBUTTON4_CLICKED) {
        game->playClick(0);
        page->read = true;
        _currentPage = jumps[_action - DA_QBUTTON0_CLICKED];
    }
    // A Next or an answer that leads past the page list ends the
    // conversation as an end page would.
    if (_active && !currentPage())
        close();
    _action = 0;

    // The scripts of the read pages run here, in this frame too when it
    // closed the dialog, so that the last page's scripts fire.
    handle_script();
}
