#include "orders/Smooth_Path.h"

#include "core/Angle_Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace smooth_path_test {

namespace {

std::vector<Smoothing_Waypoint> Waypoints(const std::vector<Vec2<float>> &points) {
  std::vector<Smoothing_Waypoint> waypoints;
  for (const Vec2<float> point : points) {
    Append_Waypoint(waypoints, point.x, point.y);
  }
  return waypoints;
}

Smoothing_Parameters Turning(const float ideal, const float minimum) {
  Smoothing_Parameters parameters;
  parameters.useTurnCircles = true;
  parameters.idealRadius = ideal;
  parameters.minimumRadius = minimum;
  return parameters;
}

float Distance(const Vec2<float> a, const Vec2<float> b) { return Vec2<float>{a.x - b.x, a.y - b.y}.Length(); }

// The commands run on from one another: each starts where the one before
// ends, up to the pieces too short to keep.
void Expect_Unbroken(const std::vector<Move_Command> &commands, const Vec2<float> start, const Vec2<float> end) {
  ASSERT_FALSE(commands.empty());
  Vec2<float> at = start;
  for (const Move_Command &command : commands) {
    Vec2<float> from = {};
    command.Get_Position(0.0f, from);
    EXPECT_LT(Distance(at, from), 0.2f);
    command.Get_Position(1.0f, at);
  }
  EXPECT_LT(Distance(at, end), 0.2f);
}

}  // namespace

TEST(Smooth_Path, Waypoint_Equal_To_The_Last_Adds_Nothing) {
  const std::vector<Smoothing_Waypoint> waypoints = Waypoints({{1, 1}, {1, 1}, {2, 1}, {1, 1}});
  ASSERT_EQ(waypoints.size(), 3u);
  EXPECT_EQ(waypoints[2].x, 1.0f);
}

TEST(Smooth_Path, Without_Turning_Circles_Is_A_Polyline_Of_Whole_Segments) {
  std::vector<Smoothing_Waypoint> waypoints = Waypoints({{0, 0}, {50, 0}, {50, 45}, {0, 45}});
  std::vector<Move_Command> commands;
  Vec2<float> start = {0.0f, 1.0f};
  ASSERT_TRUE(Smooth_Path(waypoints, commands, &start, nullptr, Smoothing_Parameters()));
  ASSERT_EQ(commands.size(), 3u);
  for (const Move_Command &command : commands) {
    EXPECT_EQ(command.kind, Move_Command::STRAIGHT);
  }
  EXPECT_EQ(commands[1].from.x, 50.0f);
  EXPECT_EQ(commands[1].to.y, 45.0f);
  // The start direction given is replaced by the one the route leaves in.
  EXPECT_FLOAT_EQ(start.x, 1.0f);
  EXPECT_FLOAT_EQ(start.y, 0.0f);

  std::vector<Smoothing_Waypoint> one = Waypoints({{3, 3}});
  EXPECT_FALSE(Smooth_Path(one, commands, nullptr, nullptr, Smoothing_Parameters()));
  EXPECT_EQ(commands.size(), 3u);
}

TEST(Smooth_Path, Split_Pieces_Are_Shorter_Than_The_Piece_Length) {
  struct Case {
    Move_Command command;
    size_t pieces;
  };
  const Case cases[] = {
      {Move_Command::Straight({0, 0}, {45, 0}), 3},
      {Move_Command::Straight({0, 0}, {0, 20}), 2},
      {Move_Command::Straight({0, 0}, {0, 19.9f}), 1},
      {Move_Command::Arc({0, 0}, 10.0f, 0.0f, 4.5f, false), 3},
      {Move_Command::Straight({4, 4}, {4, 4}), 0},
      {Move_Command(), 0},
  };
  for (const Case &c : cases) {
    std::vector<Move_Command> pieces;
    Append_Split_Command(pieces, c.command, 20.0f);
    ASSERT_EQ(pieces.size(), c.pieces);
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_NEAR(pieces[i].Get_Length(), c.command.Get_Length() / static_cast<float>(c.pieces), 1e-3f);
      EXPECT_EQ(pieces[i].kind, c.command.kind);
    }
    if (!pieces.empty()) {
      Vec2<float> from = {};
      Vec2<float> to = {};
      c.command.Get_Position(0.0f, from);
      c.command.Get_Position(1.0f, to);
      Expect_Unbroken(pieces, from, to);
    }
  }
  std::vector<Move_Command> whole;
  Append_Split_Command(whole, Move_Command::Straight({0, 0}, {45, 0}), 0.0f);
  EXPECT_EQ(whole.size(), 1u);
}

