#include "core/Angle_Constants.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Terrain_Blueprint.h"
#include "orders/Group_Move.h"
#include "orders/Server_Movable.h"
#include "players/Server_Level.h"
#include "tests/orders/Drawn_Landscape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace destination_search_test {

namespace {

// A movable of a given size standing at a given point that walks every tile
// but rock.
class Spot_Mover : public Server_Movable {
 public:
  Spot_Mover(const Terrain_Blueprint *rock, const float radius, const Vec2<float> &at)
      : rock(rock), radius(radius), position{at.x, 0.0f, at.y} {}

  bool Test_Tile_At_With_Info(const Landscape_Tile &tile, float &, int32_t &, int32_t, int32_t) override {
    return Walkable(tile);
  }
  bool Test_Tile_With_Info(const Landscape_Tile &tile, float &, int32_t &) override { return Walkable(tile); }
  bool Can_Traverse_Tile_At(const Landscape_Tile &tile, int32_t, int32_t) override { return Walkable(tile); }
  bool Can_Traverse_Tile(const Landscape_Tile &tile) override { return Walkable(tile); }
  bool Can_Traverse_Terrain(const Landscape_Tile &tile) override { return Walkable(tile); }
  float Get_Radius() override { return radius; }
  const Vec3<float> *Get_Position() override { return &position; }

 private:
  bool Walkable(const Landscape_Tile &tile) const { return tile.groundTerrain != rock; }

  const Terrain_Blueprint *rock;
  float radius;
  Vec3<float> position;
};

// The running level, whose claims the movables make and test.
class Level_Source : public Finder_Role_Sources {
 public:
  Server_Side_Object *Current_Server_Level() override { return &level; }

  Server_Level level{1, nullptr};
};

// An open field of 20 by 20 tiles, the centre of its play area at (50, 50),
// in a running level.
class Destination_Search_Test : public testing::Test {
 protected:
  static constexpr Vec2<float> CENTRE = {50.0f, 50.0f};

  Destination_Search_Test() {
    terrains.grass = &grass;
    terrains.rock = &rock;
    Draw(std::vector<std::string>(20, std::string(20, '.')));
    Finder_Role_Sources::Install(&source);
  }
  ~Destination_Search_Test() override {
    movers.clear();
    Finder_Role_Sources::Install(nullptr);
    Server_Landscape::Set_Current(nullptr);
  }

  void Draw(const std::vector<std::string> &lines) { landscape = std::make_unique<Drawn_Landscape>(lines, terrains); }
  Spot_Mover &Mover(const float radius = 1.0f, const Vec2<float> &at = {0.5f, 0.5f}) {
    movers.push_back(std::make_unique<Spot_Mover>(&rock, radius, at));
    return *movers.back();
  }
  // Another unit already standing on a spot.
  void Claimed(const Vec2<float> &point, const float radius) { Mover(radius).Claim_Destination(point); }

  static float Distance(const Vec2<float> &a, const Vec2<float> &b) { return std::hypot(a.x - b.x, a.y - b.y); }

