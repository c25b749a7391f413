// The campaign's fixed mission and training data.
#include "core/progressmanager.h"

#include "core/langtext.h"
#include "core/zarvel.h"

namespace {

struct MissionData {
    int id;
    LangText name;
    int level;
    int reward;
    LangText objective;
    // The mission of the same realm that must be accomplished too, besides
    // the campaign's level, before this one is offered (0: none).
    int after = 0;
};

const MissionData MISSIONS[] = {
    {10, {L"First time", L"La première fois"}, 0, 2000,
     {L"An agent of the Order was killed during a mission. The inhabitants who took his "
      L"equipment now hold one of the Order's passes to the Transporter.\nGet it back.",
      L"Un agent de l'Ordre a été tué pendant une mission. Les habitants qui ont pris son "
      L"équipement détiennent maintenant un des laissez-passer de l'Ordre pour le "
      L"Transporteur.\nRécupérez-le."}},
    {11, {L"The intruder", L"L'intruse"}, 1, 5000,
     {L"A girl from Suraja has reached Teira and she knows too much.\nKill her.",
      L"Une fille de Suraja est arrivée sur Teira et elle en sait trop.\nTuez-la."}},
    // Teira's story runs 10, 11, 12: the inn's machine waits for the hero
    // who dealt with the intruder. Two paid missions make level 2, which
    // 10 then 11 reach, but so would 10 then a Lesna mission; the intruder's
    // mission is asked for as well, so that Lesna played first opens it only
    // once mission 11 is accomplished too.
    {12, {L"Room number 4", L"La 4ème chambre"}, 2, 25000,
     {L"Strange phenomena are coming from room 4 of Higanva's inn.\nFind their cause.",
      L"D'étranges phénomènes se produisent dans la chambre 4 de l'auberge de Higanva.\n"
      L"Trouvez-en la cause."},
     11},
    {20, {L"A building from the sky", L"Un immeuble tombé du ciel"}, 1, 5000,
     {L"A strange building fell from the sky on Lesna.\nFind out whether it is a threat.",
      L"Un étrange immeuble est tombé du ciel sur Lesna.\nDécouvrez s'il représente une "
      L"menace."}},
    // Open with mission 20 once the first mission is paid: the two Lesna
    // missions are played in either order.
    {21, {L"Underground...", L"Plongé dans les profondeurs"}, 1, 15000,
     {L"A soldier named Arc disappeared during a mission on Lesna.\nFind him.",
      L"Un soldat nommé Arc a disparu pendant une mission sur Lesna.\nRetrouvez-le."}},
    {30, {L"An unknown Transporter", L"Un Transporteur inconnu"}, 100, 15000,
     {L"An unidentified Transporter was discovered in a place no one had ever seen "
      L"before.\nInvestigate.",
      L"Un Transporteur non identifié a été découvert dans un lieu que personne n'avait "
      L"jamais vu.\nEnquêtez."}},
    {50, {L"Compromising experiments", L"Expériences compromettantes"}, 100, 25000,
     {L"A military group of Suraja is experimenting with transportation in one of its "
      L"bases.\nDestroy their Transporter and kill the lead scientist.",
      L"Un groupe militaire de Suraja mène des expériences sur le transport dans une de "
      L"ses bases.\nDétruisez leur Transporteur et tuez le scientifique en chef."}},
};

// Course kinds (var[0]) and difficulties (var[2]) as the training terminal
// names them.
enum { TK_ARCADE = 0, TK_STEALTH, TK_SPEEDRUN, TK_SURVIVAL };
enum { TD_EASY = 0, TD_MEDIUM, TD_HARD, TD_HARDCORE };

// A reward of NO_REWARD leaves the record's reward as it is.
const int NO_REWARD = -1;

struct TrainingData {
    int id;
    LangText name;
    int level;
    int kind;
    int difficulty;
    int reward;
    int score[Quest::HIGHSCORE_PLACES];
    const char* initials[Quest::HIGHSCORE_PLACES];
};

const TrainingData TRAININGS[] = {
    {9000, {L"Training !", L"Entraînement !"}, 0, TK_ARCADE, TD_EASY, NO_REWARD,
     {11660, 8895, 7345, 6875, 4940}, {"PEX", "LUP", "HEK", "AXO", "BRU"}},
    {9001, {L"Home, sweet home", L"Home, sweet home"}, 0, TK_SURVIVAL, TD_MEDIUM, NO_REWARD,
     {4190, 3025, 3020, 2160, 1045}, {"LUP", "CEL", "DUN", "HEK", "AXO"}},
    {9002, {L"Virus ?!", L"Virus ?!"}, 0, TK_STEALTH, TD_EASY, 10000,
     {11573, 10942, 9573, 8564, 8315}, {"FIZ", "LUP", "OVI", "HEK", "QIR"}},
    {9003, {L"Run run run !", L"Run run run !"}, 100, TK_SPEEDRUN, TD_EASY, 10000,
     {0, 0, 0, 0, 0}, {"", "", "", "", ""}},
    {9004, {L"Earthquake !", L"Earthquake !"}, 100, TK_ARCADE, TD_MEDIUM, NO_REWARD,
     {7615, 6915, 6300, 5720, 4255}, {"LUP", "VOD", "AXO", "BRU", "QIR"}},
};

} // namespace

bool ProgressManager::missionOffered(int id)
{
    const int campaignLevel = getQuest(QUEST_CAMPAIGN, false)->level;
    // Read once: a miss resets the scratch record that the pointer names.
    const int level = getQuest(id, false)->level;
    if (level > campaignLevel)
        return false;
    for (const MissionData& m : MISSIONS)
        if (m.id == id && m.after != 0)
            return getQuest(m.after, false)->end;
    return true;
}

void ProgressManager::configureMissions()
{
    const bool french = frenchLanguage(_zarvel);

    // Every write goes through the lookup: a record missing from a loaded
    // save takes them into the scratch record, where they are lost.
    for (const MissionData& m : MISSIONS) {
        Quest* q = getQuest(m.id, false);
        q->setName(m.name.get(french));
        q->setObjective(m.objective.get(french));
        q->level = m.level;
        q->reward = m.reward;
    }

    for (const TrainingData& t : TRAININGS) {
        Quest* q = getQuest(t.id, false);
        q->setName(t.name.get(french));
        q->level = t.level;
        q->var[0] = t.kind;
        q->var[2] = t.difficulty;
        if (t.reward != NO_REWARD)
            q->reward = t.reward;
        for (int p = 0; p < Quest::HIGHSCORE_PLACES; ++p) {
            q->var[3 + p] = t.score[p];
            q->setHighscoreName(p, t.initials[p]);
        }
    }
}
