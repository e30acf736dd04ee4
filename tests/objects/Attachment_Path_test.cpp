/*
 * Checks how a warehouse of attachment points reads labels, orders a path's points and picks a
 * path at a building. The fixture puts points into the warehouse and walker counts into the
 * building, asks for a path near a reference position, and compares the attachment point that
 * comes back. A one-row landscape with a rock tile, and a walker that may or may not be a
 * character, supply the ground rules.
 */
#include "orders/Attachment_Path.h"

#include "clientserver/Server_Side_Object.h"
#include "gameset/Terrain_Blueprint.h"
#include "objects/Server_Prop.h"
#include "orders/Server_Movable.h"
#include "tests/orders/Drawn_Landscape.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace attachment_path_test {

namespace {

// Someone who may walk a path: a character or not, stepping on anything
// but rock.
class Path_Walker : public Server_Side_Object, public Server_Movable {
 public:
  Path_Walker(const bool character, const Terrain_Blueprint *rock)
      : Server_Side_Object(31), character(character), rock(rock) {}

  // The two bases lie at different addresses inside the object, so each answer is cast to the base
  // that the id stands for before it becomes a void pointer. A walker that is no character leaves
  // the character id to the base class.
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (interfaceId == SERVER_CHARACTER_ID && character) {
      *part = static_cast<Server_Side_Object *>(this);
      return true;
    }
    if (interfaceId == SERVER_MOVABLE_ID) {
      *part = static_cast<Server_Movable *>(this);
      return true;
    }
    return Server_Side_Object::Query_Interface(interfaceId, part);
  }
  bool Can_Traverse_Tile(const Landscape_Tile &tile) override { return tile.groundTerrain != rock; }

 private:
  bool character;
  const Terrain_Blueprint *rock;
};

struct Path_Start {
  int32_t path;
  int32_t attachmentPoint;
  float x;
  int32_t walkers;
};

class Attachment_Path_Test : public ::testing::Test {
 protected:
  // Each path gets its first point as given and a second 1 unit further.
  void Fill(const std::vector<Path_Start> &starts) {
    warehouse.Clear();
    for (const Path_Start &start : starts) {
      // Step 1 goes in before step 0, so the choice also depends on sorting by key: path 2 gets
      // key 401 first and then 400.
      warehouse.Add_Point(CATEGORY, {start.path, 1, start.path * 200 + 1, start.attachmentPoint, start.x + 1.0f, 2.5f});
      warehouse.Add_Point(CATEGORY, {start.path, 0, start.path * 200, start.attachmentPoint, start.x, 2.5f});
      // The count is kept in the building under the attachment point, so clearing the warehouse
      // does not reset it; each start overwrites its own.
      building.Set_Attachment_Reference_Count(start.attachmentPoint, start.walkers);
    }
  }
  // The attachment point of the chosen path; -1 when none is chosen.
  int32_t Choose(const Vec2<float> &reference, Server_Side_Object *performer = nullptr) {
    std::vector<Vec2<float>> points;
    int32_t chosen = -1;
    if (!warehouse.Choose_Path(performer, CATEGORY, points, reference, chosen, building)) {
      return -1;
    }
    EXPECT_EQ(points.size(), 2u);
    return chosen;
  }

  static constexpr int32_t CATEGORY = 4;
  Terrain_Blueprint grass{"Grass"};
  Terrain_Blueprint rock{"Rock"};
  // Ten tiles of 5 units cover x from 0 to 50, and tile 4, from 20 to 25, is rock. The terrains
  // are declared first because the landscape takes their addresses.
  Drawn_Landscape landscape{{"....#....."}, Drawn_Terrains{&grass, nullptr, &rock, nullptr, nullptr}};
  Server_Prop building{40, nullptr};
  Attachment_Path_Warehouse warehouse;
};

