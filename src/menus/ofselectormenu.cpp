/*
 * Lists the outfits on the left, describes the highlighted one in the middle and shows its picture
 * on the right. _outfit is only the highlight: a click on a row changes it, and the inventory is
 * written when the select button is pressed. _load tells whether the highlight has been read from
 * the inventory since the menu opened; the first draw() sets it and both ways out clear it. An
 * outfit number is at once the index into OUTFITS_LIST and _tex and the offset of its button id,
 * so these orders must stay the same.
 */
#include "menus/ofselectormenu.h"

#include "core/game.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "menus/menukit.h"
#include "player/inventory.h"
#include "player/player.h"
#include "scene/scenehandler.h"

using namespace irr;

namespace {

// The texts of the selector, by key.
const MenuText TITLE = {L"OUTFIT SELECTOR", L"SELECTION DE LA TENUE"};
const MenuText NO_INFORMATION = {L"Informations are missing.", L"Infos absentes."};

struct OutfitEntry {
    const wchar_t* name;
    const char* picture;
    MenuText description;
};

// The index is the outfit number and the row does not store it, so a new outfit goes where its OF_
// value falls. The length comes from the header: too many rows fail to compile, while too few
// leave null names and pictures at the end.
const OutfitEntry OUTFITS_LIST[OFSELECTOR_OUTFIT_COUNT] = {
    {L"BASE", "baseicn.png",
     {L"Your official outfit as an agent.", L"Votre tenue officielle d'agent."}},
    {L"ORDER", "ordericn.png",
     {L"The standard outfit for the Order's soldiers.",
      L"La tenue officielle des soldats de l'Ordre."}},
    {L"ORDER (NH)", "order_nhicn.png",
     {L"The standard outfit for the Order's soldiers. The helmet's really hot though.",
      L"La tenue officielle des soldats de l'Ordre. Sans le casque, qui tient trop chaud."}},
    {L"BULLETPROOF", "bpvesticn.png",
     {L"Provides added protection from firearms.",
      L"Tenue offrant une meilleure résistance aux dégâts."}},
    {L"BP + MASK", "bpvest_maskicn.png",
     {L"Provides the best protection from firearms.",
      L"Tenue offrant une excellente résistance aux dégâts."}},
    {L"STEALTH", "stealthicn.png",
     {L"An outfit designed for stealth missions (reduces noises and visibility).",
      L"Tenue optimisée pour favoriser la discrétion (réduction du bruit et de la "
      L"visibilité)."}},
    {L"TRAINING", "trainingicn.png",
     {L"The outfit you were wearing for your test. It provides a headset, so you can stay in "
      L"touch with the Vudidove. Press the 'I' key when the '?' icon appears.",
      L"Tenue utilisée au cours de votre apprentissage. Elle inclut un casque et un micro, qui "
      L"permettent de communiquer avec l'Vudidove, et donc de recevoir des informations sur le "
      L"terrain. Utilisez la touche 'I' lorsqu'un '?' apparait."}},
    {L"WARM", "warmicn.png",
     {L"Warm clothes ; provides good protection against extreme cold.",
      L"Tenue chaude qui permet de résister aux températures extrêmement froides."}},
    {L"SNOWMAN", "snowmanicn.png",
     {L"Disguise yourself has a snowman, and become one with Mother Nature ! THAT'S AWESOME !",
      L"Transformez vous en bonhomme de neige, et vous aussi devenez invisible aux yeux de vos "
      L"ennemis ! MAIS C'EST GENIAL !"}},
    {L"INSECTOID", "insectoidicn.png",
     {L"The aftermath of a dangerous mission...", L"Les séquelles d'une dangereuse mission..."}},
    {L"SMOKING", "smokingicn.png",
     {L"Wow ! This should give you a good charisma bonus.",
      L"Cravate bien ajustée, cheveux en arrière ; +100 en charisme."}},
    {L"PRISONER", "prisonericn.png",
     {L"This prisoner suit is easy to soil.", L"Une tenue de prisonnier. Se salit facilement."}},
};

// Outfits below this one are always at hand.
const int FIRST_OWNED_OUTFIT = OF_BPVEST;

// Guards the lookups by outfit number, since _outfit is read from the inventory and
// getNameFromOutfitId() takes its caller's id.
bool known(int outfit)
{
    return outfit >= 0 && outfit < OFSELECTOR_OUTFIT_COUNT;
}

} // namespace

// The inventory may not exist yet when the menu is built, hence the fallback to OF_BASE. The value
// is provisional, as the first draw() reads the inventory again.
OfSelectorMenu::OfSelectorMenu(Zarvel* zarvel)
    : Menu(zarvel), _load(false), _outfit(zarvel->getGame()->getInventory()
                                              ? zarvel->getGame()->getInventory()->getOutfit()
                                              : OF_BASE),
      _tex{}, _arrow{}
{
    _info = addMenuInfoText(_gui, _font, canvasOrigin(), core::recti(280, 140, 652, 590));
}

// The GUI environment keeps the description box.
OfSelectorMenu::~OfSelectorMenu() = default;

