/*
 * Checks the server's tile grid: finding tiles by index or position, stepping to neighbours,
 * collecting objects around a tile, and tracking pathfinding states and registered units. The
 * tests share a fixture that makes a fresh 4 x 3 grid for each of them, with tiles 5 units wide,
 * so it spans 20 by 15 units. Results are turned into plain coordinates or lists of ids, which
 * lets tables of cases state the expected outcome, including "no tile". Much of the weight lies on
 * the borders: indexes one past the end, radii far beyond the grid, and values that would overflow
 * or are not numbers.
 */
#include "clientserver/Network_Packet.h"
#include "clientserver/Server_Side_Object.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "tests/terrain/Test_Server_Landscape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace server_landscape_test {

namespace {

// The defaulted comparison checks both members, which is what EXPECT_EQ relies on.
struct Coordinates {
  int32_t x;
  int32_t z;
  friend bool operator==(const Coordinates &, const Coordinates &) = default;
};

// A 4 x 3 grid: 4 columns, 3 rows.
class Server_Landscape_Tiles : public ::testing::Test {
 protected:
  // Turns a missing tile into -99, -99, a pair no tile can have, so one comparison covers both
  // found and not found. It also checks that the grid can map a tile back to its own coordinates.
  Coordinates Where(const Landscape_Tile *tile) const {
    Coordinates at{-99, -99};
    if (tile != nullptr) {
      EXPECT_TRUE(grid.Get_Tile_Coordinates(*tile, at.x, at.z));
    }
    return at;
  }
  // Keeps the set's own order. The expected lists run by ascending id whatever the order of
  // placing, so the set has to iterate by network id.
  static std::vector<int32_t> Ids(const Server_Landscape::Object_Set &set) {
    std::vector<int32_t> ids;
    for (const Server_Side_Object *const object : set) {
      ids.push_back(object->Network_Id());
    }
    return ids;
  }
  // The coordinates must lie on the grid, as the tile is used without a null check. The object
  // must not stand there already, or Add_Occupant returns false.
  void Stand(Server_Side_Object &object, const int32_t x, const int32_t z) {
    ASSERT_TRUE(grid.Get_Tile(x, z)->Add_Occupant(&object));
  }

  Test_Server_Landscape grid{4, 3};
};

constexpr Coordinates NONE{-99, -99};

TEST_F(Server_Landscape_Tiles, Lookups_Outside_The_Grid_Or_Of_Positions_That_Are_No_Numbers_Find_No_Tile) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  struct Case {
    const char *what;
    Coordinates tile;
    Coordinates expected;
  };
  const Case cases[] = {
      {"column -1", {-1, 0}, NONE},      {"row -1", {0, -1}, NONE},       {"column count", {4, 0}, NONE},
      {"row count", {0, 3}, NONE},       {"last column", {3, 0}, {3, 0}}, {"last row", {0, 2}, {0, 2}},
      {"first", {0, 0}, {0, 0}},
  };
  for (const Case &entry : cases) {
    // Names the table row in a failure message, which would otherwise show only the shared line of
    // the loop.
    SCOPED_TRACE(entry.what);
    EXPECT_EQ(Where(grid.Get_Tile(entry.tile.x, entry.tile.z)), entry.expected);
  }
  struct Position_Case {
    const char *what;
    float x;
    float z;
    Coordinates expected;
  };
  // A position maps to the tile index by whole steps of 5: 19.99 / 5 falls in column 3, while 20 /
  // 5 = 4 is past the last. The -0.01 row guards against rounding towards zero, which would put it
  // in column 0. NaN and infinities have to be turned away before any conversion to an integer,
  // since C++ leaves that conversion undefined.
  const Position_Case positions[] = {
      {"origin", 0.0f, 0.0f, {0, 0}},
      {"last unit", 19.99f, 14.99f, {3, 2}},
      {"x at 5 columns", 20.0f, 0.0f, NONE},
      {"z at 5 rows", 0.0f, 15.0f, NONE},
      {"just below 0", -0.01f, 0.0f, NONE},
      {"tile 1 2", 7.5f, 12.5f, {1, 2}},
      {"x not a number", nan, 2.0f, NONE},
      {"z not a number", 2.0f, nan, NONE},
      {"x infinite", infinity, 2.0f, NONE},
      {"z minus infinity", 2.0f, -infinity, NONE},
  };
  for (const Position_Case &entry : positions) {
    SCOPED_TRACE(entry.what);
    EXPECT_EQ(Where(grid.Get_Tile_At_Position(Vec3<float>{entry.x, 0.0f, entry.z})), entry.expected);
  }
}

