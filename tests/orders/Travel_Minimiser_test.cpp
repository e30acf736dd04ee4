#include "orders/Travel_Minimiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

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
}

}  // namespace
