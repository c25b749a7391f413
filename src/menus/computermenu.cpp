/*
 * Draws a small desktop with a mailbox, an encyclopedia and a page of tips, and handles the clicks
 * on them. _state picks the application, while _mailId, _encPage, _encInfo, _encRealm and _tip
 * hold the place inside it. handle_event() moves these fields, and draw() rebuilds the screen from
 * them. Many button ids are a first id plus an index, so the text tables, the order of the ids and
 * the offsets in the handler have to stay in step. Long texts sit in three GUI text boxes that
 * stay visible between frames until something hides them.
 */
#include "menus/computermenu.h"

#include "core/game.h"
#include "core/libs.h"
#include "core/progressmanager.h"
#include "core/zarvel.h"
#include "menus/menukit.h"
#include "player/inventory.h"

#include <cwchar>

using namespace irr;

namespace {

// The titles and buttons of the desktop and its applications, by key.
const MenuText APPLICATIONS[] = {
    {L"Mailbox", L"Mailbox"}, {L"Encyclopedia", L"Encyclopédie"}, {L"Tips", L"Astuces"}};
const MenuText ENCYCLOPEDIA = {L"ENCYCLOPEDIA", L"ENCYCLOPEDIE"};
const MenuText ORDER_STAFF = {L"The Order Staff", L"Personnel de l'Ordre"};
// In the order of a realm's three entries in ENTRIES and of the ids that start at CMI_E_W_INFOS_B.
const MenuText REALM_TABS[] = {
    {L"Informations", L"Informations"}, {L"Inhabitants", L"Habitants"}, {L"Advice", L"Conseils"}};
const MenuText TIP = {L"TIP", L"ASTUCE"};

// One mail in both languages. Its place in MAILS is its id: the same number picks the slot in
// _mail, the button CMI_MAIL0_B + id and the value of _mailId.
struct MailText {
    MenuText subject;
    MenuText from;
    MenuText body;
};

// drawMailbox() refers to these mails by position, 0 to 3, so inserting one in the middle would
// tie the later ones to the wrong conditions.
const MailText MAILS[] = {
    {{L"Welcome!", L"Bienvenue parmi nous !"},
     {L"Mr. Set", L"Mr. Set"},
     {L"Agent,\n\nWelcome to the Order. You passed your test, and you now belong to the elite "
      L"of our agents. The realms need people like you.\nI count on you.\n\nMr. Set",
      L"Agent,\n\nBienvenue dans l'Ordre. Vous avez réussi votre test, et vous faites "
      L"maintenant partie de l'élite de nos agents. Les mondes ont besoin de gens comme vous.\n"
      L"Je compte sur vous.\n\nMr. Set"}},
    {{L"Weapons on sale!", L"Soldes sur les armes !"},
     {L"The weapon shop", L"Armurerie"},
     {L"Dear Agent,\n\nTo celebrate your first mission, every weapon of the armory is 20% off! "
      L"Come and see us before your next departure.\n\nThe weapon shop",
      L"Cher Agent,\n\nPour fêter votre première mission, toutes les armes de l'armurerie sont "
      L"à -20% ! Passez nous voir avant votre prochain départ.\n\nL'armurerie"}},
    {{L"Disobedience", L"Objectif détourné"},
     {L"The Supervision team", L"Equipe de Surveillance"},
     {L"Agent,\n\nDuring your last mission on Teira you spared the target you were ordered to "
      L"kill. The Order does not tolerate disobedience.\nThere will be no second chance.\n\n"
      L"The Supervision team",
      L"Agent,\n\nLors de votre dernière mission sur Teira, vous avez épargné la cible que vous "
      L"deviez éliminer. L'Ordre ne tolère pas la désobéissance.\nIl n'y aura pas de seconde "
      L"chance.\n\nL'équipe de surveillance"}},
    {{L"About Legion...", L"A propos de Legion..."},
     {L"Professor Tobar", L"Professeur Tobar"},
     {L"Agent,\n\nI read your mission log. You fought the one called Legion on Lesna... Lesna "
      L"is not Legion's home. I do not understand what it was doing there, and I am worried.\n"
      L"Be careful.\n\nPr. Tobar",
      L"Agent,\n\nJ'ai lu votre rapport de mission. Vous avez affronté celui qu'on appelle "
      L"Legion sur Lesna... Lesna n'est pas le monde de Legion. Je ne comprends pas ce qu'il "
      L"faisait là-bas, et cela m'inquiète.\nSoyez prudent.\n\nPr. Tobar"}},
};

// Encyclopedia entries 1 to 19: the staff (1 to 7), then three tabs for
// each realm (Teira 8, Lesna 11, XE-89 14, Suraja 17). The realm entries
// start lower, below the tabs of their page.
const MenuText ENTRIES[COMPUTER_ENTRY_COUNT] = {
    {L"\n----- Reyk -----\nThe newest Agent of the Order. He has just passed his test, and his "
     L"first missions are waiting for him.",
     L"\n----- Reyk -----\nLe plus récent des Agents de l'Ordre. Il vient de réussir son test, "
     L"et ses premières missions l'attendent."},
    {L"\n----- Mr. Set -----\nThe leader of the Order. He chooses the missions and the Agents "
     L"who carry them out.",
     L"\n----- Mr. Set -----\nLe chef de l'Ordre. C'est lui qui choisit les missions et les "
     L"Agents qui les mènent."},
    {L"\n----- Pr. Tobar -----\nThe Order's instructor. Every Agent learnt his job in his "
     L"classroom, and he still reads every mission log.",
     L"\n----- Pr. Tobar -----\nL'instructeur de l'Ordre. Tous les Agents ont appris leur "
     L"métier dans sa classe, et il lit encore chaque rapport de mission."},
    {L"\n----- Stif -----\nThe youngest Agent of the Order. Gifted, and a little too sure of "
     L"himself.",
     L"\n----- Stif -----\nLe plus jeune Agent de l'Ordre. Doué, et un peu trop sûr de lui."},
    {L"\n----- Morphos -----\nAn Agent who remembers nothing of his past. The Order found him, "
     L"and he has served it ever since.",
     L"\n----- Morphos -----\nUn Agent qui ne se souvient de rien de son passé. L'Ordre l'a "
     L"recueilli, et il le sert depuis."},
    {L"\n----- Magic -----\nAn Agent from Suraja. She knows the military groups of her realm "
     L"better than anyone.",
     L"\n----- Magic -----\nUne Agent originaire de Suraja. Elle connaît mieux que personne les "
     L"groupes militaires de son monde."},
    {L"\n----- Nasht -----\nHe runs the training program of the school. Ask him for a course "
     L"when you need points.",
     L"\n----- Nasht -----\nIl dirige le programme d'entraînement de l'école. Demandez-lui un "
     L"parcours quand vous avez besoin de points."},
    {L"\n\n\n----- Teira - Information -----\nA realm of snow and ice, where the winter never "
     L"ends. Its villages live from hunting and from the trade of the inn.",
     L"\n\n\n----- Teira - Informations -----\nUn monde de neige et de glace, où l'hiver ne "
     L"finit jamais. Ses villages vivent de la chasse et du commerce de l'auberge."},
    {L"\n\n\n----- Teira - Inhabitants -----\nFarmers and hunters, wary of strangers. Looters "
     L"roam the plain.",
     L"\n\n\n----- Teira - Habitants -----\nDes fermiers et des chasseurs, méfiants envers les "
     L"étrangers. Des pillards rôdent dans la plaine."},
    {L"\n\n\n----- Teira - Advice -----\nTake warm clothes with you, and a few medpaks.",
     L"\n\n\n----- Teira - Conseils -----\nEmportez une tenue chaude, et quelques trousses de "
     L"soin."},
    {L"\n\n\n----- Lesna - Information -----\nA realm of forests and rivers. A strange "
     L"building fell from its sky not long ago.",
     L"\n\n\n----- Lesna - Informations -----\nUn monde de forêts et de rivières. Un étrange "
     L"immeuble est tombé de son ciel il y a peu."},
    {L"\n\n\n----- Lesna - Inhabitants -----\nQuiet villagers, who fear what lies under their "
     L"land.",
     L"\n\n\n----- Lesna - Habitants -----\nDes villageois paisibles, qui craignent ce qui se "
     L"cache sous leurs terres."},
    {L"\n\n\n----- Lesna - Advice -----\nStay away from the dark water of the underground.",
     L"\n\n\n----- Lesna - Conseils -----\nRestez loin de l'eau noire des souterrains."},
    {L"\n\n\n----- XE-89 - Information -----\nA realm nobody had seen before an unknown "
     L"Transporter was found there.",
     L"\n\n\n----- XE-89 - Informations -----\nUn monde que personne n'avait vu avant qu'on y "
     L"découvre un Transporteur inconnu."},
    {L"\n\n\n----- XE-89 - Inhabitants -----\nNone that we know of. Something moves in the "
     L"dark, though.",
     L"\n\n\n----- XE-89 - Habitants -----\nAucun, à notre connaissance. Quelque chose bouge "
     L"pourtant dans l'obscurité."},
    {L"\n\n\n----- XE-89 - Advice -----\nThe lights fail often: a radar will help you.",
     L"\n\n\n----- XE-89 - Conseils -----\nLes lumières y tombent souvent en panne : un radar "
     L"vous sera utile."},
    {L"\n\n\n----- Suraja - Information -----\nA desert realm held by military groups, who "
     L"experiment with transportation.",
     L"\n\n\n----- Suraja - Informations -----\nUn monde désertique tenu par des groupes "
     L"militaires, qui mènent des expériences sur le transport."},
    {L"\n\n\n----- Suraja - Inhabitants -----\nSoldiers, scientists and the few who hide from "
     L"them.",
     L"\n\n\n----- Suraja - Habitants -----\nDes soldats, des scientifiques, et les quelques "
     L"uns qui se cachent d'eux."},
    {L"\n\n\n----- Suraja - Advice -----\nThe bases raise their alarm at the slightest noise: "
     L"use a suppressor.",
     L"\n\n\n----- Suraja - Conseils -----\nLes bases donnent l'alerte au moindre bruit : "
     L"utilisez un silencieux."},
};

// _tip is an index into this table. XRAY_TIP points at one fixed position, so it has to follow if
// a tip is added or removed before that one.
const MenuText TIPS[COMPUTER_TIP_COUNT] = {
    {L"You'll aim more precisely if you shoot while crouching or lying down.",
     L"Vous serez plus précis en tirant accroupi ou allongé."},
    {L"Get rid of your enemies easily: aim for the head, the throat, the backbone...",
     L"Tirez dans les zones vitales pour vous débarrasser plus vite de vos ennemis ; la tête, "
     L"la gorge, la colonne vertébrale..."},
    {L"Stay out of sight... It will only help you.",
     L"Soyez invisible aux yeux de vos ennemis... Ca ne peut que vous faciliter la tâche."},
    {L"Medpaks are essential. Don't forget them.",
     L"Les trousses de soin sont indispensables. Faites en sorte de toujours en avoir avec "
     L"vous."},
    {L"Use laser sights to be more precise, but don't forget that they're useless at long "
     L"range.",
     L"Le pointeur laser augmente la précision, mais devient inutile à longue portée."},
    {L"Suppressors make noise, don't forget it.",
     L"Attention lorsque vous utilisez un silencieux ; ils émettent tout de même un son..."},
    {L"When you arrive in a new realm, find a place to sleep first.",
     L"En arrivant dans un nouveau monde, trouvez d'abord un endroit où dormir."},
    {L"Your weapons will be useless without any ammo. Remember to buy some before going on a "
     L"mission!",
     L"Pensez à vous ravitailler en munitions avant une nouvelle mission, ce serait dommage de "
     L"tomber à court."},
    {L"You can use the X-RAY Googles to localise your enemies.",
     L"Les lunettes à rayon X peuvent s'avérer très utiles pour localiser vos ennemis..."},
    {L"Use your opponents as human shields if you're in danger ; the others won't shoot you.",
     L"En cas de danger, attrapez un ennemi proche, et utilisez le comme bouclier ; les autres "
     L"n'oseront pas tirer."},
    {L"Remember to check your emails regularly.",
     L"Pensez à consulter vos mails, les magasins font parfois des promos."},
    {L"It's freezing on Teira; take some warm clothes with you.",
     L"Il fait particulièrement froid sur Teira ; équipez-vous en conséquence."},
    {L"An Agent is nothing without good equipment.",
     L"Il est primordial de bien choisir son équipement pour être un bon Agent."},
    {L"Your training outfit allows you to stay in touch with the Vudidove. Use it if you need "
     L"some help!",
     L"La tenue d'entraînement vous permet de recevoir de l'aide en cas de difficulté. "
     L"Pensez-y !"},
    {L"Looking for points? Try our training program in the school!",
     L"Besoin de points ? Allez faire un tour à l'école, et profitez de notre programme "
     L"d'entraînement."},
    {L"Suppressors reduce the precision and the power of your weapon. Use them wisely.",
     L"Les silencieux sont pratiques, mais impactent la précision et la puissance de l'arme. "
     L"Utilisez les à bon escient."},
};

// The tip that needs the x-ray goggles bought.
const int XRAY_TIP = 8;

// Same order as APPLICATIONS and as the ids from CMI_MAILBOX_B on: one index picks the icon, the
// label and the button.
const char* const DESKTOP_ICONS[] = {"mailboxicn.png", "encyclopediaicn.png", "tipsicn.png"};

// The names are the same in both languages, so plain strings are enough. Name k opens encyclopedia
// entry k + 1: Magic, at index 5, opens entry 6.
const wchar_t* const STAFF[] = {L"Reyk",    L"Mr. Set", L"Pr. Tobar", L"Stif",
                                L"Morphos", L"Magic",   L"Nasht"};

// A wide text into a fixed field, cut to fit.
template <size_t N>
void copyField(wchar_t (&field)[N], const wchar_t* text)
{
    // wcsncpy() writes no terminator when the text has N - 1 characters or more, so the last
    // element is set by hand. N is deduced from the array itself, so the limit follows the size of
    // the field.
    std::wcsncpy(field, text, N - 1);
    field[N - 1] = L'\0';
}

} // namespace