TEST(Smooth_Path, Touching_Circles_Give_Arc_Then_Arc) {
  // Leaving (0, 0) along +x and arriving at (20, 20) along +x, circles of
  // radius 10 turning opposite ways touch at (10, 10): an S without a
  // straight part between its two quarter arcs.
  std::vector<Smoothing_Waypoint> waypoints = Waypoints({{0, 0}, {20, 20}});
  std::vector<Move_Command> commands;
  Vec2<float> start = {1.0f, 0.0f};
  Vec2<float> final = {1.0f, 0.0f};
  ASSERT_TRUE(Smooth_Path(waypoints, commands, &start, &final, Turning(10.0f, 5.0f)));
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].kind, Move_Command::ARC);
  EXPECT_EQ(commands[0].arc.clockwise, 0);
  EXPECT_NEAR(commands[0].arc.Get_Sweep(), HALF_PI, 1e-3f);
  EXPECT_EQ(commands[1].kind, Move_Command::ARC);
  EXPECT_EQ(commands[1].arc.clockwise, 1);
  EXPECT_NEAR(commands[1].arc.Get_Sweep(), -HALF_PI, 1e-3f);
  Expect_Unbroken(commands, {0, 0}, {20, 20});
  EXPECT_NEAR(final.x, 1.0f, 1e-3f);
  EXPECT_NEAR(final.y, 0.0f, 1e-3f);
}

TEST(Smooth_Path, Corners_Become_Arcs_Joined_By_Tangents) {
  std::vector<Smoothing_Waypoint> waypoints = Waypoints({{0, 0}, {60, 0}, {60, 60}});
  std::vector<Move_Command> commands;
  ASSERT_TRUE(Smooth_Path(waypoints, commands, nullptr, nullptr, Turning(10.0f, 5.0f)));
  Expect_Unbroken(commands, {0, 0}, {60, 60});
  float turned = 0.0f;
  for (const Move_Command &command : commands) {
    EXPECT_LT(command.Get_Length(), 20.0f);
    turned += command.kind == Move_Command::ARC ? command.arc.Get_Sweep() : 0.0f;
  }
  // One left turn of a quarter, whatever the circles at the ends add.
  EXPECT_GT(turned, 0.0f);
}

TEST(Smooth_Path, Sweeps_Past_The_Limit_Only_On_A_Relaxed_Pass) {
  // Heading +x, the way to (-10, 10) arriving south-west needs three
  // quarters of a turn on one circle: more than 1.25 pi.
  const auto smooth = [](const bool extraPass, std::vector<Move_Command> &commands) {
    std::vector<Smoothing_Waypoint> waypoints = Waypoints({{0, 0}, {-10, 10}});
    Vec2<float> start = {1.0f, 0.0f};
    Vec2<float> final = Vec2<float>{-1.0f, -1.0f}.Normalised();
    Smoothing_Parameters parameters = Turning(10.0f, 5.0f);
    parameters.extraPass = extraPass;
    return Smooth_Path(waypoints, commands, &start, &final, parameters);
  };
  std::vector<Move_Command> commands = {Move_Command::Straight({1, 1}, {2, 2})};
  EXPECT_FALSE(smooth(false, commands));
  EXPECT_EQ(commands.size(), 1u);

  commands.clear();
  ASSERT_TRUE(smooth(true, commands));
  float sweep = 0.0f;
  for (const Move_Command &command : commands) {
    sweep += command.kind == Move_Command::ARC && command.arc.clockwise == 0 ? command.arc.Get_Sweep() : 0.0f;
  }
  EXPECT_GT(sweep, 3.9269907f);
  Expect_Unbroken(commands, {0, 0}, {-10, 10});
}

TEST(Smooth_Path, Repair_That_Leaves_A_Jump_Fails_So_The_Caller_Retries) {
  // With the start direction the middle point joins the last, the first
  // cannot join the middle, and the repair goes round it straight to the
  // last: appending both would walk to the end and then jump back.
  const auto points = std::vector<Vec2<float>>{{15, 20}, {20, 15}, {30, 10}};
  std::vector<Smoothing_Waypoint> waypoints = Waypoints(points);
  std::vector<Move_Command> commands;
  Vec2<float> start = {1.0f, 0.0f};
  EXPECT_FALSE(Smooth_Path(waypoints, commands, &start, nullptr, Turning(10.0f, 5.0f)));
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(waypoints[0].joinedTo, 2);
  EXPECT_EQ(waypoints[1].joinedTo, 2);
  EXPECT_FLOAT_EQ(start.x, 1.0f);

  // The retry without the start direction gives one unbroken route.
  waypoints = Waypoints(points);
  ASSERT_TRUE(Smooth_Path(waypoints, commands, nullptr, nullptr, Turning(10.0f, 5.0f)));
  Expect_Unbroken(commands, {15, 20}, {30, 10});
}

}  // namespace smooth_path_test
