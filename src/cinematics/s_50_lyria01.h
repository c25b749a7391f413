// The cut-scene "50_lyria01", played in the map "sur_a_base_outside": the
// hero walks up to Lyria with his handgun drawn, they talk in three runs of
// her dialog while the camera cuts between eight shots, and she runs off.
#pragma once

#include "cinematics/s_50_faces.h"
#include "cinematics/s_cinematic.h"

#include <memory>

class CSound;

class S_50_Lyria01 : public S_Cinematic {
public:
    explicit S_50_Lyria01(Zarvel* zarvel);
    ~S_50_Lyria01() override;

    void load() override;
    void draw() override;

    // 0: her normal face, blinking; 1: the happy one.
    int getLyriaFace() const { return _lyriaFace; }

private:
    // The page actions of the last dialog run.
    void pageActions(int page);

    std::unique_ptr<CSound> _footstep;
    std::unique_ptr<CSound> _weaponNoise;
    std::unique_ptr<CSound> _padSound;
    int _lyriaFace;
    LyriaFaces _faces;
};
