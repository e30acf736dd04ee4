#include "orders/Travel_Minimiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace travel_minimiser_work_test {

namespace {

// A subject on a grid whose trips to destinations with x past a wall cost
// nothing it can pay.
class Walled_Subject : public Travel_minimisable_subject {
 public:
  Walled_Subject(const Vec2<float> at, const float wall) : at(at), wall(wall) {}
  void Assign(const Vec2<float> &destination) override { sent = destination; }
  float Cost(const Vec2<float> &destination) override {
    if (destination.x > wall) {
      return std::numeric_limits<float>::max();
    }
    return (destination.x - at.x) * (destination.x - at.x) + (destination.y - at.y) * (destination.y - at.y);
  }

  Vec2<float> at;
  float wall;
  Vec2<float> sent = {NAN, NAN};
};

struct Crowd {
  std::vector<Walled_Subject> subjects;
  std::vector<Vec2<float>> points;

  void Add_To(Travel_Minimiser &minimiser) {
    for (size_t i = 0; i < subjects.size(); ++i) {
      minimiser.Add_Subject(&subjects[i]);
      minimiser.Add_Destination(&points[i]);
    }
  }
};

// Crowded groups tie often, and a wall leaves some of them without a
// partner: paired a little at a time they end as paired at once, whatever
// the share, and one pairing after another (the costs' buffer used again)
// each starts afresh.
TEST(Travel_Minimiser_Work, PairingALittleAtATimePairsAsAssignDoes) {
  std::mt19937 random(41);
  for (int32_t trial = 0; trial < 60; ++trial) {
    const size_t n = 1 + random() % 130;
    const float grid = static_cast<float>(1 + random() % 12);
    const float wall = trial % 4 == 0 ? grid - 2.0f : grid;
    Crowd crowd;
    for (size_t i = 0; i < n; ++i) {
      const auto Coordinate = [&] { return static_cast<float>(random() % static_cast<uint32_t>(grid + 1.0f)); };
      crowd.subjects.emplace_back(Vec2<float>{Coordinate(), Coordinate()}, wall);
      crowd.points.push_back({Coordinate(), Coordinate()});
    }
    Crowd atOnce = crowd;
    Travel_Minimiser whole;
    atOnce.Add_To(whole);
    const bool paired = whole.Assign();
    for (const int64_t share : {int64_t{1}, int64_t{37}, int64_t{4096}}) {
      Crowd spread = crowd;
      Travel_Minimiser minimiser;
      spread.Add_To(minimiser);
      minimiser.Begin();
      int32_t calls = 0;
      for (bool ended = false; !ended; ++calls) {
        int64_t budget = share;
        ended = minimiser.Work(budget);
        ASSERT_LT(calls, 10000000) << "trial " << trial;
      }
      ASSERT_EQ(minimiser.Succeeded(), paired) << "trial " << trial << " share " << share;
      if (share == 1) {
        // Every cost and every pair is a share of its own.
        EXPECT_GT(calls, static_cast<int32_t>(n)) << "trial " << trial;
      }
      for (size_t i = 0; i < n; ++i) {
        ASSERT_EQ(spread.subjects[i].assigned, atOnce.subjects[i].assigned) << "trial " << trial << " subject " << i;
        if (atOnce.subjects[i].assigned) {
          EXPECT_EQ(spread.subjects[i].sent, atOnce.subjects[i].sent) << "trial " << trial << " subject " << i;
        }
      }
    }
  }
}

// Nothing begun, or lists that do not match, end at once without pairs.
TEST(Travel_Minimiser_Work, WorkWithNothingToPairEndsAtOnce) {
  Travel_Minimiser idle;
  int64_t budget = 10;
  EXPECT_TRUE(idle.Work(budget));
  EXPECT_FALSE(idle.Succeeded());

  Walled_Subject subject({0.0f, 0.0f}, 10.0f);
  Travel_Minimiser unmatched;
  unmatched.Add_Subject(&subject);
  unmatched.Begin();
  EXPECT_TRUE(unmatched.Work(budget));
  EXPECT_FALSE(unmatched.Succeeded());
  EXPECT_FALSE(subject.assigned);

  Travel_Minimiser empty;
  empty.Begin();
  EXPECT_TRUE(empty.Work(budget));
  EXPECT_TRUE(empty.Succeeded());
}

}  // namespace

}  // namespace travel_minimiser_work_test