TEST_F(Server_Landscape_Tiles, Neighbours_Stop_At_The_Edge_And_Directions_Run_From_Back_Left_Round) {
  Landscape_Tile &corner = *grid.Get_Tile(0, 0);
  EXPECT_EQ(grid.Tile_Neighbour_X_Minus(corner), nullptr);
  EXPECT_EQ(grid.Tile_Neighbour_Z_Minus(corner), nullptr);
  // A diagonal needs both of its steps to stay on the grid: row 1 exists here, but column -1 does
  // not.
  EXPECT_EQ(grid.Tile_Neighbour_X_Minus_Z_Plus(corner), nullptr);
  EXPECT_EQ(grid.Tile_Neighbour_X_Plus_Z_Minus(corner), nullptr);
  EXPECT_EQ(grid.Tile_Neighbour_X_Minus_Z_Minus(corner), nullptr);
  EXPECT_EQ(Where(grid.Tile_Neighbour_X_Plus(corner)), (Coordinates{1, 0}));
  EXPECT_EQ(Where(grid.Tile_Neighbour_Z_Plus(corner)), (Coordinates{0, 1}));
  EXPECT_EQ(Where(grid.Tile_Neighbour_X_Plus_Z_Plus(corner)), (Coordinates{1, 1}));
  // These variants take the tile's coordinates from the caller as well, and must agree with the
  // ones above that take the tile alone.
  EXPECT_EQ(grid.Neighbour_X_Minus(corner, 0, 0), nullptr);
  EXPECT_EQ(grid.Neighbour_Z_Minus(corner, 0, 0), nullptr);
  EXPECT_EQ(grid.Neighbour_X_Minus_Z_Plus(corner, 0, 0), nullptr);
  EXPECT_EQ(grid.Neighbour_X_Plus_Z_Minus(corner, 0, 0), nullptr);
  EXPECT_EQ(grid.Neighbour_X_Minus_Z_Minus(corner, 0, 0), nullptr);
  EXPECT_EQ(Where(grid.Neighbour_X_Plus_Z_Plus(corner, 0, 0)), (Coordinates{1, 1}));

  Landscape_Tile &far = *grid.Get_Tile(3, 2);
  EXPECT_EQ(grid.Tile_Neighbour_X_Plus(far), nullptr);
  EXPECT_EQ(grid.Tile_Neighbour_Z_Plus(far), nullptr);
  EXPECT_EQ(grid.Neighbour_X_Plus(far, 3, 2), nullptr);
  EXPECT_EQ(grid.Neighbour_Z_Plus(far, 3, 2), nullptr);
  EXPECT_EQ(Where(grid.Tile_Neighbour_X_Minus_Z_Minus(far)), (Coordinates{2, 1}));

  // Expected tiles for directions 0 to 7 from (1, 1). Direction 0 is x - 1, z + 1; x then grows to
  // (2, 2) at 2, z falls to (2, 0) at 4, x falls to (0, 0) at 6, and 7 is (0, 1).
  const Coordinates around[] = {{0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}, {0, 1}};
  const Landscape_Tile &middle = *grid.Get_Tile(1, 1);
  for (int32_t direction = 0; direction < 8; ++direction) {
    SCOPED_TRACE(direction);
    EXPECT_EQ(Where(grid.Neighbour_In_Direction(middle, direction)), around[direction]);
  }
  // Directions do not wrap: 8 is not taken as 0, nor -1 as 7.
  EXPECT_EQ(grid.Neighbour_In_Direction(middle, 8), nullptr);
  EXPECT_EQ(grid.Neighbour_In_Direction(middle, -1), nullptr);
  // Direction 0 from (0, 0) would be (-1, 1), so a valid direction can still have no tile.
  EXPECT_EQ(grid.Neighbour_In_Direction(corner, 0), nullptr);
}