// _mailId is -1 while no mail is open. _mailHValue is the row of the first mail in the mailbox,
// and -3 is the top row, so the list starts unscrolled.
ComputerMenu::ComputerMenu(Zarvel* zarvel)
    : Menu(zarvel), _mailId(-1), _mailH(0), _mailHValue(-3), _encPage(0), _encInfo(0),
      _encRealm(0), _tip(0), _maxTip(COMPUTER_TIP_COUNT - 1), _hTex{}
{
    const int cx = width / 2;
    const int cy = height / 2;
    // This box lies 40 pixels inside the frame that drawMail() draws: cx - 320 against cx - 360 on
    // the left, cy - 60 against cy - 100 at the top. Change one and the other has to follow.
    _mailBody = addMenuInfoText(_gui, _font, L"",
                                core::recti(cx - 320, cy - 60, cx + 320, cy + 210));
    // Fits the 900 by 600 encyclopedia window with 40 pixels left at the sides and the bottom, and
    // 100 at the top for the title.
    _encText = addMenuInfoText(_gui, _font, L"",
                               core::recti(cx - 410, cy - 200, cx + 410, cy + 260));
    _tipText = addMenuInfoText(_gui, _font, L"",
                               core::recti(cx - 260, cy - 50, cx + 260, cy + 40));

    // Each slot first gets a terminated text, so that one MAILS does not fill can still be
    // printed.
    for (MailStr& mail : _mail) {
        copyField(mail.subject, L"null");
        copyField(mail.body, L"null");
        copyField(mail.from, L"null");
        mail.read = false;
    }
    // The mails are written once, in the language of the game's start.
    const bool fr = frenchLanguage(zarvel);
    // The loop runs over MAILS but writes to _mail, so MAILS may be the shorter of the two, never
    // the longer.
    for (size_t i = 0; i < sizeof(MAILS) / sizeof(MAILS[0]); ++i) {
        copyField(_mail[i].subject, MAILS[i].subject.get(fr));
        copyField(_mail[i].from, MAILS[i].from.get(fr));
        copyField(_mail[i].body, MAILS[i].body.get(fr));
    }
}

