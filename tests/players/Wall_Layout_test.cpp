/*
 * Checks how a wall between two cells becomes a row of pieces, and how the server fits a new wall
 * onto pieces that already stand. The planner tests drive a Wall subclass whose refused cells the
 * test sets: Choose_Piece picks a piece from a cell's neighbours, and Lay_Out fills the pending
 * segments and blocked cells, which are read back. The server tests stand real buildings, send a
 * build request as raw bytes through the player's wall layout, then look at the buildings and tile
 * occupants.
 */
#include "clientserver/Network_Packet.h"
#include "objects/Server_Building.h"
#include "players/Server_Wall.h"
#include "tests/players/Kinds_World.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace wall_layout_test {

namespace {

using Wall_Layout_Test = Kinds_World;

// Straight pieces at heading 0 or PI run along x, those at HALF or THREE along z. Headings half a
// turn apart share an axis but face opposite sides, and the choice of corner depends on that
// facing.
constexpr float PI = Wall::PI;
constexpr float HALF = Wall::HALF_PI;
constexpr float THREE = Wall::THREE_HALVES_PI;

// A planner that refuses the cells it is told to and records what it is
// asked.
class Test_Wall : public Wall {
 public:
  std::set<std::pair<int16_t, int16_t>> refused;
  std::vector<Tile_Coordinate> handled;

