/*
 * Checks how queued music is counted and limited while a loopback renderer plays it on demand. The
 * audio device has to be open before the output is, and sound moves on only through Advance, so
 * the counts in milliseconds are exact. Pieces of 100 ms let a count be read as a number of
 * pieces.
 */
#include "platform/Audio_Device.h"
#include "platform/Loopback_Renderer.h"
#include "sound/Audio_Stream_Music_Output.h"

#include <gtest/gtest.h>

#include <vector>

namespace audio_stream_music_output_test {

namespace {

TEST(Audio_Stream_Music_Output, QueuedMusicIsCountedUntilHeardAndTheQueueHasALimit) {
  Audio_Stream_Music_Output output;
  EXPECT_FALSE(output.Open(22050, 2)) << "no device open";
  platform::Audio_Device device;
  ASSERT_TRUE(device.Open_Loopback());
  platform::Loopback_Renderer renderer(device, nullptr);
  ASSERT_TRUE(output.Open(22050, 2));
  // 100 ms of stereo a piece.
  const std::vector<int16_t> piece(2 * 2205, 1000);
  EXPECT_FALSE(output.Queue(std::vector<int16_t>(3, 0))) << "half a frame";
  for (uint32_t i = 0; i < Audio_Stream_Music_Output::PIECES; ++i) {
    ASSERT_TRUE(output.Queue(piece)) << i;
  }
  EXPECT_FALSE(output.Queue(piece));
  EXPECT_EQ(output.Queued_Milliseconds(), 100u * Audio_Stream_Music_Output::PIECES);
  renderer.Advance(250);
  // 250 ms play out two pieces and half of the third, and a piece counts in full until its end, so
  // two are taken off, not two and a half.
  EXPECT_EQ(output.Queued_Milliseconds(), 100u * (Audio_Stream_Music_Output::PIECES - 2));
  EXPECT_TRUE(output.Queue(piece));
  output.Close();
  EXPECT_EQ(output.Queued_Milliseconds(), 0u);
  EXPECT_FALSE(output.Queue(piece));
}

TEST(Audio_Stream_Music_Output, ATrackThatRanDryPlaysOnWhenMoreComes) {
  platform::Audio_Device device;
  ASSERT_TRUE(device.Open_Loopback());
  platform::Loopback_Renderer renderer(device, nullptr);
  Audio_Stream_Music_Output output;
  ASSERT_TRUE(output.Open(44100, 1));
  const std::vector<int16_t> piece(4410, 8000);
  ASSERT_TRUE(output.Queue(piece));
  // This runs 200 ms past the only piece, so the open output has nothing left to play.
  renderer.Advance(300);
  EXPECT_EQ(output.Queued_Milliseconds(), 0u);
  ASSERT_TRUE(output.Queue(piece));
  renderer.Advance(50);
  EXPECT_EQ(output.Queued_Milliseconds(), 100u) << "the piece plays: still queued until its end";
  renderer.Advance(100);
  EXPECT_EQ(output.Queued_Milliseconds(), 0u);
}

}  // namespace

}  // namespace audio_stream_music_output_test