// The GUI environment keeps the three text boxes.
ComputerMenu::~ComputerMenu() = default;

void ComputerMenu::load()
{
    // The driver keeps its textures by name and owns them, so loading again returns the same ones
    // and nothing has to be dropped here.
    for (size_t i = 0; i < _hTex.size(); ++i)
        _hTex[i] = _driver->getTexture(DESKTOP_ICONS[i]);
}

// An id out of range counts as unread.
bool ComputerMenu::getMailRead(int id) const
{
    if (id < 0 || id >= COMPUTER_MAIL_COUNT)
        return false;
    return _mail[static_cast<size_t>(id)].read;
}

// An id out of range is ignored, so the caller need not check it.
void ComputerMenu::setMailRead(int id, bool r)
{
    if (id < 0 || id >= COMPUTER_MAIL_COUNT)
        return;
    _mail[static_cast<size_t>(id)].read = r;
}

// Entries count from 1, which leaves 0 free to mean that no staff entry is open. Entry 13 is
// ENTRIES[12], the advice for Lesna; 0 and 20 give "null".
const wchar_t* ComputerMenu::getEncInfo(int n) const
{
    if (n < 1 || n > COMPUTER_ENTRY_COUNT)
        return L"null";
    return ENTRIES[n - 1].get(frenchLanguage(_zarvel));
}