  Terrain_Blueprint grass{"Grass"};
  Terrain_Blueprint rock{"Rock"};
  Drawn_Terrains terrains;
  std::unique_ptr<Drawn_Landscape> landscape;
  Level_Source source;
  Destination_Claim_List &claims = source.level.Claim_List();
  std::vector<std::unique_ptr<Spot_Mover>> movers;
};

TEST_F(Destination_Search_Test, RingsHoldTheirCountsOfSpotsAtTwiceTheSpacingApart) {
  const int32_t counts[] = {1, 6, 12, 18, 25, 31, 37, 43, 50, 56, 62, 69};
  Spot_Mover &mover = Mover(1.0f);
  int32_t counter = 0;
  for (int32_t ring = 0; ring < 12; ++ring) {
    for (int32_t i = 0; i < counts[ring]; ++i) {
      Vec2<float> spot{};
      const int32_t before = counter;
      ASSERT_TRUE(mover.Find_Free_Destination(CENTRE, spot, &counter)) << ring << " " << i;
      EXPECT_EQ(counter, before + 1);
      EXPECT_NEAR(Distance(spot, CENTRE), 2.2f * static_cast<float>(ring), 1e-4f) << ring << " " << i;
      if (ring > 0) {
        const float angle = std::atan2(spot.y - CENTRE.y, spot.x - CENTRE.x);
        const float expected = TWO_PI * static_cast<float>(i) / static_cast<float>(counts[ring]);
        EXPECT_NEAR(std::remainder(angle - expected, TWO_PI), 0.0f, 1e-4f) << ring << " " << i;
      }
    }
  }
  Vec2<float> spot{};
  EXPECT_FALSE(mover.Find_Free_Destination(CENTRE, spot, &counter));
  EXPECT_EQ(spot, CENTRE);
}

// Each case claims discs, then searches from the centre with the mover's
// own claim on the centre, which never blocks it. A mover of radius 1.25
// spaces its spots 1.375 and its rings 2.75 apart, both exact in floats;
// one of radius 2.5 twice that.
TEST_F(Destination_Search_Test, TheFirstFreeReachableSpotIsTaken) {
  struct Disc {
    Vec2<float> point;
    float radius;
  };
  // Rock at x 55-60 across the whole field.
  const std::vector<std::string> wall(20, std::string(11, '.') + "#" + std::string(8, '.'));
  const float cos120 = std::cos(2.0f * TWO_PI / 6.0f);
  const float sin120 = std::sin(2.0f * TWO_PI / 6.0f);
  struct Case {
    const char *name;
    std::vector<std::string> map;  // empty: the open field
    float radius;
    Vec2<float> centre;
    std::vector<Disc> claimed;
    bool found;
    Vec2<float> spot;
  };
  const Case cases[] = {
      {"a free centre", {}, 1.25f, CENTRE, {}, true, CENTRE},
      {"a disc that only touches the first ring spot", {}, 1.25f, CENTRE, {{CENTRE, 1.375f}}, true, {52.75f, 50.0f}},
      {"one that overlaps the whole first ring a little", {}, 1.25f, CENTRE, {{CENTRE, 1.376f}}, true,
       {55.5f, 50.0f}},
      // From a centre the mover can stand on, a spot must be walkable
      // straight from it: the first ring spot lies on grass past the rock.
      {"reached straight from a walkable centre", wall, 2.5f, {54.6f, 52.5f}, {{{54.6f, 52.5f}, 0.1f}}, true,
       {54.6f + 5.5f * cos120, 52.5f + 5.5f * sin120}},
      // From a centre on rock only the spot's own tile counts.
      {"any walkable tile around a centre on rock", wall, 2.5f, {57.5f, 52.5f}, {}, true, {63.0f, 52.5f}},
      {"nothing free", std::vector<std::string>(20, std::string(20, '#')), 1.25f, CENTRE, {}, false, CENTRE},
  };
  for (const Case &c : cases) {
    Draw(c.map.empty() ? std::vector<std::string>(20, std::string(20, '.')) : c.map);
    Spot_Mover &mover = Mover(c.radius);
    mover.Claim_Destination(c.centre);
    for (const Disc &disc : c.claimed) {
      Claimed(disc.point, disc.radius);
    }
    Vec2<float> spot{};
    EXPECT_EQ(mover.Find_Free_Destination(c.centre, spot, nullptr), c.found) << c.name;
    EXPECT_NEAR(spot.x, c.spot.x, 1e-4f) << c.name;
    EXPECT_NEAR(spot.y, c.spot.y, 1e-4f) << c.name;
    EXPECT_FALSE(mover.Claim().Is_Linked()) << c.name;
    movers.clear();
  }
}

TEST_F(Destination_Search_Test, TwoOfOneSizeGetTheTargetAndTheFirstRingSpotNearestThemFirst) {
  Spot_Mover &far = Mover(1.0f, {60.0f, 50.0f});
  Spot_Mover &near = Mover(1.0f, {49.0f, 50.0f});
  far.Claim_Destination({10.0f, 10.0f});
  std::vector<Vec2<float>> planned = {{1.0f, 1.0f}};
  Plan_Group_Move({&far, &near}, CENTRE, planned);
  ASSERT_EQ(planned.size(), 2u);
  // The far one walks furthest whichever it takes, so it is settled first
  // with its nearer spot.
  EXPECT_NEAR(planned[0].x, 52.2f, 1e-4f);
  EXPECT_NEAR(planned[0].y, 50.0f, 1e-4f);
  EXPECT_EQ(planned[1], CENTRE);
  // Planning claims nothing: the orders claim where they walk.
  EXPECT_FALSE(far.Claim().Is_Linked());
  EXPECT_EQ(claims.Count(), 0u);
}

TEST_F(Destination_Search_Test, AMemberOfAnotherSizeStartsAgainAtTheTarget) {
  Spot_Mover &small1 = Mover(1.0f, CENTRE);
  Spot_Mover &small2 = Mover(1.0f, CENTRE);
  Spot_Mover &large = Mover(2.0f, CENTRE);
  Spot_Mover &small3 = Mover(1.0f, CENTRE);
  std::vector<Vec2<float>> planned;
  Plan_Group_Move({&small1, &small2, &large, &small3}, CENTRE, planned);
  ASSERT_EQ(planned.size(), 4u);
  const auto at = [&](const Vec2<float> &point) {
    return std::count_if(planned.begin(), planned.end(),
                         [&](const Vec2<float> &p) { return Distance(p, point) < 1e-4f; });
  };
  EXPECT_EQ(at(CENTRE), 3);
  EXPECT_EQ(at({52.2f, 50.0f}), 1);
}

// Past the most paired together, a group is paired in parts of about equal
// size, its members nearest the target with the spots nearest it: each
// member still gets a spot of its own, the spots of one pairing, however
// the budget divides the work. Up to the most it is one pairing.
TEST_F(Destination_Search_Test, AGroupPastTheMostPairedTogetherIsPairedInPartsNearestFirst) {
  std::vector<Server_Movable *> group;
  for (int32_t i = 0; i < 7; ++i) {
    group.push_back(&Mover(1.0f, {CENTRE.x - 4.0f - 3.0f * static_cast<float>(i), CENTRE.y + (i % 2 == 0 ? 3.0f : -3.0f)}));
  }
  std::vector<Vec2<float>> whole;
  Plan_Group_Move(group, CENTRE, whole);
  const auto plan = [&group](const size_t most, const int64_t share, size_t &parts) {
    Group_Move_Plan planned(group, CENTRE, most);
    parts = planned.Part_Count();
    for (int32_t calls = 0; calls < 100000; ++calls) {
      int64_t budget = share;
      if (planned.Work(budget)) {
        return planned.Destinations();
      }
    }
    ADD_FAILURE() << "the plan did not end";
    return planned.Destinations();
  };
  size_t parts = 0;
  EXPECT_EQ(plan(7, 1, parts), whole);
  EXPECT_EQ(parts, 1u);
  for (const int64_t share : {int64_t{1}, int64_t{1} << 40}) {
    SCOPED_TRACE(share);
    const std::vector<Vec2<float>> inParts = plan(6, share, parts);
    EXPECT_EQ(parts, 2u);
    EXPECT_EQ(plan(3, share, parts), plan(3, 1, parts));
    EXPECT_EQ(parts, 3u);
    // The same spots, each taken once.
    const auto sorted = [](std::vector<Vec2<float>> points) {
      std::sort(points.begin(), points.end(), [](const Vec2<float> &a, const Vec2<float> &b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
      });
      return points;
    };
    EXPECT_EQ(sorted(inParts), sorted(whole));
    // The three nearest members share the first part and the three spots
    // nearest the target: the centre and two of the first ring.
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_LE(Distance(inParts[i], CENTRE), 2.2f + 1e-4f) << i;
    }
  }
}

