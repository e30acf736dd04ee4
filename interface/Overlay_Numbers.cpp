/*
 * Turns the values of the object being looked at into short texts and prints them beside the
 * information panel's icons. Rows_Of picks the kind of object by a chain of tests in which the
 * first match wins, and hands workers, stores and soldiers to the helpers above it. Draw calls
 * Rows_Of afresh each time and keeps nothing between calls. A row's number is its link to the
 * panel: it selects the icon's height on the screen, so a row may be left out without moving the
 * others.
 */
#include "interface/Overlay_Numbers.h"

#include "interface/Info_Panel.h"
#include "interface/Shown_Object.h"
#include "v/Structures/Draw_context.h"

#include <cwchar>
#include <iterator>

namespace {

using Overlay_Items = Well_Known_Item_Ids;

// Draw uses a row's number as an index into the panel's slot tops, so there must be a slot for
// each row.
static_assert(Overlay_Numbers::ROW_COUNT <= static_cast<int32_t>(Info_Panel::SLOT_COUNT));
// A little right of the information panel's icons, whose rows the numbers
// share: row n is the value of the icon in slot n.
constexpr float NUMBERS_LEFT = Info_Panel::SLOT_LEFT + Info_Panel::SLOT_WIDTH + 0.004f;

// Rounds to a whole number instead of cutting off: 12.6 gives "13".
std::wstring Number(const float value) {
  wchar_t text[64];
  std::swprintf(text, std::size(text), L"%.0f", static_cast<double>(value));
  return text;
}

// An upgrade of 0 is none bought and 1 the unupgraded strength: both show
// the plain number.
std::wstring With_Bonus(const float base, const float upgrade, const float bonusBase) {
  // The bonus is the part of the factor above 1, taken of bonusBase: base 60, upgrade 1.5 and
  // bonusBase 40 give "60 + 20".
  if (upgrade == 0.0f || upgrade == 1.0f) {
    return Number(base);
  }
  wchar_t text[128];
  std::swprintf(text, std::size(text), L"%.0f + %.0f", static_cast<double>(base),
                static_cast<double>((upgrade - 1.0f) * bonusBase));
  return text;
}

struct Upgrades {
  Overlay_Items::Item armour;
  Overlay_Items::Item weapon;
};

// By the military unit type: heavy and light infantry, heavy and light
// cavalry.
constexpr Upgrades UPGRADES[] = {
    {Overlay_Items::WK_HEAVY_INFANTRY_ARMOUR_UPGRADE, Overlay_Items::WK_HEAVY_INFANTRY_WEAPON_UPGRADE},
    {Overlay_Items::WK_LIGHT_INFANTRY_ARMOUR_UPGRADE, Overlay_Items::WK_LIGHT_INFANTRY_WEAPON_UPGRADE},
    {Overlay_Items::WK_HEAVY_CAVALRY_ARMOUR_UPGRADE, Overlay_Items::WK_HEAVY_CAVALRY_WEAPON_UPGRADE},
    {Overlay_Items::WK_LIGHT_CAVALRY_ARMOUR_UPGRADE, Overlay_Items::WK_LIGHT_CAVALRY_WEAPON_UPGRADE},
};

std::vector<Overlay_Numbers::Row> Military_Rows(const Shown_Object &shown, const int32_t type) {
  float armourUpgrade = 0.0f;
  float weaponUpgrade = 0.0f;
  // Types count from 1 and the table from 0. A type outside the table leaves both upgrades at 0,
  // which prints plain numbers.
  if (type >= 1 && type <= static_cast<int32_t>(std::size(UPGRADES))) {
    const Upgrades &upgrades = UPGRADES[type - 1];
    armourUpgrade = shown.Player_Item(upgrades.armour);
    weaponUpgrade = shown.Player_Item(upgrades.weapon);
  }
  const float armour = shown.Item(Overlay_Items::WK_FRONT_ARMOUR);
  const float blow = shown.Item(Overlay_Items::WK_H2H_DAMAGE);
  // Experience multiplies the blow, but the upgrade's bonus is taken of the bare blow: experience
  // 2, blow 10 and upgrade 1.5 give "30 + 5".
  std::vector<Overlay_Numbers::Row> rows{
      {0, With_Bonus(armour, armourUpgrade, armour)},
      {1, With_Bonus((shown.Item(Overlay_Items::WK_EXPERIENCE) + 1.0f) * blow, weaponUpgrade, blow)},
  };
  // Without missile damage row 2 is left out, not printed as 0.
  if (const float missile = shown.Item(Overlay_Items::WK_MISSILE_DAMAGE); missile != 0.0f) {
    rows.push_back({2, With_Bonus(missile, weaponUpgrade, missile)});
  }
  return rows;
}

// A worker's load; a building's own stock.
std::vector<Overlay_Numbers::Row> Resource_Rows(const Shown_Object &shown, const bool stone) {
  const bool worker = shown.Is(Shown_Object::CHARACTER);
  const auto value = [&shown, worker](const Overlay_Items::Item item) {
    return Number(worker ? shown.Carried(item) : shown.Item(item));
  };
  std::vector<Overlay_Numbers::Row> rows{
      {0, value(Overlay_Items::WK_FOOD)}, {1, value(Overlay_Items::WK_WOOD)}, {2, value(Overlay_Items::WK_GOLD)}};
  if (stone) {
    rows.push_back({3, value(Overlay_Items::WK_STONE)});
  }
  return rows;
}

}  // namespace

