/*
 * Tells the legend as a timeline of six steps. load() prepares the map, five cameras and one
 * hidden text per line; draw() then runs on every frame and acts on the step _s and its timer _t.
 * draw_cinematic() hides the texts again each time, so a line stays on screen only while its time
 * window keeps asking for it. checkTimer() ends a step and restarts the timer, so the times in
 * each case count from the start of that step. Cameras and texts are reached by index: the order
 * in load() must match the numbers in draw().
 */
#include "cinematics/s_intro0.h"

#include "ai/aimanager.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "hud/hudmanager.h"
#include "player/inventory.h"
#include "player/player.h"

using namespace irr;

// A line's place in this table is the index draw() passes to drawText(), so inserting or moving
// one means changing the numbers there. S_DemoEnd relies on entries 0 and 1 as well.
const LangText INTRO_LINES[INTRO_LINE_COUNT] = {
    {L"This is the legend of the realms.",
     L"Voici la l\u00e9gende des royaumes."},
    {L"It is told only in whispers, and it spreads slowly, in some realms only.",
     L"On ne la raconte qu'\u00e0 voix basse, et elle se r\u00e9pand lentement, dans "
     L"certains royaumes seulement."},
    {L"It speaks of a time long ago, when all the realms were united.",
     L"Elle parle d'un temps lointain, o\u00f9 tous les royaumes \u00e9taient unis."},
    {L"Peace and harmony reigned, and trade thrived between the realms.",
     L"La paix et l'harmonie r\u00e9gnaient, et le commerce prosp\u00e9rait entre les "
     L"royaumes."},
    {L"But some grew greedy for more power.",
     L"Mais certains furent avides de plus de pouvoir."},
    {L"A gigantic war broke out. Chaos spread everywhere. Things had to change.",
     L"Une guerre gigantesque \u00e9clata. Le chaos se r\u00e9pandit partout. Les choses "
     L"devaient changer."},
    {L"An ancient people, wise and advanced, put an end to the war.",
     L"Un peuple ancien, sage et avanc\u00e9, mit fin \u00e0 la guerre."},
    {L"Most of the transporters, the devices that let one travel between realms, were "
     L"destroyed.",
     L"La plupart des transporteurs, les appareils qui permettent de voyager entre les "
     L"royaumes, furent d\u00e9truits."},
    {L"Some were kept, and hidden in every realm.",
     L"Quelques-uns furent conserv\u00e9s, et cach\u00e9s dans chaque royaume."},
    {L"An organisation was founded: the Order. Only its members may use the remaining "
     L"transporters.",
     L"Une organisation fut fond\u00e9e : l'Ordre. Seuls ses membres peuvent utiliser "
     L"les transporteurs restants."},
    {L"Its main goal: to keep the realms from communicating again, so that no war may "
     L"break out anew.",
     L"Son but principal : emp\u00eacher les royaumes de communiquer \u00e0 nouveau, pour "
     L"\u00e9viter une autre guerre."},
    {L"It must also keep the transporters safe, at all costs.",
     L"Il doit aussi prot\u00e9ger les transporteurs, co\u00fbte que co\u00fbte."},
};

namespace {
const video::SColor OPAQUE_BLACK(0xFF000000);
} // namespace

S_Intro0::S_Intro0(Zarvel* zarvel) : S_Cinematic(zarvel)
{
    S_Map::setScene("arc_intro");
}

