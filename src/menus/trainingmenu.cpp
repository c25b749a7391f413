/*
 * Shows one training at a time, lets the player step through them and records the one picked.
 * _mission is the offset from QUEST_TRAINING_FIRST, and draw() fills the sheet from that quest's
 * record. In the record's var array, 0 is the kind, 1 the number of completed runs, 2 the
 * difficulty, and the high scores start at 3. draw() decides which arrows are shown;
 * handle_event() moves _mission by one or has choose() write it into the campaign record.
 */
#include "menus/trainingmenu.h"

#include "core/game.h"
#include "core/progressmanager.h"
#include "core/quest.h"
#include "core/zarvel.h"
#include "menus/menukit.h"
#include "scene/scenehandler.h"

#include <cstring>
#include <string>

using namespace irr;

namespace {

// A kind's name and its rules, one line each.
struct Kind {
    // The name comes first, then up to three rules. A pair of null texts marks a line that the
    // kind does not use.
    MenuText lines[4];
};

// The row number is the kind held in a quest's var[0], and countsDown() relies on the same
// numbers, so rows cannot be reordered alone.
const Kind KINDS[] = {
    {{{L"Arcade", L"Arcade"},
      {L"Make your way through the level and collect points!",
       L"Traversez le niveau en récoltant un max de points !"},
      {L"You keep them if you succeed.", L"Vous gardez les points obtenus."},
      {nullptr, nullptr}}},
    {{{L"Stealth", L"Infiltration"},
      {L"Keep a low profile!", L"Ne vous faites pas repérer !"},
      {L"If an enemy sees you or if you fire your weapon...",
       L"Si les gardes vous voient, ou si vous tirez..."},
      {L"You'll lose points.", L"Vous perdrez des points."}}},
    {{{L"Speedrun", L"Speedrun"},
      {L"Reach the goal as fast as you can!", L"Atteignez l'objectif au plus vite !"},
      {L"You'll lose points as time is running out.",
       L"Vos perdez des points à mesure que le temps passe."},
      {nullptr, nullptr}}},
    {{{L"Survival", L"Survie"},
      {L"Gotta kill'em all!", L"Tuez tous vos adversaires sans vous faire avoir !"},
      {L"You keep the points you collect.", L"Vous gardez les points obtenus."},
      {nullptr, nullptr}}},
};
const int KIND_COUNT = static_cast<int>(sizeof(KINDS) / sizeof(KINDS[0]));
// The name stands 60 above the first rule, and the rules are 30 apart.
const int RULE_Y[] = {234, 294, 324, 354};

// Indexed by a quest's var[2]. drawDetails() has the length 4 written out in its range test, so a
// fifth row needs a change there too.
const MenuText DIFFICULTIES[] = {
    {L"Difficulty: Easy", L"Difficulté : Facile"},
    {L"Difficulty: Medium", L"Difficulté : Moyenne"},
    {L"Difficulty: Hard", L"Difficulté : Difficile"},
    {L"Difficulty: Hardcore", L"Difficulté : Hardcore"},
};

// The length follows Quest::HIGHSCORE_PLACES: with more places, the added entries would be null
// until they got labels here.
const wchar_t* const RANKS[Quest::HIGHSCORE_PLACES] = {L"1ST :", L"2ND :", L"3RD :", L"4TH :",
                                                       L"5TH :"};

// The kinds whose runs count points down from the training's counter.
bool countsDown(int kind)
{
    // Stealth is 1 and Speedrun is 2, by their rows in KINDS.
    return kind == 1 || kind == 2;
}

// Formatted texts of this menu hold at most this many characters.
const std::size_t TEXT_LIMIT = 100;

// The texts of the training sheet, by key.
const MenuText TITLE = {L"TRAINING", L"ENTRAINEMENT"};
const MenuText NOT_COMPLETED = {L"Not yet completed", L"Terminée : Non"};
const MenuText COMPLETED = {L"Completed %i time(s)", L"Terminée : %i fois"};
const MenuText COUNTER = {L"Counter : %i Pts", L"Compteur : %i Pts"};

} // namespace

TrainingMenu::TrainingMenu(Zarvel* zarvel) : Menu(zarvel), _load(false), _mission(0)
{
}

TrainingMenu::~TrainingMenu() = default;

void TrainingMenu::load()
{
}

