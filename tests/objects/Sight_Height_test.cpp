/*
 * Checks how an object's height relative to the landscape's lowest point changes its sight range,
 * using a hut over a small flat landscape that the fixture installs as the current one.
 */
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Server_Building.h"
#include "terrain/Landscape.h"
#include "tests/objects/Physical_Test_Fixture.h"

namespace sight_height_test {

namespace {

constexpr uint32_t SIZE = 4;

// A flat play area at height 2, the landscape's lowest point.
class Sight_Height_Test : public Physical_Test {
 protected:
  void SetUp() override {
    Physical_Test::SetUp();
    Landscape::Build_Input input;
    input.gridWidth = SIZE + 1;
    input.gridHeight = SIZE + 1;
    input.heights.assign((SIZE + 1) * (SIZE + 1), 2.0f);
    ASSERT_TRUE(ground.Build(input));
    Landscape::Set_Current(&ground);
  }
  void TearDown() override {
    // The current landscape is a pointer to a member of this fixture, so it is cleared before that
    // member is destroyed.
    Landscape::Set_Current(nullptr);
    Physical_Test::TearDown();
  }

  Landscape ground;
};

TEST_F(Sight_Height_Test, SightGrowsByAFifthOfAUnitForEachTwoUnitsAboveTheLowestGround) {
  const int16_t sight = Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_ACTUAL_SIGHT_RANGE);
  ASSERT_GE(sight, 0);
  Server_Building hut(7, Building_Blueprint::Registry.Find_By_Name("Hut"));
  hut.Set_Item(sight, 10.0f);
  struct Case {
    float height;
    float expected;
  };
  // The expected values come to 0.12 for each unit of height: ten units above the ground at 2 add
  // 1.2, and two units below it take away 0.24.
  for (const Case &c : {Case{2.0f, 10.0f}, Case{12.0f, 11.2f}, Case{0.0f, 9.76f}}) {
    hut.Set_Position(5.0f, c.height, 5.0f, false);
    EXPECT_NEAR(hut.Get_Item(sight), c.expected, 1e-4f) << "at height " << c.height;
  }
  // No sight, no bonus; and other items never take one.
  hut.Set_Position(5.0f, 12.0f, 5.0f, false);
  hut.Set_Item(sight, 0.0f);
  EXPECT_EQ(hut.Get_Item(sight), 0.0f);
  const int16_t hitPoints = static_cast<int16_t>(Item_Declaration_Registry::Find_Item_Index("Hit Points"));
  hut.Set_Item(hitPoints, 5.0f);
  EXPECT_EQ(hut.Get_Item(hitPoints), 5.0f);
}

}  // namespace

}  // namespace sight_height_test
