/*
 * Checks three small structures one by one: the 16-bit orientation code of Directional, the paired
 * world and combined matrix stacks, and a grid of 32-bit words scaled as floats. The tests share
 * no state; each drives its own object through a fixed sequence and compares with hand-worked
 * values. In the stack test every expectation rests on the depth the previous step left.
 */
#include "v/Structures/Directional.h"
#include "v/Structures/Matrix3x4_stack.h"
#include "v/Structures/Value_grid.h"

#include <gtest/gtest.h>

#include <bit>
#include <numbers>

namespace orientation_code_test {

namespace {

// Pitch fills the high byte and heading the low one, each as angle / 2 pi * 255 cut to a whole
// step: pi gives 127.5, hence 0x7F. A turn is 255 steps, not 256, so 2 pi + 0.1 comes to 259 steps
// and has to pack as 4, just like 0.1.
TEST(Orientation_code, Angles_Pack_To_Steps_Of_A_Turn_In_255) {
  struct Case {
    float pitch;
    float heading;
    uint16_t code;
  };
  const float pi = std::numbers::pi_v<float>;
  const Case cases[] = {
      {0.0f, pi, 0x007F},
      {0.0f, -0.1f, 0xFFFC},  // h = -4 borrows from the pitch byte
      {0.0f, 0.1f, 0x0004},
      {0.0f, 2 * pi + 0.1f, 0x0004},
      {pi, 0.0f, 0x7F00},
      {-0.1f, 0.0f, 0xFC00},
  };
  for (const Case &c : cases) {
    Directional directional;
    directional.pitch = c.pitch;
    directional.heading = c.heading;
    EXPECT_EQ(directional.Pack_Angles(), c.code) << c.pitch << " " << c.heading;
  }
}

TEST(Orientation_code, Codes_Unpack_To_Angles_With_A_Full_Turn_Of_Pitch_As_0) {
  Directional directional;
  directional.Unpack_Angles(0x007F);
  EXPECT_FLOAT_EQ(directional.heading, 3.1292729f);
  EXPECT_EQ(directional.pitch, 0.0f);
  directional.Unpack_Angles(0xFFFC);
  EXPECT_EQ(directional.pitch, 0.0f);
  EXPECT_FLOAT_EQ(directional.heading, 252 * 0.003921569f * 6.2831855f);
  directional.Unpack_Angles(0x00FF);
  EXPECT_FLOAT_EQ(directional.heading, 6.283186f) << "the heading is not wrapped";
}

Matrix3x4_template<float> Translation(float x) {
  Matrix3x4_template<float> m = Matrix3x4_template<float>::Identity;
  m.m[0][3] = x;
  return m;
}

TEST(Matrix_stack, Pushes_Multiply_Onto_The_Top_Or_Copy_And_Refuse_Beyond_Capacity) {
  Matrix_stack_pair stacks(3);
  Matrix4x4_template<float> viewProjection = Matrix4x4_template<float>::Identity;
  viewProjection.m[0][0] = 2.0f;
  stacks.Set_View_Projection(viewProjection);
  EXPECT_EQ(stacks.World().Depth(), 1u);
  EXPECT_EQ(stacks.Combined().Depth(), 0u);
  ASSERT_TRUE(stacks.Push_Multiply(Translation(1)));
  EXPECT_EQ(stacks.World().Top(), Translation(1)) << "on the base the matrix itself";
  ASSERT_TRUE(stacks.Push_Multiply(Translation(2)));
  EXPECT_EQ(stacks.World().Top(), Translation(3)) << "above it, the product";
  EXPECT_EQ(stacks.Combined().Top().m[0][0], 2.0f);
  // The world x of 3 sits in m[0][3]; in row form it moves to m[3][0], where the x scale of 2
  // makes it 6.
  EXPECT_EQ(stacks.Combined().Top().m[3][0], 6.0f) << "the world top in row form, times the view projection";
  EXPECT_EQ(stacks.Combined().Top().m[0][3], 0.0f);
  // The capacity of 3 includes the identity base. A refused push adds no level, so it must not be
  // matched by a pop.
  EXPECT_FALSE(stacks.Push_Multiply(Translation(4))) << "full: the subtree is skipped";
  EXPECT_EQ(stacks.World().Top(), Translation(3));
  stacks.Pop();
  ASSERT_TRUE(stacks.Push_Copy(Translation(7)));
  EXPECT_EQ(stacks.World().Top(), Translation(7));
  // Four pops meet only two levels above the base; the surplus ones change nothing.
  stacks.Pop();
  stacks.Pop();
  stacks.Pop();
  stacks.Pop();
  EXPECT_EQ(stacks.World().Depth(), 1u) << "the identity base is never popped";
  EXPECT_EQ(stacks.World().Top(), Matrix3x4_template<float>::Identity);
  EXPECT_EQ(stacks.Combined().Depth(), 0u);
}

TEST(Value_grid, Copies_The_Grid_And_Scales_Values_As_Floats) {
  const std::vector<uint32_t> values = {std::bit_cast<uint32_t>(1.5f), std::bit_cast<uint32_t>(-2.0f),
                                        std::bit_cast<uint32_t>(4.0f), 99};
  // A grid of 3 by 1 takes the first three words; the 99 is left out.
  Value_grid grid(3, 1, values);
  EXPECT_EQ(grid.Values().size(), 3u);
  grid.Scale(2.0f);
  EXPECT_EQ(grid.Float_At(0, 0), 3.0f);
  EXPECT_EQ(grid.Float_At(1, 0), -4.0f);
  EXPECT_EQ(grid.Float_At(2, 0), 8.0f);
  grid.Free();
  EXPECT_EQ(grid.Width(), 0u);
  EXPECT_TRUE(grid.Values().empty());
}

}  // namespace

}  // namespace orientation_code_test
