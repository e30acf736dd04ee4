#include "orders/Travel_Minimiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace travel_minimiser_test {

namespace {

// A subject on a line that remembers where it was sent.
class Line_Subject : public Travel_minimisable_subject {
 public:
  explicit Line_Subject(const float x) : x(x) {}
  void Assign(const Vec2<float> &destination) override { sent = destination.x; }
  float Cost(const Vec2<float> &destination) override { return (destination.x - x) * (destination.x - x); }

  float x;
  float sent = NAN;
};

// A subject on a grid whose trips to destinations with x past a wall cost
// nothing it can pay.
class Grid_Subject : public Travel_minimisable_subject {
 public:
  Grid_Subject(const Vec2<float> at, const float wall) : at(at), wall(wall) {}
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

// The pairing rule taken literally, one full search of the cost matrix per
// step: the subject or destination whose cheapest open partner is dearest,
// subjects first and earlier ones first among equals. -1 for no partner.
std::vector<int32_t> Paired_Step_By_Step(const std::vector<std::vector<float>> &costs, bool &whole) {
  const size_t n = costs.size();
  std::vector<int32_t> partner(n, -1);
  std::vector<bool> taken(n, false);
  whole = true;
  for (size_t step = 0; step < n; ++step) {
    float best = std::numeric_limits<float>::lowest();
    int32_t subject = -1;
    int32_t destination = -1;
    for (size_t line = 0; line < 2 * n; ++line) {
      const bool ofSubject = line < n;
      const size_t self = line % n;
      if (ofSubject ? partner[self] >= 0 : taken[self]) {
        continue;
      }
      float cheapest = std::numeric_limits<float>::max();
      int32_t other = -1;
      for (size_t k = 0; k < n; ++k) {
        const bool open = ofSubject ? !taken[k] : partner[k] < 0;
        const float cost = ofSubject ? costs[self][k] : costs[k][self];
        if (open && cost < cheapest) {
          cheapest = cost;
          other = static_cast<int32_t>(k);
        }
      }
      if (other < 0) {
        whole = false;
        return partner;
      }
      if (cheapest > best) {
        best = cheapest;
        subject = ofSubject ? static_cast<int32_t>(self) : other;
        destination = ofSubject ? other : static_cast<int32_t>(self);
      }
    }
    partner[static_cast<size_t>(subject)] = destination;
    taken[static_cast<size_t>(destination)] = true;
  }
  return partner;
}

// Groups crowded on a small grid tie often, and a wall leaves some
// destinations out of every subject's reach.
TEST(Travel_Minimiser, LargeCrowdedGroupsPairAsTheRuleTakenStepByStepDoes) {
  std::mt19937 random(36);
  for (int32_t trial = 0; trial < 200; ++trial) {
    const size_t n = 1 + random() % 40;
    const float grid = static_cast<float>(1 + random() % 8);
    const float wall = trial % 3 == 0 ? grid - 2.0f : grid;
    const auto Point = [&] {
      return Vec2<float>{static_cast<float>(random() % static_cast<uint32_t>(grid + 1.0f)),
                         static_cast<float>(random() % static_cast<uint32_t>(grid + 1.0f))};
    };
    std::vector<Grid_Subject> subjects;
    std::vector<Vec2<float>> points;
    for (size_t i = 0; i < n; ++i) {
      subjects.emplace_back(Point(), wall);
      points.push_back(Point());
    }
    std::vector<std::vector<float>> costs(n, std::vector<float>(n));
    Travel_Minimiser minimiser;
    for (size_t i = 0; i < n; ++i) {
      minimiser.Add_Subject(&subjects[i]);
      minimiser.Add_Destination(&points[i]);
      for (size_t j = 0; j < n; ++j) {
        costs[i][j] = subjects[i].Cost(points[j]);
      }
    }
    bool whole = false;
    const std::vector<int32_t> expected = Paired_Step_By_Step(costs, whole);
    ASSERT_EQ(minimiser.Assign(), whole) << "trial " << trial;
    for (size_t i = 0; i < n; ++i) {
      ASSERT_EQ(subjects[i].assigned, expected[i] >= 0) << "trial " << trial << " subject " << i;
      if (expected[i] >= 0) {
        EXPECT_EQ(subjects[i].sent, points[static_cast<size_t>(expected[i])]) << "trial " << trial << " subject " << i;
      }
    }
  }
}

// A block of subjects far from a ring of destinations: every subject
// prefers the same few destinations and every destination the same few
// subjects, so each walks far down its list of partners before it is
// settled, as a large group sent to one point does.
TEST(Travel_Minimiser, GroupsFarFromTheirDestinationsPairAsTheRuleTakenStepByStepDoes) {
  for (const size_t n : {60u, 150u}) {
    std::vector<Grid_Subject> subjects;
    std::vector<Vec2<float>> points;
    for (size_t i = 0; i < n; ++i) {
      subjects.emplace_back(Vec2<float>{static_cast<float>(i % 10), static_cast<float>(i / 10)}, 1000.0f);
      const float angle = static_cast<float>(i) * 0.7f;
      const float radius = 2.0f + static_cast<float>(i / 12);
      points.push_back({100.0f + radius * std::cos(angle), 100.0f + radius * std::sin(angle)});
    }
    std::vector<std::vector<float>> costs(n, std::vector<float>(n));
    Travel_Minimiser minimiser;
    for (size_t i = 0; i < n; ++i) {
      minimiser.Add_Subject(&subjects[i]);
      minimiser.Add_Destination(&points[i]);
      for (size_t j = 0; j < n; ++j) {
        costs[i][j] = subjects[i].Cost(points[j]);
      }
    }
    bool whole = false;
    const std::vector<int32_t> expected = Paired_Step_By_Step(costs, whole);
    ASSERT_TRUE(whole);
    ASSERT_TRUE(minimiser.Assign()) << n;
    for (size_t i = 0; i < n; ++i) {
      EXPECT_EQ(subjects[i].sent, points[static_cast<size_t>(expected[i])]) << n << " subject " << i;
    }
  }
}

// Hundreds of subjects crowded on a small grid, some destinations behind a
// wall: lines walk past hundreds of partners of equal cost, and a line's
// partners of one cost still come in the order they were added.
TEST(Travel_Minimiser, HundredsCrowdedTogetherPairAsTheRuleTakenStepByStepDoes) {
  std::mt19937 random(360);
  for (const size_t n : {200u, 300u}) {
    for (const float grid : {3.0f, 9.0f}) {
      const float wall = n == 300u ? grid - 1.0f : grid;
      const auto Point = [&] {
        return Vec2<float>{static_cast<float>(random() % static_cast<uint32_t>(grid + 1.0f)),
                           static_cast<float>(random() % static_cast<uint32_t>(grid + 1.0f))};
      };
      std::vector<Grid_Subject> subjects;
      std::vector<Vec2<float>> points;
      for (size_t i = 0; i < n; ++i) {
        subjects.emplace_back(Point(), wall);
        points.push_back(Point());
      }
      std::vector<std::vector<float>> costs(n, std::vector<float>(n));
      Travel_Minimiser minimiser;
      for (size_t i = 0; i < n; ++i) {
        minimiser.Add_Subject(&subjects[i]);
        minimiser.Add_Destination(&points[i]);
        for (size_t j = 0; j < n; ++j) {
          costs[i][j] = subjects[i].Cost(points[j]);
        }
      }
      bool whole = false;
      const std::vector<int32_t> expected = Paired_Step_By_Step(costs, whole);
      ASSERT_EQ(minimiser.Assign(), whole) << n << " on " << grid;
      for (size_t i = 0; i < n; ++i) {
        ASSERT_EQ(subjects[i].assigned, expected[i] >= 0) << n << " on " << grid << " subject " << i;
        if (expected[i] >= 0) {
          EXPECT_EQ(subjects[i].sent, points[static_cast<size_t>(expected[i])])
              << n << " on " << grid << " subject " << i;
        }
      }
    }
  }
}

struct Pairing {
  const char *name;
  std::vector<float> subjects;
  std::vector<float> destinations;
  std::vector<float> sent;
};

TEST(Travel_Minimiser, PairsSubjectsSoThatTheLongestTripStaysShort) {
  const Pairing cases[] = {
      {"by position on a line", {0.0f, 10.0f, 20.0f}, {0.0f, 10.0f, 20.0f}, {0.0f, 10.0f, 20.0f}},
      {"listed in the other order", {20.0f, 0.0f, 10.0f}, {0.0f, 10.0f, 20.0f}, {20.0f, 0.0f, 10.0f}},
      // The nearest-first choice would send 10 to 9 and leave 0 an 11 unit
      // walk; the far subject goes first instead.
      {"far subject first", {0.0f, 10.0f}, {9.0f, 11.0f}, {9.0f, 11.0f}},
      // Equal costs keep the earlier destination for the earlier subject.
      {"ties", {5.0f, 5.0f}, {0.0f, 10.0f}, {0.0f, 10.0f}},
      {"one", {3.0f}, {7.0f}, {7.0f}},
  };
  for (const Pairing &c : cases) {
    std::vector<Line_Subject> subjects(c.subjects.begin(), c.subjects.end());
    std::vector<Vec2<float>> points;
    for (const float x : c.destinations) {
      points.push_back({x, 0.0f});
    }
    Travel_Minimiser minimiser;
    for (Line_Subject &subject : subjects) {
      minimiser.Add_Subject(&subject);
    }
    for (const Vec2<float> &point : points) {
      minimiser.Add_Destination(&point);
    }
    ASSERT_TRUE(minimiser.Assign()) << c.name;
    for (size_t i = 0; i < subjects.size(); ++i) {
      EXPECT_EQ(subjects[i].sent, c.sent[i]) << c.name << " subject " << i;
      EXPECT_TRUE(subjects[i].assigned) << c.name;
    }
  }
}

TEST(Travel_Minimiser, RefusesWhatItCannotPairWhole) {
  Line_Subject subject(0.0f);
  const Vec2<float> near = {1.0f, 0.0f};
  const Vec2<float> far = {2.0f, 0.0f};
  Travel_Minimiser uneven;
  uneven.Add_Subject(&subject);
  uneven.Add_Destination(&near);
  uneven.Add_Destination(&far);
  EXPECT_FALSE(uneven.Assign());
  EXPECT_TRUE(std::isnan(subject.sent));

  // A destination no subject reaches at a finite cost is never handed to
  // a subject picked at random, even when every subject has somewhere to go.
  Line_Subject first(0.0f);
  Line_Subject second(1.0f);
  const Vec2<float> reachable = {2.0f, 0.0f};
  const Vec2<float> unreachable = {std::numeric_limits<float>::max(), 0.0f};
  Travel_Minimiser stranded;
  stranded.Add_Subject(&first);
  stranded.Add_Subject(&second);
  stranded.Add_Destination(&reachable);
  stranded.Add_Destination(&unreachable);
  EXPECT_FALSE(stranded.Assign());
  EXPECT_FALSE(first.assigned);
  EXPECT_FALSE(second.assigned);

  // A group whose costs would not fit in memory is refused before its
  // costs are asked for.
  Travel_Minimiser huge;
  for (size_t i = 0; i <= Travel_Minimiser::MOST_SUBJECTS; ++i) {
    huge.Add_Subject(&subject);
    huge.Add_Destination(&near);
  }
  EXPECT_FALSE(huge.Assign());
}

}  // namespace

}  // namespace travel_minimiser_test