TEST_F(Server_Landscape_Tiles, A_Tile_Holds_Each_Occupant_Once_In_Order_Of_Arrival) {
  // The larger id arrives first, so the expected list would differ if occupants were sorted by id.
  Server_Side_Object a(30);
  Server_Side_Object b(10);
  Landscape_Tile &tile = *grid.Get_Tile(1, 1);
  EXPECT_TRUE(tile.Add_Occupant(&a));
  EXPECT_TRUE(tile.Add_Occupant(&b));
  // A repeated add is refused and leaves the first entry where it was, as the list below shows.
  EXPECT_FALSE(tile.Add_Occupant(&a));
  EXPECT_EQ(tile.Occupants(), (std::list<Network_Aware_Object *>{&a, &b}));
  EXPECT_TRUE(tile.Remove_Occupant(&a));
  EXPECT_FALSE(tile.Remove_Occupant(&a));
  EXPECT_EQ(tile.Occupants(), (std::list<Network_Aware_Object *>{&b}));
}

TEST_F(Server_Landscape_Tiles, A_Tile_Radius_Collects_Each_Object_Once_Within_The_Grid) {
  Server_Side_Object wide(5);
  Server_Side_Object near(7);
  Server_Side_Object far(3);
  // One object on three tiles: a radius that covers them all meets it three times and must still
  // report it once.
  const std::vector<Tile_Coordinate> footprint = {{1, 1}, {2, 1}, {1, 2}};
  grid.Occupy_Footprint(footprint, &wide, true);
  Stand(near, 2, 2);
  Stand(far, 3, 0);

  Server_Landscape::Object_Set set;
  grid.Find_Objects_In_Tile_Radius({7.5f, 0.0f, 7.5f}, 0, 0, set);
  EXPECT_EQ(Ids(set), std::vector<int32_t>{5});
  set.clear();
  // Position 7.5, 7.5 is tile (1, 1), so radius 1 covers columns 0 to 2 and rows 0 to 2. The
  // object at (2, 2) is inside; the one at (3, 0) is a column too far.
  grid.Find_Objects_In_Tile_Radius({7.5f, 0.0f, 7.5f}, 1, 1, set);
  EXPECT_EQ(Ids(set), (std::vector<int32_t>{5, 7}));
  set.clear();
  // Radii that reach far past the grid are clipped to it.
  grid.Find_Objects_In_Tile_Radius({7.5f, 0.0f, 7.5f}, UINT32_MAX, UINT32_MAX, set);
  EXPECT_EQ(Ids(set), (std::vector<int32_t>{3, 5, 7}));
  set.clear();
  // A centre that is off the grid or not a number finds nothing, even though a radius of 5 around
  // it would reach tiles. The set is not cleared between the two calls, so both must leave it
  // empty.
  grid.Find_Objects_In_Tile_Radius({std::nanf(""), 0.0f, 7.5f}, 5, 5, set);
  grid.Find_Objects_In_Tile_Radius({-1.0f, 0.0f, 7.5f}, 5, 5, set);
  EXPECT_TRUE(set.empty());

  // The same footprint with false takes the object off again.
  grid.Occupy_Footprint(footprint, &wide, false);
  grid.Find_Objects_In_Tile_Radius({7.5f, 0.0f, 7.5f}, 0, 0, set);
  EXPECT_TRUE(set.empty());
}

TEST_F(Server_Landscape_Tiles, A_Tile_Ring_Is_The_Square_At_That_Distance_Clipped_To_The_Grid) {
  // Every tile holds an object whose id is 10 x column + row + 1.
  std::vector<std::unique_ptr<Server_Side_Object>> objects;
  for (int32_t z = 0; z < 3; ++z) {
    for (int32_t x = 0; x < 4; ++x) {
      objects.push_back(std::make_unique<Server_Side_Object>(10 * x + z + 1));
      Stand(*objects.back(), x, z);
    }
  }
  struct Case {
    const char *what;
    int32_t x;
    int32_t z;
    int32_t k;
    std::vector<int32_t> ids;
  };
  // The ring holds tiles whose larger distance in x or z is exactly k. For k 2 at (0, 0), column 2
  // gives 21, 22 and 23, and row 2 adds 3 and 13. For k 3, row 3 is off the grid, so column 3
  // alone remains.
  const Case cases[] = {
      {"k 0: the centre alone", 1, 1, 0, {12}},
      {"k 1 round the middle", 1, 1, 1, {1, 2, 3, 11, 13, 21, 22, 23}},
      {"k 1 at a corner", 0, 0, 1, {2, 11, 12}},
      {"k 2 at a corner", 0, 0, 2, {3, 13, 21, 22, 23}},
      {"k 3 at a corner: only the far column", 0, 0, 3, {31, 32, 33}},
      {"k 4 lies wholly outside", 0, 0, 4, {}},
      {"a negative k finds nothing", 1, 1, -1, {}},
  };
  for (const Case &entry : cases) {
    SCOPED_TRACE(entry.what);
    Server_Landscape::Object_Set set;
    grid.Collect_Tile_Ring(entry.x, entry.z, entry.k, set);
    EXPECT_EQ(Ids(set), entry.ids);
  }
  Server_Landscape::Object_Set set;
  // x + k would overflow a signed 32-bit integer. Worked out in full, the columns start at
  // INT32_MAX - INT32_MAX = 0, but the rows end at INT32_MIN + INT32_MAX = -1, so no tile
  // qualifies.
  grid.Collect_Tile_Ring(INT32_MAX, INT32_MIN, INT32_MAX, set);
  EXPECT_TRUE(set.empty());
}

