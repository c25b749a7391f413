// The in-game heads-up display: gauges, radar, messages, dialog box, quick
// menu, screen effects and the full-screen fader.
#pragma once

#include "player/inventory.h"

#include <irrlicht.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

class Zarvel;
class CSound;
class Player;
class Weapon;
struct AnlzInfo;
struct LangText;

// What a frame of the dialog box reports to the open dialog. The box itself
// only ever reports nothing, Next or one of the five answers.
enum DIALOG_ACTION {
    DA_NEXTBUTTON_CLICKED = 1,
    DA_YESBUTTON_CLICKED,
    DA_NOBUTTON_CLICKED,
    DA_ENDBUTTON_CLICKED,
    DA_QBUTTON0_CLICKED,
    DA_QBUTTON1_CLICKED,
    DA_QBUTTON2_CLICKED,
    DA_QBUTTON3_CLICKED,
    DA_QBUTTON4_CLICKED,
    DA_COUNT
};

// Answer lines of the dialog box.
const int HUD_ANSWER_COUNT = 5;
// Specks of the film filter.
const int HUD_FILTER_SPECKS = 200;
// Sun glare and lens flare images.
const int HUD_SUN_TEXTURES = 5;
// Frames of the selected teleport target's marker.
const int HUD_TARGET_FRAMES = 3;
// The scope's zoom divisor when not zoomed.
const int HUD_NO_ZOOM = 3;
// How long the message of a completed mission stays up, in ms.
const float HUD_MISSION_MESSAGE_TIME = 5000.0f;

// A blip of this frame's radar, in radar pixels.
struct RadarEntry {
    irr::core::position2di position;
    irr::video::SColor color;
    unsigned int size = 0;
};

// The dialog box's answer lines: a light colour that reads on the dark box
// whatever the scene behind it, and white for the one under the cursor.
extern const irr::video::SColor HUD_DIALOG_ANSWER;
extern const irr::video::SColor HUD_DIALOG_ANSWER_UNDER_CURSOR;
// The "click to continue" cue of a page without answers, and its text (the
// lesson shows the same words).
extern const irr::video::SColor HUD_DIALOG_CUE;
extern const LangText HUD_TEXT_CLICK_TO_CONTINUE;

// A floating damage label: an amount, or a negative code for a special hit.
struct DamageEntry {
    int damage = 0;
    irr::core::position2di position;
    irr::core::vector2df velocity;
    irr::video::SColor color;
    float timer = 0;
};

// A teleport target's marker on this frame's screen.
struct TeleportTargetEntry {
    irr::core::position2di position;
    bool active = false;
    int alpha = 0;
};

class HUDManager {
public:
    // What the animated gauges show, in pixels. They follow their targets
    // by a fixed step per frame and are kept by the HUD, which the game
    // makes once and keeps to the end of the run: a scene change continues
    // from what was shown last. Each starts at the first target it is
    // given, so the first frame shows true values.
    struct Gauges {
        std::optional<int> health;    // empty part of the health bar
        std::optional<float> light;   // empty part of the light gauge
        std::optional<int> offset;    // gap of the crosshair
        std::optional<int> boss;      // empty part of the boss bar, as last drawn
    };
    // The hit flash and the soul tint, likewise kept by the HUD: after a
    // scene change they go on from where they stood.
    struct Effects {
        int hitAlpha = 0;
        int soulAlpha = 0;
        float soulFov = 2.5f;    // the camera's field of view is pi over this
    };

    // The hero and his inventory must exist: the HUD takes them from the game.
    explicit HUDManager(Zarvel* zarvel);
    ~HUDManager();

    HUDManager(const HUDManager&) = delete;
    HUDManager& operator=(const HUDManager&) = delete;

    // Fonts and textures; again at every scene change, which drops them all.
    void load();

    // The whole display, in its fixed order; GUI texts are drawn later by
    // the GUI pass.
    void draw();
    // The cinematic letterbox.
    void drawBlackBand();

    // One-frame requests: they last until the next run of draw.
    void setDrawInfo(bool b) { _drawInfo = b; }
    void setDrawBossHp(const char* name, int hp, int maxHp);
    bool getDrawInfo() const { return _drawInfo; }
    bool getDrawBossHp() const { return _drawBossHp; }

    // Refused (closed) while the dialog box is shown; closing returns the
    // game to play.
    void setQuickMenu(bool active);
    bool getQuickMenu() const { return _qMenuActive; }

    // Scope zoom divisor: from 3 up to the active weapon's "zoom".
    void zoomIn();
    void zoomOut();
    int getZoomLevel() const { return _zoomLevel; }

    // --- message box, dialog box, fader ------------------------------------
    // Replaces the message and restarts its time (ms of game time).
    void drawMessage(const wchar_t* message, float time);

