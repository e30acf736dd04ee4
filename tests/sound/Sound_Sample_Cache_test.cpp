/*
 * Checks how sounds are handed out by name and loaded on demand. The fixture writes five files,
 * mounts them and gives the cache a pool. Getting a handle by name leaves its sample unloaded;
 * Acquire loads the data, refuses formats that cannot play and applies the pool's budget. The last
 * test builds pools directly to see how a budget is chosen.
 */
#include "sound/Sound_Handle.h"
#include "sound/Sound_Sample.h"
#include "sound/Sound_Sample_Cache.h"
#include "sound/Sound_Sample_Pool.h"
#include "tests/sound/Sound_Test_Files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace sound_sample_cache_test {

namespace {

// Passed as the free memory, so that the limit alone decides the budget.
constexpr uint64_t PLENTY = std::numeric_limits<uint64_t>::max();

class Sample_Cache : public ::testing::Test {
 protected:
  void SetUp() override {
    // One second of sound: 2 channels of 2 bytes at 44,100 Hz make 176,400 bytes.
    data.Write("sounds/one.wav", Wav_Bytes(2, 44100, 16, 176400));
    data.Write("sounds/two.wav", Wav_Bytes(1, 22050, 16, 1000));
    data.Write("sounds/eight.wav", Wav_Bytes(1, 11025, 8, 11025));
    // The last argument is the format tag; 3 means IEEE float, so the file is well formed but not
    // PCM.
    data.Write("sounds/float.wav", Wav_Bytes(1, 44100, 32, 400, 3));
    data.Write("sounds/broken.wav", "RIFF\x04\0\0\0WAVX");
    data.Mount();
    cache.Create_Pool(Sound_Sample_Cache::POOL_LIMIT, PLENTY);
  }

  // Declared before cache and so destroyed after it: the file manager is deleted only once the
  // cache is gone.
  Sound_Data_Folder data;
  Sound_Sample_Cache cache;
};

TEST_F(Sample_Cache, OneNameIsOneHandleAndAnotherSpellingIsAnother) {
  Sound_Handle *const first = cache.Get_Handle("sounds\\one.wav");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.Get_Handle("sounds\\one.wav"), first);
  Sound_Handle *const other = cache.Get_Handle("Sounds\\One.wav");
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, first);
  EXPECT_NE(other->Sample(), first->Sample());
  // Ids count up from 0, one for each new sample; the repeated lookup above used none.
  EXPECT_EQ(first->Sample()->Id(), 0);
  EXPECT_EQ(other->Sample()->Id(), 1);
}

TEST_F(Sample_Cache, MissingFileGivesNullAndUsesNoId) {
  EXPECT_EQ(cache.Get_Handle("sounds\\none.wav"), nullptr);
  // A failed lookup leaves the counter alone, so the next file found still gets 0.
  EXPECT_EQ(cache.Next_Id(), 0);
  EXPECT_EQ(cache.Handle_Count(), 0u);
  ASSERT_NE(cache.Get_Handle("sounds\\two.wav"), nullptr);
  EXPECT_EQ(cache.Get_Handle("sounds\\two.wav")->Sample()->Id(), 0);
}

TEST_F(Sample_Cache, DataLoadsAtTheFirstPlayAndLastsAsLongAsItsBytes) {
  Sound_Handle &handle = *cache.Get_Handle("sounds\\one.wav");
  EXPECT_FALSE(handle.Is_Loaded());
  EXPECT_EQ(handle.Size(), 0u);
  ASSERT_TRUE(cache.Acquire(handle));
  EXPECT_TRUE(handle.Is_Loaded());
  EXPECT_EQ(handle.Size(), 176400u);
  EXPECT_FLOAT_EQ(handle.Duration(), 1000.0f);
  EXPECT_EQ(handle.Format().bitsPerSample, 16);
  EXPECT_EQ(handle.Format().averageBytesPerSecond, 176400u);
  ASSERT_TRUE(cache.Acquire(handle));
  ASSERT_TRUE(cache.Acquire(handle));
  // Each Acquire adds a use, while the pool counts the bytes once.
  EXPECT_EQ(handle.Sample()->Uses(), 3);
  EXPECT_EQ(cache.Pool()->Used(), 176400u);
}

// An 8-bit file keeps its sample size (taken as 16-bit it would play at
// double speed as noise); data other than 8- or 16-bit PCM never plays.
TEST_F(Sample_Cache, OnlyPlainPcmOfItsOwnSampleSizeIsPlayed) {
  Sound_Handle &eight = *cache.Get_Handle("sounds\\eight.wav");
  ASSERT_TRUE(cache.Acquire(eight));
  EXPECT_EQ(eight.Format().bitsPerSample, 8);
  EXPECT_FLOAT_EQ(eight.Duration(), 1000.0f);
  for (const char *name : {"sounds\\float.wav", "sounds\\broken.wav"}) {
    // A file that cannot play still gets a handle; the refusal comes from Acquire and leaves no
    // data behind.
    Sound_Handle *const refused = cache.Get_Handle(name);
    ASSERT_NE(refused, nullptr) << name;
    EXPECT_FALSE(cache.Acquire(*refused)) << name;
    EXPECT_FALSE(refused->Is_Loaded()) << name;
    EXPECT_EQ(refused->Data(), nullptr) << name;
  }
}

// 1000 data bytes against budgets on both sides of them: a sample of the
// budget's size is refused by an empty pool, one byte more of budget lets
// it in; one larger than the budget never fits.
TEST_F(Sample_Cache, ASampleOfTheWholeBudgetIsRefused) {
  struct Case {
    uint32_t budget;
    bool admitted;
  };
  for (const Case c : {Case{999, false}, Case{1000, false}, Case{1001, true}}) {
    // A new cache for each budget, so that its pool starts empty.
    Sound_Sample_Cache fresh;
    fresh.Create_Pool(c.budget, PLENTY);
    Sound_Handle &handle = *fresh.Get_Handle("sounds\\two.wav");
    EXPECT_EQ(fresh.Acquire(handle), c.admitted) << c.budget;
    EXPECT_EQ(handle.Is_Loaded(), c.admitted) << c.budget;
  }
}

TEST(Sample_Pool, BudgetIsTheSmallerOfLimitAndFreeMemory) {
  EXPECT_EQ(Sound_Sample_Pool(10485760, 4000000).Budget(), 4000000u);
  EXPECT_EQ(Sound_Sample_Pool(10485760, PLENTY).Budget(), 10485760u);
}

}  // namespace

}  // namespace sound_sample_cache_test