// Not const, because it may replace _tip. While the player lacks EQP_XRAY, the goggles tip is
// drawn again until another number comes up. The new number stays in _tip, so the text holds still
// although drawTips() asks for it at each draw.
const wchar_t* ComputerMenu::getTip()
{
    ProgressManager* pmgr = _zarvel->getGame()->getProgressManager();
    while (_tip == XRAY_TIP && !pmgr->getEquipment(EQP_XRAY))
        _tip = random(0, _maxTip);
    if (_tip < 0 || _tip >= COMPUTER_TIP_COUNT)
        return L"null";
    return TIPS[_tip].get(frenchLanguage(_zarvel));
}

void ComputerMenu::draw()
{
    beginFrame(video::SColor(MENU_BLACK));
    drawButton(core::position2di(10, 10), core::dimension2di(width - 20, height - 20), nullptr,
               MENU_FRAME_ID, true);
    drawMenuText(_font, L"ZEZIROZERI-OS 1.0", core::position2di(width / 2, 50), MTA_CENTRE);
    // This button is there in each state, so CMI_QMENU_B can arrive while a mail or an
    // encyclopedia page is open. leave() has to clear those as well.
    drawButton(core::position2di(width - 60, 10), core::dimension2di(50, 40), L"X", CMI_QMENU_B,
               true);
    switch (_state) {
    case COMPUTER_DESKTOP:
        drawDesktop();
        break;
    case COMPUTER_MAILBOX:
        // The mailbox has two views: -1 shows the list, any other value is the index of the open
        // mail.
        if (_mailId == -1)
            drawMailbox();
        else
            drawMail();
        break;
    case COMPUTER_ENCYCLOPEDIA:
        drawEncyclopedia();
        break;
    case COMPUTER_TIPS:
        drawTips();
        break;
    default:
        break;
    }
}