    // Shows a page: its text when qT0 is null, else only its answers.
    void drawDialog(const wchar_t* text, const wchar_t* qT0, const wchar_t* qT1,
                    const wchar_t* qT2, const wchar_t* qT3, const wchar_t* qT4);
    void stopDialog();
    // The pending click (an answer, else Next, else 0); reading a click
    // clears it. Next is held back while the page shows its answers.
    int getDialogButton();
    // Only while the box is shown.
    void setNextPage(bool n);
    bool getInDialog() const;
    // Whether a left press made now is meant for the dialog box: the box is
    // open, or it closed so short a time ago (game time) that the player
    // made the press for a page he still saw. Such a press and its release
    // turn pages at most; they never reach the hero.
    bool takesDialogClick() const;
    // A left click: the quick menu's buttons, then the dialog box's answers
    // under the cursor.
    void handle_event();
    // Per-frame upkeep of the message box and the dialog box.
    void drawDialogTab();

    // --- quick menu ---------------------------------------------------------
    // The overlay, last of the HUD frame while the quick menu is open.
    void drawQuickMenu();
    // The current mission's objective box.
    void drawObjective(irr::core::rect<irr::s32> r);
    // The quest items, five to a row, at most thirty.
    void drawInventory(irr::core::rect<irr::s32> r);
    // A weapon slot's panel: silhouette, accessories, ammunition.
    void drawWeaponInfo(irr::core::rect<irr::s32> r, int slot);
    // The equipment and power rows; only r's top-left corner counts.
    void drawEquipmentInfo(irr::core::rect<irr::s32> r);
    void drawPowerInfo(irr::core::rect<irr::s32> r);

    irr::gui::IGUIInOutFader* getFader() const { return _fader; }
    bool isFaderReady() const;
    // With `check`, a fade asked for while one runs is dropped.
    void fadeIn(int time, bool check);
    void fadeOut(int time, bool check);
    void setFaderColor(irr::video::SColor color);

    // --- screen effects, radar, analyzer -----------------------------------
    // The film filter's level 0 .. 4 stays until set again; 0 is off.
    void setFilterLevel(int level) { _filterLevel = level; }
    // A flash switches itself off once it has risen.
    void setHitEffect(bool b) { _hitEffect = b; }
    // Both last one frame: request them again every frame.
    void setSoulEffect(bool b) { _soulEffect = b; }
    void setSunEffect(int factor, irr::core::position2di sunPosition);
    void drawFilter();
    void drawHitEffect();
    void drawSoulEffect();
    void drawSunEffect();
    int getFilterLevel() const { return _filterLevel; }
    // The specks of the filter's level are its first ones.
    const std::array<irr::core::rect<irr::s32>, HUD_FILTER_SPECKS>& getFilterSpecks() const
    {
        return _pointPos;
    }
    bool getHitEffect() const { return _hitEffect; }
    bool getSoulEffect() const { return _soulEffect; }
    int getSunFactor() const { return _sunFactor; }
    float getSunGlareAlpha() const { return _sunAlpha0; }
    float getSunFlareAlpha() const { return _sunAlpha1; }
    // A blip for an entity at a scene position (colour's alpha ignored),
    // projected at once; dropped unless the radar is selected and the
    // entity in its range. Blips and markers last until the next drawing
    // of the radar or the markers.
    void addRadarEntry(irr::core::vector3df position, irr::video::SColor color,
                       unsigned int size);
    void addTeleportTargetEntry(irr::core::position2di position, bool active, int alpha);
    // A hit with another equipment than the analyzer selected clears all
    // damage labels instead.
    void addDamageEntry(irr::core::vector3df position, int damage, irr::video::SColor color);
    // The radar panel with this frame's blips; empties their queue.
    void drawRadar();
    // The aiming frame and this frame's markers; empties their queue.
    void drawTeleportTarget();
    // Labels the analyzable entities in view, then the damage labels.
    void drawAnalyzer();
    const std::vector<RadarEntry>& getRadarEntries() const { return _radarEntry; }
    const std::vector<TeleportTargetEntry>& getTeleportTargetEntries() const
    {
        return _tTargetEntry;
    }
    const std::vector<DamageEntry>& getDamageEntries() const { return _damageEntry; }

    const Gauges& getGauges() const { return _gauges; }
    const Effects& getEffects() const { return _effects; }

private:
    // The weapon of the hero's active slot; null without a hero.
    Weapon* activeWeapon() const;
    // The text in the configured language.
    const wchar_t* text(const LangText& t) const;
    // Draws nothing without a font.
    void drawText(irr::gui::IGUIFont* font, const wchar_t* text, irr::core::rect<irr::s32> r,
                  irr::video::SColor color, bool hcenter = false, bool vcenter = false) const;
    void drawImage(irr::video::ITexture* tex, irr::core::position2di at,
                   irr::core::rect<irr::s32> source) const;