TEST_F(Server_Landscape_Tiles, Only_Tiles_Newly_Made_Blocked_Or_Unbuildable_Join_The_Changed_Tiles) {
  const std::vector<Tile_Coordinate> first = {{0, 0}};
  const std::vector<Tile_Coordinate> both = {{0, 0}, {1, 0}};
  struct Step {
    const char *what;
    const std::vector<Tile_Coordinate> *tiles;
    int32_t state;
    size_t changed;
  };
  // The last number is the running total of the changed list, not what the step added. Blocking a
  // blocked tile adds nothing, nor do the passable, perimeter and formation states. The
  // unbuildable step adds both tiles, 1 + 2 = 3, although (0, 0) is listed already.
  const Step steps[] = {
      {"blocked", &first, Landscape_Tile::BLOCKED, 1},
      {"blocked again", &first, Landscape_Tile::BLOCKED, 1},
      {"passable", &first, Landscape_Tile::PASSABLE, 1},
      {"city perimeter", &both, Landscape_Tile::BLOCKED_BY_CITY_PERIMETER, 1},
      {"formation", &both, Landscape_Tile::HAS_FORMATION, 1},
      {"unbuildable", &both, Landscape_Tile::CANNOT_BE_CONSTRUCTED_UPON, 3},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.what);
    grid.Set_Pathfinding_State(*step.tiles, step.state);
    // The state itself is stored at every step, whether or not the tile joins the list.
    EXPECT_EQ(grid.Get_Tile(0, 0)->pathfindingState, step.state);
    EXPECT_EQ(grid.Changed_Tiles().size(), step.changed);
  }
  // New entries follow the order of the tiles passed in, so (1, 0) comes last.
  EXPECT_EQ(grid.Changed_Tiles()[2], grid.Get_Tile(1, 0));
  // Tiles off the grid are passed over.
  const std::vector<Tile_Coordinate> outside = {{-1, 0}, {4, 0}};
  grid.Set_Pathfinding_State(outside, Landscape_Tile::BLOCKED);
  EXPECT_EQ(grid.Changed_Tiles().size(), 3u);
}

// The results tell a first registration from a repeat, and a removal from one that found nothing
// to remove.
TEST_F(Server_Landscape_Tiles, Units_Register_Once) {
  Server_Side_Object unit(4);
  EXPECT_TRUE(grid.Register_Unit(&unit));
  EXPECT_FALSE(grid.Register_Unit(&unit));
  EXPECT_TRUE(grid.Unregister_Unit(&unit));
  EXPECT_FALSE(grid.Unregister_Unit(&unit));
  EXPECT_TRUE(grid.Registered_Units().empty());
}

TEST_F(Server_Landscape_Tiles, Tile_Centres_Lie_Mid_Tile) {
  EXPECT_EQ(Server_Landscape::Get_Tile_Centre_At(0, 0), (Vec3<float>{2.5f, 0.0f, 2.5f}));
  // 3 x 5 + 2.5 = 17.5 and 2 x 5 + 2.5 = 12.5; the height is given as 0.
  EXPECT_EQ(grid.Get_Tile_Centre(*grid.Get_Tile(3, 2)), (Vec3<float>{17.5f, 0.0f, 12.5f}));
}

}  // namespace

}  // namespace server_landscape_test