// Draws a centred window from half its size, with an X in the top right corner. closeId decides
// how far that X goes back: CMI_QSUBMENU_B returns to the desktop, CMI_QMAIL_B only to the list of
// mails. Half sizes of 350 and 250 give a window of 700 by 500, whose X starts 650 pixels from its
// left edge.
void ComputerMenu::drawWindow(int halfWidth, int halfHeight, int closeId, const wchar_t* title)
{
    const core::position2di corner(width / 2 - halfWidth, height / 2 - halfHeight);
    drawButton(corner, core::dimension2di(2 * halfWidth, 2 * halfHeight), nullptr, MENU_FRAME_ID,
               true);
    drawButton(corner + core::position2di(2 * halfWidth - 50, 0), core::dimension2di(50, 40), L"X",
               closeId, true);
    drawMenuText(_font, title, core::position2di(width / 2, corner.Y + 40), MTA_CENTRE);
}

void ComputerMenu::drawDesktop()
{
    const bool fr = frenchLanguage(_zarvel);
    const int cx = width / 2;
    const int cy = height / 2;
    for (int i = 0; i < 3; ++i) {
        drawButton(core::position2di(cx - 248 + 175 * i, cy - 67), core::dimension2di(146, 134),
                   nullptr, CMI_MAILBOX_B + i, true);
        // The picture starts 9 pixels right of and 3 pixels below the corner of its frame.
        drawMenuImage(_driver, _hTex[static_cast<size_t>(i)],
                      core::position2di(cx - 239 + 175 * i, cy - 64));
    }
    // Only the active button shows its label, centred below it: the first frame starts at cx - 248
    // and is 146 wide, so its middle is at cx - 175.
    for (int i = 0; i < 3; ++i)
        if (_activeButton == CMI_MAILBOX_B + i)
            drawMenuText(_font, APPLICATIONS[i].get(fr), core::position2di(cx - 175 + 175 * i, cy + 90),
                         MTA_CENTRE);
}

