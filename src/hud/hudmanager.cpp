// The HUD's life: construction, the textures of each scene, and the
// requests other modules make between frames.
#include "hud/hudmanager.h"

#include "core/csound.h"
#include "core/game.h"
#include "core/langtext.h"
#include "core/zarvel.h"
#include "hud/hudrules.h"
#include "player/player.h"
#include "player/weapon.h"

using namespace irr;

namespace {

// Names are kept to what a 50-character field holds.
const std::size_t HUD_NAME_LENGTH = 49;

// Indexed by the equipment number, so the order must follow that numbering. Entry 0 has no
// picture: load starts at 1, and _eqpTex[0] stays null from the constructor.
const char* const EQUIPMENT_ICONS[EQP_COUNT] = {
    nullptr,          "grenadeicn.png", "explosiveicn.png", "flashicn.png",  "nvgicn.png",
    "xrayicn.png",    "medpakicn.png",  "radaricn.png",     "analyzericn.png",
};
// Laid out like the equipment icons: the index is the power's number, and entry 0 is skipped by
// load.
const char* const POWER_ICONS[PWR_COUNT] = {
    nullptr,
    "stoptimeicn.png",
    "invisibleicn.png",
    "teleporticn.png",
};
const char* const SUN_TEXTURES[HUD_SUN_TEXTURES] = {
    "suneffect0.png", "suneffect1.png", "suneffect2.png", "suneffect3.png", "suneffect4.png",
};
const char* const SELECTED_TARGET_TEXTURES[HUD_TARGET_FRAMES] = {
    "ttarget_selected0.png",
    "ttarget_selected1.png",
    "ttarget_selected2.png",
};

// The film filter's first level shows this many specks of 2 pixels.
const int FIRST_LEVEL_SPECKS = 75;

} // namespace

HUDManager::HUDManager(Zarvel* zarvel)
    : _zarvel(zarvel), _inv(nullptr), _player(nullptr), _device(zarvel->getDevice()),
      _smgr(_device->getSceneManager()), _driver(_device->getVideoDriver()),
      _missionOver(nullptr), _gui(_device->getGUIEnvironment()), _font(nullptr),
      _fontnl(nullptr), _message(nullptr), _fader(nullptr), _hintTex(nullptr),
      _scopeTexture(nullptr), _livesIcn(nullptr), _pwrTex{}, _eqpTex{}, _sunTex{},
      _tTargetTex(nullptr), _tSelectedTargetTex{}, _pointPos{}, _dialogTab(nullptr),
      _dialog(nullptr), _dialogCue(nullptr), _qText{}, _nextPressed(false), _qButtonPressed(0),
      _dialogClosed(false), _dialogClosedAt(0),
      _zoomLevel(HUD_NO_ZOOM), _tTime(0), _fTime(0), _height(0), _width(0), _filterLevel(0),
      _qMenuActive(false), _qMenuLoaded(false), _hitEffect(false), _soulEffect(false),
      _sunFactor(0), _sunPosition(0, 0), _sunAlpha0(0), _sunAlpha1(0), _drawInfo(false),
      _missionEnd(false), _objText(nullptr), _drawBossHp(false), _bossHp(0), _bossMaxHp(0),
      _weaponIcons{}, _gridIcons(HUD_GRID_CELLS, nullptr)
{
    if (Game* game = zarvel->getGame()) {
        _inv = game->getInventory();
        _player = game->getPlayer();
    }
    // Read once, here. Both the boxes built below and the rectangles drawDialogTab paints behind
    // them are placed from these two values, so they line up as long as neither changes alone.
    const core::dimension2d<u32> screen = _driver->getScreenSize();
    _width = static_cast<int>(screen.Width);
    _height = static_cast<int>(screen.Height);

    // The fader is the HUD's first GUI element, under the boxes.
    const core::rect<s32> whole(0, 0, _width, _height);
    _fader = _gui->addInOutFader(&whole);

    _missionOver = new CSound(_zarvel);
    _missionOver->load("mission_over.wav");

    // The dialog box is centred from _width and _height, so these calls must come after the screen
    // size has been stored.
    createMessageBox();
    createDialogBox();

    // Anchored to the bottom edge: on a screen 600 high it spans y 420 to 570. It wraps its text
    // and stays hidden until it is needed.
    _objText = _gui->addStaticText(L"", core::rect<s32>(30, _height - 180, 420, _height - 30),
                                   false, true);
    _objText->setOverrideColor(video::SColor(0xFFFFFFFF));
    _objText->setVisible(false);

    // Only the first 75 of the 200 specks get their size of 2 by 2 here; the others stay empty
    // rectangles at the origin.
    for (int i = 0; i < FIRST_LEVEL_SPECKS; ++i)
        _pointPos[i] = core::rect<s32>(0, 0, 2, 2);

    load();
}

HUDManager::~HUDManager()
{
    // The GUI elements belong to the GUI environment.
    delete _missionOver;
}

