#include "menus/menukit.h"

#include "core/gameconfig.h"
#include "core/zarvel.h"
#include "player/weapon.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

using namespace irr;

bool menuFrench(Zarvel* zarvel)
{
    return zarvel && zarvel->getConfig() && zarvel->getConfig()->language == LN_FRENCH;
}

std::wstring menuFormat(std::size_t limit, const wchar_t* format, ...)
{
    std::vector<wchar_t> buffer(limit + 1, L'\0');
    va_list args;
    va_start(args, format);
    const int n = std::vswprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    // vswprintf fails rather than cut: keep what it wrote up to the limit.
    if (n < 0)
        buffer[limit] = L'\0';
    return std::wstring(buffer.data());
}

void drawMenuText(gui::IGUIFont* font, const wchar_t* text, core::position2di at,
                  MENU_TEXT_ANCHOR anchor, video::SColor colour)
{
    if (!font || !text)
        return;
    const bool hcentre = anchor == MTA_CENTRE || anchor == MTA_TOP_CENTRE;
    const bool vcentre = anchor == MTA_CENTRE || anchor == MTA_LEFT_MIDDLE;
    font->draw(text, core::recti(at, at), colour, hcentre, vcentre, nullptr);
}

void drawMenuImage(video::IVideoDriver* driver, video::ITexture* texture, core::position2di at)
{
    if (!texture)
        return;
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
    return addMenuInfoText(gui, font, L"",
                           core::recti(origin + rect.UpperLeftCorner,
                                       origin + rect.LowerRightCorner));
}

void drawMenuScore(gui::IGUIFont* font, int score, core::position2di origin)
{
    drawMenuText(font, menuFormat(50, L"%d Pts", score).c_str(), origin + core::position2di(40, 30),
                 MTA_TOP_LEFT);
}

int weaponRateOfFire(int cadence)
{
    if (cadence <= 0)
        return 0;
    return static_cast<int>((1000.0 / cadence) * 60.0);
}

int drawWeaponStats(gui::IGUIFont* font, const Weapon& weapon, bool french, core::position2di at)
{
    const int rate = weaponRateOfFire(weapon.getAttribute("cadence"));
    const bool automatic = weapon.getAttribute("automatic") != 0;
    const std::wstring lines[] = {
        menuFormat(100, french ? L"Puissance : %d" : L"Power : %d", weapon.getAttribute("power")),
        menuFormat(100, french ? L"Capacité : %d" : L"Capacity : %d",
                   weapon.getAttribute("capacity")),
        menuFormat(100,
                   automatic ? (french ? L"Cadence : %d cps/min" : L"Rate of fire : %d rnd/min")
                             : (french ? L"Cadence : %d cps/min (semi auto)"
                                       : L"Rate of fire : %d rnd/min (sa)"),
                   rate),
        menuFormat(100, french ? L"Rechargement : %d s" : L"Reload : %d s",
                   weapon.getAttribute("reloadTime") / 1000),
        menuFormat(100, french ? L"Portée pratique : %d m" : L"Effective range : %d m",
                   weapon.getAttribute("precision") * 10),
    };
    for (const std::wstring& line : lines) {
        drawMenuText(font, line.c_str(), at, MTA_TOP_LEFT);
        at.Y += 30;
    }
    return at.Y;
}

namespace {

// The kind markers of WEAPONS that bound the list pages.
const int PAGE_MARKERS[] = {W_T_CAC, W_T_HANDGUN, W_T_SHOTGUN, W_T_SUBMACHINEGUN,
                            W_T_ASSAULT_RIFLE, W_T_SNIPER_RIFLE};
const int PAGE_COUNT = static_cast<int>(sizeof(PAGE_MARKERS) / sizeof(PAGE_MARKERS[0])) - 1;

} // namespace

int weaponPageFirst(int page)
{
    if (page < 1 || page > PAGE_COUNT)
        return 1;
    return PAGE_MARKERS[page - 1] + 1;
}

int weaponPageLast(int page)
{
    if (page < 1 || page > PAGE_COUNT)
        return 0;
    return PAGE_MARKERS[page] - 1;
}

namespace {

const char* const EQUIPMENT_ICONS[] = {nullptr,       "grenadeicn.png", "explosiveicn.png",
                                       "flashicn.png", "nvgicn.png",     "xrayicn.png",
                                       "medpakicn.png", "radaricn.png",  "analyzericn.png"};
const char* const POWER_ICONS[] = {nullptr, "stoptimeicn.png", "invisibleicn.png",
                                   "teleporticn.png"};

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
