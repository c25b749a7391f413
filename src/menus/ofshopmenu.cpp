/*
 * Sells outfits for score points through a list of buttons and a viewer drawn over it. _outfit
 * links the two: 0 means no viewer, and a click on a good stores its outfit number so that the
 * next draw() opens the viewer on it. A purchase leaves _outfit alone, so the same viewer then
 * shows the outfit as owned. The description box is a GUI element with its own visibility, so the
 * code that opens or closes the viewer must switch the box as well.
 */
#include "menus/ofshopmenu.h"

#include "core/game.h"
#include "core/progressmanager.h"
#include "core/tablerow.h"
#include "core/zarvel.h"
#include "menus/menukit.h"
#include "player/inventory.h"

using namespace irr;

namespace {

// The texts of the shop, by key.
const MenuText TITLE = {L"OUTFIT SHOP", L"TAILLEUR"};
const MenuText OWNED = {L"You already have this.", L"Tenue achetée."};
const MenuText PRICE = {L" Price : %d pts", L" Prix : %d pts"};

struct Good {
    const wchar_t* button; // the same in both languages
    int outfit;
    int price;
    MenuText description;
};

// Row k is drawn with id OSI_BPVEST_B + k, and a click turns that id into an outfit by subtracting
// 99. The rows must therefore follow the outfit numbers without a gap: row 0 is outfit 3, row 4 is
// outfit 7.
const Good GOODS[] = {
    {L"BULLETPROOF", OF_BPVEST, 150000,
     {L"Provides good protection.", L"Tenue offrant une meilleure résistance aux dégâts."}},
    {L"BP + MASK", OF_BPVEST_MASK, 300000,
     {L"Offers the best protection.", L"Tenue offrant une excellente résistance aux dégâts."}},
    {L"STEALTH", OF_STEALTH, 100000,
     {L"An outfit designed for stealth missions (reduces noises and visibility).",
      L"Tenue optimisée pour favoriser la discrétion (réduction du bruit et de la "
      L"visibilité)."}},
    {L"TRAINING", OF_TRAINING, 10000,
     {L"The outfit you were wearing for your test. It provides a headset, so you can stay in "
      L"touch with the Vudidove. Press the 'I' key when the '?' icon appears.",
      L"Tenue utilisée au cours de votre apprentissage. Elle inclut un casque et un micro, qui "
      L"permettent de communiquer avec l'Vudidove, et donc de recevoir des informations sur le "
      L"terrain. Utilisez la touche 'I' lorsqu'un '?' apparait."}},
    {L"WARM", OF_WARM, 5000,
     {L"Warm clothes ; provide a good protection against extreme cold.",
      L"Tenue chaude qui permet de résister aux températures extrêmement froides."}},
};
// The button loop grows with the table but the ids do not: a sixth row would be drawn with id 107,
// which is OSI_BUY_B.
const int GOOD_COUNT = static_cast<int>(sizeof(GOODS) / sizeof(GOODS[0]));

// The index is the outfit number minus 2, which puts outfit 3 at 1 and leaves 0 to the base
// outfit. The length must match _tex, since load() counts by that array.
const char* const PICTURES[] = {"baseicn.png",  "bpvesticn.png",   "bpvest_maskicn.png",
                                "stealthicn.png", "trainingicn.png", "warmicn.png"};

// The good on sale as outfit o, or null.
const Good* goodOf(int outfit)
{
    return findRow(GOODS, &Good::outfit, outfit);
}

} // namespace

// 0 can stand for a closed viewer because no good has that outfit number.
OfShopMenu::OfShopMenu(Zarvel* zarvel) : Menu(zarvel), _outfit(0), _price(0), _tex{}
{
    _info = addMenuInfoText(_gui, _font, canvasOrigin(), core::recti(470, 140, 924, 618));
}

// The GUI environment keeps the description box.
OfShopMenu::~OfShopMenu() = default;

void OfShopMenu::load()
{
    for (size_t i = 0; i < _tex.size(); ++i)
        _tex[i] = _driver->getTexture(PICTURES[i]);
}

