/*
 * Sells three consumables one at a time and the analyzer once, paying with the progress manager's
 * score. The consumables are rows of one table that both drawing and clicking go through, while
 * the analyzer opens a description panel with its own buy button. _equipment names the device
 * described there, 0 for none, and has to change together with the visibility of _info, which the
 * GUI environment draws. What can be bought is decided by onSale() and deviceOffered(), asked once
 * to draw the button and again when it is clicked.
 */
#include "menus/enpshopmenu.h"

#include "core/game.h"
#include "core/progressmanager.h"
#include "core/tablerow.h"
#include "core/zarvel.h"
#include "menus/menukit.h"
#include "player/inventory.h"

#include <algorithm>

using namespace irr;

namespace {

// The texts of the shop, by key.
const MenuText TITLE = {L"EQUIPMENT SHOP", L"EQUIPEMENTS"};
const MenuText CLOSE = {L"CLOSE", L"RETOUR"};
const MenuText ANALYZER_DESCRIPTION = {
    L"Adds environmental information on the HUD.",
    L"Interface augmentée donnant des informations sur l'environnement."};
const MenuText OWNED = {L"You already have this.", L"Vous possédez cet équipement."};

struct Consumable {
    int equipment;
    int id;
    // What a buy takes from the score; priceText beside it is only what the player reads, so the
    // two must be changed together.
    int price;
    const wchar_t* priceText;
    int top;          // of its frame
    // Differs between rows because the count is centred on this point, to the right of an icon
    // that starts at x 70.
    int amountX;      // centre of the amount held, at top + 45
};

const Consumable CONSUMABLES[] = {
    {EQP_GRENADE, ESI_GRENADE_B, 500, L"500 Pts", 125, 160},
    {EQP_MEDPAK, ESI_MEDPAK_B, 1000, L"1000 Pts", 325, 170},
    {EQP_EXPLOSIVE, ESI_EXPLOSIVE_B, 2500, L"2500 Pts", 525, 170},
};

const int ANALYZER_PRICE = 15000;

const Consumable* consumableOf(int id)
{
    // Gives null for an id that is not a consumable's, which handle_event() uses to pass on to the
    // other buttons.
    return findRow(CONSUMABLES, &Consumable::id, id);
}

// One more is sold while fewer than the most are held and the score
// reaches its price.
bool onSale(const Consumable& c, int score, int held)
{
    // With 1000 points and 8 medpaks held one more is sold; with 9 held, or with 999 points, it is
    // not.
    return score >= c.price && held < ENPSHOP_MAX_HELD;
}

} // namespace

EnPShopMenu::EnPShopMenu(Zarvel* zarvel) : Menu(zarvel), _equipment(0), _price(0), _eqpTex{}
{
    // Created once and reused: afterwards only its text and visibility change.
    _info = addMenuInfoText(_gui, _font, canvasOrigin(), core::recti(542, 400, 974, 768));
}

// The GUI environment keeps the description box.
EnPShopMenu::~EnPShopMenu() = default;

void EnPShopMenu::load()
{
    loadEquipmentIcons(_driver, _eqpTex);
}

void EnPShopMenu::draw()
{
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();

    beginFrame();
    drawCanvas(TITLE.get(fr), ESI_QMENU_B);
    drawMenuScore(_font, _zarvel->getGame()->getProgressManager()->getScore(), o);

    drawConsumables();

    drawButton(o + core::position2di(512, 125), core::dimension2di(462, 104), nullptr,
               MENU_FRAME_ID, true);
    // Shown whether or not the analyzer is owned or affordable; the description tells the player
    // which applies.
    drawButton(o + core::position2di(539, 142), core::dimension2di(70, 70), L"", ESI_ANALYZER_B,
               false);
    drawMenuImage(_driver, _eqpTex[EQP_ANALYZER], o + core::position2di(542, 145));

    // The panel is drawn in the same frame that finds _equipment set, and nothing of it can be
    // clicked while it is 0.
    if (_equipment != 0)
        drawDescription();
}

void EnPShopMenu::drawConsumables()
{
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();
    const int score = _zarvel->getGame()->getProgressManager()->getScore();
    Inventory* inv = _zarvel->getGame()->getInventory();
    for (const Consumable& c : CONSUMABLES) {
        const int held = inv->getEquipmentAmount(c.equipment);
        drawButton(o + core::position2di(50, c.top), core::dimension2di(160, 160), nullptr,
                   MENU_FRAME_ID, true);
        // The icon array is indexed by the equipment value itself, not by the row of the table.
        drawMenuImage(_driver, _eqpTex[static_cast<size_t>(c.equipment)],
                      o + core::position2di(70, c.top + 10));
        drawMenuText(_font, formatText(50, L"x %d", held).c_str(),
                     o + core::position2di(c.amountX, c.top + 45), MTA_CENTRE);
        drawMenuText(_font, c.priceText, o + core::position2di(130, c.top + 90), MTA_CENTRE);
        // Flush with the bottom of the frame: the first frame runs from 125 to 285 and its button
        // from 245 to 285.
        const core::position2di at = o + core::position2di(50, c.top + 120);
        // Without a sale the same place shows an X under the frame id, so the consumable's own id
        // cannot become active.
        if (onSale(c, score, held))
            drawButton(at, core::dimension2di(160, 40), MENU_TEXT_BUY.get(fr), c.id, true);
        else
            drawButton(at, core::dimension2di(160, 40), L"X", MENU_FRAME_ID, true);
    }
}

