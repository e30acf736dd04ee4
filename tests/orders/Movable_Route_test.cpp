/*
 * Checks the working state of a route search: the tile path, the corners drawn from it, the open
 * heap and the two resets. Paths are built by hand as column and row pairs, run through one route
 * method, and compared as pairs again. The heap tests fix the exact pop order, ties included,
 * because a different order among equal keys would change which node a search expands next.
 */
#include "orders/Movable_Route.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace movable_route_test {

namespace {

using Tiles = std::vector<std::pair<int32_t, int32_t>>;

void Set_Path(Movable_Route &route, const Tiles &tiles) {
  route.tilePath.clear();
  for (const auto &[column, row] : tiles) {
    Tile_Search_Node entry;
    entry.column = column;
    entry.row = row;
    entry.centre = {column * 5.0f + 2.5f, 0.0f, row * 5.0f + 2.5f};
    route.tilePath.push_back(entry);
  }
}

Tiles Tiles_Of(const std::list<Tile_Search_Node> &entries) {
  Tiles tiles;
  for (const Tile_Search_Node &entry : entries) {
    tiles.emplace_back(entry.column, entry.row);
  }
  return tiles;
}

}  // namespace

TEST(Movable_Route, Corners_Are_The_Ends_And_Every_Turn) {
  struct Case {
    const char *name;
    Tiles path;
    Tiles corners;
  };
  // A tile is a corner when the step into it differs from the step out of it, and both ends always
  // count, so a single tile appears twice. In "two turns" the steps are (0,1), (1,1), (1,0),
  // (1,0), (0,-1); they change at {0, 1}, {1, 2} and {3, 2}, while {2, 2} is passed straight
  // through and dropped.
  const Case cases[] = {
      {"straight row", {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}},
       {{0, 3}, {9, 3}}},
      {"one tile", {{4, 4}}, {{4, 4}, {4, 4}}},
      {"diagonal then straight", {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 2}}, {{0, 0}, {2, 2}, {4, 2}}},
      {"two turns", {{0, 0}, {0, 1}, {1, 2}, {2, 2}, {3, 2}, {3, 1}}, {{0, 0}, {0, 1}, {1, 2}, {3, 2}, {3, 1}}},
      // The tile where one destination's path ends and the next begins
      // stands twice; no direction leads from it to itself.
      {"junction", {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {3, 0}, {4, 0}}, {{0, 0}, {2, 0}, {2, 0}, {4, 0}}},
      {"empty", {}, {}},
  };
  for (const Case &c : cases) {
    Movable_Route route;
    Set_Path(route, c.path);
    route.Extract_Corners();
    EXPECT_EQ(Tiles_Of(route.corners), c.corners) << c.name;
    for (const Tile_Search_Node &corner : route.corners) {
      EXPECT_EQ(corner.arrivalDirection, -1);
      EXPECT_EQ(corner.parent, nullptr);
    }
  }
}

TEST(Movable_Route, Leg_Path_Is_Appended_Start_First) {
  Tile_Search_Node nodes[3];
  for (int i = 0; i < 3; ++i) {
    nodes[i].column = i;
    nodes[i].row = 7;
    nodes[i].arrivalDirection = 3;
    // Each node points back to the one before it, as a finished search leaves them, so the append
    // starts at the last node and has to reverse the chain.
    nodes[i].parent = i > 0 ? &nodes[i - 1] : nullptr;
  }
  Movable_Route route;
  Set_Path(route, {{9, 9}});
  route.Append_Leg_Path(&nodes[2]);
  EXPECT_EQ(Tiles_Of(route.tilePath), (Tiles{{9, 9}, {0, 7}, {1, 7}, {2, 7}}));
  // The appended entries drop the parent and the direction 3 of their source nodes, so the stored
  // path does not point into the search's nodes.
  EXPECT_EQ(route.tilePath.back().parent, nullptr);
  EXPECT_EQ(route.tilePath.back().arrivalDirection, -1);
}