void ComputerMenu::drawMailbox()
{
    const int cx = width / 2;
    const int cy = height / 2;
    ProgressManager* pmgr = _zarvel->getGame()->getProgressManager();

    drawWindow(350, 250, CMI_QSUBMENU_B, L"MAILBOX");
    // Drawn only once the list is scrolled away from the top row, so clicking it cannot take
    // _mailHValue above -3.
    if (_mailHValue < -3)
        drawButton(core::position2di(cx - 330, cy - 200), core::dimension2di(30, 30), L"+",
                   CMI_MAILUP_B, false);

    // _mailH is the row of the next mail in this frame. drawMailButton() moves it on, so it must
    // restart from the scroll position before the first call.
    _mailH = _mailHValue;
    // Newest first.
    if (pmgr->getQuest(20, false)->status == 3)
        drawMailButton(3);
    if (pmgr->getQuest(11, false)->status == 5)
        drawMailButton(2);
    // A mail whose condition fails takes no row, and the ones after it move up. If the campaign
    // level is above 0 and both earlier tests fail, mail 1 is on row -3 and mail 0 on row -2.
    if (pmgr->getQuest(QUEST_CAMPAIGN, false)->level > 0)
        drawMailButton(1);
    drawMailButton(0);

    // _mailH is now the row after the last mail. Row 3 is the last one drawn, so 4 means that the
    // list just fits, and 5 or more that a mail is hidden below.
    if (_mailH >= 5)
        drawButton(core::position2di(cx - 330, cy + 200), core::dimension2di(30, 30), L"+",
                   CMI_MAILDOWN_B, false);
}

// Draws mail i on the current row, if that row is one of the seven visible ones, -3 to 3. Rows are
// 50 pixels apart around the middle of the screen, so row -3 starts at cy - 150.
void ComputerMenu::drawMailButton(int i)
{
    const int cx = width / 2;
    const int cy = height / 2;
    // The test on i keeps the button id inside the run from CMI_MAIL0_B to CMI_MAIL10_B, which
    // handle_event() turns back into a mail number.
    if (-4 < _mailH && _mailH < 4 && i >= 0 && i <= CMI_MAIL10_B - CMI_MAIL0_B) {
        const MailStr& mail = _mail[static_cast<size_t>(i)];
        drawButton(core::position2di(cx - 300, cy + 50 * _mailH), core::dimension2di(600, 40),
                   nullptr, CMI_MAIL0_B + i, false);
        // In a wide format, %ls means a wide string on every platform, while the meaning of %s
        // varies.
        drawMenuText(_font, formatText(120, L"%ls - (%ls)", mail.subject, mail.from).c_str(),
                     core::position2di(cx - 280, cy + 50 * _mailH + 20), MTA_LEFT_MIDDLE,
                     video::SColor(mail.read ? 0xFF404040 : MENU_WHITE));
    }
    // A row off the screen counts too. With the list scrolled to -4, the first mail is skipped and
    // the second must still land on row -3.
    ++_mailH;
}

void ComputerMenu::drawMail()
{
    const int cx = width / 2;
    const int cy = height / 2;
    // _mailId is not tested here: draw() calls this method only when it is not -1.
    const MailStr& mail = _mail[static_cast<size_t>(_mailId)];
    drawWindow(400, 300, CMI_QMAIL_B, L"MAIL");
    drawMenuText(_font, formatText(100, L"Subject : %ls", mail.subject).c_str(),
                 core::position2di(cx - 360, cy - 200), MTA_TOP_LEFT);
    drawMenuText(_font, formatText(100, L"From : %ls", mail.from).c_str(),
                 core::position2di(cx - 360, cy - 170), MTA_TOP_LEFT);
    drawButton(core::position2di(cx - 360, cy - 100), core::dimension2di(720, 350), nullptr,
               MENU_FRAME_ID, true);
    // Only the text is set here. The click that opened the mail made the box visible.
    _mailBody->setText(mail.body);
}

