/*
 * Checks a queue of requests, each an id and an update code, that is emptied by reading the front
 * entry and then removing that same entry. The shared helper runs this loop and lets a test push
 * between the read and the removal, so the tests can compare the whole order handed out. The last
 * test looks at the sequence numbers, by which a removal tells the front entry from others.
 */
#include "clientserver/Update_Request_Queue.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace update_request_queue_test {

namespace {

using Request = std::pair<int32_t, uint8_t>;

// Hands out every request, as the server drains a queue; push is called
// after each request handed out and may queue more.
template <typename Push_After>
std::vector<Request> Drain(Update_Request_Queue &queue, Push_After pushAfter) {
  std::vector<Request> out;
  Update_Request_Queue::Entry entry;
  while (queue.Front(entry)) {
    out.emplace_back(entry.networkId, entry.updateCode);
    pushAfter(entry);
    // The callback may have pushed since Front was called, so the entry read before must still be
    // the front one.
    EXPECT_TRUE(queue.Remove_Front(entry));
  }
  return out;
}

}  // namespace

TEST(Update_Request_Queue, HandsOutRequestsInTheOrderTheyWereMade) {
  Update_Request_Queue queue;
  EXPECT_EQ(queue.Push(10, 212), 1);
  EXPECT_EQ(queue.Push(20, 214), 2);
  EXPECT_EQ(queue.Push(10, 212), 3);
  EXPECT_EQ(Drain(queue, [](const Update_Request_Queue::Entry &) {}),
            (std::vector<Request>{{10, 212}, {20, 214}, {10, 212}}));
}

TEST(Update_Request_Queue, RequestsMadeWhileDrainingComeOutInTheSamePass) {
  Update_Request_Queue queue;
  for (int32_t i = 0; i < 200; ++i) {
    // The codes cycle through 211 to 216: i = 5 gives 216 and i = 6 gives 211 again.
    queue.Push(i, static_cast<uint8_t>(211 + i % 6));
  }
  int32_t nextId = 1000;
  const std::vector<Request> out = Drain(queue, [&](const Update_Request_Queue::Entry &entry) {
    // Every third request asks for a follow-up, until 1100.
    if (entry.networkId % 3 == 0 && nextId < 1100) {
      queue.Push(nextId++, 216);
    }
  });
  // The 67 multiples of 3 below 200 queue ids 1000 to 1066; follow-ups such as 1002 are multiples
  // of 3 themselves and queue more.
  ASSERT_EQ(out.size(), 200u + (nextId - 1000));
  for (int32_t i = 0; i < 200; ++i) {
    EXPECT_EQ(out[i], Request(i, static_cast<uint8_t>(211 + i % 6)));
  }
  for (int32_t i = 200; i < static_cast<int32_t>(out.size()); ++i) {
    EXPECT_EQ(out[i], Request(1000 + i - 200, 216));
  }
}

TEST(Update_Request_Queue, EmptyQueueRestartsItsSequenceAndForeignEntriesAreRefused) {
  Update_Request_Queue queue;
  Update_Request_Queue::Entry entry;
  EXPECT_FALSE(queue.Front(entry));
  queue.Push(1, 212);
  ASSERT_TRUE(queue.Front(entry));
  EXPECT_EQ(entry.sequence, 2147483647);
  queue.Push(2, 214);

  Update_Request_Queue::Entry notOnTop = entry;
  // Differs from the front entry in its sequence alone, which is enough to be refused without
  // removing anything.
  notOnTop.sequence = 2147483646;
  EXPECT_FALSE(queue.Remove_Front(notOnTop));
  EXPECT_EQ(queue.Count(), 2);

  Drain(queue, [](const Update_Request_Queue::Entry &) {});
  EXPECT_FALSE(queue.Front(entry));
  EXPECT_FALSE(queue.Remove_Front(entry));
  queue.Push(3, 213);
  ASSERT_TRUE(queue.Front(entry));
  EXPECT_EQ(entry.sequence, 2147483647);
  EXPECT_EQ(entry.networkId, 3);
}

}  // namespace update_request_queue_test
