// Barks: a short line over a character's head, picked at random from its
// key's lines in the player's language, when the hero is near enough to
// read it.
#include "ai/object_npc.h"

#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "player/player.h"
#include "scene/scene.h"

#include <cstring>
#include <string>

using namespace irr;

namespace object {

namespace {

struct Bark {
    const char* key;
    int count;
    const wchar_t* en[6];
    const wchar_t* fr[6];
};

const Bark BARKS[] = {
    {"dkill",
     6,
     {L"Please don't kill me !", L"No, no, no... Mercy !", L"AAAAAAH !", L"I have a family !",
      L"Don't shoot, please !", L"I'll do anything, just don't kill me !"},
     {L"Ne me tuez pas !", L"Non, non, non... Piti\u00e9 !", L"AAAAAAH !",
      L"J'ai une famille !", L"Ne tirez pas, je vous en prie !",
      L"Je ferai tout ce que vous voulez, mais ne me tuez pas !"}},
    {"searcha",
     5,
     {L"I heard something...", L"Someone's there ?", L"That noise... I'm going to check.",
      L"There's somebody around here.", L"Show yourself !"},
     {L"J'ai entendu quelque chose...", L"Il y a quelqu'un ?",
      L"Ce bruit... Je vais voir \u00e7a.", L"Il y a quelqu'un dans le coin.",
      L"Montrez-vous !"}},
    {"hearda",
     5,
     {L"What was that ?", L"Hey... ?", L"Huh ?", L"Did you hear that ?", L"Who's there ?"},
     {L"C'\u00e9tait quoi, \u00e7a ?", L"Hey... ?", L"Hein ?", L"Vous avez entendu ?",
      L"Qui est l\u00e0 ?"}},
    {"itwasnothing",
     5,
     {L"Well, it was nothing.", L"Must have been the wind.", L"Just my imagination...",
      L"Nothing there.", L"I'm getting too nervous."},
     {L"Bon, ce n'\u00e9tait rien.", L"S\u00fbrement le vent.", L"J'ai d\u00fb r\u00eaver...",
      L"Rien du tout.", L"Je deviens trop nerveux."}},
    {"heardgunshotl",
     5,
     {L"Was that a gun shot ?", L"Was that a shot ?", L"Sounded like a gun...",
      L"Something went off over there.", L"A shot ? I'd better check."},
     {L"C'\u00e9tait un coup de feu ?", L"Un tir ?", L"On aurait dit une arme...",
      L"Quelque chose a claqu\u00e9 par l\u00e0.", L"Un tir ? Je vais voir."}},
    {"heardgunshoth",
     5,
     {L"Gun shots !", L"They're shooting !", L"Shots fired !", L"Gunfire, over there !",
      L"We're under attack !"},
     {L"Des coups de feu !", L"\u00c7a tire !", L"On tire !", L"Des tirs, par l\u00e0 !",
      L"On nous attaque !"}},
    {"heardexplosion",
     5,
     {L"It sounds like an explosion !", L"An explosion !", L"What blew up ?",
      L"Something exploded !", L"That was a bomb !"},
     {L"On dirait une explosion !", L"Une explosion !", L"Qu'est-ce qui a saut\u00e9 ?",
      L"Quelque chose a explos\u00e9 !", L"C'\u00e9tait une bombe !"}},
    {"fbody",
     5,
     {L"What... A body ?", L"Man down !", L"Someone killed him !", L"Oh no... He's dead !",
      L"There's a body here !"},
     {L"Quoi... Un corps ?", L"Un homme \u00e0 terre !", L"Quelqu'un l'a tu\u00e9 !",
      L"Oh non... Il est mort !", L"Il y a un corps ici !"}},
    {"searchv",
     5,
     {L"I think I saw something...", L"Something moved over there.", L"Was that a shadow ?",
      L"I saw someone...", L"Hey, you ?"},
     {L"J'ai cru voir quelque chose...", L"Quelque chose a boug\u00e9 par l\u00e0.",
      L"C'\u00e9tait une ombre ?", L"J'ai vu quelqu'un...", L"H\u00e9, vous ?"}},
    {"chasetosearch",
     5,
     {L"You're not that far, I'm sure of it...", L"Where did he go ?",
      L"He can't have gone far.", L"Come out, wherever you are !", L"I'll find you..."},
     {L"Tu n'es pas loin, j'en suis s\u00fbr...", L"O\u00f9 est-il pass\u00e9 ?",
      L"Il n'a pas pu aller loin.", L"Sors de l\u00e0, o\u00f9 que tu sois !",
      L"Je vais te trouver..."}},
    {"searchtonormal",
     5,
     {L"Well, I guess he's gone...", L"Nobody. Back to my post.", L"He's gone.",
      L"Lost him...", L"Must have run away."},
     {L"Bon, je crois qu'il est parti...", L"Personne. Je retourne \u00e0 mon poste.",
      L"Il est parti.", L"Je l'ai perdu...", L"Il a d\u00fb s'enfuir."}},
    {"chase",
     5,
     {L"You're all mine !", L"There he is !", L"Got you !", L"Stop right there !",
      L"Intruder !"},
     {L"Tu es \u00e0 moi !", L"Le voil\u00e0 !", L"Je te tiens !", L"Plus un geste !",
      L"Un intrus !"}},
    {"frndlyfire",
     5,
     {L"Eh, don't point that thing at me !", L"Careful with that !", L"Hey, I'm on your side !",
      L"Put that down, will you ?", L"Watch where you aim !"},
     {L"Eh, ne pointez pas \u00e7a sur moi !", L"Attention avec \u00e7a !",
      L"H\u00e9, je suis de votre c\u00f4t\u00e9 !", L"Baissez \u00e7a, voulez-vous ?",
      L"Faites attention o\u00f9 vous visez !"}},
    {"susptohstl",
     5,
     {L"I knew it !", L"I knew you were trouble !", L"So that's who you are !",
      L"You'll regret this !", L"Traitor !"},
     {L"Je le savais !", L"Je savais que tu causerais des ennuis !",
      L"Alors c'est \u00e7a que tu es !", L"Tu vas le regretter !", L"Tra\u00eetre !"}},
    {"armedn",
     5,
     {L"Are you going to kill me... ?", L"What do you want with that gun ?", L"Please, no...",
      L"Don't hurt me...", L"I don't want any trouble..."},
     {L"Vous allez me tuer... ?", L"Que voulez-vous avec cette arme ?",
      L"Je vous en prie, non...", L"Ne me faites pas de mal...",
      L"Je ne veux pas d'ennuis..."}},
    {"armeds",
     5,
     {L"You better put this away...", L"Lower your weapon.", L"Put that gun away. Now.",
      L"I don't like that weapon...", L"Holster it, or else."},
     {L"Vous feriez mieux de ranger \u00e7a...", L"Baissez votre arme.",
      L"Rangez cette arme. Tout de suite.", L"Je n'aime pas cette arme...",
      L"Rangez-la, sinon..."}},
    {"disappeared",
     5,
     {L"He just... Disappeared !", L"Where did he go ?!", L"He vanished !",
      L"Am I dreaming ?", L"He was right here !"},
     {L"Il vient de... Dispara\u00eetre !", L"O\u00f9 est-il pass\u00e9 ?!",
      L"Il s'est volatilis\u00e9 !", L"Je r\u00eave ?", L"Il \u00e9tait juste l\u00e0 !"}},
    {"appeared",
     5,
     {L"What ? Where does he come from ?", L"Where did you come from ?!",
      L"He wasn't there a second ago !", L"How did you get here ?", L"Out of thin air..."},
     {L"Quoi ? D'o\u00f9 il sort ?", L"D'o\u00f9 tu sors ?!",
      L"Il n'\u00e9tait pas l\u00e0 il y a une seconde !", L"Comment es-tu arriv\u00e9 ici ?",
      L"Sorti de nulle part..."}},
    {"caught",
     5,
     {L"L... Let go of me !!", L"Let me go !", L"Help !", L"Aargh... You're choking me !",
      L"Please... Let go..."},
     {L"L... L\u00e2chez-moi !!", L"Laissez-moi partir !", L"\u00c0 l'aide !",
      L"Aargh... Vous m'\u00e9tranglez !", L"Piti\u00e9... L\u00e2chez-moi..."}},
    {"playeriscatching",
     5,
     {L"Hey ! Leave him alone !", L"Let him go !", L"Release him, now !",
      L"Let go of him !", L"What are you doing to him ?!"},
     {L"H\u00e9 ! Laissez-le tranquille !", L"L\u00e2chez-le !",
      L"Rel\u00e2chez-le, tout de suite !", L"L\u00e2chez-le donc !",
      L"Qu'est-ce que vous lui faites ?!"}},
    {"waitingforplayer",
     5,
     {L"You can't hide forever...", L"I know you're there.", L"Come out...",
      L"I can wait all day.", L"Sooner or later you'll show up."},
     {L"Tu ne pourras pas te cacher \u00e9ternellement...", L"Je sais que tu es l\u00e0.",
      L"Sors de l\u00e0...", L"Je peux attendre toute la journ\u00e9e.",
      L"T\u00f4t ou tard, tu te montreras."}},
    {"wanttokillplayer",
     5,
     {L"You don't stand a chance...", L"You're dead !", L"This is the end for you !",
      L"Say your prayers !", L"I'll finish you !"},
     {L"Tu n'as aucune chance...", L"Tu es mort !", L"C'est la fin pour toi !",
      L"Fais ta pri\u00e8re !", L"Je vais t'achever !"}},
    {"youdeserveit",
     6,
     {L"I said let him go !", L"You asked for it !", L"Too bad for him !",
      L"You leave me no choice !", L"I warned you !", L"Yaaaah !"},
     {L"J'ai dit l\u00e2che-le !", L"Tu l'as cherch\u00e9 !", L"Tant pis pour lui !",
      L"Tu ne me laisses pas le choix !", L"Je t'avais pr\u00e9venu !", L"Yaaaah !"}},
    {"touched",
     5,
     {L"Take cover !", L"I'm hit !", L"AAAH !", L"Argh... My arm !", L"..."},
     {L"\u00c0 couvert !", L"Je suis touch\u00e9 !", L"AAAH !", L"Argh... Mon bras !",
      L"..."}},
    {"playerisblocking",
     5,
     {L"Excuse me...", L"Could you step aside ?", L"You're in my way.", L"Let me pass, please.",
      L"Pardon me..."},
     {L"Excusez-moi...", L"Vous pourriez vous pousser ?", L"Vous me bloquez le passage.",
      L"Laissez-moi passer, s'il vous pla\u00eet.", L"Pardon..."}},
};

// Clear line: readable up to this distance; behind a wall, up to the other.
const f32 BARK_CLEAR_RANGE = 1024.0f;
const f32 BARK_WALLED_RANGE = 512.0f;

} // namespace

void NPC::drawAutoMessage(const char* text)
{
    if (_dontspeak || arcade() || !text || !_node || !_autoMessage || !_player ||
        !_player->getNode())
        return;

    const core::vector3df hero = _player->getNode()->getPosition();
    const core::vector3df body = _node->getPosition();
    bool clear = true;
    if (Scene* scene = currentScene())
        if (scene->getSelector()) {
            core::vector3df point;
            core::triangle3df triangle;
            scene::ISceneNode* hit = nullptr;
            clear = !_smgr->getSceneCollisionManager()->getCollisionPoint(
                core::line3df(hero, body), scene->getSelector(), point, triangle, hit);
        }
    if (hero.getDistanceFrom(body) >= (clear ? BARK_CLEAR_RANGE : BARK_WALLED_RANGE))
        return;

    std::wstring line;
    bool found = false;
    for (const Bark& bark : BARKS) {
        if (std::strcmp(bark.key, text) != 0)
            continue;
        const int i = random(0, bark.count - 1);
        line = _zarvel->getConfig()->language == LN_FRENCH ? bark.fr[i] : bark.en[i];
        found = true;
        break;
    }
    if (!found) {
        // Not a key: the text itself (the empty key blanks the bark).
        for (const char* c = text; *c; ++c)
            line += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }

    _autoMessage->setText(line.c_str());
    if (_message)
        _message->setVisible(false);
    _autoMessage->setVisible(true);
    _tTime = _time;
}

} // namespace object