// _encPage is 0 for the first page, 1 for the staff, 2 for the list of realms and 3 for one realm.
// _encInfo has two meanings: on page 3 it is the open tab, 0 to 2; elsewhere it is the number of
// the open entry, or 0 for none. That is why page 3 is drawn first and returns before the general
// test on _encInfo.
void ComputerMenu::drawEncyclopedia()
{
    const bool fr = frenchLanguage(_zarvel);
    const int cx = width / 2;
    const int cy = height / 2;

    drawWindow(450, 300, CMI_QSUBMENU_B, ENCYCLOPEDIA.get(fr));
    if (_encPage != 0)
        drawButton(core::position2di(cx - 450, cy - 300), core::dimension2di(150, 40),
                   MENU_TEXT_BACK.get(fr), CMI_E_BACK_B, true);

    if (_encPage == 3) {
        for (int i = 0; i < 3; ++i) {
            const int x = cx - 450 + 300 * i;
            const bool chosen = _encInfo == i;
            // The open tab carries the frame id instead of its own.
            drawButton(core::position2di(x, cy - 220), core::dimension2di(300, 40),
                       REALM_TABS[i].get(fr), chosen ? MENU_FRAME_ID : CMI_E_W_INFOS_B + i, true);
            // The tab ends at cy - 180, so this bar covers its lower edge, 9 pixels in from each
            // side.
            if (chosen)
                _driver->draw2DRectangle(black, core::recti(x + 9, cy - 183, x + 291, cy - 177));
        }
        // First entry of the realm plus the tab: 11 for Lesna and 2 for the advice give entry 13.
        _encText->setText(getEncInfo(_encRealm + _encInfo));
        _encText->setVisible(true);
        return;
    }
    // An open staff entry takes the place of the list. Returning here keeps the buttons of the
    // list from being drawn with the text.
    if (_encInfo != 0) {
        _encText->setText(getEncInfo(_encInfo));
        _encText->setVisible(true);
        return;
    }
    // No entry is open from here on. CMI_E_BACK_B leaves the box as it is, so without this line
    // the last text would stay over the lists.
    _encText->setVisible(false);
    const core::dimension2di list(200, 40);
    if (_encPage == 0) {
        drawButton(core::position2di(cx - 150, cy - 45), core::dimension2di(300, 40),
                   ORDER_STAFF.get(fr), CMI_E_STAFF_B, true);
        drawButton(core::position2di(cx - 150, cy + 5), core::dimension2di(300, 40),
                   L"Zarvel", CMI_E_ZARVEL_B, true);
    } else if (_encPage == 1) {
        for (int k = 0; k < 7; ++k)
            drawButton(core::position2di(cx - 100, cy - 170 + 50 * k), list, STAFF[k],
                       CMI_E_REYK_B + k, true);
    } else if (_encPage == 2) {
        // The campaign level decides how many realms are listed: Teira alone below 1, Lesna from
        // 1, XE-89 from 4 and Suraja from 5. The names are in the order in which they appear, so a
        // count is enough.
        const int level = _zarvel->getGame()->getProgressManager()->getQuest(QUEST_CAMPAIGN, false)
                              ->level;
        const wchar_t* const realms[] = {L"Teira", L"Lesna", L"XE-89", L"Suraja"};
        int count = 1;
        // Height of the first row. Two rows of 40 pixels, 50 apart, take 90, so starting at cy -
        // 45 centres them.
        int top = cy - 20;
        if (level >= 5) {
            count = 4;
            top = cy - 70;
        } else if (level == 4) {
            count = 3;
            top = cy - 70;
        } else if (level >= 1) {
            count = 2;
            top = cy - 45;
        }
        for (int k = 0; k < count; ++k)
            drawButton(core::position2di(cx - 100, top + 50 * k), list, realms[k],
                       CMI_E_TEIRA_B + k, true);
    }
}

void ComputerMenu::drawTips()
{
    const bool fr = frenchLanguage(_zarvel);
    const int cx = width / 2;
    const int cy = height / 2;
    drawWindow(300, 130, CMI_QSUBMENU_B, TIP.get(fr));
    drawButton(core::position2di(cx - 50, cy + 60), core::dimension2di(100, 50), L"!",
               CMI_NEXTTIP_B, true);
    // The box is already visible: the click on CMI_TIPS_B showed it.
    _tipText->setText(getTip());
}