void HUDManager::createMessageBox()
{
    // Lies 5 pixels inside the dark rectangle (20, 20 to 270, 170) that drawDialogTab paints each
    // frame, which is why the text fills no background itself.
    _message = _gui->addStaticText(L"message", core::rect<s32>(25, 25, 265, 165), false, true,
                                   nullptr, -1, false);
    _message->setOverrideColor(video::SColor(0xFFFFFFFF));
    _message->setVisible(false);
}

void HUDManager::createDialogBox()
{
    const int cx = _width / 2;
    const int cy = _height / 2;
    // A box of 500 by 170 below the centre: at 800 by 600 it covers 150, 400 to 650, 570. Its
    // children are placed relative to its corner, so the footer at 140 to 170 falls on y 540 to
    // 570, the strip drawDialogTab darkens.
    _dialogTab = _gui->addTab(core::rect<s32>(cx - 250, cy + 100, cx + 250, cy + 270));
    _dialogTab->setDrawBackground(false);
    // This visibility is the dialog state itself: getInDialog reads it, and clicks, the quick menu
    // and drawing depend on the answer.
    _dialogTab->setVisible(false);

    _dialog = _gui->addStaticText(L"dialog", core::rect<s32>(20, 20, 480, 150), false, true,
                                  _dialogTab);
    _dialog->setOverrideColor(video::SColor(0xFFFFFFFF));

    for (int i = 0; i < HUD_ANSWER_COUNT; ++i) {
        const core::stringw name = core::stringw(L"qtext") + core::stringw(i);
        _qText[i] = _gui->addStaticText(name.c_str(),
                                        core::rect<s32>(20, 20 + 20 * i, 480, 39 + 20 * i), false,
                                        true, _dialogTab);
        _qText[i]->setOverrideColor(HUD_DIALOG_ANSWER);
    }

    // The footer: the bottom 30 pixels of the box.
    _dialogCue = _gui->addStaticText(L"", core::rect<s32>(0, 140, 500, 170), false, false,
                                     _dialogTab);
    _dialogCue->setTextAlignment(gui::EGUIA_CENTER, gui::EGUIA_CENTER);
    _dialogCue->setOverrideColor(HUD_DIALOG_CUE);
    _dialogCue->setVisible(false);
}

// Replaces only font and texture pointers; GUI elements, sound and gauges are untouched, so it can
// be repeated during the HUD's life.
void HUDManager::load()
{
    _font = _gui->getFont("fonts/ammocounter.xml");
    _fontnl = _gui->getFont("fonts/ammocounternl.xml");
    _scopeTexture = keptTexture(_zarvel, "textures/scope.png");
    _livesIcn = keptTexture(_zarvel, "textures/gui/hud/livesicn.png");
    for (int i = 1; i < EQP_COUNT; ++i)
        _eqpTex[i] = keptTexture(_zarvel, EQUIPMENT_ICONS[i]);
    for (int i = 1; i < PWR_COUNT; ++i)
        _pwrTex[i] = keptTexture(_zarvel, POWER_ICONS[i]);
    for (int i = 0; i < HUD_SUN_TEXTURES; ++i)
        _sunTex[i] = keptTexture(_zarvel, SUN_TEXTURES[i]);
    _hintTex = keptTexture(_zarvel, "hinticn.png");
    _tTargetTex = keptTexture(_zarvel, "ttarget.png");
    for (int i = 0; i < HUD_TARGET_FRAMES; ++i)
        _tSelectedTargetTex[i] = keptTexture(_zarvel, SELECTED_TARGET_TEXTURES[i]);
}

void HUDManager::setDrawBossHp(const char* name, int hp, int maxHp)
{
    _drawBossHp = true;
    _bossName = name ? name : "";
    if (_bossName.size() > HUD_NAME_LENGTH)
        _bossName.resize(HUD_NAME_LENGTH);
    _bossHp = hp;
    _bossMaxHp = maxHp;
}

void HUDManager::setQuickMenu(bool active)
{
    // An opening refused because of a dialog leaves the game state alone: the test below looks at
    // the request, not at the result.
    _qMenuActive = getInDialog() ? false : active;
    if (!active)
        _zarvel->getGame()->setState(GS_PLAY);
}

void HUDManager::zoomIn()
{
    Weapon* weapon = activeWeapon();
    // With a "zoom" of 5 the level goes 3, 4, 5 and then stays. Without a weapon, or with a "zoom"
    // of 3 or less, it does not move from 3.
    if (weapon && _zoomLevel < weapon->getAttribute("zoom"))
        ++_zoomLevel;
}

// Asks for no weapon, so the level can be brought back to 3 whatever the hero holds by then.
void HUDManager::zoomOut()
{
    if (_zoomLevel > HUD_NO_ZOOM)
        --_zoomLevel;
}

void HUDManager::setSunEffect(int factor, core::position2di sunPosition)
{
    _sunFactor = factor;
    _sunPosition = sunPosition;
}

Weapon* HUDManager::activeWeapon() const
{
    if (!_inv || !_player)
        return nullptr;
    // Looked up at each call rather than kept, so a change of slot counts at once. Callers must
    // expect null.
    return _inv->getWeapon(_player->getActiveSlot());
}

const wchar_t* HUDManager::text(const LangText& t) const
{
    return localText(_zarvel, t);
}
