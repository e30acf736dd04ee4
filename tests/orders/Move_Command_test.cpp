/*
 * Checks how a move command measures, cuts, shifts, lists and stores its path, for straight lines,
 * arcs and the empty kind. Geometry tests call the command directly and compare it with
 * hand-worked numbers. Storage tests go through two helpers: one turns a command into text, the
 * other parses a block body back into a command, so the output of the first can feed the second.
 * Both share one keyword table and must add the command's own words to it before any text is
 * handled.
 */
#include "orders/Move_Command.h"

#include "core/Angle_Constants.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "tests/core/Memory_File.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace move_command_test {

namespace {

constexpr int32_t MOVE = 1;
constexpr int32_t END_MOVE = 2;

// The table is static because the writer and the parser are given its address, so it has to
// outlive each of them.
const Keyword_Table &Block_Table() {
  static const Keyword_Table table = {{MOVE, "MOVE"}, {END_MOVE, "END_MOVE"}};
  return table;
}

std::string Written(const Move_Command &command) {
  Memory_File *const file = new Memory_File();
  // This reference keeps the file readable after the writer's scope ends. It is given back once
  // the bytes are copied into the string.
  file->Add_Reference();
  {
    Text_File_Writer writer(file, &Block_Table());
    Move_Command::Add_Keyword_Tables(writer);
    // The block is written one level deep, which gives the four spaces that start each expected
    // line.
    writer.Indent();
    command.Write(writer);
  }
  const std::string text(file->bytes.begin(), file->bytes.end());
  file->Release();
  return text;
}

// Reads the command from a MOVE block as a save holds it.
bool Read(const std::string &body, Move_Command &command) {
  // The body must bring its own END_MOVE line; a test leaves it out to act as a file that breaks
  // off inside the block.
  const std::string text = "MOVE\n" + body;
  Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &Block_Table());
  Move_Command::Add_Keyword_Tables(parser);
  if (!parser.Next_Keyword() || parser.Get_Keyword() != MOVE) {
    return false;
  }
  // Read_Block starts with the MOVE line already consumed and the closing keyword already set, so
  // both steps come before it.
  parser.Begin_Block(END_MOVE);
  return command.Read_Block(parser);
}

// The second map coordinate is z but is stored in the y of a Vec2, hence the mixed names.
void Expect_Near(const Vec2<float> actual, const float x, const float z) {
  EXPECT_NEAR(actual.x, x, 1e-4f);
  EXPECT_NEAR(actual.y, z, 1e-4f);
}

// Each cell once, and every cell shares a side with the one before.
void Expect_Side_By_Side(const std::vector<Move_Command::Cell> &cells) {
  // The set drops duplicates, so its size equals the list's size only if no cell is repeated.
  std::set<Move_Command::Cell> seen(cells.begin(), cells.end());
  EXPECT_EQ(seen.size(), cells.size());
  // Starting at 1 lets empty and one-cell lists pass, as they have no pair to compare.
  for (size_t i = 1; i < cells.size(); ++i) {
    const int32_t dx = std::abs(cells[i].first - cells[i - 1].first);
    const int32_t dz = std::abs(cells[i].second - cells[i - 1].second);
    // A sum of 0 would be a repeated cell and 2 a diagonal step or a gap; only 1 is a step across
    // a shared side.
    EXPECT_EQ(dx + dz, 1) << "at " << i;
  }
}

}  // namespace

