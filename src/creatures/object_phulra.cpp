/*
 * Runs a plant that stays in place and fights by turning, biting and spitting. draw lets
 * drawStatus act on the current status and only then checks for death. Nothing here sets
 * OS_ATTACK; the status arrives from outside, and drawAttack then carries one attack over many
 * frames in _attack, starting it, firing the volley or passing the frame to bite. _size scales the
 * hit points, the reach and the place of the mouth, so load must set it before the plant fights.
 */
#include "creatures/object_phulra.h"

#include "core/csound.h"
#include "core/libs.h"
#include "core/zarvel.h"
#include "player/player.h"

#include <cmath>

using namespace irr;

namespace object {

namespace {

const CreatureLook LOOK = {"Phulra", "shaders/texture.frag", true, true, true};
const LangText NAME(L"Phulra", L"Phulra");
const ProjectileLook SHOT = {nullptr, 2, core::vector3df(1, 1, 2), "purple.jpg", 0.9f, 3, 2};
const f32 SOUND_POWER = 512.0f;
const int BITE_DAMAGE = 10;
const int SCATTER = 32;
// Raises the hero's position to the height that bites measure to and shots aim around.
const f32 CHEST = 32;
const f32 DEG = 3.14159265f / 180.0f;

} // namespace

Phulra::Phulra(Zarvel* zarvel)
    : Creature(zarvel), _size(15), _attack(PA_NONE), _hiss(nullptr), _bite(nullptr)
{
    setMeshPath("models/phulra.b3d");
    _maxHp = 100;
}

void Phulra::load(core::vector3df position, int size)
{
    if (!loadBody(position, static_cast<f32>(size)))
        return;
    _size = size;
    // Replaces the constructor's 100 in both fields: a size of 15 gives 75 hit points.
    _maxHp = _hp = PHULRA_HP_PER_SIZE * size;
    applyTexture("textures/phulra.png");
    _node->setTransitionTime(0.5f);
    // Rooted: neither gravity nor the level moves it.
    removeSceneCollision();
    const video::E_MATERIAL_TYPE material = applyLook(LOOK);
    makeProjectiles(_projectile, PHULRA_SHOTS, SHOT, material);
    _hiss = addOwnSound("phulra.wav", SOUND_POWER);
    _bite = addOwnSound("bite.wav", SOUND_POWER);
    _nocturnalVision = true;
}

void Phulra::createProjectile(core::vector3df target)
{
    // The heading is cut to whole degrees and turned into radians. The mouth lies two sizes ahead
    // and two and a half up: for size 15 at 90 degrees the offset is about (30, 37.5, 0).
    const f32 a = static_cast<f32>(static_cast<int>(_node->getRotation().Y)) * DEG;
    const core::vector3df mouth =
        _node->getPosition() +
        core::vector3df(std::sin(a) * 2 * _size, 2.5f * _size, std::cos(a) * 2 * _size);
    launch(_projectile, mouth, target);
}

void Phulra::draw()
{
    if (baseUpdate())
        return;
    if (_killed) {
        endKilledFromOutside();
        return;
    }
    drawStatus();
    // Comes after drawStatus, so the dying frames replace whatever animation the status chose in
    // this frame.
    if (_hp <= 0) {
        animate(88, 99, 15, false);
        dieAtOnce(PHULRA_POINTS);
    }
}

void Phulra::drawStatus()
{
    switch (_status) {
    case OS_STAND:
        _ai = true;
        _attack = PA_NONE;
        animate(3, 13, 5, true);
        if (chance()) {
            _status = OS_ANIMATE;
            if (random(0, 1) != 0)
                animate(26, 50, 10, false);
            else
                animate(14, 25, 5, false);
        }
        break;
    case OS_ATTACK:
        _ai = true;
        faceVector(lastHeroPosition());
        drawAttack();
        break;
    case OS_ANIMATE: {
        _ai = true;
        _attack = PA_NONE;
        const int f = frame();
        // The last frames of the two idles and the four wound reactions. An animation added to
        // either case needs its last frame here, or the plant stays in OS_ANIMATE.
        if (f == 25 || f == 50 || f == 106 || f == 113 || f == 120 || f == 127)
            _status = OS_STAND;
        break;
    }
    case OS_WOUNDED:
        _ai = false;
        _attack = PA_NONE;
        switch (random(0, 3)) {
        case 0: animate(101, 106, 10, false); break;
        case 1: animate(108, 113, 10, false); break;
        case 2: animate(115, 120, 10, false); break;
        default: animate(122, 127, 10, false); break;
        }
        // Leaving OS_WOUNDED at once draws one reaction per hit and lets it play out, instead of
        // drawing a new one each frame.
        _status = OS_ANIMATE;
        break;
    default:
        break;
    }
}

void Phulra::drawAttack()
{
    if (_attack == PA_NONE) {
        animate(3, 13, 5, true);
        const f32 d = _node->getPosition().getDistanceFrom(heroPosition() +
                                                           core::vector3df(0, CHEST, 0));
        // The shorter reach is tested first, since it lies within the longer one. At size 15 the
        // plant bites under 75 units, makes the long bite under 105 and spits beyond.
        if (d < PHULRA_BITE_REACH * _size) {
            _attack = PA_BITE;
            animate(63, 74, 15, false);
        } else if (d < PHULRA_LONG_BITE_REACH * _size) {
            _attack = PA_LONG_BITE;
            animate(75, 86, 15, false);
        } else if (chance()) {
            animate(52, 61, 10, false);
            _hiss->play(false, CSOUND_LOOP);
            _attack = PA_SPIT;
        }
        return;
    }
    if (_attack == PA_SPIT) {
        if (frame() < 57)
            return;
        // Each shot of the volley scatters on its own.
        const core::vector3df last = lastHeroPosition();
        // Two volleys take 16 of the 20 shots, so a third finds its full eight only if earlier
        // ones are free again.
        for (int i = 0; i < PHULRA_VOLLEY; ++i) {
            const f32 rx = static_cast<f32>(random(-SCATTER, SCATTER));
            // Added to CHEST, this spreads the aim from 0 to 64 units above the hero's position.
            const f32 ry = static_cast<f32>(random(-SCATTER, SCATTER));
            const f32 rz = static_cast<f32>(random(-SCATTER, SCATTER));
            createProjectile(last + core::vector3df(rx, CHEST + ry, rz));
        }
        // Ends the spit on the frame that fires, so frames 58 to 61 do not release further
        // volleys.
        _attack = PA_NONE;
        return;
    }
    bite();
}

// Handles both bites by frame number. Their ranges, 63 to 74 and 75 to 86, do not overlap, so the
// tests for one leave the other alone.
void Phulra::bite()
{
    // The hit measures where the routine last saw the hero.
    const f32 d =
        _node->getPosition().getDistanceFrom(lastHeroPosition() + core::vector3df(0, CHEST, 0));
    const int f = frame();
    if (f >= 72 && f <= 74)
        _bite->play(true, CSOUND_LOOP);
    if (_attack == PA_BITE && f >= 72 && d < PHULRA_BITE_REACH * _size) {
        if (_player)
            _player->remHp(BITE_DAMAGE, true, false);
        // Keeps the remaining frames of this bite from hurting again. The reset at frame 74 relies
        // on the order of the enum, where both short bite values come before the long ones.
        _attack = PA_BITE_LANDED;
    } else if (f == 74 && _attack <= PA_BITE_LANDED) {
        _attack = PA_NONE;
    }
    if (f >= 81 && f <= 83)
        _bite->play(true, CSOUND_LOOP);
    if (_attack == PA_LONG_BITE && f >= 81 && d < PHULRA_LONG_BITE_REACH * _size) {
        if (_player)
            _player->remHp(BITE_DAMAGE, true, false);
        _attack = PA_LONG_BITE_LANDED;
    } else if (f == 86 && _attack >= PA_LONG_BITE) {
        // PA_SPIT also lies above PA_LONG_BITE, but drawAttack returns before calling bite during
        // a spit.
        _attack = PA_NONE;
    }
}

AnlzInfo* Phulra::getAnalyzerInfo()
{
    return analyzerAnswer(NAME, core::vector3df(0, 16, 0), true);
}

} // namespace object