// The parts of the size the game plans in: a group of up to 2000 is one
// pairing, 48 MB of costs; one more is two.
TEST_F(Destination_Search_Test, TwoThousandArePairedTogetherAndOneMoreInTwoParts) {
  std::vector<Server_Movable *> group;
  for (size_t i = 0; i < Group_Move_Plan::MOST_PAIRED_TOGETHER + 1; ++i) {
    group.push_back(&Mover(1.0f, {static_cast<float>(i % 40), static_cast<float>(i / 40)}));
  }
  EXPECT_EQ(Group_Move_Plan(group, CENTRE).Part_Count(), 2u);
  group.pop_back();
  EXPECT_EQ(Group_Move_Plan(group, CENTRE).Part_Count(), 1u);
}

TEST_F(Destination_Search_Test, AValidWantedPointIsTakenAtOnce) {
  Spot_Mover &mover = Mover(1.0f);
  mover.Claim_Destination({30.0f, 30.0f});
  Vec2<float> out = {-1.0f, -1.0f};
  EXPECT_TRUE(mover.Nearest_Valid_Position_Towards({30.0f, 30.0f}, {10.0f, 10.0f}, out));
  EXPECT_EQ(out, (Vec2<float>{30.0f, 30.0f}));
  EXPECT_FALSE(mover.Claim().Is_Linked());
}

TEST_F(Destination_Search_Test, AnInvalidWantedPointGivesTheNearestValidOneOnTheArcs) {
  const Vec2<float> wanted = {50.0f, 50.0f};
  const Vec2<float> reference = {20.0f, 50.0f};
  Claimed(wanted, 3.0f);
  Spot_Mover &mover = Mover(1.0f);
  Vec2<float> out{};
  ASSERT_TRUE(mover.Nearest_Valid_Position_Towards(wanted, reference, out));
  EXPECT_TRUE(mover.Test_Destination(wanted, out, 1.0f, true));
  // Free of the claim, as near the wanted point as the arcs allow, and
  // never further from the reference than the wanted point.
  EXPECT_GE(Distance(out, wanted), 4.0f - 1e-4f);
  EXPECT_LT(Distance(out, wanted), 5.0f);
  EXPECT_LE(Distance(out, reference), Distance(wanted, reference));

  Vec2<float> untouched = {-1.0f, -1.0f};
  EXPECT_FALSE(mover.Nearest_Valid_Position_Towards(wanted, wanted, untouched));
  EXPECT_EQ(untouched, (Vec2<float>{-1.0f, -1.0f}));
}

TEST_F(Destination_Search_Test, AWantedPointOnRockIsLeftForAWalkableTileBesideIt) {
  Draw({"....................", "....................", "....................", ".........#..........",
        "...................."});
  Spot_Mover &mover = Mover(0.5f);
  const Vec2<float> wanted = {47.5f, 7.5f};
  Vec2<float> out{};
  ASSERT_TRUE(mover.Nearest_Valid_Position_Towards(wanted, {47.5f, 22.5f}, out));
  EXPECT_TRUE(mover.Can_Enter_Position(out));
  EXPECT_LT(Distance(out, wanted), 5.0f);
}

}  // namespace

}  // namespace destination_search_test
