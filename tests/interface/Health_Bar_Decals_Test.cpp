/*
 * Checks how Health_Bar_Decals turns a character's hit points and charge into numbered pictures,
 * and those into decals under the character. Picture_Index and Picture_File are tested on their
 * own; the fixture then runs Show on real characters, with fake services that record the sprites
 * asked for and freed. Sprites carry no file name here, so the fixture learns which sprite belongs
 * to which file by matching new requests to new decals. The game set has to be loaded before a
 * character is made, and decals and bars have to go before the game set is taken down.
 */
#include "interface/Health_Bar_Decals.h"

#include "gameset/Character_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Client_Character.h"
#include "platform/Registry.h"
#include "tests/gameset/Game_Set_Fixture.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Renderable_decal.h"
#include "v/Structures/Scene_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace health_bar_decals_test {

namespace {

// Declares the four items that Scout() sets through their well-known ids. The character type
// itself gives no amounts, so a test's values are the only ones in play.
const char *const BARS_GAME_SET = R"(VERSION 3.1
DECLARE_ITEM "Hit Points"
DECLARE_ITEM "Hit Point Capacity"
DECLARE_ITEM "Charge Bar"
DECLARE_ITEM "Charge Bar Capacity"
CHARACTER "Scout"
END_CHARACTER
)";

// The index is the number of whole eighths plus one, capped at 8: 3.74 of 30 is 0.997 eighths and
// gives 1, 3.75 is exactly one and gives 2, and a full 30 would give 9 but stays at 8. An index of
// 0 means no picture: a negative value, a capacity of zero or less, or a NaN on either side.
TEST(Health_Bar_Decals, The_Picture_Counts_Whole_Eighths_From_One_To_Eight_And_None_Without_A_Capacity) {
  constexpr float NAN_VALUE = std::numeric_limits<float>::quiet_NaN();
  constexpr float INF = std::numeric_limits<float>::infinity();
  const struct {
    float value, capacity;
    int32_t index;
  } cases[] = {
      {0.0f, 30.0f, 1},   {3.74f, 30.0f, 1},   {3.75f, 30.0f, 2},     {10.0f, 30.0f, 3},
      {26.24f, 30.0f, 7}, {26.25f, 30.0f, 8},  {30.0f, 30.0f, 8},     {300.0f, 30.0f, 8},
      {INF, 30.0f, 8},    {-0.01f, 30.0f, 0},  {10.0f, 0.0f, 0},      {10.0f, -30.0f, 0},
      {NAN_VALUE, 30.0f, 0}, {10.0f, NAN_VALUE, 0},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Health_Bar_Decals::Picture_Index(c.value, c.capacity), c.index) << c.value << " of " << c.capacity;
  }
  EXPECT_EQ(Health_Bar_Decals::Picture_File(false, 3), "Interface\\Ingame\\Health3.tga");
  EXPECT_EQ(Health_Bar_Decals::Picture_File(true, 8), "Interface\\Ingame\\Power8.tga");
}

