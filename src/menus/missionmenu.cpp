/*
 * Draws the mission screen in two states and turns its button clicks into a choice. _realm is the
 * state: 0 shows the board of realms, 1 to 8 the sheet of one realm, where _mission is the tab
 * from 0 to 9. handle_event() changes these two fields and the next draw() shows the result. A
 * mission's quest number is 10 * _realm + _mission throughout. Confirming writes that number into
 * the status of the campaign quest, which the sheet reads back to mark the current mission.
 */
#include "menus/missionmenu.h"

#include "core/game.h"
#include "core/gameconfig.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "menus/menukit.h"

using namespace irr;

namespace {

struct Realm {
    const wchar_t* name; // the same in both languages
    const char* icon;
    int level;           // of the campaign, from which it opens
};

// Row k is realm k + 1, so the order must match the MMI_W button ids and the icons in _wTex.
const Realm REALMS[MISSION_REALM_COUNT] = {
    {L"Teira", "teiraicn.png", 0},      {L"Lesna", "lesnaicn.png", 1},
    {L"XE-89", "xe89icn.png", 100},     {L"Masitek", "masitekicn.png", 100},
    {L"Suraja", "surajaicn.png", 100},  {L"Bangahar", "bangaharicn.png", 100},
    {L"Kant", "kanticn.png", 100},      {L"Haos", "haosicn.png", 100},
};
const char* const LOCKED_ICON = "unknownicn.png";

// The texts of the mission sheet, by key.
const MenuText OBJECTIVE = {L"Objective :", L"Objectif :"};
const MenuText REWARD = {L"Reward : %i pts", L"Salaire : %i pts"};
const MenuText SELECTED = {L"Mission selected", L"Mission sélectionnée"};
const MenuText COMPLETED = {L"Mission completed", L"Mission accomplie"};
// The select button's width by language, wide enough for its word.
const int SELECT_WIDTH[LN_COUNT] = {150, 150, 220};

} // namespace

MissionMenu::MissionMenu(Zarvel* zarvel) : Menu(zarvel), _realm(0), _mission(0), _wTex{}
{
    _objective = addMenuInfoText(_gui, _font, canvasOrigin(), core::recti(192, 320, 832, 512));
}

// The GUI environment keeps the objective box.
MissionMenu::~MissionMenu() = default;

void MissionMenu::load()
{
    for (int k = 0; k < MISSION_REALM_COUNT; ++k)
        _wTex[static_cast<size_t>(k)] = _driver->getTexture(REALMS[k].icon);
    // The slot after the realms, index 8, holds the icon that drawRealms() uses for a closed
    // realm.
    _wTex[MISSION_REALM_COUNT] = _driver->getTexture(LOCKED_ICON);
}

bool MissionMenu::realmUnlocked(int realm, int campaignLevel)
{
    // The range test comes first because it guards the table index. Realm 2 needs level 1: at
    // campaign level 0 it is closed, at 1 it opens.
    return realm >= 1 && realm <= MISSION_REALM_COUNT && campaignLevel >= REALMS[realm - 1].level;
}

int MissionMenu::campaignLevel()
{
    return _zarvel->getGame()->getProgressManager()->getQuest(QUEST_CAMPAIGN, false)->level;
}

void MissionMenu::draw()
{
    beginFrame();
    drawCanvas(L"MISSIONS", MMI_QMENU_B);
    if (_realm == 0)
        drawRealms();
    else
        drawRealm();
}

void MissionMenu::drawRealms()
{
    const core::position2di o = canvasOrigin();
    const int level = campaignLevel();
    // The box is a GUI element that keeps its visibility between frames, so it has to be hidden
    // here after a return from a realm's sheet.
    _objective->setVisible(false);
    for (int k = 0; k < MISSION_REALM_COUNT; ++k) {
        // Four columns by two rows: k = 5 gives column 1 and row 1, so x = 190 + 166 = 356 and top
        // = 394.
        const int c = k % 4;
        const int row = k / 4;
        const bool open = realmUnlocked(k + 1, level);
        const int top = row == 0 ? 240 : 394;
        // A closed realm takes the frame id, so no button on the board carries that realm's own
        // id.
        drawButton(o + core::position2di(190 + 166 * c, top), core::dimension2di(146, 134), nullptr,
                   open ? MMI_W1_B + k : MENU_FRAME_ID, true);
        drawMenuImage(_driver, _wTex[static_cast<size_t>(open ? k : MISSION_REALM_COUNT)],
                      o + core::position2di(199 + 166 * c, top + 3));
        drawMenuText(_font, open ? REALMS[k].name : L"?????",
                     o + core::position2di(263 + 166 * c, row == 0 ? 220 : 548), MTA_CENTRE);
    }
}

