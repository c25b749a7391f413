/*
 * Plays the paired takedown animations of the hero and another character from tables. A public
 * play function picks a row by variant number and passes it to play(), which is meant to be called
 * again and again until it returns true. Each call reads one of the two models' frame numbers as
 * the clock, issues both animations, brings the pair into position and fires the cues due at that
 * frame. No progress is stored here: the state of a sequence lies in the models' current frames.
 * load() must come first, as it gives the sounds their files.
 */
#include "player/animmanager.h"

#include "ai/object_human.h"
#include "core/csound.h"
#include "core/game.h"
#include "core/zarvel.h"
#include "player/player.h"

#include <vector>

using namespace irr;

namespace animmanager {

enum CUE_KIND {
    CK_SOUND,       // a sound, started unless it plays (interval 1: restarted)
    CK_KNIFE_ON,
    CK_KNIFE_OFF,
    CK_HERO_NORMAL,
    CK_DEATH,       // the character's death cry n
    CK_PAIN,        // the character's pain cry n
    CK_BLOOD,
    CK_COLLAPSE,    // the character falls (frames 40 to 48)
    CK_END
};

// One event of a sequence, tied to a frame of its clock. Only blood cues use bone, ms, p and d,
// and only sound cues use interval.
struct Cue {
    int frame = 0;
    CUE_KIND kind = CK_END;
    int n = 0;  // sound, cry number or replay interval
    const char* bone = nullptr;
    float ms = 0;
    core::vector3df p, d;
    int interval = 9876;
};

// Who turns during the approach. The hero always faces the character, except under FC_NONE, whose
// rows have no approach at all. FC_BOTH turns the character towards him, FC_BACK turns it the way
// he is looking, so that its back is to him, and FC_HERO_ONLY leaves it as it stands.
enum FACING { FC_BOTH, FC_BACK, FC_HERO_ONLY, FC_NONE };

// The tables below fill this struct by position, so a field that is added or moved shifts the
// values of every row.
struct Sequence {
    int npcStart, npcEnd, npcSpeed;
    // The character's frames are issued from this clock frame on (0: always).
    int npcFrom;
    // The hero's frames may differ from the character's, as each model has its own numbering; the
    // two ranges need not be equally long either.
    int heroStart, heroEnd, heroSpeed;
    // The hero's frames are issued only below this clock frame (-1: always).
    int heroBelow;
    // True when the hero's model is the clock, false when the character's is. Cue frames, npcFrom,
    // heroBelow and approachLimit all count in the clock's numbering.
    bool heroClock;
    int approachLimit;  // -1: no approach
    FACING facing;
    // The hero walks forward while he is farther away than this.
    int nearLimit;
    // Lets the hero also step back when he stands closer than 50.
    bool backward;
    // Hostage sequences: the knife is shown (1) or hidden (2) on every call.
    int knifeEachCall;
    std::vector<Cue> cues;
};

} // namespace animmanager

using namespace animmanager;

