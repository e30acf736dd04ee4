/*
 * Checks the small calculations behind the game's top display without opening a window or a
 * client: stock texts and tooltips, the food gauge, the disconnection icon, the score order and
 * the flag files. Each test feeds plain numbers to the interface class and compares the answer.
 * Most cases stand alone, but the gauge's blink and the disconnection watch remember the time of
 * earlier calls, so the calls in those tests have to keep their order and their rising clock
 * values.
 */
#include "interface/Disconnection_Watch.h"
#include "interface/Food_Gauge.h"
#include "interface/Game.h"
#include "interface/Resource_Strip.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace game_hud_test {

namespace {

using W = Well_Known_Item_Ids;
using Strip = Resource_Strip;

// The returned reader owns a copy of the map, so it stays valid after the call. An item left out
// reads as 0, which lets a test list only the items it cares about.
Strip::Item_Reader Items(std::map<W::Item, float> values) {
  return [values](const W::Item item) {
    const auto found = values.find(item);
    return found == values.end() ? 0.0f : found->second;
  };
}

TEST(Resource_Strip_Test, Stocks_Show_Whole_Numbers_Rounded_Down_And_A_Debt_Shows_As_None) {
  const Strip::Texts texts = Strip::Texts_Of(Items({{W::WK_FOOD, 12.7f},
                                                    {W::WK_WOOD, 200.0f},
                                                    {W::WK_GOLD, -5.0f},
                                                    {W::WK_STONE, -0.25f},
                                                    {W::WK_POPULATION_COUNT, 3.9f},
                                                    {W::WK_TOTAL_POPULATION_COUNT, 10.0f}}));
  // The fraction is cut off, not rounded to the nearest: 12.7 gives 12, and 3.9 people below give
  // 3.
  EXPECT_EQ(texts[Strip::FOOD], L"12");
  EXPECT_EQ(texts[Strip::WOOD], L"200");
  EXPECT_EQ(texts[Strip::GOLD], L"0");
  // A debt smaller than one also has to give a plain 0, without a minus sign.
  EXPECT_EQ(texts[Strip::STONE], L"0");
  EXPECT_EQ(texts[Strip::POPULATION], L"3");
  EXPECT_EQ(texts[Strip::TOTAL_POPULATION], L"10");
}

// Each stretch is open at both ends, and so is the strip's band.
TEST(Resource_Strip_Test, Each_Stock_Is_Named_Only_Strictly_Inside_Its_Stretch_Of_The_Strip) {
  // This height lies between the band's edges 0.015625 and 0.05859375, so in the rows that use it
  // only x decides. The edge values are fractions a float holds exactly, such as 671/1024 for
  // 0.6552734375, so those rows hit the edge itself and not a neighbour.
  const float inBand = 0.03f;
  const struct {
    float x;
    float y;
    const wchar_t *key;
  } cases[] = {
      {0.6552734375f, inBand, nullptr},
      {0.656f, inBand, L"RESOURCE_POPULATION"},
      {0.6991f, inBand, L"RESOURCE_POPULATION"},
      {0.69921875f, inBand, nullptr},
      {0.7255859375f, inBand, nullptr},
      {0.7256f, inBand, L"RESOURCE_FOOD"},
      {0.7900390625f, inBand, nullptr},
      {0.8154296875f, inBand, nullptr},
      {0.8155f, inBand, L"RESOURCE_WOOD"},
      {0.8798828125f, inBand, nullptr},
      {0.906f, inBand, L"RESOURCE_GOLD"},
      {0.970703125f, inBand, nullptr},
      {0.5654296875f, inBand, nullptr},
      {0.566f, inBand, L"RESOURCE_STONE"},
      {0.6298828125f, inBand, nullptr},
      {0.75f, 0.015625f, nullptr},
      {0.75f, 0.0157f, L"RESOURCE_FOOD"},
      {0.75f, 0.0585f, L"RESOURCE_FOOD"},
      {0.75f, 0.05859375f, nullptr},
      // Between the stretches.
      {0.71f, inBand, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
    const wchar_t *const key = Strip::Tooltip_Key_At(c.x, c.y);
    // The keys are compared as text, not by address, and a null key becomes a word first because a
    // wstring must not be built from null.
    EXPECT_EQ(key == nullptr ? std::wstring(L"none") : std::wstring(key),
              c.key == nullptr ? std::wstring(L"none") : std::wstring(c.key));
  }
}

// The arguments of Look_Of are a not-applicable mark, the support and the use, in that order.
TEST(Food_Gauge_Test, The_Gauge_Shows_Use_Over_Support_Grey_When_Not_Applicable_And_Nothing_Without_Either) {
  const Food_Gauge gauge;
  const Food_Gauge::Look half = gauge.Look_Of(0.0f, 10.9f, 5.5f);
  EXPECT_EQ(half.kind, Food_Gauge::Look::GAUGE);
  // The ratio comes from the uncut values, about 0.505, while the text cuts each number on its
  // own, giving 5/10.
  EXPECT_FLOAT_EQ(half.ratio, 5.5f / 10.9f);
  EXPECT_EQ(half.text, L"5/10");
  EXPECT_TRUE(half.barShown);
  const Food_Gauge::Look idle = gauge.Look_Of(0.0f, 8.0f, 0.0f);
  EXPECT_EQ(idle.kind, Food_Gauge::Look::GAUGE);
  EXPECT_EQ(idle.ratio, 0.0f);
  EXPECT_EQ(idle.text, L"0/8");
  EXPECT_EQ(gauge.Look_Of(1.0f, 8.0f, 4.0f).kind, Food_Gauge::Look::NOT_APPLICABLE);
  EXPECT_EQ(gauge.Look_Of(0.0f, 0.0f, 0.0f).kind, Food_Gauge::Look::NOTHING);
  // Use without any support still counts as a gauge; only when both are 0 is there nothing to
  // show.
  EXPECT_EQ(gauge.Look_Of(0.0f, 0.0f, 3.0f).kind, Food_Gauge::Look::GAUGE);
}

TEST(Food_Gauge_Test, A_People_Eating_All_Its_Support_Blinks_Every_600_Ms_And_One_Eating_Less_Stays_Steady) {
  Food_Gauge gauge;
  // Leaves the blink off and makes 10000 the moment from which the next change is timed.
  gauge.Advance_Blink(10000);
  ASSERT_FALSE(gauge.Blink_On());
  const auto shown = [&gauge](const float use) { return gauge.Look_Of(0.0f, 8.0f, use).barShown; };
  // The bar hides with the blink only when use reaches or passes support: 8 and 9 of 8 hide it,
  // 7.9 does not.
  EXPECT_FALSE(shown(8.0f));
  EXPECT_FALSE(shown(9.0f));
  EXPECT_TRUE(shown(7.9f));
  // Exactly 600 ms is not enough; the change comes at 601.
  gauge.Advance_Blink(10600);
  EXPECT_FALSE(gauge.Blink_On());
  gauge.Advance_Blink(10601);
  EXPECT_TRUE(gauge.Blink_On());
  EXPECT_TRUE(shown(8.0f));
  EXPECT_TRUE(shown(7.9f));
}

TEST(Disconnection_Watch_Test, The_Icon_Shows_Only_Once_The_Clock_Waited_More_Than_400_Ms) {
  using D = Disconnection_Watch;
  D watch;
  EXPECT_EQ(watch.Update(false, 1000), D::HIDE);
  // The first waiting call starts the timing at 2000 and leaves the icon as it is.
  EXPECT_EQ(watch.Update(true, 2000), D::KEEP);
  // 2400 - 2000 is 400, which is not yet more than 400, so the icon is hidden; one millisecond
  // later it shows.
  EXPECT_EQ(watch.Update(true, 2400), D::HIDE);
  EXPECT_EQ(watch.Update(true, 2401), D::SHOW);
  // A frame from the server ends the wait; the next one times afresh.
  EXPECT_EQ(watch.Update(false, 2500), D::HIDE);
  // Had the wait from 2000 gone on, this call would be 1000 ms into it and would show the icon.
  EXPECT_EQ(watch.Update(true, 3000), D::KEEP);
  EXPECT_EQ(watch.Update(true, 3401), D::SHOW);
}

// The result lists positions in the input, lowest score first. For 5, 1, 5, 5 the 1 at position 1
// leads, and the three equal scores follow from the back: 3, 2, 0.
TEST(Score_List_Test, Players_Go_Up_By_Score_And_Of_Equal_Scores_The_Later_Comes_First) {
  EXPECT_EQ(Game::Score_Order({30.0f, 10.0f, 20.0f}), (std::vector<size_t>{1, 2, 0}));
  EXPECT_EQ(Game::Score_Order({5.0f, 1.0f, 5.0f, 5.0f}), (std::vector<size_t>{1, 3, 2, 0}));
  EXPECT_EQ(Game::Score_Order({}), std::vector<size_t>{});
}

// Colours 0 and 8 share one file. The rows -1 and 9 sit just outside the range on either side.
TEST(Player_Flag_Test, Each_Colour_Has_Its_Flag_Colour_0_Taking_The_Eighth_And_None_Beyond) {
  const struct {
    int32_t colour;
    const char *file;
  } cases[] = {
      {-1, ""},
      {0, "Interface\\InGame\\Top Panel\\Player8.tga"},
      {1, "Interface\\InGame\\Top Panel\\Player1.tga"},
      {7, "Interface\\InGame\\Top Panel\\Player7.tga"},
      {8, "Interface\\InGame\\Top Panel\\Player8.tga"},
      {9, ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Game::Player_Flag_File(c.colour), c.file) << c.colour;
  }
}

}  // namespace

}  // namespace game_hud_test