void EnPShopMenu::drawDescription()
{
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();
    ProgressManager* pmgr = _zarvel->getGame()->getProgressManager();
    const core::dimension2di button(150, 40);
    const wchar_t* back = CLOSE.get(fr);

    drawButton(o + core::position2di(512, 300), core::dimension2di(462, 418), nullptr,
               MENU_FRAME_ID, true);
    // Supplies the name, text and price of the described device. Another device would need its own
    // branch here and its own price in deviceOffered(), which does not read _price.
    if (_equipment == EQP_ANALYZER) {
        drawMenuText(_font, MENU_TEXT_ANALYZER.get(fr), o + core::position2di(743, 330),
                     MTA_CENTRE);
        _info->setText(ANALYZER_DESCRIPTION.get(fr));
        _price = ANALYZER_PRICE;
    }

    // Checked each frame, so right after a purchase the panel changes to the owned text with only
    // the close button, now centred.
    if (pmgr->getEquipment(_equipment)) {
        drawButton(o + core::position2di(668, 653), button, back, ESI_BACK_B, true);
        drawMenuText(_font, OWNED.get(fr),
                     o + core::position2di(743, 618), MTA_CENTRE);
        return;
    }
    drawMenuText(_font, formatText(50, L"Prix : %d Pts", _price).c_str(),
                 o + core::position2di(547, 618), MTA_LEFT_MIDDLE);
    drawButton(o + core::position2di(542, 653), button, back, ESI_BACK_B, true);
    if (deviceOffered())
        drawButton(o + core::position2di(794, 653), button, MENU_TEXT_BUY.get(fr), ESI_BUY_B,
                   true);
    else
        drawButton(o + core::position2di(794, 653), button, L"X", MENU_FRAME_ID, true);
}

// The device in the description is not owned yet and the score reaches
// its price.
bool EnPShopMenu::deviceOffered() const
{
    ProgressManager* pmgr = _zarvel->getGame()->getProgressManager();
    // The ownership test is what makes the analyzer a single purchase: with 30000 points a second
    // click would still find the score high enough.
    return _equipment == EQP_ANALYZER && !pmgr->getEquipment(_equipment) &&
           pmgr->getScore() >= ANALYZER_PRICE;
}

void EnPShopMenu::leave()
{
    _equipment = 0;
    // Hidden explicitly because it is a GUI element: it does not disappear just because this menu
    // stops drawing its panel.
    _info->setVisible(false);
    close();
}

void EnPShopMenu::handle_event(int event)
{
    const int id = clickedButton(event);
    Game* game = _zarvel->getGame();
    ProgressManager* pmgr = progress();

    // Each buy is checked again on the click: two clicks before the next
    // frame buy twice only when the score pays for both.
    if (const Consumable* c = consumableOf(id)) {
        // Read fresh from the inventory, not remembered from the last frame.
        const int held = inventory()->getEquipmentAmount(c->equipment);
        if (onSale(*c, pmgr->getScore(), held)) {
            // Click 2 marks a completed purchase here, click 0 a move between panels; a refused
            // buy makes no sound.
            game->playClick(2);
            pmgr->remPoints(c->price);
            // A negative count is taken as none, so a buy from -3 leaves 1 held.
            inventory()->setEquipmentAmount(c->equipment, std::max(held, 0) + 1);
        }
        return;
    }
    switch (id) {
    case ESI_ANALYZER_B:
        game->playClick(0);
        _equipment = EQP_ANALYZER;
        _info->setVisible(true);
        break;
    case ESI_BUY_B:
        // Covers a click that arrives after the analyzer was bought but before the panel is
        // redrawn without its buy button: no points are taken twice.
        if (!deviceOffered())
            break;
        game->playClick(2);
        pmgr->remPoints(ANALYZER_PRICE);
        pmgr->addEquipment(_equipment);
        break;
    case ESI_BACK_B:
        game->playClick(0);
        _equipment = 0;
        _info->setVisible(false);
        break;
    case ESI_QMENU_B:
        game->playClick(0);
        leave();
        break;
    default:
        break;
    }
}