TEST(Move_Command, Straight_Geometry) {
  // The sides 6 and 8 give length 10, so the direction is (0.6, 0.8) at every fraction and the
  // midpoint is (3, 4).
  Move_Command command = Move_Command::Straight({0.0f, 0.0f}, {6.0f, 8.0f});
  EXPECT_FLOAT_EQ(command.Get_Length(), 10.0f);
  Vec2<float> point = {};
  command.Get_Position(0.5f, point);
  Expect_Near(point, 3.0f, 4.0f);
  Vec2<float> direction = {};
  ASSERT_TRUE(command.Get_Direction(0.3f, direction));
  Expect_Near(direction, 0.6f, 0.8f);

  // Right of travel along (0.6, 0.8) is (0.8, -0.6).
  command.Offset(5.0f);
  // Five units to the right add 5 * (0.8, -0.6) = (4, -3) to both ends, so length and direction
  // stay the same.
  Expect_Near(command.from, 4.0f, -3.0f);
  Expect_Near(command.to, 10.0f, 5.0f);

  // With true the start moves: (4, -3) + 4 * (0.6, 0.8) = (6.4, 0.2). With false, below, the end
  // moves, and the fraction counts along what is left: halfway from (6.4, 0.2) to (10, 5) is (8.2,
  // 2.6).
  command.Cut_At_Distance(4.0f, true);
  Expect_Near(command.from, 6.4f, 0.2f);
  command.Cut_At(0.5f, false);
  Expect_Near(command.to, 8.2f, 2.6f);

  // A line of no length has no direction, so there is no right-hand side to shift towards and
  // Offset must leave it in place instead of dividing by zero.
  Move_Command still = Move_Command::Straight({1.0f, 1.0f}, {1.0f, 1.0f});
  EXPECT_FALSE(still.Get_Direction(0.0f, direction));
  still.Offset(3.0f);
  Expect_Near(still.from, 1.0f, 1.0f);
  Move_Command none;
  // The point is preset to a value no calculation would give, to show that a command of no kind
  // leaves the output untouched.
  point = {7.0f, 7.0f};
  none.Get_Position(0.5f, point);
  Expect_Near(point, 7.0f, 7.0f);
  EXPECT_EQ(none.Get_Length(), 0.0f);
}

TEST(Move_Command, Arc_Geometry_Follows_Its_Turn) {
  struct Case {
    bool clockwise;
    float end;
    Vec2<float> middle;
    Vec2<float> directionAtStart;
    // Right of travel points away from the centre when turning anticlockwise, so the radius grows
    // to 2 + 1 = 3. Clockwise it points inwards, giving 2 - 1 = 1.
    float radiusAfterOffset;
  };
  // Both start at angle 0 on a circle of radius 2 about (10, 10).
  const Case cases[] = {
      {false, HALF_PI, {10.0f + std::sqrt(2.0f), 10.0f + std::sqrt(2.0f)}, {0.0f, 1.0f}, 3.0f},
      {true, THREE_HALF_PI, {10.0f + std::sqrt(2.0f), 10.0f - std::sqrt(2.0f)}, {0.0f, -1.0f}, 1.0f},
  };
  for (const Case &c : cases) {
    Move_Command command = Move_Command::Arc({10.0f, 10.0f}, 2.0f, 0.0f, c.end, c.clockwise);
    // Both arcs are quarter turns, 2 * PI / 2 = PI long. Clockwise from 0 to three half PI passes
    // straight through the wrap at two PI; taking the plain difference of the angles would give
    // three quarters of the circle.
    EXPECT_NEAR(command.Get_Length(), PI, 1e-4f);
    Vec2<float> point = {};
    command.Get_Position(0.5f, point);
    Expect_Near(point, c.middle.x, c.middle.y);
    Vec2<float> direction = {};
    ASSERT_TRUE(command.Get_Direction(0.0f, direction));
    Expect_Near(direction, c.directionAtStart.x, c.directionAtStart.y);

    Move_Command cut = command;
    cut.Cut_At(0.5f, true);
    // Halfway along the clockwise arc lies at -PI / 4, which must be stored as 7 * PI / 4, inside
    // the range from 0 to two PI.
    EXPECT_NEAR(cut.arc.start_angle, c.clockwise ? 7.0f * PI / 4.0f : PI / 4.0f, 1e-4f);
    EXPECT_NEAR(cut.Get_Length(), PI / 2.0f, 1e-4f);
    cut = command;
    // A distance of 100 is far past the length of about 3.14, so the cut is held at the end and
    // the end angle does not move.
    cut.Cut_At_Distance(100.0f, false);
    EXPECT_NEAR(cut.arc.end_angle, c.end, 1e-4f);

    command.Offset(1.0f);
    EXPECT_FLOAT_EQ(command.arc.radius, c.radiusAfterOffset);
  }
}