TEST(Movable_Route, Resets_Keep_What_Each_Promises) {
  Movable_Route route;
  EXPECT_EQ(route.approachDistance, 2147483647);
  EXPECT_EQ(route.destinationCheck, 1);
  EXPECT_EQ(route.bestH, 3.4028235e38f);
  EXPECT_EQ(route.legRegionId, -1);

  Set_Path(route, {{1, 1}, {2, 2}});
  route.Extract_Corners();
  route.approachDistance = 12;
  route.preferInRange = 1;
  route.stopInRange = 1;
  route.priority = 1;
  route.shore = 1;
  route.blockedStart = 1;
  route.mode = 7;
  route.bestH = 3.0f;
  route.nodesMade = 40;
  route.legRegionId = Movable_Route::FINAL_LEG;

  // The next leg adds to the same route, so the path, the corners, the approach distance, the
  // in-range preference and the priority survive. What belongs to one leg's search starts over.
  // Note that destinationCheck becomes 0 here, but 1 after a full Reset.
  route.Reset_For_Next_Leg();
  EXPECT_EQ(route.tilePath.size(), 2u);
  EXPECT_EQ(route.corners.size(), 2u);
  EXPECT_EQ(route.approachDistance, 12);
  EXPECT_EQ(route.preferInRange, 1);
  EXPECT_EQ(route.priority, 1);
  EXPECT_EQ(route.destinationCheck, 0);
  EXPECT_EQ(route.stopInRange, 0);
  EXPECT_EQ(route.shore, 0);
  EXPECT_EQ(route.blockedStart, 0);
  EXPECT_EQ(route.mode, 1);
  EXPECT_EQ(route.bestH, Movable_Route::LARGEST);
  EXPECT_EQ(route.nodesMade, 0u);
  EXPECT_EQ(route.legRegionId, -1);

  route.Reset();
  EXPECT_TRUE(route.tilePath.empty());
  EXPECT_TRUE(route.corners.empty());
  EXPECT_EQ(route.approachDistance, Movable_Route::NO_APPROACH);
  EXPECT_EQ(route.preferInRange, 0);
  EXPECT_EQ(route.priority, 0);
  EXPECT_EQ(route.destinationCheck, 1);
}

TEST(Movable_Route, Open_Heap_Pops_By_Its_Sift_Rules) {
  // Equal keys do not pop in the order pushed: the hole left by the root
  // sinks into the second child of a tie.
  Movable_Route route;
  Tile_Search_Node nodes[5];
  // Node 4 rises past nodes 1 and 0 when pushed, leaving the slots as 4, 0, 2, 3, 1. Once 4 and 0
  // are popped, nodes 3 and 2 tie below the root and the second child, 2, goes up first.
  const float keys[5] = {1.0f, 2.0f, 2.0f, 2.0f, 0.5f};
  for (int i = 0; i < 5; ++i) {
    nodes[i].f = keys[i];
    nodes[i].column = i;
    route.Push_Open(&nodes[i]);
  }
  std::vector<int32_t> order;
  // Pop_Open returns null on an empty heap, which ends the loop.
  while (Tile_Search_Node *const node = route.Pop_Open()) {
    order.push_back(node->column);
  }
  EXPECT_EQ(order, (std::vector<int32_t>{4, 0, 2, 3, 1}));
}

TEST(Movable_Route, Open_Heap_Reads_A_Key_Lowered_In_Place_Without_Sifting) {
  // Lowered in its slot, the last node still waits behind the root, then
  // rises past the second when the root goes; with its old key it would
  // pop last.
  Movable_Route route;
  Tile_Search_Node nodes[3];
  const float keys[3] = {1.0f, 2.0f, 3.0f};
  for (int i = 0; i < 3; ++i) {
    nodes[i].f = keys[i];
    nodes[i].column = i;
    route.Push_Open(&nodes[i]);
  }
  // The heap holds pointers, so the new key is seen without another push. A heap that sifted at
  // once would pop 2 first, as 0.5 is below the root's 1; getting 0 first shows that the node kept
  // its slot.
  nodes[2].f = 0.5f;
  route.Lower_Open_Key(nodes[2]);
  std::vector<int32_t> order;
  while (Tile_Search_Node *const node = route.Pop_Open()) {
    order.push_back(node->column);
  }
  EXPECT_EQ(order, (std::vector<int32_t>{0, 2, 1}));
}

}  // namespace movable_route_test