void OfShopMenu::draw()
{
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();

    beginFrame();
    drawCanvas(TITLE.get(fr), OSI_QMENU_B);
    drawMenuScore(_font, _zarvel->getGame()->getProgressManager()->getScore(), o);
    for (int k = 0; k < GOOD_COUNT; ++k)
        drawButton(o + core::position2di(387, 264 + 50 * k), core::dimension2di(250, 40),
                   GOODS[k].button, OSI_BPVEST_B + k, true);
    // Drawn after the list, so that the viewer's frame lies over the buttons.
    if (_outfit != 0)
        drawViewer();
}

void OfShopMenu::drawViewer()
{
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();
    ProgressManager* pmgr = _zarvel->getGame()->getProgressManager();
    const Good* good = goodOf(_outfit);
    // Without a row there is no price or text to show, and good is dereferenced further down.
    if (!good)
        return;

    drawButton(o + core::position2di(60, 90), core::dimension2di(904, 648), nullptr,
               MENU_FRAME_ID, true);
    drawButton(o + core::position2di(914, 90), core::dimension2di(50, 40), L"X", OSI_QVIEWER_B,
               true);
    drawButton(o + core::position2di(101, 127), core::dimension2di(338, 486), nullptr,
               MENU_FRAME_ID, true);
    _driver->draw2DRectangle(white, core::recti(o + core::position2di(120, 140),
                                                o + core::position2di(420, 600)));
    // Outfit 5 gives 3, the stealth picture. The range test keeps any other number away from the
    // array.
    const int picture = _outfit - 2;
    if (picture >= 0 && picture < static_cast<int>(_tex.size()))
        drawMenuImage(_driver, _tex[static_cast<size_t>(picture)], o + core::position2di(120, 100),
                      core::recti(0, 0, 300, 500));

    _price = good->price;
    _info->setText(good->description.get(fr));

    // An owned outfit ends here, with neither a price nor a buy button.
    if (pmgr->getOutfit(_outfit)) {
        drawMenuText(_font, OWNED.get(fr), o + core::position2di(512, 668), MTA_TOP_CENTRE);
        return;
    }
    drawMenuText(_font, formatText(100, PRICE.get(fr), _price).c_str(),
                 o + core::position2di(270, 668), MTA_CENTRE);
    // When the score is too low, an X with the frame id takes the place of the buy button.
    if (offered())
        drawButton(o + core::position2di(774, 668), core::dimension2di(150, 40),
                   MENU_TEXT_BUY.get(fr), OSI_BUY_B, true);
    else
        drawButton(o + core::position2di(774, 668), core::dimension2di(150, 40), L"X",
                   MENU_FRAME_ID, true);
}

// The outfit in the viewer is for sale and the score reaches its price;
// checked again on the click, so that a second click before the next frame
// buys nothing.
bool OfShopMenu::offered() const
{
    const Good* good = goodOf(_outfit);
    ProgressManager* pmgr = _zarvel->getGame()->getProgressManager();
    // The null test must stay first, as the price is read through good. A score equal to the price
    // is enough: 5000 points buy WARM.
    return good && !pmgr->getOutfit(_outfit) && pmgr->getScore() >= good->price;
}

void OfShopMenu::leave()
{
    _outfit = 0;
    _info->setVisible(false);
    close();
}

void OfShopMenu::handle_event(int event)
{
    const int id = clickedButton(event);
    Game* game = _zarvel->getGame();
    if (id >= OSI_BPVEST_B && id <= OSI_WARM_B) {
        game->playClick(0);
        // Id 102 gives outfit 3 and id 106 gives 7.
        _outfit = id - 99;
        // Just shows the box; its text is filled by the next drawViewer().
        _info->setVisible(true);
        return;
    }
    switch (id) {
    case OSI_BUY_B:
        // A refused click ends before the sound and before any change to the progress.
        if (!offered())
            break;
        game->playClick(2);
        progress()->addOutfit(_outfit);
        // goodOf() cannot be null here, because offered() has just found the same row.
        progress()->remPoints(goodOf(_outfit)->price);
        break;
    case OSI_QVIEWER_B:
        game->playClick(0);
        // Closes the viewer alone; the menu stays open on the list.
        _outfit = 0;
        _info->setVisible(false);
        break;
    case OSI_QMENU_B:
        game->playClick(0);
        leave();
        break;
    default:
        break;
    }
}
