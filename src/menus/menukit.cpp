/*
 * Places texts and pictures on the screen and works out the figures and id ranges of the weapon
 * lists. Texts pass through drawMenuText and pictures through the drawMenuImage overload that
 * takes a source part; both skip a null resource, so a missing icon leaves a gap. The description
 * boxes work differently: they are GUI elements created once, which a menu then fills and shows.
 */
#include "menus/menukit.h"

#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "player/weapon.h"


using namespace irr;

void drawMenuText(gui::IGUIFont* font, const wchar_t* text, core::position2di at,
                  MENU_TEXT_ANCHOR anchor, video::SColor colour)
{
    if (!font || !text)
        return;
    const bool hcentre = anchor == MTA_CENTRE || anchor == MTA_TOP_CENTRE;
    const bool vcentre = anchor == MTA_CENTRE || anchor == MTA_LEFT_MIDDLE;
    // An empty rectangle is enough: the centring flags work from its middle, which is the point
    // itself.
    font->draw(text, core::recti(at, at), colour, hcentre, vcentre, nullptr);
}

void drawMenuImage(video::IVideoDriver* driver, video::ITexture* texture, core::position2di at)
{
    if (!texture)
        return;
    // The source part is counted in pixels of the picture as loaded, which the driver's texture
    // may not match in size.
    const core::dimension2du size = texture->getOriginalSize();
    drawMenuImage(driver, texture, at,
                  core::recti(0, 0, static_cast<s32>(size.Width), static_cast<s32>(size.Height)));
}

void drawMenuImage(video::IVideoDriver* driver, video::ITexture* texture, core::position2di at,
                   core::recti source)
{
    if (!texture)
        return;
    driver->draw2DImage(texture, at, source, nullptr, video::SColor(0xFFFFFFFF), true);
}

gui::IGUIStaticText* addMenuInfoText(gui::IGUIEnvironment* gui, gui::IGUIFont* font,
                                     const wchar_t* text, core::recti rect)
{
    gui::IGUIStaticText* t = gui->addStaticText(text, rect, false, true, nullptr, -1, false);
    t->setOverrideFont(font);
    t->setOverrideColor(video::SColor(0xFFFFFFFF));
    t->enableOverrideColor(true);
    t->setVisible(false);
    return t;
}

gui::IGUIStaticText* addMenuInfoText(gui::IGUIEnvironment* gui, gui::IGUIFont* font,
                                     core::position2di origin, core::recti rect)
{
    // The offset is applied once, at creation: with the origin (448, 156), a rect from (40, 100)
    // to (300, 200) becomes (488, 256) to (748, 356).
    return addMenuInfoText(gui, font, L"",
                           core::recti(origin + rect.UpperLeftCorner,
                                       origin + rect.LowerRightCorner));
}

void drawMenuScore(gui::IGUIFont* font, int score, core::position2di origin)
{
    drawMenuText(font, formatText(50, L"%d Pts", score).c_str(), origin + core::position2di(40, 30),
                 MTA_TOP_LEFT);
}

int weaponRateOfFire(int cadence)
{
    if (cadence <= 0)
        return 0;
    // Floating-point division keeps the fraction: 400 ms gives 2.5 * 60 = 150, where integer
    // division would give 120. The result is truncated.
    return static_cast<int>((1000.0 / cadence) * 60.0);
}

namespace {

// The lines of the weapon characteristics, by key.
const MenuText STAT_POWER = {L"Power : %d", L"Puissance : %d"};
const MenuText STAT_CAPACITY = {L"Capacity : %d", L"Capacité : %d"};
const MenuText STAT_RATE = {L"Rate of fire : %d rnd/min", L"Cadence : %d cps/min"};
const MenuText STAT_RATE_SEMI = {L"Rate of fire : %d rnd/min (sa)",
                                 L"Cadence : %d cps/min (semi auto)"};
const MenuText STAT_RELOAD = {L"Reload : %d s", L"Rechargement : %d s"};
const MenuText STAT_RANGE = {L"Effective range : %d m", L"Portée pratique : %d m"};

} // namespace

int drawWeaponStats(gui::IGUIFont* font, const Weapon& weapon, bool french, core::position2di at)
{
    const int rate = weaponRateOfFire(weapon.getAttribute("cadence"));
    const bool automatic = weapon.getAttribute("automatic") != 0;
    // Each format takes exactly one integer. The reload time is cut to whole seconds, so 2500
    // shows as 2, and a precision of 30 shows as 300 m.
    const std::wstring lines[] = {
        formatText(100, STAT_POWER.get(french), weapon.getAttribute("power")),
        formatText(100, STAT_CAPACITY.get(french), weapon.getAttribute("capacity")),
        formatText(100, (automatic ? STAT_RATE : STAT_RATE_SEMI).get(french), rate),
        formatText(100, STAT_RELOAD.get(french), weapon.getAttribute("reloadTime") / 1000),
        formatText(100, STAT_RANGE.get(french), weapon.getAttribute("precision") * 10),
    };
    for (const std::wstring& line : lines) {
        drawMenuText(font, line.c_str(), at, MTA_TOP_LEFT);
        at.Y += 30;
    }
    // The point was passed by value, so the caller's copy does not move; five lines from y 100
    // return 250.
    return at.Y;
}

namespace {

// The kind markers of WEAPONS that bound the list pages.
const int PAGE_MARKERS[] = {W_T_CAC, W_T_HANDGUN, W_T_SHOTGUN, W_T_SUBMACHINEGUN,
                            W_T_ASSAULT_RIFLE, W_T_SNIPER_RIFLE};
// Six markers bound five pages, hence the one subtracted. The markers must stay in ascending
// order.
const int PAGE_COUNT = static_cast<int>(sizeof(PAGE_MARKERS) / sizeof(PAGE_MARKERS[0])) - 1;

} // namespace

int weaponPageFirst(int page)
{
    // Together with the 0 from weaponPageLast, this makes a loop from first to last run zero times
    // for an unknown page.
    if (page < 1 || page > PAGE_COUNT)
        return 1;
    // Page 1 starts just after W_T_CAC and ends just before W_T_HANDGUN, so the markers themselves
    // are left out.
    return PAGE_MARKERS[page - 1] + 1;
}

int weaponPageLast(int page)
{
    if (page < 1 || page > PAGE_COUNT)
        return 0;
    return PAGE_MARKERS[page] - 1;
}

namespace {

// The position in the list is the equipment value, so a new file must go where its value falls.
const char* const EQUIPMENT_ICONS[] = {nullptr,       "grenadeicn.png", "explosiveicn.png",
                                       "flashicn.png", "nvgicn.png",     "xrayicn.png",
                                       "medpakicn.png", "radaricn.png",  "analyzericn.png"};
const char* const POWER_ICONS[] = {nullptr, "stoptimeicn.png", "invisibleicn.png",
                                   "teleporticn.png"};

// N is deduced from both arrays, so a file list and an icon array of different lengths do not
// compile.
template <size_t N>
void loadIcons(video::IVideoDriver* driver, const char* const (&files)[N],
               std::array<video::ITexture*, N>& icons)
{
    for (size_t i = 0; i < N; ++i)
        icons[i] = files[i] ? driver->getTexture(files[i]) : nullptr;
}

} // namespace

void loadEquipmentIcons(video::IVideoDriver* driver, std::array<video::ITexture*, 9>& icons)
{
    loadIcons(driver, EQUIPMENT_ICONS, icons);
}

void loadPowerIcons(video::IVideoDriver* driver, std::array<video::ITexture*, 4>& icons)
{
    loadIcons(driver, POWER_ICONS, icons);
}
