/*
 * Plays generated square waves through a loopback device and checks the 16-bit stereo mix that
 * Render hands back, so no sound card is needed. A test opens its device first, then creates a
 * source or stream, starts it and pulls frames; playback time moves on only as frames are
 * rendered. The 22050 Hz sounds are mixed at 44100 Hz, so one source frame spans two output
 * frames. Other tests check the float to 16-bit conversion, the volume scale and the WAV file
 * written from the mix.
 */
#include "platform/Audio_Device.h"
#include "platform/Audio_Format.h"
#include "platform/Audio_Source.h"
#include "platform/Audio_Stream.h"
#include "platform/Loopback_Renderer.h"
#include "platform/Wav_File_Writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace audio_loopback_test {

namespace {

using platform::Audio_Device;
using platform::Audio_Format;

constexpr Audio_Format MONO16{1, 22050, 16};

// A square wave of 16-bit mono samples at full scale.
std::vector<uint8_t> Square(const size_t samples) {
  // The level flips every 25 samples, so one period is 50 samples, or 441 Hz at 22050 Hz. Each
  // sample goes in low byte first.
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < samples; ++i) {
    const int16_t value = (i / 25) % 2 == 0 ? 20000 : -20000;
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
  }
  return bytes;
}

int32_t Peak(const std::vector<int16_t> &samples) {
  int32_t peak = 0;
  for (const int16_t sample : samples) {
    // Widened before abs, because -32768 has no positive counterpart in 16 bits. An empty mix has
    // a peak of 0.
    peak = std::max(peak, std::abs(static_cast<int32_t>(sample)));
  }
  return peak;
}

// Two samples per frame, left then right. EXPECT is used since gtest's ASSERT macros need a
// function returning void.
std::vector<int16_t> Render(Audio_Device &device, const size_t frames) {
  std::vector<int16_t> out(frames * 2);
  EXPECT_TRUE(device.Render(out));
  return out;
}

TEST(Audio_Loopback, ASourceIsHeardAtFullVolumeAndSilentAtTheBottomOfTheScale) {
  Audio_Device device;
  ASSERT_TRUE(device.Open_Loopback());
  EXPECT_TRUE(device.Is_Connected());
  EXPECT_GT(device.Voice_Limit(), 8u);
  platform::Audio_Source source;
  ASSERT_TRUE(source.Create(MONO16, Square(2205)));
  ASSERT_TRUE(source.Play(true));
  EXPECT_GT(Peak(Render(device, 4410)), 5000);

  source.Set_Volume(-10000);
  // Discarded: a volume change while playing glides down instead of jumping, so this stretch still
  // holds sound. Only the next one must be all zeros.
  Render(device, 4410);
  // No dither: silence comes out as zeros.
  EXPECT_EQ(Peak(Render(device, 4410)), 0);
  EXPECT_TRUE(source.Is_Looping());
}

TEST(Audio_Loopback, AOneShotSourceStopsAtTheEndOfItsSample) {
  Audio_Device device;
  ASSERT_TRUE(device.Open_Loopback());
  platform::Audio_Source source;
  // 0.1 s of sound.
  ASSERT_TRUE(source.Create(MONO16, Square(2205)));
  source.Play(false);
  // 2205 frames at 44100 Hz are 0.05 s, half of the sound. The next 4410 bring the total to 0.15
  // s, past its end.
  Render(device, 2205);
  EXPECT_TRUE(source.Is_Playing());
  Render(device, 4410);
  EXPECT_FALSE(source.Is_Playing());
}

TEST(Audio_Loopback, RefusesWhatTheMixerCannotPlay) {
  platform::Audio_Source source;
  EXPECT_FALSE(source.Create(MONO16, Square(10))) << "no device open";
  Audio_Device device;
  ASSERT_TRUE(device.Open_Loopback());
  // Square(30) is 60 bytes, which makes whole blocks both for three 16-bit channels (10 of 6
  // bytes) and for 24-bit mono (20 of 3 bytes). The refusal therefore comes from the format, not
  // from the length.
  EXPECT_FALSE(source.Create(Audio_Format{3, 22050, 16}, Square(30)));
  EXPECT_FALSE(source.Create(Audio_Format{1, 22050, 24}, Square(30)));
  EXPECT_FALSE(source.Create(MONO16, std::vector<uint8_t>(1))) << "less than one block";
  // No Create has succeeded, so there is nothing to play.
  EXPECT_FALSE(source.Play(false));

  Audio_Device second;
  EXPECT_FALSE(second.Open_Loopback()) << "one device at a time";
  // Three samples are one and a half stereo frames.
  std::vector<int16_t> odd(3);
  EXPECT_FALSE(device.Render(odd));
}