namespace {

// The order must match the SND_ constants, because load() and the sound cues index by the same
// number.
const char* const SOUND_FILES[AnimManager::SND_COUNT] = {
    "punch1.wav", "punch2.wav", "knife1.wav", "knife2.wav",    "knife3.wav",
    "bleed.wav",  "splat.wav",  "neckbreak.wav", "bodyfall.wav", "walled.wav",
};

Cue act(int frame, CUE_KIND kind, int n = 0)
{
    Cue c;
    c.frame = frame;
    c.kind = kind;
    c.n = n;
    return c;
}

// The interval is handed on to CSound::play() when the cue fires.
Cue sound(int frame, int s, int interval = 9876)
{
    Cue c = act(frame, CK_SOUND, s);
    c.interval = interval;
    return c;
}

Cue blood(int frame, const char* bone, float ms, core::vector3df p, core::vector3df d)
{
    Cue c = act(frame, CK_BLOOD);
    c.bone = bone;
    c.ms = ms;
    c.p = p;
    c.d = d;
    return c;
}

using A = AnimManager;

// The knife takedown. The hero's frames of variant 1 are kept apart from
// the aims in his model (860-912 for the character's 426-478).
const std::vector<Sequence>& knifeSequences()
{
    // The row index is the variant number. Row 0 runs both models through 400 to 424 on the hero's
    // clock, with the pair facing each other and the hero closing in to 32 until frame 424, where
    // he is released and the sequence ends. Knife cues often stand on two frames in a row, such as
    // 404 and 405, because showing the knife needs an exact frame and one of them may be skipped.
    static const std::vector<Sequence> s = {
        {400, 424, 13, 0, 400, 424, 13, -1, true, 424, FC_BOTH, 32, false, 0,
         {act(404, CK_KNIFE_ON), act(405, CK_KNIFE_ON), sound(408, A::SND_KNIFE1),
          blood(408, "corps", 300, {0, 1, -0.5f}, {0, 0, -0.005f}), sound(414, A::SND_KNIFE1),
          sound(414, A::SND_BLEED), blood(414, "corps", 2000, {0, 1, -0.5f}, {0, 0, -0.008f}),
          act(418, CK_KNIFE_OFF), act(419, CK_KNIFE_OFF), sound(420, A::SND_BODYFALL),
          act(424, CK_HERO_NORMAL), act(424, CK_END)}},
        {426, 478, 9, 0, 860, 912, 9, 467, false, 467, FC_BOTH, 32, false, 0,
         {sound(429, A::SND_PUNCH2), sound(433, A::SND_PUNCH1),
          blood(435, "tete", 100, {0, 0.5f, -1}, {0, 0, -0.005f}), act(444, CK_KNIFE_ON),
          act(445, CK_KNIFE_ON), sound(451, A::SND_KNIFE3),
          blood(451, "tete", 1500, {0.4f, -0.2f, 0}, {0.009f, 0, 0}), sound(451, A::SND_BLEED),
          act(467, CK_KNIFE_OFF), act(467, CK_HERO_NORMAL), act(478, CK_END)}},
        {480, 492, 7, 0, 480, 492, 7, 492, false, 492, FC_BACK, 20, false, 0,
         {act(482, CK_KNIFE_ON), sound(483, A::SND_KNIFE2), sound(483, A::SND_SPLAT),
          act(483, CK_DEATH, 3), blood(485, "tete", 100, {0, -0.3f, -0.5f}, {0, 0.01f, -0.015f}),
          sound(487, A::SND_BLEED), blood(487, "tete", 5000, {0, -0.3f, -0.5f}, {0, 0, -0.008f}),
          sound(487, A::SND_BODYFALL), blood(492, "tete", 400, {0, -0.3f, -0.5f}, {0, 0, 0}),
          act(492, CK_KNIFE_OFF), act(492, CK_HERO_NORMAL), act(492, CK_END)}},
        {498, 516, 7, 0, 498, 508, 7, 508, false, 508, FC_BACK, 26, false, 0,
         {sound(502, A::SND_NECKBREAK), act(508, CK_HERO_NORMAL), sound(512, A::SND_BODYFALL),
          act(512, CK_END)}},
        {1177, 1208, 11, 0, 738, 772, 11, -1, true, 772, FC_BACK, 60, true, 0,
         {act(740, CK_PAIN, 2), act(747, CK_KNIFE_ON), sound(759, A::SND_KNIFE3),
          sound(759, A::SND_SPLAT), act(759, CK_DEATH, 3),
          blood(759, "tete", 200, {0, -0.3f, -0.5f}, {0, 0, -0.015f}),
          blood(763, "tete", 2000, {0, -0.3f, -0.5f}, {0, 0, 0}), sound(768, A::SND_BODYFALL),
          act(772, CK_KNIFE_OFF), act(772, CK_HERO_NORMAL), act(772, CK_END)}},
        {1230, 1242, 10, 0, 721, 735, 10, -1, true, 735, FC_BOTH, 60, true, 0,
         {sound(723, A::SND_WALLED), sound(728, A::SND_PUNCH1), sound(728, A::SND_WALLED),
          blood(728, "tete", 500, {0, 1.5f, 0}, {0, 0.005f, 0.005f}), act(735, CK_HERO_NORMAL),
          act(735, CK_END)}},
    };
    return s;
}

const std::vector<Sequence>& stunSequences()
{
    // In row 0 the character is left alone until the hero reaches frame 513, where the blow lands
    // and its fall, 40 to 48, begins. Row 1 runs on the character's clock and ends at 656,
    // although its frames go on to 684.
    static const std::vector<Sequence> s = {
        {40, 48, 15, 513, 510, 517, 10, -1, true, 517, FC_HERO_ONLY, 32, false, 0,
         {sound(513, A::SND_PUNCH2), act(513, CK_COLLAPSE), act(517, CK_HERO_NORMAL),
          act(517, CK_END)}},
        {646, 684, 12, 0, 646, 656, 12, -1, false, 656, FC_BOTH, 32, false, 0,
         {sound(648, A::SND_PUNCH1), sound(650, A::SND_NECKBREAK),
          blood(650, "tete", 100, {0, 0.5f, -1}, {0, 0, -0.005f}), act(656, CK_HERO_NORMAL),
          blood(656, "tete", 500, {0, 0, -1}, {0, 0, -0.002f}), act(656, CK_END)}},
        {1211, 1227, 17, 0, 775, 789, 17, -1, true, 789, FC_BOTH, 60, true, 0,
         {sound(777, A::SND_PUNCH1), blood(780, "tete", 200, {0, 0.5f, -0.8f}, {0, 0, -0.015f}),
          act(780, CK_PAIN, 0), act(789, CK_KNIFE_OFF), act(789, CK_HERO_NORMAL),
          act(789, CK_END)}},
    };
    return s;
}

const std::vector<Sequence>& caughtKnifeSequences()
{
    // The hero already holds the character here, so the rows have an approach limit of -1 and
    // neither turn nor move anyone. Row 0 keeps the knife in view on each call, row 1 keeps it
    // hidden.
    static const std::vector<Sequence> s = {
        {550, 563, 10, 0, 550, 563, 10, -1, true, -1, FC_NONE, 0, false, 1,
         {sound(552, A::SND_KNIFE2), sound(552, A::SND_SPLAT),
          blood(552, "tete", 100, {0, -0.5f, -0.5f}, {0, 0.01f, -0.015f}), act(552, CK_DEATH, 3),
          blood(555, "tete", 1000, {0, -0.5f, -0.5f}, {0, 0, -0.008f}),
          sound(560, A::SND_BODYFALL),
          blood(563, "tete", 2000, {0, -0.5f, -0.5f}, {0, 0, -0.001f}), act(563, CK_HERO_NORMAL),
          act(563, CK_KNIFE_OFF), act(563, CK_END)}},
        {600, 624, 12, 0, 600, 624, 12, -1, true, -1, FC_NONE, 0, false, 2,
         {sound(603, A::SND_WALLED), blood(603, "tete", 400, {0, 0, -0.5f}, {0, 0, -0.007f}),
          sound(608, A::SND_WALLED, 1), blood(608, "tete", 400, {0, 0, -0.5f}, {0, 0, -0.007f}),
          sound(617, A::SND_WALLED), sound(617, A::SND_PUNCH1),
          blood(617, "tete", 400, {0, 0, -0.5f}, {0, 0, -0.007f}), act(624, CK_HERO_NORMAL),
          act(624, CK_KNIFE_OFF), act(624, CK_END)}},
    };
    return s;
}

const std::vector<Sequence>& caughtStunSequences()
{
    // Both rows hide the knife on each call, and hide it once more at their last frame.
    static const std::vector<Sequence> s = {
        {570, 581, 12, 0, 570, 581, 12, -1, true, -1, FC_NONE, 0, false, 2,
         {sound(573, A::SND_WALLED), blood(576, "tete", 1000, {0, 0, -0.5f}, {0, 0, -0.007f}),
          sound(577, A::SND_BODYFALL), act(581, CK_HERO_NORMAL), act(581, CK_KNIFE_OFF),
          act(581, CK_END)}},
        {583, 598, 12, 0, 583, 598, 12, -1, true, -1, FC_NONE, 0, false, 2,
         {sound(586, A::SND_WALLED), blood(586, "tete", 100, {0, 0, -0.5f}, {0, 0, -0.007f}),
          sound(594, A::SND_BODYFALL), act(598, CK_HERO_NORMAL), act(598, CK_KNIFE_OFF),
          act(598, CK_END)}},
    };
    return s;
}

// Variant `anim` of a takedown's table; null for a variant it does not have.
const Sequence* variant(const std::vector<Sequence>& table, int anim)
{
    // Negative numbers are refused as well as those past the end of the table.
    return anim >= 0 && anim < static_cast<int>(table.size()) ? &table[anim] : nullptr;
}

} // namespace