TEST(Move_Command, List_Tiles_Walks_Strips_In_Travel_Order) {
  struct Case {
    Move_Command command;
    std::vector<Move_Command::Cell> cells;
  };
  // Cells are 5 by 5, so a cell is the floor of each coordinate divided by 5. In the shallow case
  // z reaches 5 at x = 1 + 4 * 13 / 8 = 7.5, inside column 1, so that column lists row 0 and then
  // row 1. The corner case meets (5, 5) exactly, and cell (0, 1) is put in between because a
  // diagonal step is not allowed.
  const Case cases[] = {
      // Along a row, and back along it.
      {Move_Command::Straight({2.5f, 2.5f}, {17.5f, 2.5f}), {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {Move_Command::Straight({17.5f, 2.5f}, {2.5f, 2.5f}), {{3, 0}, {2, 0}, {1, 0}, {0, 0}}},
      // Down a column.
      {Move_Command::Straight({7.0f, 14.0f}, {7.0f, 1.0f}), {{1, 2}, {1, 1}, {1, 0}}},
      // Shallow: each column strip lists its rows from entry to exit.
      {Move_Command::Straight({1.0f, 1.0f}, {14.0f, 9.0f}), {{0, 0}, {1, 0}, {1, 1}, {2, 1}}},
      // Steep and leftwards.
      {Move_Command::Straight({9.0f, 1.0f}, {1.0f, 14.0f}), {{1, 0}, {1, 1}, {0, 1}, {0, 2}}},
      // Through a corner point: the column strip is finished first.
      {Move_Command::Straight({2.5f, 2.5f}, {7.5f, 7.5f}), {{0, 0}, {0, 1}, {1, 1}}},
      // A quarter circle anticlockwise from (9.5, 0.5) to (0.5, 9.5).
      {Move_Command::Arc({0.5f, 0.5f}, 9.0f, 0.0f, HALF_PI, false), {{1, 0}, {1, 1}, {0, 1}}},
      // Half a circle clockwise from the top over the right side.
      {Move_Command::Arc({11.0f, 11.0f}, 7.0f, HALF_PI, THREE_HALF_PI, true),
       {{2, 3}, {3, 3}, {3, 2}, {3, 1}, {2, 1}, {2, 0}}},
      // A whole arc inside one cell.
      {Move_Command::Arc({12.5f, 12.5f}, 1.0f, 0.0f, 5.0f, false), {{2, 2}}},
      {Move_Command(), {}},
  };
  for (const Case &c : cases) {
    std::vector<Move_Command::Cell> cells;
    c.command.List_Tiles(cells, 5.0f, 5.0f);
    EXPECT_EQ(cells, c.cells) << "kind " << c.command.kind;
    Expect_Side_By_Side(cells);
  }
}

TEST(Move_Command, List_Tiles_Lists_Each_Cell_Once_On_Long_Arcs) {
  // Nearly a whole circle about a cell corner comes back into the cell
  // it started in; each is listed once, and negative coordinates floor.
  std::vector<Move_Command::Cell> cells = {{9, 9}};
  // The arc ends about 0.22 radians past the full turn's zero angle, so it finishes in cell (0,
  // 0), where it began. A coordinate such as -3 must floor to cell -1; cutting off the fraction
  // would put it in cell 0.
  Move_Command::Arc({0.0f, 0.0f}, 3.0f, 0.25f, 0.25f + 1.99f * PI, false).List_Tiles(cells, 5.0f, 5.0f);
  const std::vector<Move_Command::Cell> expected = {{9, 9}, {0, 0}, {-1, 0}, {-1, -1}, {0, -1}};
  EXPECT_EQ(cells, expected);
}

TEST(Move_Command, Block_Is_Written_As_Saves_Hold_It) {
  // The text is compared byte for byte: whole floats keep their point, as in "2.", and each line
  // ends with a space before the break.
  EXPECT_EQ(Written(Move_Command::Straight({1.5f, 2.0f}, {3.25f, -4.0f})),
            "    MOVE_COMMAND_TYPE 1 \n"
            "    MOVE_COMMAND_FROM 1.5 2. \n"
            "    MOVE_COMMAND_TO 3.25 -4. \n");
  EXPECT_EQ(Written(Move_Command::Arc({10.0f, 20.0f}, 2.5f, 0.5f, 1.25f, true)),
            "    MOVE_COMMAND_TYPE 2 \n"
            "    MOVE_COMMAND_CIRCLE_CENTRE 10. 20. \n"
            "    MOVE_COMMAND_CIRCLE_RADIUS 2.5 \n"
            "    MOVE_COMMAND_START_ANGLE 0.5 \n"
            "    MOVE_COMMAND_END_ANGLE 1.25 \n"
            "    MOVE_COMMAND_CLOCKWISE 1 \n");
  // A command of no kind keeps the circle lines, so old readers still
  // find the words they expect.
  EXPECT_EQ(Written(Move_Command()),
            "    MOVE_COMMAND_TYPE 3 \n"
            "    MOVE_COMMAND_CIRCLE_CENTRE 0. 0. \n"
            "    MOVE_COMMAND_CIRCLE_RADIUS 0. \n"
            "    MOVE_COMMAND_START_ANGLE 0. \n"
            "    MOVE_COMMAND_END_ANGLE 0. \n"
            "    MOVE_COMMAND_CLOCKWISE 0 \n");
}

TEST(Move_Command, Block_Reads_Back_And_Ignores_The_Other_Kinds_Words) {
  Move_Command arc;
  ASSERT_TRUE(Read("MOVE_COMMAND_TYPE 2\n"
                   "MOVE_COMMAND_FROM 7 7\n"
                   "MOVE_COMMAND_CIRCLE_CENTRE 10 20\n"
                   "MOVE_COMMAND_CIRCLE_RADIUS 2.5\n"
                   "MOVE_COMMAND_START_ANGLE 0.5\n"
                   "MOVE_COMMAND_END_ANGLE 1.25\n"
                   "MOVE_COMMAND_CLOCKWISE 1\n"
                   "END_MOVE\n",
                   arc));
  EXPECT_EQ(arc.kind, Move_Command::ARC);
  // The FROM line belongs to the straight kind, so an arc skips it and the start stays at zero.
  Expect_Near(arc.from, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(arc.arc.centre_x, 10.0f);
  EXPECT_FLOAT_EQ(arc.arc.centre_y, 20.0f);
  EXPECT_FLOAT_EQ(arc.arc.radius, 2.5f);
  EXPECT_FLOAT_EQ(arc.arc.start_angle, 0.5f);
  EXPECT_FLOAT_EQ(arc.arc.end_angle, 1.25f);
  EXPECT_EQ(arc.arc.clockwise, 1);

  // Before the type line the kind is none: nothing of the circle is taken,
  // and the words after it still land on the straight command.
  Move_Command straight;
  ASSERT_TRUE(Read("MOVE_COMMAND_CIRCLE_RADIUS 9\n"
                   "MOVE_COMMAND_TYPE 1\n"
                   "MOVE_COMMAND_FROM 1 2\n"
                   "MOVE_COMMAND_TO 3 4\n"
                   "MOVE_COMMAND_CLOCKWISE 1\n"
                   "END_MOVE\n",
                   straight));
  EXPECT_EQ(straight.kind, Move_Command::STRAIGHT);
  // The radius came before the type line and the clockwise flag after it, and neither may reach
  // the arc fields of a straight command.
  EXPECT_EQ(straight.arc.radius, 0.0f);
  EXPECT_EQ(straight.arc.clockwise, 0);
  Expect_Near(straight.from, 1.0f, 2.0f);
  Expect_Near(straight.to, 3.0f, 4.0f);

  // Only 1 means clockwise; a file that ends inside the block fails.
  Move_Command odd;
  // The missing END_MOVE makes the read fail, yet fields taken before that point can still be
  // inspected.
  EXPECT_FALSE(Read("MOVE_COMMAND_TYPE 2\nMOVE_COMMAND_CLOCKWISE 2\n", odd));
  EXPECT_EQ(odd.arc.clockwise, 0);
}

TEST(Move_Command, Written_Block_Reads_Back_Whole) {
  // These values are sums of powers of two with short decimals, so the text holds them exactly and
  // equality can replace a tolerance. The start angle is larger than the end angle and must not be
  // swapped or wrapped.
  const Move_Command arc = Move_Command::Arc({-3.5f, 12.125f}, 7.75f, 6.0f, 0.75f, true);
  // Write gives only the inner lines, so the closing line is added here.
  std::string text = Written(arc) + "END_MOVE\n";
  Move_Command read;
  ASSERT_TRUE(Read(text, read));
  EXPECT_EQ(read.kind, Move_Command::ARC);
  EXPECT_EQ(read.arc.centre_x, arc.arc.centre_x);
  EXPECT_EQ(read.arc.centre_y, arc.arc.centre_y);
  EXPECT_EQ(read.arc.radius, arc.arc.radius);
  EXPECT_EQ(read.arc.start_angle, arc.arc.start_angle);
  EXPECT_EQ(read.arc.end_angle, arc.arc.end_angle);
  EXPECT_EQ(read.arc.clockwise, 1);
}

TEST(Move_Command, Values_That_Are_No_Numbers_Are_Not_Taken) {
  Move_Command straight;
  ASSERT_TRUE(Read("MOVE_COMMAND_TYPE 1\n"
                   "MOVE_COMMAND_FROM 1 2\n"
                   "MOVE_COMMAND_TO nan 4\n"
                   "MOVE_COMMAND_TO 5 inf\n"
                   "END_MOVE\n",
                   straight));
  // One bad number rejects the whole line: neither the good 4 nor the good 5 reaches the end
  // point. The block itself still reads as successful.
  Expect_Near(straight.from, 1.0f, 2.0f);
  Expect_Near(straight.to, 0.0f, 0.0f);

  Move_Command arc;
  ASSERT_TRUE(Read("MOVE_COMMAND_TYPE 2\n"
                   "MOVE_COMMAND_CIRCLE_RADIUS 3\n"
                   "MOVE_COMMAND_CIRCLE_RADIUS -nan\n"
                   "MOVE_COMMAND_START_ANGLE inf\n"
                   "END_MOVE\n",
                   arc));
  // A rejected line leaves the earlier value standing; it does not reset it.
  EXPECT_EQ(arc.arc.radius, 3.0f);
  EXPECT_EQ(arc.arc.start_angle, 0.0f);
}

TEST(Move_Command, List_Tiles_Lists_Nothing_Beyond_Any_Map) {
  // A million cells out is the last that is walked.
  struct Case {
    Move_Command command;
    size_t cells;
  };
  const float nan = std::nanf("");
  // Cells are 1 by 1 here, and the limit is 1048576, or 2 to the 20th. Columns 0 to 1048575 make
  // 1048576 cells, while -1048575.5 floors to -1048576, the lowest one allowed, and gives 1048577
  // up to 0. A path that goes beyond gives an empty list, not a shortened one. The arc about
  // 1048574 reaches x = 1048576 and is refused. Floats near 10000 lie about 0.001 apart, so
  // 10000.01 is really above the limit.
  const Case cases[] = {
      {Move_Command::Straight({0.5f, 0.5f}, {1048575.5f, 0.5f}), 1048576},
      {Move_Command::Straight({0.5f, 0.5f}, {1048576.5f, 0.5f}), 0},
      {Move_Command::Straight({0.5f, -1048575.5f}, {0.5f, 0.5f}), 1048577},
      {Move_Command::Straight({0.5f, -1048576.5f}, {0.5f, 0.5f}), 0},
      {Move_Command::Straight({nan, 0.5f}, {3.5f, 0.5f}), 0},
      {Move_Command::Arc({1048573.0f, 0.5f}, 2.0f, 0.0f, PI, false), 9},
      {Move_Command::Arc({1048574.0f, 0.5f}, 2.0f, 0.0f, PI, false), 0},
      {Move_Command::Arc({0.0f, 0.0f}, nan, 0.0f, PI, false), 0},
      // Saved angles lie in [0, 2pi); ten thousand radians is the most read
      // as an angle at all.
      {Move_Command::Arc({0.5f, 0.5f}, 0.25f, 9999.0f, 10000.0f, false), 1},
      {Move_Command::Arc({0.5f, 0.5f}, 0.25f, 9999.0f, 10000.01f, false), 0},
  };
  for (const Case &c : cases) {
    std::vector<Move_Command::Cell> cells;
    c.command.List_Tiles(cells, 1.0f, 1.0f);
    EXPECT_EQ(cells.size(), c.cells) << c.command.from.x << " " << c.command.arc.centre_x;
  }
}

}  // namespace move_command_test