void OfSelectorMenu::load()
{
    for (int i = 0; i < OFSELECTOR_OUTFIT_COUNT; ++i)
        _tex[static_cast<size_t>(i)] = _driver->getTexture(OUTFITS_LIST[i].picture);
    _arrow[0] = _driver->getTexture("menu_arrow.png");
    _arrow[1] = _driver->getTexture("menu_arrow_reverse.png");
}

const wchar_t* OfSelectorMenu::getNameFromOutfitId(int id)
{
    return known(id) ? OUTFITS_LIST[id].name : L"null";
}

// A number outside the list replaces the text too, so the box does not keep the words of the
// previous outfit.
void OfSelectorMenu::setInfoFromOutfitId(int id)
{
    const bool fr = frenchLanguage(_zarvel);
    if (known(id))
        _info->setText(OUTFITS_LIST[id].description.get(fr));
    else
        _info->setText(NO_INFORMATION.get(fr));
}

void OfSelectorMenu::draw()
{
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();
    ProgressManager* pmgr = _zarvel->getGame()->getProgressManager();

    // Read once per opening: reading it on every frame would undo a click on another row before it
    // could be confirmed. The inventory must exist by now.
    if (!_load) {
        _outfit = _zarvel->getGame()->getInventory()->getOutfit();
        _load = true;
    }
    beginFrame();
    drawCanvas(TITLE.get(fr), OEI_QMENU_B);

    drawButton(o + core::position2di(241, 100), core::dimension2di(450, 568), nullptr,
               MENU_FRAME_ID, true);
    // Set on every frame, so a new highlight needs no more than a change of _outfit.
    setInfoFromOutfitId(_outfit);
    _info->setVisible(true);
    drawButton(o + core::position2di(356, 600), core::dimension2di(220, 40),
               MENU_TEXT_SELECT.get(fr), OEI_SELECT_B, true);

    // Rows are 37 apart and 40 high, so neighbours overlap by three pixels. Row 11 starts at y =
    // 100 + 407 = 507.
    for (int k = 0; k < OFSELECTOR_OUTFIT_COUNT; ++k) {
        const core::position2di at = o + core::position2di(30, 100 + 37 * k);
        const core::dimension2di size(220, 40);
        // Tested before ownership, so the highlighted outfit shows its name whether it is owned or
        // not. It takes the frame id, as there is nothing left to choose on it.
        if (k == _outfit) {
            drawButton(at, size, OUTFITS_LIST[k].name, MENU_FRAME_ID, true);
            // The chosen row opens into the description panel.
            _driver->draw2DRectangle(black, core::recti(o + core::position2di(241, 103 + 37 * k),
                                                        o + core::position2di(250, 137 + 37 * k)));
        } else if (k >= FIRST_OWNED_OUTFIT && !pmgr->getOutfit(k)) {
            // Name and id are both withheld, so no button carries the id that would highlight this
            // outfit.
            drawButton(at, size, L"???", MENU_FRAME_ID, true);
        } else {
            // Row 4 gets id 105, from which handle_event() subtracts 101 to have 4 again.
            drawButton(at, size, OUTFITS_LIST[k].name, OEI_BASE_B + k, true);
        }
    }

    drawButton(o + core::position2di(682, 168), core::dimension2di(300, 500), nullptr,
               MENU_FRAME_ID, true);
    // The backing measures 282 by 494, the same as the rectangle passed with the picture below.
    _driver->draw2DRectangle(video::SColor(0xFF202020),
                             core::recti(o + core::position2di(691, 171),
                                         o + core::position2di(973, 665)));
    // An outfit outside the list has no texture slot; the backing then stays empty.
    if (known(_outfit))
        drawMenuImage(_driver, _tex[static_cast<size_t>(_outfit)], o + core::position2di(691, 151),
                      core::recti(9, 3, 291, 497));
}

// The inventory is not touched, so a highlight that was not confirmed is dropped. Clearing _load
// makes the next opening start from the outfit worn.
void OfSelectorMenu::leave()
{
    _info->setVisible(false);
    close();
    _load = false;
}

void OfSelectorMenu::handle_event(int event)
{
    // The bounds are this menu's first and last ids, which lets the final else below stand for the
    // one id left, OEI_QMENU_B.
    const int id = clickedButton(event, OEI_BASE_B, OEI_QMENU_B);
    if (id == MENU_NO_BUTTON)
        return;
    Game* game = _zarvel->getGame();

    // Ids 101 to 112 become outfits 0 to 11.
    if (id <= OEI_PRISONER_B) {
        _outfit = id - OEI_BASE_B;
    } else if (id == OEI_SELECT_B) {
        _info->setVisible(false);
        game->getPlayer()->hdt_reset();
        // Set before the scene change is requested, so that the new outfit is in place when the
        // scene is built again.
        game->getInventory()->setOutfit(_outfit);
        game->setState(GS_PLAY);
        // The destination is the scene already current, which is how it gets reloaded.
        game->setDestination(game->getSceneHandler()->getSceneId(), "fromOfSelector", 1);
        // Irrlicht's float version takes fractions of the window, so this is its centre.
        _device->getCursorControl()->setPosition(0.5f, 0.5f);
        _load = false;
    } else {
        leave();
    }
}