AnimManager::AnimManager(Zarvel* zarvel)
    : _zarvel(zarvel), _player(zarvel->getGame() ? zarvel->getGame()->getPlayer() : nullptr),
      _device(zarvel->getDevice()), _driver(_device->getVideoDriver()),
      _smgr(_device->getSceneManager())
{
    // The sounds are created empty and belong to this object, which deletes them in its
    // destructor.
    for (CSound*& s : _sounds)
        s = new CSound(zarvel);
}

AnimManager::~AnimManager()
{
    for (CSound* s : _sounds)
        delete s;
}

void AnimManager::load()
{
    for (int i = 0; i < SND_COUNT; ++i)
        _sounds[i]->load(SOUND_FILES[i]);
}

// Advances a sequence by one call and returns true once the clock has reached its CK_END frame. A
// missing character, hero or model gives false, just like a sequence that is still running.
bool AnimManager::play(const Sequence& seq, object::Human* npc)
{
    if (!npc || !_player || !npc->getNode() || !_player->getNode())
        return false;
    scene::IAnimatedMeshSceneNode* body = npc->getNode();
    scene::IAnimatedMeshSceneNode* hero = _player->getNode();
    const f32 d = hero->getPosition().getDistanceFrom(body->getPosition());

    // The clock before this call's animations: what decides which parts of
    // the sequence are issued.
    scene::IAnimatedMeshSceneNode* clock = seq.heroClock ? hero : body;
    int f = static_cast<int>(clock->getFrameNr());
    const int clockStart = seq.heroClock ? seq.heroStart : seq.npcStart;
    const int clockEnd = seq.heroClock ? seq.heroEnd : seq.npcEnd;
    // A clock outside the range still shows an earlier animation, so the sequence counts as not
    // begun. In knife row 1 (426 to 478) a leftover frame of 500 would fail the test against
    // heroBelow, 467, and the hero would never start; taken as 426 it passes.
    if (f < clockStart || f > clockEnd)
        f = clockStart;

    // Past this frame the hero is released by a cue, and issuing his frames again would pull him
    // back into the takedown.
    if (seq.heroBelow < 0 || f < seq.heroBelow)
        _player->animate(seq.heroStart, seq.heroEnd, seq.heroSpeed, false);
    if (seq.knifeEachCall)
        _player->setKnifeVisible(seq.knifeEachCall == 1);
    // Holds the character back until the blow lands, for a sequence that starts with the hero
    // alone.
    if (f >= seq.npcFrom)
        npc->animate(seq.npcStart, seq.npcEnd, seq.npcSpeed, false);

    // Read again because the animations issued above may have moved the clock, and the cues must
    // match the frame now shown.
    f = static_cast<int>(clock->getFrameNr());

    if (seq.approachLimit >= 0 && f < seq.approachLimit) {
        _player->faceNode(body);
        // The far end of the hero's own line lies ahead of him, so a character turned towards it
        // looks the same way he does.
        if (seq.facing == FC_BOTH)
            npc->faceNode(hero);
        else if (seq.facing == FC_BACK)
            npc->faceVector(_player->getLine(128, false, 16, 0).end);
        if (d > seq.nearLimit)
            _player->move(0, 75, false, false);
        // With a near limit of 60, the hero walks forward above 60, back below 50, and holds his
        // place in between.
        if (seq.backward && d < 50)
            _player->move(180, 75, false, false);
    }

    bool end = false;
    for (const Cue& c : seq.cues) {
        // The hero's release and the end hold from their frame on, so that
        // a long frame cannot step over them; the others fire on their frame.
        const bool sticky = c.kind == CK_END || c.kind == CK_HERO_NORMAL || c.kind == CK_KNIFE_OFF;
        // If the clock of knife row 1 jumps from 466 to 470, the cues at 467 still fire, while the
        // blood at 451 needs exactly 451. Sticky cues also repeat on each later call, here until
        // 478. Any cue can fire more than once, since a frame number may last over several calls.
        if (sticky ? f < c.frame : f != c.frame)
            continue;
        switch (c.kind) {
        case CK_SOUND:
            _sounds[c.n]->play(true, static_cast<float>(c.interval));
            break;
        case CK_KNIFE_ON: _player->setKnifeVisible(true); break;
        case CK_KNIFE_OFF: _player->setKnifeVisible(false); break;
        case CK_HERO_NORMAL: _player->setGState(STA_C_NORMAL); break;
        case CK_DEATH: npc->playDeathSound(c.n); break;
        case CK_PAIN: npc->playPainSound(c.n); break;
        case CK_BLOOD: npc->addBlood(c.p, c.d, c.ms, c.bone); break;
        case CK_COLLAPSE: npc->animate(40, 48, 15, false); break;
        // Only noted, so that the remaining cues of the row still get their turn in this call.
        case CK_END: end = true; break;
        }
    }
    return end;
}

// False also comes back for a variant the table does not have, so the result alone does not tell
// an unknown variant from a running sequence. The three functions below work the same way on their
// own tables.
bool AnimManager::playKnifeAnim(object::Human* npc, int anim)
{
    const Sequence* seq = variant(knifeSequences(), anim);
    return seq && play(*seq, npc);
}

bool AnimManager::playStunAnim(object::Human* npc, int anim)
{
    const Sequence* seq = variant(stunSequences(), anim);
    return seq && play(*seq, npc);
}

bool AnimManager::playCaughtKnifeAnim(object::Human* npc, int anim)
{
    const Sequence* seq = variant(caughtKnifeSequences(), anim);
    return seq && play(*seq, npc);
}

bool AnimManager::playCaughtStunAnim(object::Human* npc, int anim)
{
    const Sequence* seq = variant(caughtStunSequences(), anim);
    return seq && play(*seq, npc);
}