    // The frame's steps.
    // The health bar and the light gauge.
    void drawGauges();
    void drawScore();
    void drawLives();
    void drawMissionComplete();
    void drawAlarm();
    void drawHint();
    // True when the ammunition panel was drawn.
    bool drawAmmunition();
    void drawEquipmentBox(bool ammunitionShown);
    void drawCrosshair();
    void drawScope();
    void drawBossBar();
    void drawQuickMenuState();
    // The lens flare's eleven images along the line through the centre.
    void drawLensFlare();
    // Fills the whole screen.
    void fillScreen(irr::video::SColor color) const;
    // One entity's label at its screen point, unfolded by its timer.
    void drawLabel(const AnlzInfo& info, irr::core::position2di point);
    // Draws, moves and ages the damage labels.
    void drawDamageLabels(float dt);
    // The quick menu's part of a click: weapon slots, accessories, then the
    // equipment and power rows.
    void handleQuickMenuClick();
    // One equipment or power row: three squares, their icons, the amounts
    // (when counted) and the label.
    template <std::size_t N>
    void drawChoiceRow(irr::core::position2di at, const int (&slots)[INVENTORY_SLOT_COUNT],
                       int active, const std::array<irr::video::ITexture*, N>& icons,
                       bool amounts, const wchar_t* label);

    void createMessageBox();
    void createDialogBox();

    // The selected teleport marker's animation: it keeps its phase between
    // the frames that draw the markers.
    struct TargetAnimation {
        float timer = 0.0f;
        int frame = 0;
    };
    // A slot's weapon picture and its accessories' overlays.
    using WeaponIcons = std::array<irr::video::ITexture*, 1 + WEAPON_ACCESSORY_COUNT>;

    Zarvel* _zarvel;
    Inventory* _inv;
    Player* _player;
    irr::IrrlichtDevice* _device;
    irr::scene::ISceneManager* _smgr;
    irr::video::IVideoDriver* _driver;
    CSound* _missionOver;
    irr::gui::IGUIEnvironment* _gui;
    irr::gui::IGUIFont* _font;
    irr::gui::IGUIFont* _fontnl;
    irr::gui::IGUIStaticText* _message;
    irr::gui::IGUIInOutFader* _fader;
    irr::video::ITexture* _hintTex;
    irr::video::ITexture* _scopeTexture;
    irr::video::ITexture* _livesIcn;
    std::array<irr::video::ITexture*, PWR_COUNT> _pwrTex;
    std::array<irr::video::ITexture*, EQP_COUNT> _eqpTex;
    std::array<irr::video::ITexture*, HUD_SUN_TEXTURES> _sunTex;
    irr::video::ITexture* _tTargetTex;
    std::array<irr::video::ITexture*, HUD_TARGET_FRAMES> _tSelectedTargetTex;
    std::array<irr::core::rect<irr::s32>, HUD_FILTER_SPECKS> _pointPos;
    std::vector<RadarEntry> _radarEntry;
    std::vector<DamageEntry> _damageEntry;
    std::vector<TeleportTargetEntry> _tTargetEntry;
    irr::gui::IGUITab* _dialogTab;
    irr::gui::IGUIStaticText* _dialog;
    // The cue in the box's footer while a page waits for a click.
    irr::gui::IGUIStaticText* _dialogCue;
    std::array<irr::gui::IGUIStaticText*, HUD_ANSWER_COUNT> _qText;
    bool _nextPressed;
    int _qButtonPressed;
    // When the box last closed (engine time, ms); only once it has closed.
    bool _dialogClosed;
    irr::u32 _dialogClosedAt;
    int _zoomLevel;
    float _tTime;
    float _fTime;
    int _height;
    int _width;
    int _filterLevel;
    bool _qMenuActive;
    bool _qMenuLoaded;
    bool _hitEffect;
    bool _soulEffect;
    int _sunFactor;
    irr::core::position2di _sunPosition;
    float _sunAlpha0;
    float _sunAlpha1;
    bool _drawInfo;
    bool _missionEnd;
    irr::gui::IGUIStaticText* _objText;
    bool _drawBossHp;
    std::string _bossName;
    int _bossHp;
    int _bossMaxHp;
    Gauges _gauges;
    Effects _effects;
    TargetAnimation _targetAnimation;
    // The quick menu's pictures, looked up at the first frame of an opening
    // and kept to the next: each slot's weapon, and the item grid's icons.
    std::array<WeaponIcons, INVENTORY_SLOT_COUNT> _weaponIcons;
    std::vector<irr::video::ITexture*> _gridIcons;
};
