/*
 * Checks a list of claimed discs on the ground that answers whether another disc would overlap one
 * of them. Claims link themselves into the list, move while linked, and unlink on release or
 * destruction. The tests compare the answers with plain circle geometry, and follow list order and
 * count through moves, releases and either order of destruction.
 */
#include "orders/Destination_Claim.h"

#include <gtest/gtest.h>

#include <limits>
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
  // The claim has radius 1 at (10, 10). A question of radius 2 at x = 13 is 3 away, exactly the
  // sum of the radii, and counts as free; at 12.99 the distance is 2.99 and it does not.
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
  // On a linked claim only the point is taken: the 9 is ignored, the radius stays 1 and the claim
  // stays ahead of second.
  first.Claim(list, {50.0f, 50.0f}, 9.0f);
  EXPECT_EQ(first.Radius(), 1.0f);
  EXPECT_EQ(first.Point(), (Vec2<float>{50.0f, 50.0f}));
  ASSERT_EQ(list.First(), &first);
  EXPECT_EQ(first.Next_Claim(), &second);
  EXPECT_EQ(second.Next_Claim(), nullptr);
  // The second claim is 5 away with radii summing to 3, so only a leftover of the first claim's
  // old position could block this spot.
  EXPECT_TRUE(list.Is_Free({0.0f, 0.0f}, 1.0f));

  first.Release();
  EXPECT_FALSE(first.Is_Linked());
  EXPECT_EQ(list.First(), &second);
  // Releasing an unlinked claim does nothing; the count still covers second alone.
  first.Release();
  EXPECT_EQ(list.Count(), 1u);
  // Claimed again, it takes the radius it is given now and goes last.
  first.Claim(list, {0.0f, 0.0f}, 3.0f);
  EXPECT_EQ(first.Radius(), 3.0f);
  EXPECT_EQ(second.Next_Claim(), &first);
}

// Claims are found by the squares of ground they stand in: a disc reaching
// over a square's edge, a moved claim, and the claims the squares cannot
// hold (wide, negative, far or not a number) must still be met.
TEST(Destination_Claim, EveryClaimThatOverlapsIsMetWhereverItStands) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  const float square = Destination_Claim_List::SQUARE;
  struct Case {
    const char *what;
    Vec2<float> claimed;
    float claimRadius;
    Vec2<float> asked;
    float radius;
    bool free;
  };
  // The negative cases expect an overlap, which fits comparing squared distance with the squared
  // sum of radii, where the sign drops out: 3 squares apart against a sum near -4 squares. A value
  // that is no number makes such a comparison false, so those cases are free. At 3.0e6 a float
  // still steps by 0.25, so the offset of 1.5 is exact and stays under the radii's sum of 2.
  const Case cases[] = {
      {"across a square's edge", {square - 0.1f, square - 0.1f}, 1.0f, {square + 0.5f, square + 0.5f}, 0.5f, false},
      {"across the origin", {-0.5f, -0.5f}, 1.0f, {0.2f, 0.2f}, 0.5f, false},
      {"a disc as wide as a square", {0.0f, 0.0f}, square, {2.0f * square - 0.5f, 0.0f}, square, false},
      {"a disc wider than a square", {0.0f, 0.0f}, 3.0f * square, {2.5f * square, 0.0f}, 1.0f, false},
      {"a question wider than the index", {0.0f, 0.0f}, 1.0f, {20.0f * square, 0.0f}, 20.0f * square, false},
      {"a negative radius", {0.0f, 0.0f}, -4.0f * square, {3.0f * square, 0.0f}, 1.0f, false},
      {"a negative question", {0.0f, 0.0f}, 1.0f, {3.0f * square, 0.0f}, -4.0f * square, false},
      {"far out", {3.0e6f, -3.0e6f}, 1.0f, {3.0e6f, -3.0e6f}, 1.0f, false},
      {"beside far out", {3.0e6f, 0.0f}, 1.0f, {3.0e6f - 1.5f, 0.0f}, 1.0f, false},
      {"an endless disc", {0.0f, 0.0f}, infinity, {1000.0f, 1000.0f}, 1.0f, false},
      {"touching only", {0.0f, 0.0f}, 1.0f, {2.0f, 0.0f}, 1.0f, true},
      {"a square away", {0.0f, 0.0f}, 1.0f, {square + 2.5f, 0.0f}, 1.0f, true},
      {"a point that is no number", {nan, 0.0f}, 1.0f, {0.0f, 0.0f}, 1.0f, true},
      {"a radius that is no number", {0.0f, 0.0f}, nan, {0.0f, 0.0f}, 1.0f, true},
      {"a question that is no number", {0.0f, 0.0f}, 1.0f, {0.0f, 0.0f}, nan, true},
  };
  for (const Case &c : cases) {
    Destination_Claim_List list;
    // Claims elsewhere, so that the one asked about is not alone.
    Destination_Claim others[3];
    // These three must lie clear of every disc asked about, since the last check of each case
    // expects free ground while two of them are still linked.
    for (int i = 0; i < 3; ++i) {
      others[i].Claim(list, {-500.0f - 10.0f * static_cast<float>(i), 700.0f}, 1.0f);
    }
    Destination_Claim claim;
    claim.Claim(list, c.claimed, c.claimRadius);
    EXPECT_EQ(list.Is_Free(c.asked, c.radius), c.free) << c.what;
    // Moved away and back, the claim is met only where it stands.
    claim.Claim(list, {c.claimed.x + 300.0f, c.claimed.y}, c.claimRadius);
    claim.Claim(list, c.claimed, c.claimRadius);
    EXPECT_EQ(list.Is_Free(c.asked, c.radius), c.free) << c.what << ", moved back";
    // This takes a claim out of the middle of the list before the tested one leaves from the end,
    // so both kinds of unlinking come before the final question.
    others[1].Release();
    claim.Release();
    EXPECT_TRUE(list.Is_Free(c.asked, c.radius)) << c.what << ", released";
  }
}