void TrainingMenu::draw()
{
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();
    ProgressManager* pmgr = _zarvel->getGame()->getProgressManager();
    // Kept as a number and not as a pointer to the record, so the lookups below cannot change it.
    const int level = pmgr->getQuest(QUEST_CAMPAIGN, false)->level;

    beginFrame();
    drawCanvas(TITLE.get(fr), TMI_QMENU_B);
    // Training 0 has none before it, so the button is left out there.
    if (_mission > 0)
        drawButton(o + core::position2di(50, 364), core::dimension2di(50, 40), L"-",
                   TMI_PREVIOUS_B, true);
    // The next training, once the campaign has its level and the game its
    // first map.
    const int next = _mission + 1;
    // The tests stop at the first that fails: the number must belong to a training before its
    // record is read, and the map file is looked for last. At campaign level 3, a next training of
    // level 4 gets no button.
    if (isTrainingQuest(QUEST_TRAINING_FIRST + next) &&
        pmgr->getQuest(QUEST_TRAINING_FIRST + next, false)->level <= level &&
        SceneHandler::knows(_zarvel->getDevice()->getFileSystem(), trainingFirstMap(next)))
        drawButton(o + core::position2di(924, 364), core::dimension2di(50, 40), L"+", TMI_NEXT_B,
                   true);

    // A copy: the lookups below may reuse the scratch record.
    const Quest q = *pmgr->getQuest(QUEST_TRAINING_FIRST + _mission, false);
    drawButton(o + core::position2di(162, 134), core::dimension2di(700, 500), nullptr,
               MENU_FRAME_ID, true);
    drawButton(o + core::position2di(387, 664), core::dimension2di(250, 40),
               MENU_TEXT_SELECT.get(fr), TMI_VALID_B, true);
    // The number counts from 0 as _mission does, so the first training reads "Mission 0".
    drawMenuText(_font,
                 formatText(TEXT_LIMIT, L"Mission %i - ''%ls''", _mission, q.name.c_str()).c_str(),
                 o + core::position2di(512, 164), MTA_CENTRE);
    drawRules(q.var[0]);
    drawHighScores(q);
    drawDetails(q);
}

void TrainingMenu::drawRules(int kind)
{
    // A kind without a row leaves the rules blank, while the rest of the sheet is still drawn.
    if (kind < 0 || kind >= KIND_COUNT)
        return;
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();
    // Unused lines come back null and are skipped; the others keep their fixed heights.
    for (int i = 0; i < 4; ++i)
        if (const wchar_t* line = KINDS[kind].lines[i].get(fr))
            drawMenuText(_font, line, o + core::position2di(512, RULE_Y[i]), MTA_CENTRE);
}

void TrainingMenu::drawHighScores(const Quest& q)
{
    const core::position2di o = canvasOrigin();
    drawButton(o + core::position2di(162, 404), core::dimension2di(400, 230), nullptr,
               MENU_FRAME_ID, true);
    drawMenuText(_font, L"HIGH SCORE", o + core::position2di(362, 434), MTA_CENTRE);
    for (int i = 0; i < Quest::HIGHSCORE_PLACES; ++i) {
        // The five places run from y = 474 to 594 in steps of 30.
        const int y = 474 + 30 * i;
        drawMenuText(_font, RANKS[i], o + core::position2di(192, y), MTA_LEFT_MIDDLE);
        // Scores follow the three leading fields: the first place reads var[3], the fifth var[7].
        drawMenuText(_font, formatText(TEXT_LIMIT, L"%i Pts", q.var[3 + i]).c_str(),
                     o + core::position2di(362, y), MTA_CENTRE);
        // Three letters at most, whatever the record holds.
        const std::string letters(q.highscoreName[i], strnlen(q.highscoreName[i], 3));
        // The record holds narrow characters and drawMenuText() is given wide ones, hence the
        // conversion.
        const core::stringw initials(letters.c_str());
        drawMenuText(_font, initials.c_str(), o + core::position2di(512, y), MTA_CENTRE);
    }
}

void TrainingMenu::drawDetails(const Quest& q)
{
    const bool fr = frenchLanguage(_zarvel);
    const core::position2di o = canvasOrigin();
    // A difficulty outside 0 to 3 shows no line and does not index past the table.
    if (q.var[2] >= 0 && q.var[2] < 4)
        drawMenuText(_font, DIFFICULTIES[q.var[2]].get(fr), o + core::position2di(712, 474),
                     MTA_CENTRE);
    // Zero runs has a text of its own without a number, so nothing is formatted for it.
    const std::wstring runs = q.var[1] == 0 ? std::wstring(NOT_COMPLETED.get(fr))
                                            : formatText(TEXT_LIMIT, COMPLETED.get(fr), q.var[1]);
    drawMenuText(_font, runs.c_str(), o + core::position2di(712, 514), MTA_CENTRE);
    // For these kinds the quest's reward is shown as the counter; the other kinds leave the line
    // out.
    if (countsDown(q.var[0]))
        drawMenuText(_font, formatText(TEXT_LIMIT, COUNTER.get(fr), q.reward).c_str(),
                     o + core::position2di(712, 554), MTA_CENTRE);
}

// A new choice: the result of the last run has been seen, and a failed
// one no longer gives the choice up in the hall.
void TrainingMenu::choose(Quest* campaign) const
{
    campaign->status = QUEST_TRAINING_FIRST + _mission;
    // In the campaign record this index holds the result of a run, not a difficulty as it does in
    // a training's record.
    campaign->var[2] = TRAINING_NONE;
}

void TrainingMenu::handle_event(int event)
{
    const int id = clickedButton(event);
    Game* game = _zarvel->getGame();
    switch (id) {
    case TMI_VALID_B:
        game->playClick(1);
        // Must run before _mission is reset, since choose() builds the quest number from it.
        choose(progress()->getQuest(QUEST_CAMPAIGN, false));
        _mission = 0;
        close();
        break;
    case TMI_PREVIOUS_B:
        game->playClick(0);
        --_mission;
        break;
    case TMI_NEXT_B:
        game->playClick(0);
        ++_mission;
        break;
    case TMI_QMENU_B:
        game->playClick(0);
        // Nothing is recorded and _mission is kept, so the menu opens again on the training last
        // shown.
        close();
        break;
    default:
        break;
    }
}
