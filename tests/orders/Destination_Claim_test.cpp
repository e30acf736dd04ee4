#include "orders/Destination_Claim.h"

#include <gtest/gtest.h>

#include <memory>

namespace destination_claim_test {

namespace {

TEST(Destination_Claim, DiscsThatOnlyTouchLeaveEachOtherFree) {
  Destination_Claim_List list;
  Destination_Claim claim;
  claim.Claim(list, {10.0f, 10.0f}, 1.0f);
  struct Case {
    Vec2<float> point;
    float radius;
    bool free;
  };
  const Case cases[] = {
      {{13.0f, 10.0f}, 2.0f, true},    // touching along x
      {{10.0f, 7.0f}, 2.0f, true},     // touching along z
      {{12.99f, 10.0f}, 2.0f, false},  // overlapping by a little
      {{10.0f, 10.0f}, 0.0f, false},   // a point inside the disc
      {{20.0f, 20.0f}, 5.0f, true},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(list.Is_Free(c.point, c.radius), c.free) << c.point.x << "," << c.point.y << " r " << c.radius;
  }
}

TEST(Destination_Claim, ALinkedClaimMovesButKeepsItsRadiusAndPlace) {
  Destination_Claim_List list;
  Destination_Claim first;
  Destination_Claim second;
  first.Claim(list, {0.0f, 0.0f}, 1.0f);
  second.Claim(list, {5.0f, 0.0f}, 2.0f);
  first.Claim(list, {50.0f, 50.0f}, 9.0f);
  EXPECT_EQ(first.Radius(), 1.0f);
  EXPECT_EQ(first.Point(), (Vec2<float>{50.0f, 50.0f}));
  ASSERT_EQ(list.First(), &first);
  EXPECT_EQ(first.Next_Claim(), &second);
  EXPECT_EQ(second.Next_Claim(), nullptr);
  EXPECT_TRUE(list.Is_Free({0.0f, 0.0f}, 1.0f));

  first.Release();
  EXPECT_FALSE(first.Is_Linked());
  EXPECT_EQ(list.First(), &second);
  first.Release();
  EXPECT_EQ(list.Count(), 1u);
  // Claimed again, it takes the radius it is given now and goes last.
  first.Claim(list, {0.0f, 0.0f}, 3.0f);
  EXPECT_EQ(first.Radius(), 3.0f);
  EXPECT_EQ(second.Next_Claim(), &first);
}

TEST(Destination_Claim, ClaimsAndTheirListMayGoInEitherOrder) {
  auto list = std::make_unique<Destination_Claim_List>();
  auto early = std::make_unique<Destination_Claim>();
  Destination_Claim late;
  early->Claim(*list, {1.0f, 1.0f}, 1.0f);
  late.Claim(*list, {9.0f, 9.0f}, 1.0f);
  early.reset();
  EXPECT_EQ(list->First(), &late);
  EXPECT_EQ(list->Count(), 1u);
  list.reset();
  EXPECT_FALSE(late.Is_Linked());
}

}  // namespace

}  // namespace destination_claim_test
