/*
 * Checks that a device is picked from the list by the score of its capabilities, that an entry
 * without capabilities is passed over, and that a loopback output yields a list of one.
 */
#include "sound/Sound_Device_List.h"

#include <gtest/gtest.h>

namespace sound_device_list_test {

namespace {

std::unique_ptr<Sound_Device_Entry> Entry(const std::string &name, const bool rated, const uint32_t mixing) {
  auto entry = std::make_unique<Sound_Device_Entry>();
  entry->name = name;
  if (rated) {
    entry->caps = std::make_unique<Sound_Device_Caps>();
    entry->caps->maxHwMixingAllBuffers = mixing;
    // Only the mixing count differs between the rated entries, so a count of 5 outscores 4.
    entry->score = entry->caps->Score();
  }
  return entry;
}

TEST(Sound_Device_List, TheBestRatedEntryIsPickedAndTiesKeepTheEarlier) {
  Sound_Device_List list(Sound_Output{});
  EXPECT_EQ(Pick_Device(list), nullptr);
  list.Append(Entry("unrated", false, 0));
  EXPECT_EQ(Pick_Device(list), nullptr) << "a device that could not be probed is never opened";
  list.Append(Entry("first", true, 4));
  list.Append(Entry("second", true, 4));
  EXPECT_EQ(Pick_Device(list)->name, "first");
  list.Append(Entry("better", true, 5));
  EXPECT_EQ(Pick_Device(list)->name, "better");
}

TEST(Sound_Device_List, AScoreWrappingPastTheSignedRangeCountsAsNothing) {
  Sound_Device_Caps caps;
  caps.totalHwMemBytes = 0x7FFFFFFF;
  EXPECT_EQ(caps.Score(), 0x7FFFFFFF);
  // The sum is now 0x80000000, negative as a signed 32-bit number, so it scores 0. With the flags
  // added below it is 2^32 + 1, which wraps to 1.
  caps.freeHwMemBytes = 1;
  EXPECT_EQ(caps.Score(), 0);
  caps.flags = 0x80000001u;
  EXPECT_EQ(caps.Score(), 1) << "wraps around past 2^32";
}

TEST(Sound_Device_List, ALoopbackOutputListsTheLoopbackDeviceAlone) {
  Sound_Output output;
  output.loopback = true;
  Sound_Device_List list(output);
  ASSERT_TRUE(Enumerate_Devices(list));
  ASSERT_EQ(list.Entries().size(), 1u);
  EXPECT_TRUE(list.Entries()[0]->loopback);
  EXPECT_EQ(Pick_Device(list), list.Entries()[0].get());
}

}  // namespace

}  // namespace sound_device_list_test