TEST_F(Attachment_Path_Test, LabelsGivePathAndStepAndSortAsOneKey) {
  struct Case {
    const char *label;
    int32_t path;
    int32_t step;
  };
  const Case cases[] = {{"2_7", 2, 7}, {"12", 12, 0}, {"x_3", 0, 3}, {"4_y", 4, 0}, {"007_01", 7, 1}, {"", 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    const Attachment_Path_Point point = Attachment_Path_Point::From_Label(c.label, 9, 1.0f, 2.0f);
    EXPECT_EQ(point.path, c.path);
    EXPECT_EQ(point.step, c.step);
    EXPECT_EQ(point.sortKey, c.path * 200 + c.step);
    EXPECT_EQ(point.attachmentPoint, 9);
  }
  // Model files may hold any digits: an overlong number stops at the largest.
  const Attachment_Path_Point huge = Attachment_Path_Point::From_Label("99999999999_1", 9, 0.0f, 0.0f);
  EXPECT_EQ(huge.path, std::numeric_limits<int32_t>::max());
  // This path times 200 would overflow 32 bits, so the key has to stop at the largest value as
  // well.
  EXPECT_EQ(huge.sortKey, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(huge.step, 1);
}

TEST_F(Attachment_Path_Test, PointsComeOutInStepOrder) {
  for (const int32_t step : {2, 0, 1}) {
    warehouse.Add_Point(CATEGORY,
                        Attachment_Path_Point::From_Label("3_" + std::to_string(step), 7, 10.0f + step, 2.5f));
  }
  std::vector<Vec2<float>> points;
  int32_t chosen = -1;
  ASSERT_TRUE(warehouse.Choose_Path(nullptr, CATEGORY, points, {0.0f, 0.0f}, chosen, building));
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].x, 10.0f);
  EXPECT_EQ(points[1].x, 11.0f);
  EXPECT_EQ(points[2].x, 12.0f);
  EXPECT_EQ(chosen, 7);
}

TEST_F(Attachment_Path_Test, TheFreestPathNearestTheReferenceIsChosen) {
  struct Case {
    const char *name;
    std::vector<Path_Start> starts;
    float referenceX;
    int32_t chosen;
  };
  // With the reference at 22.5, first points at 12.5 and 32.5 are both 10 away and the tie goes to
  // path 2. A first point off the map rules a path out even with the lower count: -2.5 with no
  // walkers loses to 42.5 with three.
  const Case cases[] = {
      {"equal counts: the nearer", {{1, 11, 12.5f, 0}, {2, 12, 32.5f, 0}}, 0.0f, 11},
      {"equal distances: the later path", {{1, 11, 12.5f, 0}, {2, 12, 32.5f, 0}}, 22.5f, 12},
      {"fewer walkers beat distance", {{1, 11, 12.5f, 1}, {2, 12, 42.5f, 0}}, 0.0f, 12},
      {"among the freer, the nearer", {{1, 11, 12.5f, 1}, {2, 12, 42.5f, 0}, {3, 13, 32.5f, 0}}, 0.0f, 13},
      {"a first point off the map", {{1, 11, -2.5f, 0}, {2, 12, 42.5f, 3}}, 0.0f, 12},
      {"nothing on the map", {{1, 11, 52.5f, 0}}, 0.0f, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Fill(c.starts);
    EXPECT_EQ(Choose({c.referenceX, 2.5f}), c.chosen);
  }
}

TEST_F(Attachment_Path_Test, OnlyCharactersWalkPathsAndNeverFromGroundTheyCannotEnter) {
  // Path 1 starts on the rock tile.
  Fill({{1, 11, 22.5f, 0}, {2, 12, 42.5f, 0}});
  Path_Walker character(true, &rock);
  Path_Walker cart(false, &rock);
  // Path 1 starts 2.5 from the reference and path 2 starts 22.5 from it. With no performer the
  // rock does not matter and the nearer wins; the cart gets nothing, although path 2 starts on
  // grass.
  EXPECT_EQ(Choose({20.0f, 2.5f}), 11);
  EXPECT_EQ(Choose({20.0f, 2.5f}, &character), 12);
  EXPECT_EQ(Choose({20.0f, 2.5f}, &cart), -1);
}

}  // namespace

}  // namespace attachment_path_test