 protected:
  bool Can_Place(float, const Tile_Coordinate cell, Building_Blueprint *) override {
    return refused.count({cell.x, cell.z}) == 0;
  }
  void Handle_Blocked_Cell(const Tile_Coordinate cell) override { handled.push_back(cell); }
};

// Refuses one cell and records the cells and ends it is asked about.
class Test_Filter : public Wall::Filter {
 public:
  Tile_Coordinate refused = {-1, -1};
  std::vector<std::pair<int16_t, bool>> asked;
  bool Accept(const Tile_Coordinate cell, float, const bool isEnd) override {
    asked.emplace_back(cell.x, isEnd);
    return !(cell == refused);
  }
};

// Keeps the order of the segments, so a comparison checks the laying order as well as the cells. z
// is dropped, so it suits runs along x.
std::vector<int16_t> Xs(const std::vector<Wall::Segment> &segments) {
  std::vector<int16_t> xs;
  for (const Wall::Segment &segment : segments) {
    xs.push_back(segment.cell.x);
  }
  return xs;
}

Building_Blueprint *Piece(const char *name) { return Building_Blueprint::Registry.Find_By_Name(name); }

// Each case fills the neighbour slots N0 (+z), N1 (-z), N2 (+x), N3 (-x).
TEST_F(Wall_Layout_Test, ChoosingAPieceJoinsTheNeighboursOfTheCell) {
  Test_Wall wall;
  // The built stockade; style 0 is its foundations.
  wall.Select_Style(1);
  Building_Blueprint *const straight = Piece("Stockade");
  Building_Blueprint *const cornerIn = Piece("Stockade Corner In");
  Building_Blueprint *const tower = Piece("Unaligned Tower Stone");
  struct Slot {
    size_t index;
    Building_Blueprint *piece;
    float heading;
  };
  // building is the piece on the cell itself, and count is handed over separately from the slots.
  // piece and heading are compared only where chosen is true.
  struct Case {
    const char *what;
    std::vector<Slot> slots;
    int32_t count;
    const Building_Blueprint *building;
    bool chosen;
    const char *piece;
    float heading;
  };
  // The corner rows turn on facing. With +z at THREE and +x at 0 the joint is an outer corner at
  // PI; turning both by half a turn gives an inner corner at the same heading; turning only +x
  // leaves sides that do not meet, hence the cross piece. A lone neighbour passes on its heading
  // only if it runs towards the cell: HALF does so from +z, but from +x it runs past.
  const Case cases[] = {
      {"+z along z and +x along x: outer corner", {{0, straight, THREE}, {2, straight, 0.0f}}, 2, nullptr, true,
       "Stockade Corner Out", PI},
      {"the other facings: inner corner", {{0, straight, HALF}, {2, straight, PI}}, 2, nullptr, true,
       "Stockade Corner In", PI},
      {"facings that do not meet: cross piece", {{0, straight, THREE}, {2, straight, PI}}, 2, nullptr, true,
       "Stockade Cross Piece", 0.0f},
      {"both sides along x: straight", {{2, straight, 0.0f}, {3, straight, 0.0f}}, 2, nullptr, true, "Stockade", 0.0f},
      {"an inner corner on -x offers its +x side", {{1, straight, HALF}, {3, cornerIn, PI}}, 2, nullptr, true,
       "Stockade Corner Out", 0.0f},
      {"one neighbour along z above", {{0, straight, HALF}}, 1, nullptr, true, "Stockade", HALF},
      {"one neighbour across the cell", {{2, straight, HALF}}, 1, nullptr, false, nullptr, 0.0f},
      {"three neighbours", {{0, straight, HALF}, {1, straight, HALF}, {2, straight, 0.0f}}, 3, nullptr, true,
       "Stockade Cross Piece", 0.0f},
      {"no neighbour", {}, 0, nullptr, false, nullptr, 0.0f},
      {"five", {}, 5, nullptr, false, nullptr, 0.0f},
      {"a tower on the cell", {{0, straight, HALF}, {1, straight, HALF}}, 2, tower, true, nullptr, HALF},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Wall::Neighbourhood around;
    around.building = c.building;
    for (const Slot &slot : c.slots) {
      around.slots[slot.index] = {slot.piece, 0.0f, slot.heading};
    }
    Wall::Choice choice;
    EXPECT_EQ(wall.Choose_Piece(around, c.count, choice), c.chosen);
    if (c.chosen) {
      // The tower row expects true with a null piece: only the heading is given, HALF like the two
      // neighbours along z.
      EXPECT_EQ(choice.piece, c.piece != nullptr ? Piece(c.piece) : nullptr);
      EXPECT_FLOAT_EQ(choice.heading, c.heading);
    }
  }
}

// Where two runs of an L meet, the cell takes the piece of the joint: an
// outer corner, or an inner one when the second run turns inward.
TEST_F(Wall_Layout_Test, TheCellWhereTwoRunsMeetTakesTheJointPiece) {
  struct Case {
    const char *what;
    Tile_Coordinate from;
    Tile_Coordinate to;
    bool facing;
    Tile_Coordinate corner;
    const char *piece;
    float heading;
    size_t pieces;
  };
  // The longer side is laid first: from (0, 0) to (3, 2) the run along x takes x 0 to 3 and the
  // run along z adds z 1 and 2, so 6 pieces with the joint at (3, 0). The square has 3 + 3 cells
  // less the shared one, 5.
  const Case cases[] = {
      {"out along x, then up z", {0, 0}, {3, 2}, false, {3, 0}, "Stockade Corner Out", THREE, 6},
      {"back along x, then down z", {3, 2}, {0, 0}, false, {0, 2}, "Stockade Corner In", HALF, 6},
      {"a square's tie goes along z first", {0, 0}, {2, 2}, false, {0, 2}, "Stockade Corner Out", HALF, 5},
      {"one cell", {4, 4}, {4, 4}, true, {4, 4}, "Stockade", PI, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Test_Wall wall;
    wall.Select_Style(1);
    wall.Lay_Out(c.from, c.to, c.facing);
    ASSERT_EQ(wall.Pending().size(), c.pieces);
    const auto at = std::find_if(wall.Pending().begin(), wall.Pending().end(),
                                 [&c](const Wall::Segment &segment) { return segment.cell == c.corner; });
    ASSERT_NE(at, wall.Pending().end());
    EXPECT_EQ(at->piece, Piece(c.piece));
    EXPECT_FLOAT_EQ(at->heading, c.heading);
  }
}

// The cells on both sides of the refused one are still queued. Only cells are compared here, so no
// style is selected.
TEST_F(Wall_Layout_Test, ARefusedCellSplitsTheRunAndIsHandledOnce) {
  Test_Wall wall;
  wall.refused = {{2, 0}};
  wall.Lay_Out({0, 0}, {4, 0}, false);
  EXPECT_EQ(Xs(wall.Pending()), (std::vector<int16_t>{0, 1, 3, 4}));
  ASSERT_EQ(wall.Blocked_Cells().size(), 1u);
  EXPECT_EQ(wall.Blocked_Cells().front(), (Tile_Coordinate{2, 0}));
  ASSERT_EQ(wall.handled.size(), 1u);
  EXPECT_EQ(wall.handled.front(), (Tile_Coordinate{2, 0}));
  // The unknown cell (9, 9) and the repeat of (1, 0) must be ignored.
  wall.Unqueue_Cells({{1, 0}, {9, 9}, {1, 0}});
  EXPECT_EQ(Xs(wall.Pending()), (std::vector<int16_t>{0, 3, 4}));
  wall.Reset();
  EXPECT_TRUE(wall.Pending().empty());
  EXPECT_TRUE(wall.Blocked_Cells().empty());
}

// The filter is asked of placeable cells only; refused ends are neither
// pieces nor blocked cells, a refused middle cell is blocked.
TEST_F(Wall_Layout_Test, AFilteredRunSkipsRefusedEndsAndAsksOfEachPlaceableCell) {
  Test_Wall wall;
  wall.refused = {{0, 0}, {2, 0}};
  Test_Filter filter;
  filter.refused = {5, 0};
  // Can_Place refuses cell 0 before the filter is asked, and as an end it is dropped without being
  // blocked. Cell 2 lies in the middle, so it is blocked. Cell 5 is placeable but the filter drops
  // it, which leaves 1, 3 and 4.
  wall.Lay_Out_Segment({0, 0}, {5, 0}, 0.0f, &filter);
  EXPECT_EQ(Xs(wall.Pending()), (std::vector<int16_t>{1, 3, 4}));
  ASSERT_EQ(wall.Blocked_Cells().size(), 1u);
  EXPECT_EQ(wall.Blocked_Cells().front(), (Tile_Coordinate{2, 0}));
  EXPECT_EQ(filter.asked, (std::vector<std::pair<int16_t, bool>>{{1, false}, {3, false}, {4, false}, {5, true}}));
  EXPECT_TRUE(wall.handled.empty()) << "a single run leaves blocked cells to its caller";
}

// The two lookups differ when there is nothing to convert: Foundation_Of gives null, for a
// foundation itself and for the hut too, while Built_Form_Of hands back its argument, null
// included.
TEST_F(Wall_Layout_Test, FoundationsAndBuiltFormsAreTheSameKindInThePairedStyle) {
  Test_Wall wall;
  EXPECT_EQ(Wall::Foundation_Of(Piece("Stockade")), Piece("Stockade Foundation"));
  EXPECT_EQ(Wall::Foundation_Of(Piece("Stockade Corner In")), Piece("Stockade Corner In Foundation"));
  EXPECT_EQ(Wall::Foundation_Of(Piece("Stockade Corner Out")), nullptr) << "the game set has no such foundation";
  EXPECT_EQ(Wall::Foundation_Of(Piece("Stockade Foundation")), nullptr);
  EXPECT_EQ(Wall::Foundation_Of(Piece("Hut")), nullptr);
  EXPECT_EQ(Wall::Built_Form_Of(Piece("Stockade Foundation")), Piece("Stockade"));
  EXPECT_EQ(Wall::Built_Form_Of(Piece("Stockade Corner In Foundation")), Piece("Stockade Corner In"));
  EXPECT_EQ(Wall::Built_Form_Of(Piece("Stockade")), Piece("Stockade"));
  EXPECT_EQ(Wall::Built_Form_Of(Piece("Hut")), Piece("Hut"));
  EXPECT_EQ(Wall::Built_Form_Of(nullptr), nullptr);
}

// The player's client asks for a wall along z from (3, 5) down to (3, 2),
// a cell an own wall along x already takes.
class Server_Wall_Join_Test : public Kinds_World {
 protected:
  // Turns a cell into the world position of its centre, with cells 5 units wide: cell 3 gives 3 *
  // 5 + 2.5 = 17.5.
  Server_Building &Stand(const char *name, const int16_t x, const int16_t z, const float heading) {
    Server_Side_Object *const made =
        player->Create_Owned_Object(Piece(name), {x * 5.0f + 2.5f, 0.0f, z * 5.0f + 2.5f}, {0.0f, heading});
    void *part = nullptr;
    EXPECT_TRUE(made != nullptr && made->Query_Interface(Server_Side_Object::SERVER_BUILDING_ID, &part));
    return *static_cast<Server_Building *>(part);
  }
  void Request_Wall() {
    std::vector<uint8_t> bytes;
    const auto put = [&bytes](const auto value) {
      uint8_t raw[sizeof value];
      std::memcpy(raw, &value, sizeof value);
      bytes.insert(bytes.end(), raw, raw + sizeof value);
    };
    // The braced types set how many bytes put appends, 17 in all without padding; a plain 3 would
    // add four bytes instead of two and shift every later field.
    put(int16_t{3});
    put(int16_t{5});
    put(int16_t{3});
    put(int16_t{2});
    put(uint8_t{0});
    put(int32_t{1});
    put(int32_t{0});
    Network_Packet packet(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(player->Wall_Layout().Handle_Build_Request(packet));
  }
};

TEST_F(Server_Wall_Join_Test, AnOwnStraightPieceInTheWayBecomesTheCornerOrCrossThatJoinsTheNewWall) {
  struct Case {
    const char *what;
    std::vector<int16_t> existingXs;
    const char *joint;
    float heading;
  };
  // The pieces stand at z 2 and the request comes down from z 5, so the new wall meets cell (3, 2)
  // from +z. With a neighbour at x 2 only, two sides meet in a corner; with x 2 and x 4, three
  // sides need the cross piece.
  const Case cases[] = {
      {"a run ending at the cell: corner", {2, 3}, "Stockade Corner In", THREE},
      {"a run through the cell: cross piece", {2, 3, 4}, "Stockade Cross Piece", 0.0f},
  };
  int32_t round = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const int16_t z = static_cast<int16_t>(2);
    std::vector<Server_Building *> existing;
    for (const int16_t x : c.existingXs) {
      existing.push_back(&Stand("Stockade", x, z, PI));
    }
    Request_Wall();
    // Index 1 is x 3 in both cases, the cell in the way. The pointer dates from before the
    // request, so the standing building itself must change its blueprint.
    Server_Building &joined = *existing[1];
    EXPECT_EQ(joined.Blueprint(), Piece(c.joint));
    EXPECT_FLOAT_EQ(joined.heading, c.heading);
    EXPECT_EQ(joined.position.x, 17.5f);
    EXPECT_EQ(tiles->Get_Tile(3, 3)->Occupants().size(), 1u) << "the new wall was built up to it";
    EXPECT_EQ(existing[0]->Blueprint(), Piece("Stockade")) << "a neighbour stays";
    for (Server_Building *const building : existing) {
      building->Remove();
    }
    for (int16_t row = 3; row <= 5; ++row) {
      for (Network_Aware_Object *const occupant : tiles->Get_Tile(3, row)->Occupants()) {
        dynamic_cast<Server_Side_Object *>(occupant)->Remove();
      }
    }
    server.Process_Destructions(false);
    ++round;
  }
  EXPECT_EQ(round, 2);
}

// Unlike a straight piece, these keep their blueprint, and the tile's single occupant shows that
// no wall piece was added beside them.
TEST_F(Server_Wall_Join_Test, ACrossPieceOrTowerInTheWayStaysAndTakesNoNewPiece) {
  for (const char *name : {"Stockade Cross Piece", "Unaligned Tower Stone"}) {
    SCOPED_TRACE(name);
    Server_Building &inTheWay = Stand(name, 3, 2, PI);
    Request_Wall();
    EXPECT_EQ(inTheWay.Blueprint(), Piece(name));
    EXPECT_EQ(tiles->Get_Tile(3, 2)->Occupants().size(), 1u);
    inTheWay.Remove();
    for (int16_t row = 3; row <= 5; ++row) {
      for (Network_Aware_Object *const occupant : tiles->Get_Tile(3, row)->Occupants()) {
        dynamic_cast<Server_Side_Object *>(occupant)->Remove();
      }
    }
    server.Process_Destructions(false);
  }
}

}  // namespace

}  // namespace wall_layout_test