void MissionMenu::drawRealm()
{
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();
    ProgressManager* pmgr = _zarvel->getGame()->getProgressManager();
    // Copied, because status is compared near the end, after more getQuest() calls that may reuse
    // the record.
    const Quest campaign = *pmgr->getQuest(QUEST_CAMPAIGN, false);
    const int first = 10 * _realm;

    _objective->setVisible(true);
    for (int n = 0; n < MISSIONS_PER_REALM; ++n) {
        // A mission not offered leaves a gap: a tab's x comes from n, so the others keep their
        // places.
        if (!pmgr->missionOffered(first + n))
            continue;
        const Quest* q = pmgr->getQuest(first + n, false);
        drawButton(o + core::position2di(162 + 60 * n, 93), core::dimension2di(50, 40),
                   q->end ? L"X" : L"", MMI_M1_B + n, true);
    }
    drawButton(o + core::position2di(162, 130), core::dimension2di(700, 538), nullptr,
               MENU_FRAME_ID, true);
    drawButton(o + core::position2di(812, 130), core::dimension2di(50, 40), L"X", MMI_BACK_B, true);
    // Tabs reach down to y 133 and the sheet begins at 130. The black strip covers the border
    // between the chosen tab and the sheet, so that the two look joined.
    _driver->draw2DRectangle(black, core::recti(o + core::position2di(171 + 60 * _mission, 130),
                                                o + core::position2di(203 + 60 * _mission, 133)));

    const int shown = first + _mission;
    const Quest* q = pmgr->getQuest(shown, false);
    drawMenuText(_font, q->name.c_str(), o + core::position2di(512, 170), MTA_CENTRE);
    drawMenuText(_font, OBJECTIVE.get(fr), o + core::position2di(192, 280), MTA_TOP_LEFT);
    _objective->setText(q->objective.c_str());
    drawMenuText(_font, formatText(100, REWARD.get(fr), q->reward).c_str(),
                 o + core::position2di(192, 520), MTA_TOP_LEFT);

    const int selectWidth = SELECT_WIDTH[languageRow(_zarvel->getConfig()->language)];
    // The current mission is tested first, so it reads as selected even when it is finished. The
    // button is for a mission that is neither current nor finished.
    if (shown == campaign.status)
        drawMenuText(_font, SELECTED.get(fr), o + core::position2di(512, 608), MTA_TOP_CENTRE);
    else if (!q->end)
        // Centred on the canvas.
        drawButton(o + core::position2di(512 - selectWidth / 2, 598),
                   core::dimension2di(selectWidth, 40), MENU_TEXT_SELECT.get(fr), MMI_SELECT_B,
                   true);
    else
        drawMenuText(_font, COMPLETED.get(fr), o + core::position2di(512, 608), MTA_TOP_CENTRE);
}

void MissionMenu::leave()
{
    _realm = 0;
    _mission = 0;
    _objective->setVisible(false);
    close();
}

void MissionMenu::handle_event(int event)
{
    const int id = clickedButton(event);
    Game* game = _zarvel->getGame();
    ProgressManager* pmgr = progress();

    if (id >= MMI_W1_B && id <= MMI_W8_B) {
        game->playClick(0);
        // Id 103 gives 103 - 101 + 1 = realm 3, whose missions are quests 30 to 39.
        _realm = id - MMI_W1_B + 1;
        // Preselect the first unfinished unlocked mission, when they were
        // done in order.
        _mission = 0;
        // Each finished mission whose successor is offered moves the choice on by one. With 10 and
        // 11 finished and 12 offered but unfinished, the count is 2, which is quest 12.
        for (int q = 10 * _realm; q < 10 * _realm + MISSIONS_PER_REALM; ++q) {
            const bool done = pmgr->getQuest(q, false)->end;
            if (done && pmgr->missionOffered(q + 1))
                ++_mission;
        }
        // With all ten finished and the next realm's first mission offered as well, the count is
        // 10, one past the last tab.
        if (_mission >= MISSIONS_PER_REALM)
            _mission = MISSIONS_PER_REALM - 1;
        return;
    }
    if (id >= MMI_M1_B && id <= MMI_M10_B) {
        game->playClick(0);
        _mission = id - MMI_M1_B;
        return;
    }
    switch (id) {
    case MMI_SELECT_B:
        game->playClick(1);
        _objective->setVisible(false);
        // Must come before the two fields are reset. Realm 2 with tab 3 stores 23.
        pmgr->getQuest(QUEST_CAMPAIGN, false)->status = 10 * _realm + _mission;
        _realm = 0;
        _mission = 0;
        close();
        break;
    case MMI_QMENU_B:
        game->playClick(0);
        leave();
        break;
    case MMI_BACK_B:
        game->playClick(0);
        // The menu stays open on the realm board, and the next drawRealms() hides the objective
        // box.
        _realm = 0;
        _mission = 0;
        break;
    default:
        break;
    }
}