std::vector<Overlay_Numbers::Row> Overlay_Numbers::Rows_Of(const Shown_Object &shown) {
  const bool character = shown.Is(Shown_Object::CHARACTER);
  // A cart found by its name alone gets no stone row; the peasant flag decides that.
  if (character &&
      (shown.Flag(Overlay_Items::WK_I_AM_A_PEASANT) || shown.name == "Cart sans Rider" || shown.name == "Cart")) {
    return Resource_Rows(shown, shown.Flag(Overlay_Items::WK_I_AM_A_PEASANT));
  }
  if (shown.Is(Shown_Object::BUILDING) &&
      (shown.name == "Village Wood" || shown.Flag(Overlay_Items::WK_PALACE_BUILDING))) {
    return Resource_Rows(shown, false);
  }
  // Must stay ahead of the military test, or a cog or dock with a unit type would get a soldier's
  // rows.
  if (character && (shown.Flag(Overlay_Items::WK_I_AM_A_COG) || shown.Flag(Overlay_Items::WK_I_AM_A_DOCK))) {
    return {};
  }
  if (const int32_t type = static_cast<int32_t>(shown.Item(Overlay_Items::WK_IM_A_MILITARY_UNIT));
      character && type != 0) {
    return Military_Rows(shown, type);
  }
  if (character && shown.name == "Merchant") {
    return {{0, Number(shown.Item(Overlay_Items::WK_GOLD))}, {1, Number(shown.Item(Overlay_Items::WK_TRADE_GOODS))}};
  }
  if (shown.Is(Shown_Object::CONTAINER)) {
    const Overlay_Items::Item sacks[][2] = {{Overlay_Items::WK_I_AM_A_FOOD_SACK, Overlay_Items::WK_FOOD},
                                            {Overlay_Items::WK_I_AM_A_WOOD_SACK, Overlay_Items::WK_WOOD},
                                            {Overlay_Items::WK_I_AM_A_GOLD_SACK, Overlay_Items::WK_GOLD},
                                            {Overlay_Items::WK_I_AM_A_STONE_SACK, Overlay_Items::WK_STONE}};
    // The first flag set decides, and its load goes in row 0 whatever the resource.
    for (const auto &sack : sacks) {
      if (shown.Flag(sack[0])) {
        return {{0, Number(shown.Item(sack[1]))}};
      }
    }
  }
  return {};
}

void Overlay_Numbers::Draw(Draw_context &context, const Shown_Object &shown, Font_reference *const font) {
  const std::vector<Row> rows = Rows_Of(shown);
  if (rows.empty()) {
    return;
  }
  context.Set_Font(font);
  const float width = static_cast<float>(context.Pixel_Width());
  const float height = static_cast<float>(context.Pixel_Height());
  for (const Row &row : rows) {
    // Positions are fractions of the screen, cut to whole pixels: 0.5 of a height of 768 is 384.
    context.Print_Plain_Text(static_cast<int32_t>(NUMBERS_LEFT * width),
                             static_cast<int32_t>(Info_Panel::SLOT_TOPS[row.row] * height), row.text);
  }
}
