// Barks: a short line over a character's head, picked at random from its
// key's lines in the player's language, when the hero is near enough to
// read it.
#include "ai/object_npc.h"

#include "core/langtext.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "scene/scene.h"

#include <cstring>
#include <string>

using namespace irr;

namespace object {

namespace {

// Holds a fixed table of lines in two languages and the one method that puts one of them on a
// character's label. A call passes a row's key; the method first turns calls away by the state of
// the character and the hero, then by distance and walls, and only then searches the table and
// rolls a line. Text that matches no row goes to the label letter by letter. A call that gets
// through swaps the label in for the character's other message and stamps the time; one that is
// turned away changes nothing.
struct Bark {
    // Compared with strcmp, so a caller must pass it letter for letter, in lower case as the table
    // has it. A near miss such as "Chase" counts as no key and is shown as plain text.
    const char* key;
    // Must match the number of lines filled in for the row and stay between 1 and 6, since the
    // roll is asked for 0 to count - 1. A count too high lets an empty entry be drawn; one too low
    // hides the last lines.
    int count;
    // Room for six pairs, English first and French second. Rows that give five leave lines[5]
    // value-initialised, and their count of 5 keeps the roll from asking for it. A seventh line
    // needs this bound raised as well.
    LangText lines[6];
};

const Bark BARKS[] = {
    {"dkill",
     6,
     {{L"Please don't kill me !", L"Ne me tuez pas !"},
      {L"No, no, no... Mercy !", L"Non, non, non... Piti\u00e9 !"},
      {L"AAAAAAH !", L"AAAAAAH !"},
      {L"I have a family !", L"J'ai une famille !"},
      {L"Don't shoot, please !", L"Ne tirez pas, je vous en prie !"},
      {L"I'll do anything, just don't kill me !",
       L"Je ferai tout ce que vous voulez, mais ne me tuez pas !"}}},
    {"searcha",
     5,
     {{L"I heard something...", L"J'ai entendu quelque chose..."},
      {L"Someone's there ?", L"Il y a quelqu'un ?"},
      {L"That noise... I'm going to check.", L"Ce bruit... Je vais voir \u00e7a."},
      {L"There's somebody around here.", L"Il y a quelqu'un dans le coin."},
      {L"Show yourself !", L"Montrez-vous !"}}},
    {"hearda",
     5,
     {{L"What was that ?", L"C'\u00e9tait quoi, \u00e7a ?"},
      {L"Hey... ?", L"Hey... ?"},
      {L"Huh ?", L"Hein ?"},
      {L"Did you hear that ?", L"Vous avez entendu ?"},
      {L"Who's there ?", L"Qui est l\u00e0 ?"}}},
    {"itwasnothing",
     5,
     {{L"Well, it was nothing.", L"Bon, ce n'\u00e9tait rien."},
      {L"Must have been the wind.", L"S\u00fbrement le vent."},
      {L"Just my imagination...", L"J'ai d\u00fb r\u00eaver..."},
      {L"Nothing there.", L"Rien du tout."},
      {L"I'm getting too nervous.", L"Je deviens trop nerveux."}}},
    {"heardgunshotl",
     5,
     {{L"Was that a gun shot ?", L"C'\u00e9tait un coup de feu ?"},
      {L"Was that a shot ?", L"Un tir ?"},
      {L"Sounded like a gun...", L"On aurait dit une arme..."},
      {L"Something went off over there.", L"Quelque chose a claqu\u00e9 par l\u00e0."},
      {L"A shot ? I'd better check.", L"Un tir ? Je vais voir."}}},
    {"heardgunshoth",
     5,
     {{L"Gun shots !", L"Des coups de feu !"},
      {L"They're shooting !", L"\u00c7a tire !"},
      {L"Shots fired !", L"On tire !"},
      {L"Gunfire, over there !", L"Des tirs, par l\u00e0 !"},
      {L"We're under attack !", L"On nous attaque !"}}},
    {"heardexplosion",
     5,
     {{L"It sounds like an explosion !", L"On dirait une explosion !"},
      {L"An explosion !", L"Une explosion !"},
      {L"What blew up ?", L"Qu'est-ce qui a saut\u00e9 ?"},
      {L"Something exploded !", L"Quelque chose a explos\u00e9 !"},
      {L"That was a bomb !", L"C'\u00e9tait une bombe !"}}},
    {"fbody",
     5,
     {{L"What... A body ?", L"Quoi... Un corps ?"},
      {L"Man down !", L"Un homme \u00e0 terre !"},
      {L"Someone killed him !", L"Quelqu'un l'a tu\u00e9 !"},
      {L"Oh no... He's dead !", L"Oh non... Il est mort !"},
      {L"There's a body here !", L"Il y a un corps ici !"}}},
    {"searchv",
     5,
     {{L"I think I saw something...", L"J'ai cru voir quelque chose..."},
      {L"Something moved over there.", L"Quelque chose a boug\u00e9 par l\u00e0."},
      {L"Was that a shadow ?", L"C'\u00e9tait une ombre ?"},
      {L"I saw someone...", L"J'ai vu quelqu'un..."},
      {L"Hey, you ?", L"H\u00e9, vous ?"}}},
    {"chasetosearch",
     5,
     {{L"You're not that far, I'm sure of it...", L"Tu n'es pas loin, j'en suis s\u00fbr..."},
      {L"Where did he go ?", L"O\u00f9 est-il pass\u00e9 ?"},
      {L"He can't have gone far.", L"Il n'a pas pu aller loin."},
      {L"Come out, wherever you are !", L"Sors de l\u00e0, o\u00f9 que tu sois !"},
      {L"I'll find you...", L"Je vais te trouver..."}}},
    {"searchtonormal",
     5,
     {{L"Well, I guess he's gone...", L"Bon, je crois qu'il est parti..."},
      {L"Nobody. Back to my post.", L"Personne. Je retourne \u00e0 mon poste."},
      {L"He's gone.", L"Il est parti."},
      {L"Lost him...", L"Je l'ai perdu..."},
      {L"Must have run away.", L"Il a d\u00fb s'enfuir."}}},
    {"chase",
     5,
     {{L"You're all mine !", L"Tu es \u00e0 moi !"},
      {L"There he is !", L"Le voil\u00e0 !"},
      {L"Got you !", L"Je te tiens !"},
      {L"Stop right there !", L"Plus un geste !"},
      {L"Intruder !", L"Un intrus !"}}},
    {"frndlyfire",
     5,
     {{L"Eh, don't point that thing at me !", L"Eh, ne pointez pas \u00e7a sur moi !"},
      {L"Careful with that !", L"Attention avec \u00e7a !"},
      {L"Hey, I'm on your side !", L"H\u00e9, je suis de votre c\u00f4t\u00e9 !"},
      {L"Put that down, will you ?", L"Baissez \u00e7a, voulez-vous ?"},
      {L"Watch where you aim !", L"Faites attention o\u00f9 vous visez !"}}},
    {"susptohstl",
     5,
     {{L"I knew it !", L"Je le savais !"},
      {L"I knew you were trouble !", L"Je savais que tu causerais des ennuis !"},
      {L"So that's who you are !", L"Alors c'est \u00e7a que tu es !"},
      {L"You'll regret this !", L"Tu vas le regretter !"},
      {L"Traitor !", L"Tra\u00eetre !"}}},
    {"armedn",
     5,
     {{L"Are you going to kill me... ?", L"Vous allez me tuer... ?"},
      {L"What do you want with that gun ?", L"Que voulez-vous avec cette arme ?"},
      {L"Please, no...", L"Je vous en prie, non..."},
      {L"Don't hurt me...", L"Ne me faites pas de mal..."},
      {L"I don't want any trouble...", L"Je ne veux pas d'ennuis..."}}},
    {"armeds",
     5,
     {{L"You better put this away...", L"Vous feriez mieux de ranger \u00e7a..."},
      {L"Lower your weapon.", L"Baissez votre arme."},
      {L"Put that gun away. Now.", L"Rangez cette arme. Tout de suite."},
      {L"I don't like that weapon...", L"Je n'aime pas cette arme..."},
      {L"Holster it, or else.", L"Rangez-la, sinon..."}}},
    {"disappeared",
     5,
     {{L"He just... Disappeared !", L"Il vient de... Dispara\u00eetre !"},
      {L"Where did he go ?!", L"O\u00f9 est-il pass\u00e9 ?!"},
      {L"He vanished !", L"Il s'est volatilis\u00e9 !"},
      {L"Am I dreaming ?", L"Je r\u00eave ?"},
      {L"He was right here !", L"Il \u00e9tait juste l\u00e0 !"}}},
    {"appeared",
     5,
     {{L"What ? Where does he come from ?", L"Quoi ? D'o\u00f9 il sort ?"},
      {L"Where did you come from ?!", L"D'o\u00f9 tu sors ?!"},
      {L"He wasn't there a second ago !", L"Il n'\u00e9tait pas l\u00e0 il y a une seconde !"},
      {L"How did you get here ?", L"Comment es-tu arriv\u00e9 ici ?"},
      {L"Out of thin air...", L"Sorti de nulle part..."}}},
    {"caught",
     5,
     {{L"L... Let go of me !!", L"L... L\u00e2chez-moi !!"},
      {L"Let me go !", L"Laissez-moi partir !"},
      {L"Help !", L"\u00c0 l'aide !"},
      {L"Aargh... You're choking me !", L"Aargh... Vous m'\u00e9tranglez !"},
      {L"Please... Let go...", L"Piti\u00e9... L\u00e2chez-moi..."}}},
    {"playeriscatching",
     5,
     {{L"Hey ! Leave him alone !", L"H\u00e9 ! Laissez-le tranquille !"},
      {L"Let him go !", L"L\u00e2chez-le !"},
      {L"Release him, now !", L"Rel\u00e2chez-le, tout de suite !"},
      {L"Let go of him !", L"L\u00e2chez-le donc !"},
      {L"What are you doing to him ?!", L"Qu'est-ce que vous lui faites ?!"}}},
    {"waitingforplayer",
     5,
     {{L"You can't hide forever...", L"Tu ne pourras pas te cacher \u00e9ternellement..."},
      {L"I know you're there.", L"Je sais que tu es l\u00e0."},
      {L"Come out...", L"Sors de l\u00e0..."},
      {L"I can wait all day.", L"Je peux attendre toute la journ\u00e9e."},
      {L"Sooner or later you'll show up.", L"T\u00f4t ou tard, tu te montreras."}}},
    {"wanttokillplayer",
     5,
     {{L"You don't stand a chance...", L"Tu n'as aucune chance..."},
      {L"You're dead !", L"Tu es mort !"},
      {L"This is the end for you !", L"C'est la fin pour toi !"},
      {L"Say your prayers !", L"Fais ta pri\u00e8re !"},
      {L"I'll finish you !", L"Je vais t'achever !"}}},
    {"youdeserveit",
     6,
     {{L"I said let him go !", L"J'ai dit l\u00e2che-le !"},
      {L"You asked for it !", L"Tu l'as cherch\u00e9 !"},
      {L"Too bad for him !", L"Tant pis pour lui !"},
      {L"You leave me no choice !", L"Tu ne me laisses pas le choix !"},
      {L"I warned you !", L"Je t'avais pr\u00e9venu !"},
      {L"Yaaaah !", L"Yaaaah !"}}},
    {"touched",
     5,
     {{L"Take cover !", L"\u00c0 couvert !"},
      {L"I'm hit !", L"Je suis touch\u00e9 !"},
      {L"AAAH !", L"AAAH !"},
      {L"Argh... My arm !", L"Argh... Mon bras !"},
      {L"...", L"..."}}},
    {"playerisblocking",
     5,
     {{L"Excuse me...", L"Excusez-moi..."},
      {L"Could you step aside ?", L"Vous pourriez vous pousser ?"},
      {L"You're in my way.", L"Vous me bloquez le passage."},
      {L"Let me pass, please.", L"Laissez-moi passer, s'il vous pla\u00eet."},
      {L"Pardon me...", L"Pardon..."}}},
};

// Clear line: readable up to this distance; behind a wall, up to the other.
const f32 BARK_CLEAR_RANGE = 1024.0f;
// Half the clear range. A hero 600 units away gets the bark in the open, as 600 is below 1024, but
// not through a wall, as 600 is past 512.
const f32 BARK_WALLED_RANGE = 512.0f;

} // namespace

// Takes either a key of BARKS or the literal words to show. It returns nothing, so a caller cannot
// tell a bark that was shown from one that was refused.
void NPC::drawAutoMessage(const char* text)
{
    // The pointers tested here are dereferenced further down, and _player has to be tested before
    // it is asked for its node. Leaving here keeps the label, its visibility and _tTime as they
    // were, so an earlier bark is not disturbed.
    if (_dontspeak || arcade() || !text || !_node || !_autoMessage || !_player ||
        !_player->getNode())
        return;

    const core::vector3df hero = _player->getNode()->getPosition();
    const core::vector3df body = _node->getPosition();
    // Stays true when there is no scene or no selector to test against, so the longer range
    // applies in that case.
    bool clear = true;
    if (Scene* scene = currentScene())
        if (scene->getSelector()) {
            // The collision call needs these to write its results into, but they are not read
            // afterwards: only whether something was hit counts.
            core::vector3df point;
            core::triangle3df triangle;
            scene::ISceneNode* hit = nullptr;
            // The segment joins the two node positions, with no offset for eye height, and a hit
            // on the scene's selector anywhere along it counts as a wall.
            clear = !_smgr->getSceneCollisionManager()->getCollisionPoint(
                core::line3df(hero, body), scene->getSelector(), point, triangle, hit);
        }
    // Literal text and the empty key are held to the same range as the keys. The comparison is >=,
    // so a hero at exactly 1024 units in the clear, or 512 behind a wall, is already too far.
    if (hero.getDistanceFrom(body) >= (clear ? BARK_CLEAR_RANGE : BARK_WALLED_RANGE))
        return;

    std::wstring line;
    // Kept apart from the content of line, so that a known key whose chosen line is empty is not
    // mistaken for an unknown one and spelled out on screen.
    bool found = false;
    for (const Bark& bark : BARKS) {
        if (std::strcmp(bark.key, text) != 0)
            continue;
        // With a count of 5 the roll is asked for 0 to 4, and a result of 2 takes the third line.
        // The last pick is not remembered, so the same line can come up twice running.
        const int i = random(0, bark.count - 1);
        line = localText(_zarvel, bark.lines[i]);
        found = true;
        break;
    }
    // Each byte passes through unsigned char because plain char may be signed: byte 0xE9 gives 233
    // instead of a negative value widened into a wrong code. The text is thus read as Latin-1, and
    // an accent in UTF-8 would come out as two characters.
    if (!found) {
        // Not a key: the text itself (the empty key blanks the bark).
        for (const char* c = text; *c; ++c)
            line += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }

    _autoMessage->setText(line.c_str());
    // The two labels take turns, so the other one is hidden before this one appears. _message may
    // be absent, whereas _autoMessage was tested at the top.
    if (_message)
        _message->setVisible(false);
    _autoMessage->setVisible(true);
    // Set only after the early returns, so a refused call cannot make an older bark look newer
    // than it is.
    _tTime = _time;
}

} // namespace object