TEST(Destination_Claim, AMovedClaimLeavesItsOldSpotFree) {
  Destination_Claim_List list;
  Destination_Claim claims[40];
  // The claims stand at x = 0, 2, 4 up to 78 with radius 0.5. Neighbours are 2 apart and need only
  // 1, so a question of radius 0.5 at one claim's spot depends on that claim alone.
  for (int i = 0; i < 40; ++i) {
    claims[i].Claim(list, {2.0f * static_cast<float>(i), 3.0f}, 0.5f);
  }
  claims[7].Claim(list, {200.0f, -40.0f}, 0.5f);
  EXPECT_TRUE(list.Is_Free({14.0f, 3.0f}, 0.5f));
  EXPECT_FALSE(list.Is_Free({200.0f, -40.5f}, 0.5f));
  // Claim 8 stands at x = 16 and must still be found after its neighbour, claim 7, has moved away.
  EXPECT_FALSE(list.Is_Free({16.0f, 3.0f}, 0.5f));
  claims[8].Release();
  EXPECT_TRUE(list.Is_Free({16.0f, 3.0f}, 0.5f));
  // Moving a claim does not change the count; only the release of claim 8 does, from 40 to 39.
  EXPECT_EQ(list.Count(), 39u);
}

TEST(Destination_Claim, ClaimsAndTheirListMayGoInEitherOrder) {
  auto list = std::make_unique<Destination_Claim_List>();
  auto early = std::make_unique<Destination_Claim>();
  Destination_Claim late;
  early->Claim(*list, {1.0f, 1.0f}, 1.0f);
  late.Claim(*list, {9.0f, 9.0f}, 1.0f);
  // A destroyed claim unlinks itself, so the list does not keep a pointer to freed memory.
  early.reset();
  EXPECT_EQ(list->First(), &late);
  EXPECT_EQ(list->Count(), 1u);
  // The list unlinks the claims it still holds as it goes, so late can be destroyed afterwards
  // without reaching into a list that is gone.
  list.reset();
  EXPECT_FALSE(late.Is_Linked());
}

}  // namespace

}  // namespace destination_claim_test
