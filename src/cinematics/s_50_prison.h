// The cut-scene "50_prison", played in the map "sur_a_base_se_prison": shots
// and a guard's cries outside the cell, the door opens, and the hero and
// Lyria talk while five actors of the cut-scene's own play one shared
// animation; the hero leaves armed with a silenced Nebula and a charge.
#pragma once

#include "cinematics/s_50_faces.h"
#include "cinematics/s_cinematic.h"

#include <memory>

class CSound;

class S_50_Prison : public S_Cinematic {
public:
    explicit S_50_Prison(Zarvel* zarvel);
    ~S_50_Prison() override;

    void load() override;
    void draw() override;

    // 0: Lyria's normal face; 1: her eyes closed; 2: the happy face.
    int getLyriaFace() const { return _lyriaFace; }

    // The actors' models, in the order of the actor list: the hero, Lyria,
    // and the three forms of the weapon.
    static const char* const ACTORS[5];

private:
    // The weapon's form shown by the hero's frame.
    void showWeaponForm(int frame);
    // What Lyria hands over, and the way into the prison block.
    void handOver();

    int _lyriaFace;
    LyriaFaces _faces;
    std::unique_ptr<CSound> _nebulaShot;
    std::unique_ptr<CSound> _steam;
    std::unique_ptr<CSound> _footstep;
};
