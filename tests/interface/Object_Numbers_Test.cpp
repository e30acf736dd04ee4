/*
 * Table-driven checks of what the interface shows for one selected object. Each case builds a
 * plain snapshot of kind, name and item lookups, hands it to Overlay_Numbers or Info_Panel, and
 * compares the numbers, hit point text, experience bars or icons that come back. No game set,
 * world or window is needed, because the code under test reads the object only through its lookup
 * functions. The cases also pin the order in which sorts of object are tried, since one object can
 * carry the flags of several.
 */
#include "interface/Info_Panel.h"
#include "interface/Overlay_Numbers.h"
#include "interface/Shown_Object.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

// Readable rows in failure messages. GoogleTest finds it beside the row's
// type, so it stays out of this file's own namespace.
void PrintTo(const Overlay_Numbers::Row &row, std::ostream *out) {
  *out << row.row << ":" << std::string(row.text.begin(), row.text.end());
}

namespace object_numbers_test {

namespace {

using W = Well_Known_Item_Ids;
using Values = std::map<W::Item, float>;
using Row = Overlay_Numbers::Row;
using P = Info_Panel;

// Builds the snapshot a case hands over. The first map answers for the object's own items, the
// second for its player's. Any item left out of a map reads as 0, so an unlisted flag is off and
// an unlisted upgrade is 0.
Shown_Object Object(const Shown_Object::Kind kind, const std::string &name, Values own, Values player = {}) {
  Shown_Object shown;
  shown.kind = kind;
  shown.name = name;
  const auto lookup = [](Values values) {
    // The lookup captures its own copy of the map, so the object can be kept in a case table long
    // after the arguments are gone.
    return [values](const W::Item item) {
      const auto found = values.find(item);
      return found == values.end() ? 0.0f : found->second;
    };
  };
  shown.items = lookup(std::move(own));
  shown.playerItems = lookup(std::move(player));
  return shown;
}

constexpr Shown_Object::Kind CHARACTER = Shown_Object::CHARACTER;
constexpr Shown_Object::Kind BUILDING = Shown_Object::BUILDING;
constexpr Shown_Object::Kind CONTAINER = Shown_Object::CONTAINER;

// Four different values, so a row tells which item it came from. The fractions pin the rounding:
// 2.4 must show as 2 and 3.6 as 4, which neither cutting off nor rounding up would both give.
const Values CARRIED = {{W::WK_FOOD, 1.0f}, {W::WK_WOOD, 2.4f}, {W::WK_GOLD, 3.6f}, {W::WK_STONE, 5.0f}};

// The object with a load kept apart from its own items, as a game set with
// "Carried Food" and the like keeps it.
Shown_Object Carrying(Shown_Object shown, const Values &load) {
  // An item missing from the load reads 0 and does not fall back to the object's own items. That
  // is why the peasant with a load of food 7 and stone 9 shows 0 for wood and gold.
  shown.carried = [load](const W::Item item) {
    const auto found = load.find(item);
    return found == load.end() ? 0.0f : found->second;
  };
  return shown;
}

// Works on a copy, so the shared base maps stay as they are. A value in the second map replaces
// one already there: the pikeman's unit type 2 becomes 1.
Values With(Values values, const Values &more) {
  for (const auto &[item, value] : more) {
    values[item] = value;
  }
  return values;
}

TEST(Overlay_Numbers_Test, Each_Sort_Of_Object_Shows_Its_Own_Rows) {
  // The blow row reads 6 from a damage of 3 and an experience of 1. A weapon upgrade of 2 then
  // adds 3, the plain damage times (2 - 1), and not 6. The missile damage of 6 does not grow with
  // experience and gets 6 more from the same upgrade.
  const Values spearman = {{W::WK_IM_A_MILITARY_UNIT, 2.0f},
                           {W::WK_FRONT_ARMOUR, 4.0f},
                           {W::WK_H2H_DAMAGE, 3.0f},
                           {W::WK_EXPERIENCE, 1.0f}};
  const Values archer = With(spearman, {{W::WK_MISSILE_DAMAGE, 6.0f}});
  // Each expected row pairs a row index with its text, and an empty list means the object shows no
  // numbers at all. An upgrade is a factor, and the bonus is the base times what exceeds 1: armour
  // 4 with 1.5 gives "4 + 2", and with 3.0 gives "4 + 8". Cart, Merchant and Village Wood are
  // recognised by name, the palace and the sacks by a flag.
  const struct {
    const char *label;
    Shown_Object shown;
    std::vector<Row> rows;
  } cases[] = {
      {"peasant", Object(CHARACTER, "Peasant", With(CARRIED, {{W::WK_I_AM_A_PEASANT, 1.0f}})),
       {{0, L"1"}, {1, L"2"}, {2, L"4"}, {3, L"5"}}},
      {"cart", Object(CHARACTER, "Cart", CARRIED), {{0, L"1"}, {1, L"2"}, {2, L"4"}}},
      // A load kept apart is what a worker shows; a building its own stock.
      {"peasant carrying apart",
       Carrying(Object(CHARACTER, "Peasant", With(CARRIED, {{W::WK_I_AM_A_PEASANT, 1.0f}})),
                {{W::WK_FOOD, 7.0f}, {W::WK_STONE, 9.0f}}),
       {{0, L"7"}, {1, L"0"}, {2, L"0"}, {3, L"9"}}},
      {"palace beside a carried load",
       Carrying(Object(BUILDING, "Manor", With(CARRIED, {{W::WK_PALACE_BUILDING, 1.0f}})), {{W::WK_FOOD, 7.0f}}),
       {{0, L"1"}, {1, L"2"}, {2, L"4"}}},
      {"cart sans rider", Object(CHARACTER, "Cart sans Rider", CARRIED), {{0, L"1"}, {1, L"2"}, {2, L"4"}}},
      {"village wood", Object(BUILDING, "Village Wood", CARRIED), {{0, L"1"}, {1, L"2"}, {2, L"4"}}},
      {"palace", Object(BUILDING, "Manor", With(CARRIED, {{W::WK_PALACE_BUILDING, 1.0f}})),
       {{0, L"1"}, {1, L"2"}, {2, L"4"}}},
      {"other building", Object(BUILDING, "Farm", CARRIED), {}},
      // A character named like a building shows nothing of one.
      {"character named village wood", Object(CHARACTER, "Village Wood", CARRIED), {}},
      {"cog", Object(CHARACTER, "Cog", With(spearman, {{W::WK_I_AM_A_COG, 1.0f}})), {}},
      {"dock", Object(CHARACTER, "Dock", With(spearman, {{W::WK_I_AM_A_DOCK, 1.0f}})), {}},
      // Light infantry without upgrades, and with upgrade values 0 and
      // exactly 1: plain numbers; blows grow with experience.
      {"military, no player", Object(CHARACTER, "Spearman", spearman), {{0, L"4"}, {1, L"6"}}},
      {"military, upgrade 1",
       Object(CHARACTER, "Spearman", spearman,
              {{W::WK_LIGHT_INFANTRY_ARMOUR_UPGRADE, 1.0f}, {W::WK_LIGHT_INFANTRY_WEAPON_UPGRADE, 1.0f}}),
       {{0, L"4"}, {1, L"6"}}},
      {"military, upgraded",
       Object(CHARACTER, "Spearman", spearman,
              {{W::WK_LIGHT_INFANTRY_ARMOUR_UPGRADE, 1.5f}, {W::WK_LIGHT_INFANTRY_WEAPON_UPGRADE, 2.0f}}),
       {{0, L"4 + 2"}, {1, L"6 + 3"}}},
      {"archer, upgraded",
       Object(CHARACTER, "Archer", archer, {{W::WK_LIGHT_INFANTRY_WEAPON_UPGRADE, 2.0f}}),
       {{0, L"4"}, {1, L"6 + 3"}, {2, L"6 + 6"}}},
      // Another type's upgrades do not apply; type 5 has none.
      {"heavy infantry, light upgrades",
       Object(CHARACTER, "Pikeman", With(spearman, {{W::WK_IM_A_MILITARY_UNIT, 1.0f}}),
              {{W::WK_LIGHT_INFANTRY_ARMOUR_UPGRADE, 2.0f}, {W::WK_HEAVY_INFANTRY_ARMOUR_UPGRADE, 3.0f}}),
       {{0, L"4 + 8"}, {1, L"6"}}},
      {"light cavalry", Object(CHARACTER, "Scout", With(spearman, {{W::WK_IM_A_MILITARY_UNIT, 4.0f}}),
                               {{W::WK_LIGHT_CAVALRY_ARMOUR_UPGRADE, 2.0f}}),
       {{0, L"4 + 4"}, {1, L"6"}}},
      {"type 5", Object(CHARACTER, "Odd", With(spearman, {{W::WK_IM_A_MILITARY_UNIT, 5.0f}}),
                        {{W::WK_LIGHT_CAVALRY_ARMOUR_UPGRADE, 2.0f}}),
       {{0, L"4"}, {1, L"6"}}},
      {"merchant", Object(CHARACTER, "Merchant", {{W::WK_GOLD, 12.0f}, {W::WK_TRADE_GOODS, 7.0f}}),
       {{0, L"12"}, {1, L"7"}}},
      {"wood sack", Object(CONTAINER, "Sack", With(CARRIED, {{W::WK_I_AM_A_WOOD_SACK, 1.0f}})), {{0, L"2"}}},
      // Food is asked before stone.
      {"food and stone sack",
       Object(CONTAINER, "Sack", With(CARRIED, {{W::WK_I_AM_A_STONE_SACK, 1.0f}, {W::WK_I_AM_A_FOOD_SACK, 1.0f}})),
       {{0, L"1"}}},
      {"stone sack", Object(CONTAINER, "Sack", With(CARRIED, {{W::WK_I_AM_A_STONE_SACK, 1.0f}})), {{0, L"5"}}},
      {"other container", Object(CONTAINER, "Crate", CARRIED), {}},
      {"nothing", Shown_Object{}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    // Whole lists are compared, so a surplus row or a different order fails as well as a wrong
    // number.
    EXPECT_EQ(Overlay_Numbers::Rows_Of(c.shown), c.rows);
  }
}

// The kind picks the pair of items: hit points for a character, structural integrity for a
// building. The farm ignores its hit point capacity of 9, and still shows "0/1" at no integrity,
// since the capacity alone decides. 12.6 is rounded to 13.
TEST(Info_Panel_Test, Hit_Points_Show_Only_With_A_Capacity) {
  const struct {
    const char *label;
    Shown_Object shown;
    std::wstring text;
  } cases[] = {
      {"character", Object(CHARACTER, "Peasant", {{W::WK_HIT_POINTS, 12.6f}, {W::WK_HIT_POINT_CAPACITY, 20.0f}}),
       L"13/20"},
      {"no capacity", Object(CHARACTER, "Peasant", {{W::WK_HIT_POINTS, 12.0f}}), L""},
      {"building",
       Object(BUILDING, "Farm", {{W::WK_STRUCTURAL_INTEGRITY, 0.0f}, {W::WK_STRUCTURAL_INTEGRITY_CAPACITY, 1.0f},
                                 {W::WK_HIT_POINT_CAPACITY, 9.0f}}),
       L"0/1"},
      {"container", Object(CONTAINER, "Sack", {{W::WK_HIT_POINT_CAPACITY, 9.0f}}), L""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Info_Panel::Content_Of(c.shown).hitPoints, c.text);
  }
}

// The bar count fits the whole part of experience * 16 / maximum, plus one, held at 16. With a
// maximum of 32, 1.99 gives 0.995 and so 1 bar, 2 gives 2 bars, and 100 would give 51 but stays at
// 16.
TEST(Info_Panel_Test, The_Experience_Arc_Lights_A_Bar_Per_Sixteenth_Reached) {
  const struct {
    float experience;
    float maximum;
    int32_t bars;
  } cases[] = {
      {0.0f, 32.0f, 1},     // one bar even at none
      {1.99f, 32.0f, 1},    {2.0f, 32.0f, 2},  // the second at exactly 2/32
      {31.99f, 32.0f, 16},  {100.0f, 32.0f, 16},
      {0.0f, 0.0f, 16},     // no maximum: all
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.experience);
    const Shown_Object soldier = Object(
        CHARACTER, "Spearman",
        {{W::WK_IM_A_MILITARY_UNIT, 1.0f}, {W::WK_EXPERIENCE, c.experience}, {W::WK_MAXIMUM_EXPERIENCE, c.maximum}});
    EXPECT_EQ(Info_Panel::Content_Of(soldier).bars, c.bars);
  }
  // Without the military flag there is no arc, even though a maximum experience is set.
  const Shown_Object peasant =
      Object(CHARACTER, "Peasant", {{W::WK_I_AM_A_PEASANT, 1.0f}, {W::WK_MAXIMUM_EXPERIENCE, 32.0f}});
  EXPECT_EQ(Info_Panel::Content_Of(peasant).bars, 0);
}

// The peasant also carries the military flag and still gets the four goods icons, so the peasant
// check has to come before the military one. The bow appears only with missile damage above what
// the swordsman has, which is none.
TEST(Info_Panel_Test, The_First_Matching_Sort_Chooses_The_Icons) {
  using Slots = std::array<P::Icon, P::SLOT_COUNT>;
  // All four slots are compared, so unused ones must hold NO_ICON and not something left from
  // another sort.
  const struct {
    const char *label;
    Shown_Object shown;
    Slots slots;
  } cases[] = {
      {"peasant", Object(CHARACTER, "Peasant", {{W::WK_I_AM_A_PEASANT, 1.0f}, {W::WK_IM_A_MILITARY_UNIT, 1.0f}}),
       {P::CHICKEN, P::TREE, P::COIN, P::ROCK}},
      {"cart", Object(CHARACTER, "Cart", {}), {P::CHICKEN, P::TREE, P::COIN, P::NO_ICON}},
      {"cog", Object(CHARACTER, "Cog", {{W::WK_I_AM_A_COG, 1.0f}}), {P::CHICKEN, P::TREE, P::COIN, P::NO_ICON}},
      {"palace", Object(BUILDING, "Manor", {{W::WK_PALACE_BUILDING, 1.0f}}),
       {P::CHICKEN, P::TREE, P::COIN, P::NO_ICON}},
      {"swordsman", Object(CHARACTER, "Spearman", {{W::WK_IM_A_MILITARY_UNIT, 2.0f}}),
       {P::SHIELD, P::SWORD, P::NO_ICON, P::NO_ICON}},
      {"archer", Object(CHARACTER, "Archer", {{W::WK_IM_A_MILITARY_UNIT, 2.0f}, {W::WK_MISSILE_DAMAGE, 3.0f}}),
       {P::SHIELD, P::SWORD, P::BOW, P::NO_ICON}},
      {"merchant", Object(CHARACTER, "Merchant", {}), {P::COIN, P::TRADE_GOODS, P::NO_ICON, P::NO_ICON}},
      {"gold sack", Object(CONTAINER, "Sack", {{W::WK_I_AM_A_GOLD_SACK, 1.0f}}),
       {P::COIN, P::NO_ICON, P::NO_ICON, P::NO_ICON}},
      // Flags of another sort are not read.
      {"building with a sack flag", Object(BUILDING, "Farm", {{W::WK_I_AM_A_GOLD_SACK, 1.0f}}),
       {P::NO_ICON, P::NO_ICON, P::NO_ICON, P::NO_ICON}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Info_Panel::Content_Of(c.shown).slots, c.slots);
  }
}

}  // namespace

}  // namespace object_numbers_test