// Puts the applications back on their first page and returns to the desktop. _encRealm can keep
// its value, because the click that opens page 3 sets it again. _mailId is not touched either: the
// X that leads here is not drawn while a mail is open.
void ComputerMenu::leaveApplication()
{
    _mailHValue = -3;
    _encPage = 0;
    _encInfo = 0;
    _encText->setVisible(false);
    _tipText->setVisible(false);
    _state = COMPUTER_DESKTOP;
}

// Closing can happen with a mail open, so _mailId and the mail's text box are cleared here on top
// of what leaveApplication() does. The read marks in _mail are kept.
void ComputerMenu::leave()
{
    leaveApplication();
    _mailId = -1;
    _mailBody->setVisible(false);
    close();
}

void ComputerMenu::handle_event(int event)
{
    const int id = clickedButton(event, CMI_MAILBOX_B, CMI_QMENU_B);
    if (id == MENU_NO_BUTTON)
        return;

    // Runs of ids are handled before the switch, where the offset from the first id gives the
    // index: CMI_MAIL0_B + 2 opens mail 2.
    if (id >= CMI_MAIL0_B && id <= CMI_MAIL10_B) {
        _mailId = id - CMI_MAIL0_B;
        // The box still holds its former text at this point; drawMail() fills in the right one at
        // the next draw.
        _mailBody->setVisible(true);
        _mail[static_cast<size_t>(_mailId)].read = true;
        return;
    }
    if (id >= CMI_E_REYK_B && id <= CMI_E_NASHT_B) {
        // The 1 is added because entries count from 1, and 0 would mean that none is open.
        _encInfo = id - CMI_E_REYK_B + 1;
        return;
    }
    if (id >= CMI_E_TEIRA_B && id <= CMI_E_SURAJA_B) {
        // Number of each realm's first entry, in the order of the buttons. The steps of 3 are the
        // three tabs, so these numbers must follow any entry added to ENTRIES.
        const int firstEntry[] = {8, 11, 14, 17};
        _encPage = 3;
        _encRealm = firstEntry[id - CMI_E_TEIRA_B];
        // On page 3, 0 is the first tab, so a realm opens on its information.
        _encInfo = 0;
        return;
    }
    if (id >= CMI_E_W_INFOS_B && id <= CMI_E_W_ADVICE_B) {
        _encInfo = id - CMI_E_W_INFOS_B;
        return;
    }
    switch (id) {
    case CMI_MAILBOX_B:
        _state = COMPUTER_MAILBOX;
        break;
    case CMI_ENCYCLOPEDIA_B:
        _state = COMPUTER_ENCYCLOPEDIA;
        break;
    case CMI_TIPS_B:
        // This may pick the goggles tip for a player without them; getTip() replaces it before it
        // is shown.
        _tip = random(0, _maxTip);
        _tipText->setVisible(true);
        _state = COMPUTER_TIPS;
        break;
    case CMI_MAILUP_B:
        // A higher first row moves the whole list down, which brings back the mails above.
        // CMI_MAILDOWN_B does the reverse.
        ++_mailHValue;
        break;
    case CMI_MAILDOWN_B:
        --_mailHValue;
        break;
    case CMI_QMAIL_B:
        _mailId = -1;
        _mailBody->setVisible(false);
        break;
    case CMI_NEXTTIP_B:
        _tip = random(0, _maxTip);
        break;
    case CMI_E_BACK_B:
        // Page 3 must be tested first: there an _encInfo of 0 is the first tab, and the next test
        // would jump to the first page instead of the list of realms. Elsewhere an open entry
        // closes first, and a second click leaves the list.
        if (_encPage == 3) {
            _encRealm = 0;
            _encInfo = 0;
            _encPage = 2;
        } else if (_encInfo == 0) {
            _encPage = 0;
        } else {
            _encInfo = 0;
        }
        break;
    case CMI_E_STAFF_B:
        _encPage = 1;
        break;
    case CMI_E_ZARVEL_B:
        _encPage = 2;
        break;
    case CMI_QSUBMENU_B:
        leaveApplication();
        break;
    case CMI_QMENU_B:
        leave();
        break;
    default:
        break;
    }
}