class Health_Bar_Decals_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    // Picture numbers start at 1, because index 0 stands for no picture.
    for (int32_t index = 1; index <= Health_Bar_Decals::PICTURES; ++index) {
      services.loadable.push_back(Health_Bar_Decals::Picture_File(false, index));
      services.loadable.push_back(Health_Bar_Decals::Picture_File(true, index));
    }
    Game_Set::Set_Services(&services);
    Write_Game_Set_File("Bars.gsf", BARS_GAME_SET);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Bars.gsf"))) << Game_Set::Get_Load_Error();
  }
  void TearDown() override {
    // The decals refer to sprites that bars gives back on Release, so they go first. Both must be
    // done before the base class takes the game set down.
    decals.clear();
    bars.Release();
    Game_Set_Test::TearDown();
  }
  // Makes a new character with a hit point capacity of 30 and an id one above the last. The
  // characters are held by pointer, so a returned reference stays valid when the list grows.
  Client_Character &Scout(const float hitPoints, const float charge, const float chargeCapacity) {
    scouts.push_back(std::make_unique<Client_Character>(static_cast<int32_t>(scouts.size()) + 1,
                                                        Character_Blueprint::Registry.Find_By_Name("Scout")));
    Client_Character &scout = *scouts.back();
    scout.set_position({40.0f, 0.0f, 60.0f}, 0);
    using W = Well_Known_Item_Ids;
    scout.Set_Item_And_Send(W::Get(W::WK_HIT_POINTS), hitPoints);
    scout.Set_Item_And_Send(W::Get(W::WK_HIT_POINT_CAPACITY), 30.0f);
    scout.Set_Item_And_Send(W::Get(W::WK_CHARGE_BAR), charge);
    scout.Set_Item_And_Send(W::Get(W::WK_CHARGE_BAR_CAPACITY), chargeCapacity);
    return scout;
  }
  // The pictures the decals show, by file.
  std::vector<std::string> Shown() const {
    std::vector<std::string> files;
    for (const auto &decal : decals) {
      const auto at = std::find_if(loaded.begin(), loaded.end(),
                                   [&decal](const auto &entry) { return entry.first == decal->Get_Sprite(); });
      // A sprite that was never matched to a request shows as "?", so the comparison fails visibly
      // instead of leaving the decal out.
      files.push_back(at != loaded.end() ? at->second : "?");
    }
    return files;
  }
  // Replaces the decals and learns the file of each new sprite. A new request goes to the first
  // decal whose sprite is still unknown, which relies on sprites being requested in the order of
  // their decals. With Health3 and Power5 both new, Health3 takes the first decal; that one is
  // then known, so Power5 takes the second.
  void Show(Client_Side_Object &object, const bool own) {
    decals.clear();
    const size_t before = services.spriteRequests.size();
    bars.Show(object, own, scene, decals);
    // Each picture file is asked for once and then kept.
    for (size_t i = before; i < services.spriteRequests.size(); ++i) {
      for (const auto &decal : decals) {
        if (std::none_of(loaded.begin(), loaded.end(),
                         [&decal](const auto &entry) { return entry.first == decal->Get_Sprite(); })) {
          loaded.emplace_back(decal->Get_Sprite(), services.spriteRequests[i]);
          break;
        }
      }
    }
  }

  // The order of these members matters: options is built from registry and scene from options, so
  // each must be declared after the one it uses.
  Fake_Game_Set_Services services;
  platform::Registry registry;
  Engine_options options{registry};
  Scene_manager scene{options, 0};
  Health_Bar_Decals bars;
  Health_Bar_Decals::Decal_List decals;
  std::vector<std::pair<Sprite *, std::string>> loaded;
  std::vector<std::unique_ptr<Client_Character>> scouts;
};

}  // namespace

TEST_F(Health_Bar_Decals_Test, A_Character_Shows_Its_Health_And_Only_The_Players_Own_Its_Charge) {
  const struct {
    const char *what;
    float hitPoints, charge, chargeCapacity;
    bool own;
    std::vector<std::string> shown;
  } cases[] = {
      {"own, hurt and charged", 10.0f, 15.0f, 30.0f, true,
       {"Interface\\Ingame\\Health3.tga", "Interface\\Ingame\\Power5.tga"}},
      {"another's, charged", 30.0f, 15.0f, 30.0f, false, {"Interface\\Ingame\\Health8.tga"}},
      {"own, no charge", 30.0f, 0.0f, 30.0f, true, {"Interface\\Ingame\\Health8.tga"}},
      {"own, charge without capacity", 30.0f, 15.0f, 0.0f, true, {"Interface\\Ingame\\Health8.tga"}},
      {"own, at 0 hit points", 0.0f, 30.0f, 30.0f, true,
       {"Interface\\Ingame\\Health1.tga", "Interface\\Ingame\\Power8.tga"}},
  };
  for (const auto &c : cases) {
    // Each case has a new character, but bars lives through the whole loop, so Health8 is
    // requested in the second case and reused in the third and fourth. 15 of 30 is four eighths,
    // hence Power5. A charge of 0 shows no bar at all, while 0 hit points still show Health1.
    Show(Scout(c.hitPoints, c.charge, c.chargeCapacity), c.own);
    EXPECT_EQ(Shown(), c.shown) << c.what;
    for (const auto &decal : decals) {
      // Centred on the character, as large as its kind's indicator.
      EXPECT_EQ(decal->x, 40.0f) << c.what;
      EXPECT_EQ(decal->z, 60.0f) << c.what;
      EXPECT_EQ(decal->width, 1.0f) << c.what;
      EXPECT_EQ(decal->depth, 1.0f) << c.what;
    }
  }
  // Each of the five pictures asked for once, and given back once.
  EXPECT_EQ(services.spriteRequests.size(), 5u);
  bars.Release();
  EXPECT_EQ(services.freedSprites.size(), 5u);
}

TEST_F(Health_Bar_Decals_Test, Nothing_Lies_Under_A_Hidden_Character) {
  Client_Character &scout = Scout(10.0f, 15.0f, 30.0f);
  // Only the flag changes between the two halves, so the bars must return for the same character
  // as soon as it is visible.
  scout.Set_Flag(Renderable::VISIBLE, false);
  Show(scout, true);
  EXPECT_TRUE(decals.empty());
  scout.Set_Flag(Renderable::VISIBLE, true);
  Show(scout, true);
  EXPECT_EQ(decals.size(), 2u);
}

}  // namespace health_bar_decals_test