// The same wave at half of full scale in each layout: the 8-bit and 16-bit
// forms hold exactly the same values, so they must mix to the same output.
std::vector<uint8_t> Half_Scale_Wave(const Audio_Format &format, const size_t frames, const bool rightSilent) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < frames; ++i) {
    const bool high = (i / 25) % 2 == 0;
    for (uint16_t channel = 0; channel < format.channels; ++channel) {
      const bool silent = rightSilent && channel == 1;
      if (format.bitsPerSample == 8) {
        // 8-bit samples are unsigned around 128: 192 is 64 above it, and 64 * 256 gives the 16384
        // of the 16-bit form; 64 is as far below.
        bytes.push_back(silent ? 128 : high ? 192 : 64);
      } else {
        const int16_t value = silent ? 0 : high ? 16384 : -16384;
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
      }
    }
  }
  return bytes;
}

// Each call has its own device, gone on return, since only one may be open at a time. The 2205
// output frames use about half of the wave, so the loop point is not reached.
std::vector<int16_t> Mix_Of(const Audio_Format &format, const bool rightSilent) {
  Audio_Device device;
  EXPECT_TRUE(device.Open_Loopback());
  platform::Audio_Source source;
  EXPECT_TRUE(source.Create(format, Half_Scale_Wave(format, 2205, rightSilent)));
  source.Play(true);
  return Render(device, 2205);
}

TEST(Audio_Loopback, EightAndSixteenBitSamplesOfTheSameWaveMixAlike) {
  for (const uint16_t channels : {1, 2}) {
    const std::vector<int16_t> eight = Mix_Of(Audio_Format{channels, 22050, 8}, false);
    EXPECT_GT(Peak(eight), 5000) << channels << " channels";
    EXPECT_EQ(eight, Mix_Of(Audio_Format{channels, 22050, 16}, false)) << channels << " channels";
  }
  for (const uint16_t bits : {8, 16}) {
    const std::vector<int16_t> mix = Mix_Of(Audio_Format{2, 22050, bits}, true);
    int32_t left = 0;
    int32_t right = 0;
    // Even places hold the left channel, odd ones the right.
    for (size_t i = 0; i < mix.size(); i += 2) {
      left = std::max(left, std::abs(static_cast<int32_t>(mix[i])));
      right = std::max(right, std::abs(static_cast<int32_t>(mix[i + 1])));
    }
    EXPECT_GT(left, 2 * right) << bits << " bits: the left channel stays on the left";
  }
}

TEST(Audio_Loopback, TheFloatMixBecomesSixteenBitsRoundedAndClamped) {
  constexpr float STEP = 1.0f / 32768.0f;
  // One step is 1/32768, so 1.0 would be 32768, one past the largest 16-bit value, and clamps to
  // 32767, while -1.0 is exactly -32768. Infinities clamp by sign, and NaN is expected at the
  // bottom.
  const struct {
    float mix;
    int16_t pcm;
  } cases[] = {
      {0.0f, 0},
      {0.4f * STEP, 0},
      {0.6f * STEP, 1},
      {0.5f * STEP, 0},  // halves go to the even step
      {1.5f * STEP, 2},
      {-0.6f * STEP, -1},
      {-1.5f * STEP, -2},
      {32767.0f * STEP, 32767},
      {1.0f, 32767},
      {32767.5f * STEP, 32767},
      {2.0f, 32767},
      {1e30f, 32767},
      {std::numeric_limits<float>::infinity(), 32767},
      {-1.0f, -32768},
      {-32769.0f * STEP, -32768},
      {-1e30f, -32768},
      {-std::numeric_limits<float>::infinity(), -32768},
      {std::numeric_limits<float>::quiet_NaN(), -32768},
  };
  std::vector<float> mix;
  for (const auto &c : cases) {
    mix.push_back(c.mix);
  }
  // One more place than the mix: it is left as it was.
  std::vector<int16_t> pcm(mix.size() + 1, 7);
  platform::Pcm16_Of_Mix(mix, pcm);
  for (size_t i = 0; i < mix.size(); ++i) {
    EXPECT_EQ(pcm[i], cases[i].pcm) << "mix " << cases[i].mix;
  }
  EXPECT_EQ(pcm.back(), 7);
}