void S_Intro0::load()
{
    load_cinematic();

    if (_game)
        _game->setMusic("intro_n_building.wav", 1.0f);

    // The legend is told without the hero, who is of the Order from now on.
    if (_player) {
        if (_player->getNode())
            _player->getNode()->setVisible(false);
        _player->setSurajaGuy(0);
    }
    if (_game && _game->getInventory())
        _game->getInventory()->setOutfit(OF_ORDER);

    // Camera 0 is never shown.
    addCamera(core::vector3df(736, 168, 224), core::vector3df(0, 0, -512));
    scene::ICameraSceneNode* c1 = addCamera(core::vector3df(560, 200, -2144),
                                            core::vector3df(384, 32, -1904));
    c1->setFOV(0.897598f);
    // Looking straight down while circling its place by one unit: the view
    // turns slowly, once in about a minute.
    scene::ICameraSceneNode* c2 = addCamera(core::vector3df(464, 256, 2072),
                                            core::vector3df(464, 0, 2072));
    // The speed is in radians per millisecond: 6.283 / 0.0001 is about 62800 ms a turn, so the 21
    // s of step 3 cover some 2.1 radians, a third of the circle.
    scene::ISceneNodeAnimator* circle = _smgr->createFlyCircleAnimator(
        core::vector3df(464, 256, 2072), 1.0f, 0.0001f, core::vector3df(0, 1, 0));
    c2->addAnimator(circle);
    // The camera keeps its own reference to the animator; the one from the create call is given
    // back here.
    circle->drop();
    addCamera(core::vector3df(1272, 96, 8), core::vector3df(1344, 32, 176));
    addCamera(core::vector3df(-384, 0, 0), core::vector3df(-448, 0, 0));

    // The light pillar of a transporter, which camera 3 looks at.
    if (scene::IVolumeLightSceneNode* pillar = addTransporterPillar(core::vector3df(1344, 32, 176)))
        _cNode.push_back(pillar);

    for (const LangText& line : INTRO_LINES)
        addText(localText(_zarvel, line), centreBox(), true, true);

    setCamera(4);

    // The legend opens on black.
    if (_hud) {
        _hud->setFaderColor(OPAQUE_BLACK);
        _hud->fadeOut(1, false);
    }
}

void S_Intro0::draw()
{
    draw_cinematic();

    // The map's characters go on with their routines under the legend.
    if (_aimgr)
        _aimgr->draw();

    // Whatever fade runs, it runs in black.
    if (_hud)
        _hud->setFaderColor(OPAQUE_BLACK);

    switch (_s) {
    case 0:
        updateTimer();
        // Within a step, 2 s without text separate two lines: this one goes off at 5000, the next
        // comes on past 7000.
        if (_t > 2000 && _t < 5000)
            drawText(0);
        if (_t > 7000 && _t < 12000)
            drawText(1);
        // True on a single frame, so the fade and the change of camera are asked for once; the
        // next frame counts from 0 in step 1.
        if (checkTimer(14000)) {
            if (_hud)
                _hud->fadeIn(2000, false);
            setCamera(1);
        }
        break;
    case 1:
        updateTimer();
        // Camera 1 starts at divisor 3.5 (pi / 0.897598), which falls by 0.075 a second: after 18
        // s it is near 3.5 - 1.35 = 2.15. The goal of 1.5 is not reached, so the view still widens
        // when the step ends.
        smoothFOV(1.5f, 0.075f);
        if (_t > 16000 && _hud)
            _hud->fadeOut(2000, true);
        if (_t > 2000 && _t < 7000)
            drawText(2);
        if (_t > 9000 && _t < 14000)
            drawText(3);
        // The step ends 1990 ms after the fade out is first asked for. The result is not needed,
        // as nothing else changes here: camera 1 stays active through step 2.
        checkTimer(17990);
        break;
    case 2:
        updateTimer();
        if (_t > 2000 && _t < 10000)
            drawText(4);
        if (checkTimer(12000)) {
            setCamera(2);
            if (_hud)
                _hud->fadeIn(2000, false);
        }
        break;
    case 3:
        updateTimer();
        if (_camera.size() > 2)
            _camera[2]->setTarget(core::vector3df(464, 0, 2072));
        if (_t > 19000 && _hud)
            _hud->fadeOut(2000, true);
        if (_t > 2000 && _t < 7000)
            drawText(5);
        if (_t > 9000 && _t < 17000)
            drawText(6);
        if (checkTimer(21000)) {
            if (_hud)
                _hud->fadeIn(2000, false);
            setCamera(3);
        }
        break;
    case 4:
        updateTimer();
        if (_t > 18000 && _hud)
            _hud->fadeOut(2000, true);
        if (_t > 2000 && _t < 9000)
            drawText(7);
        if (_t > 11000 && _t < 16000)
            drawText(8);
        if (checkTimer(20000))
            setCamera(4);
        break;
    case 5:
        updateTimer();
        if (_t > 2000 && _t < 10000)
            drawText(9);
        if (_t > 12000 && _t < 20000)
            drawText(10);
        if (_t > 22000 && _t < 27000)
            drawText(11);
        // The timer is tested first, so the step becomes 6 even without _game. The default case
        // does nothing there, and the change of scene is asked for only once.
        if (checkTimer(29000) && _game)
            _game->setDestination("intro1", "null", 1);
        break;
    default:
        break;
    }
}
