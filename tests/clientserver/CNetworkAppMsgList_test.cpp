/*
 * Pins down the ownership rules of a bounded queue of raw item pointers. A successful Push hands
 * the item to the ring, a refused one leaves it with the caller, and Pop hands it back to be
 * released. A subclass that counts destructions makes these transfers visible.
 */
#include "clientserver/CNetworkAppMsgList.h"

#include "clientserver/Network_App_Item.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace cnetworkappmsglist_test {

namespace {

// Counts the items that are destroyed, to show who released them.
class Counted_Item : public Network_App_Item {
 public:
  Counted_Item(const int32_t code, int32_t &destroyed) : Network_App_Item(code), destroyed(destroyed) {}
  ~Counted_Item() override { ++destroyed; }

 private:
  int32_t &destroyed;
};

}  // namespace

TEST(CNetworkAppMsgList, Holds_One_Less_Than_Its_Size_In_Order_And_Never_Overwrites) {
  int32_t destroyed = 0;
  CNetworkAppMsgList ring;
  EXPECT_EQ(nullptr, ring.Pop());
  EXPECT_EQ(0u, ring.Waiting_Count());

  // The second round fills a ring that has been used and emptied, so order and refusal must not
  // depend on starting fresh.
  for (int32_t round = 0; round < 2; ++round) {
    std::vector<Network_App_Item *> pushed;
    for (uint32_t i = 0; i < CNetworkAppMsgList::CAPACITY - 1; ++i) {
      pushed.push_back(new Counted_Item(static_cast<int32_t>(i), destroyed));
      ASSERT_TRUE(ring.Push(pushed.back()));
    }
    // Full: the next item is refused and stays the caller's.
    Counted_Item *const extra = new Counted_Item(-1, destroyed);
    EXPECT_FALSE(ring.Push(extra));
    extra->Release();
    EXPECT_EQ(CNetworkAppMsgList::CAPACITY - 1, ring.Waiting_Count());

    for (Network_App_Item *const expected : pushed) {
      Network_App_Item *const item = ring.Pop();
      ASSERT_EQ(expected, item);
      item->Release();
    }
    EXPECT_EQ(nullptr, ring.Pop());
    EXPECT_EQ(0u, ring.Waiting_Count());
  }
  // A round destroys the CAPACITY - 1 items popped and the one refused, so two rounds make 2 *
  // CAPACITY.
  EXPECT_EQ(2 * static_cast<int32_t>(CNetworkAppMsgList::CAPACITY), destroyed);
  EXPECT_FALSE(ring.Push(nullptr));
}

TEST(CNetworkAppMsgList, Releases_The_Items_Still_Waiting_When_Destroyed) {
  // Outlives the ring, because items released by the ring's destructor still write to it through
  // their reference.
  int32_t destroyed = 0;
  {
    CNetworkAppMsgList ring;
    ASSERT_TRUE(ring.Push(new Counted_Item(1, destroyed)));
    ASSERT_TRUE(ring.Push(new Counted_Item(2, destroyed)));
    Network_App_Item *const first = ring.Pop();
    EXPECT_EQ(1, first->code);
    first->Release();
  }
  EXPECT_EQ(2, destroyed);
}

}  // namespace cnetworkappmsglist_test
