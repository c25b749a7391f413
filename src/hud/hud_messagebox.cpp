// The HUD's boxes and fader: the timed message in the upper left corner,
// the dialog box that shows an open dialog's page and collects its clicks,
// and the full-screen fader.
#include "hud/hudmanager.h"

#include "core/zarvel.h"
#include "core/langtext.h"

using namespace irr;

namespace {

const video::SColor MESSAGE_BACKGROUND(0x80000000);
const video::SColor DIALOG_BACKGROUND(0xC0000000);
const video::SColor DIALOG_FOOTER(0xFF000000);

// A player clicking through a conversation clicks at his own pace: a press
// this soon after the box closed (a quick double click's second half) was
// made for a page he still saw, or sat in the event queue while the last
// page closed. Longer, and a player who turns back to the terminal he just
// left would find his click lost.
const u32 DIALOG_CLICK_AFTERMATH = 150;

} // namespace

const video::SColor HUD_DIALOG_ANSWER(0xFFB4CDE6);
const video::SColor HUD_DIALOG_ANSWER_UNDER_CURSOR(0xFFFFFFFF);
const video::SColor HUD_DIALOG_CUE(0xFFC0C0C0);
const LangText HUD_TEXT_CLICK_TO_CONTINUE = {L"(Click to continue)", L"(Cliquez pour continuer)"};

void HUDManager::drawMessage(const wchar_t* message, float time)
{
    _message->setText(message ? message : L"");
    _message->setVisible(true);
    _tTime = time;
}

void HUDManager::drawDialog(const wchar_t* text, const wchar_t* qT0, const wchar_t* qT1,
                            const wchar_t* qT2, const wchar_t* qT3, const wchar_t* qT4)
{
    // A click counts for the page that was on screen when it was made: one
    // left pending (Next pressed while answers showed) must not turn the
    // page sent now, nor the first page of the next conversation.
    _nextPressed = false;
    _qButtonPressed = 0;

    _dialog->setText(text ? text : L"");
    _dialogTab->setVisible(true);
    _gui->setFocus(_dialogTab);

    if (qT0) {
        _dialog->setVisible(false);
        const wchar_t* answers[HUD_ANSWER_COUNT] = {qT0, qT1, qT2, qT3, qT4};
        for (int i = 0; i < HUD_ANSWER_COUNT; ++i) {
            _qText[i]->setVisible(answers[i] != nullptr);
            if (answers[i])
                _qText[i]->setText(answers[i]);
        }
    } else {
        _dialog->setVisible(true);
        for (gui::IGUIStaticText* line : _qText)
            line->setVisible(false);
    }
    // A page without answers waits for a click anywhere: the footer says so.
    _dialogCue->setText(HUDManager::text(HUD_TEXT_CLICK_TO_CONTINUE));
    _dialogCue->setVisible(!qT0);
}

void HUDManager::stopDialog()
{
    if (_dialogTab->isVisible()) {
        _dialogClosed = true;
        _dialogClosedAt = _device->getTimer()->getTime();
    }
    _dialogTab->setVisible(false);
    _nextPressed = false;
    _qButtonPressed = 0;
    _device->getCursorControl()->setPosition(0.5f, 0.5f);
}

int HUDManager::getDialogButton()
{
    int result = 0;
    if (_qButtonPressed != 0)
        result = _qButtonPressed;
    else if (_nextPressed && !_qText[0]->isVisible())
        result = DA_NEXTBUTTON_CLICKED;
    if (result != 0) {
        _nextPressed = false;
        _qButtonPressed = 0;
    }
    return result;
}

void HUDManager::setNextPage(bool n)
{
    if (getInDialog())
        _nextPressed = n;
}

bool HUDManager::getInDialog() const
{
    return _dialogTab->isVisible();
}

bool HUDManager::takesDialogClick() const
{
    if (getInDialog())
        return true;
    if (!_dialogClosed)
        return false;
    const u32 now = _device->getTimer()->getTime();
    // A timer set back (a new device's) leaves no closed box behind.
    return now >= _dialogClosedAt && now - _dialogClosedAt < DIALOG_CLICK_AFTERMATH;
}

void HUDManager::handle_event()
{
    // The quick menu's weapon, accessory, equipment and power buttons first.
    handleQuickMenuClick();

    // Whether or not the quick menu is open: the answer under the cursor.
    if (!getInDialog())
        return;
    const core::position2di cursor = _device->getCursorControl()->getPosition();
    _qButtonPressed = 0;
    for (int i = 0; i < HUD_ANSWER_COUNT; ++i) {
        if (_qText[i]->isVisible() && _qText[i]->getAbsolutePosition().isPointInside(cursor)) {
            _qButtonPressed = DA_QBUTTON0_CLICKED + i;
            break;
        }
    }
}

void HUDManager::drawDialogTab()
{
    if (_tTime > 0.0f && !_qMenuActive) {
        _message->setVisible(true);
        _driver->draw2DRectangle(MESSAGE_BACKGROUND, core::rect<s32>(20, 20, 270, 170));
        _tTime -= _zarvel->getDeltaTime();
    } else {
        // The time left stays: a message hidden by the quick menu comes back.
        _message->setVisible(false);
    }

    if (!getInDialog())
        return;

    _driver->draw2DRectangle(DIALOG_BACKGROUND, _dialogTab->getAbsolutePosition());
    const int cx = _width / 2;
    const int cy = _height / 2;
    _driver->draw2DRectangle(DIALOG_FOOTER, core::rect<s32>(cx - 250, cy + 240, cx + 250, cy + 270));

    const core::position2di cursor = _device->getCursorControl()->getPosition();
    for (gui::IGUIStaticText* line : _qText)
        line->setOverrideColor(line->getAbsolutePosition().isPointInside(cursor)
                                   ? HUD_DIALOG_ANSWER_UNDER_CURSOR
                                   : HUD_DIALOG_ANSWER);
}

bool HUDManager::isFaderReady() const
{
    return _fader->isReady();
}

void HUDManager::fadeIn(int time, bool check)
{
    if (check && !_fader->isReady())
        return;
    _fader->fadeIn(static_cast<u32>(time < 0 ? 0 : time));
}

void HUDManager::fadeOut(int time, bool check)
{
    if (check && !_fader->isReady())
        return;
    _fader->fadeOut(static_cast<u32>(time < 0 ? 0 : time));
}

void HUDManager::setFaderColor(video::SColor color)
{
    _fader->setColor(color);
}