// Volumes are hundredths of a decibel: -2000 is -20 dB, a gain of 0.1. By that formula -10000
// would still give 0.00001, so exact zero is a special case at the bottom; above 0 the gain stays
// at 1.
TEST(Audio_Loopback, VolumesRunFromSilentToFull) {
  EXPECT_EQ(platform::Gain_Of_Volume(-10000), 0.0f);
  EXPECT_GT(platform::Gain_Of_Volume(-9999), 0.0f);
  EXPECT_NEAR(platform::Gain_Of_Volume(-2000), 0.1f, 1e-6);
  EXPECT_EQ(platform::Gain_Of_Volume(0), 1.0f);
  EXPECT_EQ(platform::Gain_Of_Volume(1), 1.0f);
}

TEST(Audio_Loopback, AStreamTellsWhichPiecesHaveBeenPlayed) {
  Audio_Device device;
  ASSERT_TRUE(device.Open_Loopback());
  platform::Audio_Stream stream;
  ASSERT_TRUE(stream.Create(MONO16, 2));
  // Two pieces of 0.1 s each; a third does not fit.
  ASSERT_TRUE(stream.Queue(Square(2205)));
  ASSERT_TRUE(stream.Queue(Square(2205)));
  EXPECT_FALSE(stream.Queue(Square(2205)));
  ASSERT_TRUE(stream.Play());
  // 6615 frames are 0.15 s: the first piece is over and the second half played, so just one can be
  // taken back. The same again passes the end at 0.2 s.
  Render(device, 6615);
  EXPECT_EQ(stream.Played_Pieces(), 1u);
  EXPECT_TRUE(stream.Is_Playing());
  ASSERT_TRUE(stream.Take_Back_Piece());
  EXPECT_FALSE(stream.Take_Back_Piece());
  EXPECT_EQ(stream.Queued_Pieces(), 1u);
  Render(device, 6615);
  EXPECT_FALSE(stream.Is_Playing()) << "ran dry";
  stream.Clear_Queue();
  EXPECT_EQ(stream.Queued_Pieces(), 0u);
  EXPECT_TRUE(stream.Queue(Square(100)));
}

TEST(Audio_Loopback, TheRendererWritesTheFramesOfTheTimeItWasAdvanced) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "qv-loopback-test.wav";
  {
    Audio_Device device;
    ASSERT_TRUE(device.Open_Loopback());
    platform::Wav_File_Writer writer;
    ASSERT_TRUE(writer.Open(path.string(), 2, Audio_Device::LOOPBACK_RATE));
    platform::Loopback_Renderer renderer(device, &writer);
    // 40 ms is 1764 frames; 25 of them a second.
    for (int i = 0; i < 25; ++i) {
      renderer.Advance(40);
    }
    // 1 ms is 44.1 frames, of which 44 are written. The 44144 frames then last 1000.99 ms, which
    // fits the 1000 whole milliseconds expected below.
    renderer.Advance(1);
    EXPECT_EQ(renderer.Elapsed_Ms(), 1000u);
    ASSERT_TRUE(writer.Close());
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Removed before the checks, so a failed ASSERT leaves no file behind.
  std::filesystem::remove(path);
  // A 44-byte header, then 4 bytes for each stereo frame.
  ASSERT_EQ(bytes.size(), 44u + (44100u + 44u) * 4u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  // The data size is little-endian at byte 40. The top byte is cast first, as shifting it by 24 as
  // a signed int could overflow.
  const uint32_t dataSize = bytes[40] | bytes[41] << 8 | bytes[42] << 16 | static_cast<uint32_t>(bytes[43]) << 24;
  EXPECT_EQ(dataSize, (44100u + 44u) * 4u);
}

TEST(Audio_Loopback, AWriterThatCannotCreateItsFileSaysWhy) {
  platform::Wav_File_Writer writer;
  EXPECT_FALSE(writer.Open("/nonexistent-folder/x.wav", 2, 44100));
  EXPECT_NE(writer.Error().find("nonexistent-folder"), std::string::npos);
}

}  // namespace

}  // namespace audio_loopback_test
