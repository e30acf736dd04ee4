#include "platform/Audio_Device.h"
#include "platform/Audio_Format.h"
#include "platform/Audio_Mixer.h"
#include "platform/Audio_Source.h"
#include "platform/Audio_Stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace audio_mixer_test {

namespace {

using platform::Audio_Device;
using platform::Audio_Format;

constexpr uint32_t RATE = Audio_Device::LOOPBACK_RATE;
constexpr float FAR_AWAY = std::numeric_limits<float>::max();

std::vector<uint8_t> Pcm16_Of(const std::vector<double> &values) {
  std::vector<uint8_t> bytes;
  for (const double value : values) {
    const auto sample = static_cast<int16_t>(std::lround(value * 32767.0));
    bytes.push_back(static_cast<uint8_t>(sample & 0xFF));
    bytes.push_back(static_cast<uint8_t>((sample >> 8) & 0xFF));
  }
  return bytes;
}

// frames of a steady half-scale level: what the mix gives is the gain.
std::vector<uint8_t> Steady(const size_t frames) { return Pcm16_Of(std::vector<double>(frames, 16384.0 / 32767.0)); }

std::vector<double> Tone(const double hertz, const uint32_t rate, const size_t frames) {
  std::vector<double> values(frames);
  for (size_t i = 0; i < frames; ++i) {
    values[i] = 0.5 * std::sin(2.0 * M_PI * hertz * static_cast<double>(i) / rate);
  }
  return values;
}

std::vector<int16_t> Render(Audio_Device &device, const size_t frames) {
  std::vector<int16_t> out(frames * 2);
  EXPECT_TRUE(device.Render(out));
  return out;
}

// The amplitude of one frequency in a channel of a stereo mix, full scale
// at 1.0.
double Amplitude(const std::vector<int16_t> &mix, const int channel, const double hertz) {
  const double w = 2.0 * M_PI * hertz / RATE;
  const double c = 2.0 * std::cos(w);
  double s1 = 0.0;
  double s2 = 0.0;
  const size_t frames = mix.size() / 2;
  for (size_t i = 0; i < frames; ++i) {
    const double s = mix[2 * i + channel] / 32768.0 + c * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return std::sqrt(s1 * s1 + s2 * s2 - c * s1 * s2) / (frames / 2.0);
}

void Listen_From_The_Origin_Along_Z(Audio_Device &device) {
  const float origin[3] = {0.0f, 0.0f, 0.0f};
  const float front[3] = {0.0f, 0.0f, 1.0f};
  const float top[3] = {0.0f, 1.0f, 0.0f};
  device.Set_Listener(origin, front, top);
}

TEST(Audio_Mixer, AVoiceIsHeardWithItsVolumeDistanceAndSide) {
  const float middle = std::sqrt(0.5f);
  const struct {
    const char *what;
    bool placed;
    float x, z;
    float maxDistance;
    int32_t volume;
    float left, right;
  } cases[] = {
      {"flat", false, 0, 0, FAR_AWAY, 0, middle, middle},
      {"flat at -20 dB", false, 0, 0, FAR_AWAY, -2000, 0.1f * middle, 0.1f * middle},
      {"flat at the bottom of the scale", false, 0, 0, FAR_AWAY, -10000, 0, 0},
      {"right", true, 10, 0, FAR_AWAY, 0, 0, 1},
      {"left", true, -10, 0, FAR_AWAY, 0, 1, 0},
      {"ahead", true, 0, 10, FAR_AWAY, 0, middle, middle},
      {"half right ahead", true, 10 * middle, 10 * middle, FAR_AWAY, 0, 0.38268f, 0.92388f},
      // Minimum distance 10 and rolloff 5: 10 / (10 + 5 * (d - 10)).
      {"inside the minimum distance", true, 0, 5, FAR_AWAY, 0, middle, middle},
      {"twice the minimum distance", true, 0, 20, FAR_AWAY, 0, middle / 6, middle / 6},
      {"four times", true, 0, 40, FAR_AWAY, 0, middle / 16, middle / 16},
      {"ten times", true, 0, 100, FAR_AWAY, 0, middle * 10 / 460, middle * 10 / 460},
      {"ten times, beyond a maximum of four", true, 0, 100, 40, 0, middle / 16, middle / 16},
      {"behind the listener", true, 0, -20, FAR_AWAY, 0, middle / 6, middle / 6},
  };
  for (const auto &c : cases) {
    Audio_Device device;
    ASSERT_TRUE(device.Open_Loopback());
    Listen_From_The_Origin_Along_Z(device);
    platform::Audio_Source source;
    ASSERT_TRUE(source.Create(Audio_Format{1, RATE, 16}, Steady(4096)));
    source.Set_Placed(c.placed);
    const float at[3] = {c.x, 0.0f, c.z};
    source.Set_Position(at);
    source.Set_Distances(10.0f, c.maxDistance, 5.0f);
    source.Set_Volume(c.volume);
    source.Play(true);
    const std::vector<int16_t> mix = Render(device, 1024);
    EXPECT_NEAR(mix[2000], 16384.0f * c.left, 1.0f) << c.what;
    EXPECT_NEAR(mix[2001], 16384.0f * c.right, 1.0f) << c.what;
  }
}

TEST(Audio_Mixer, AVolumeChangedWhilePlayingGlidesOverOneBlock) {
  Audio_Device device;
  ASSERT_TRUE(device.Open_Loopback());
  platform::Audio_Source source;
  ASSERT_TRUE(source.Create(Audio_Format{1, RATE, 16}, Steady(4096)));
  source.Play(true);
  Render(device, 1024);
  source.Set_Volume(-10000);
  const std::vector<int16_t> glide = Render(device, 512);
  // No click: the first frame is still near the old level, and the level
  // falls frame by frame to silence.
  EXPECT_GT(glide[0], 11500);
  for (size_t i = 2; i < glide.size(); i += 2) {
    EXPECT_LE(glide[i], glide[i - 2]) << "frame " << i / 2;
  }
  EXPECT_LT(glide[glide.size() - 2], 100);
  const std::vector<int16_t> after = Render(device, 512);
  EXPECT_EQ(*std::max_element(after.begin(), after.end()), 0);
}

// A tone of a sound at another rate than the mix: the tone is heard, and
// what resampling adds at another frequency (the image of upsampling, the
// folded tone of downsampling) stays well below it. A linear interpolation
// lets a 22,050 Hz effect's 10 kHz tone back in at 12,050 Hz only 3 dB down.
TEST(Audio_Mixer, SoundsAtOtherRatesAreResampledWithoutImagesOrFoldedTones) {
  const struct {
    uint32_t rate;
    double tone;
    double stray;
    double lowestTone;
    double highestStray;
  } cases[] = {
      {22050, 1000, 21050, 0.49, 0.0005},
      {22050, 5000, 17050, 0.49, 0.0005},
      {22050, 8000, 14050, 0.45, 0.0005},
      // Close to the effect's Nyquist frequency the tone is softened, and its
      // image stays 30 dB under it.
      {22050, 10000, 12050, 0.2, 0.01},
      {11025, 3000, 8025, 0.49, 0.0005},
      {96000, 5000, 0, 0.49, 0.0},
      // Tones the mix cannot hold are filtered out, not folded back.
      {96000, 30000, 14100, 0.0, 0.005},
      {96000, 23000, 21100, 0.0, 0.2},
  };
  for (const auto &c : cases) {
    Audio_Device device;
    ASSERT_TRUE(device.Open_Loopback());
    platform::Audio_Source source;
    ASSERT_TRUE(source.Create(Audio_Format{1, c.rate, 16}, Pcm16_Of(Tone(c.tone, c.rate, c.rate))));
    source.Play(true);
    Render(device, 4096);
    const std::vector<int16_t> mix = Render(device, 8820);
    // The voice is flat: each side holds half its power.
    const double heard = c.tone < RATE / 2.0 ? Amplitude(mix, 0, c.tone) / std::sqrt(0.5) : 0.0;
    const double stray = c.stray > 0 ? Amplitude(mix, 0, c.stray) / std::sqrt(0.5) : 0.0;
    EXPECT_GE(heard, c.lowestTone) << c.rate << " Hz, tone " << c.tone;
    EXPECT_LE(stray, c.highestStray) << c.rate << " Hz, tone " << c.tone;
  }
}

std::vector<int16_t> Stream_Of(const std::vector<double> &tone, const size_t pieces, const size_t frames) {
  Audio_Device device;
  EXPECT_TRUE(device.Open_Loopback());
  platform::Audio_Stream stream;
  EXPECT_TRUE(stream.Create(Audio_Format{1, 22050, 16}, static_cast<uint32_t>(pieces)));
  const size_t each = tone.size() / pieces;
  for (size_t i = 0; i < pieces; ++i) {
    EXPECT_TRUE(stream.Queue(Pcm16_Of(std::vector<double>(tone.begin() + i * each, tone.begin() + (i + 1) * each))));
  }
  stream.Play();
  std::vector<int16_t> mix = Render(device, frames / 2);
  // Half the output's frames are a quarter of the input's: the offset counts
  // the source's bytes from the first piece.
  EXPECT_EQ(stream.Queue_Byte_Offset(), frames / 4 * 2);
  const std::vector<int16_t> rest = Render(device, frames - frames / 2);
  mix.insert(mix.end(), rest.begin(), rest.end());
  EXPECT_FALSE(stream.Is_Playing());
  return mix;
}

TEST(Audio_Mixer, AResampledStreamPlaysItsPiecesAsOneSound) {
  const std::vector<double> tone = Tone(3000, 22050, 6615);
  // 6,615 frames at 22,050 Hz are 13,230 at the mix rate; the rest silence.
  const std::vector<int16_t> whole = Stream_Of(tone, 1, 14000);
  EXPECT_GT(*std::max_element(whole.begin(), whole.begin() + 26000), 10000);
  EXPECT_EQ(*std::max_element(whole.begin() + 26500, whole.end()), 0);
  EXPECT_EQ(Stream_Of(tone, 3, 14000), whole);
}

// A stream whose feeder came late has run dry: the pieces it played are
// taken back and filled again, and one queued meanwhile waits to be played.
TEST(Audio_Mixer, AStreamThatRanDryCountsOnlyThePiecesItPlayed) {
  Audio_Device device;
  ASSERT_TRUE(device.Open_Loopback());
  platform::Audio_Stream stream;
  ASSERT_TRUE(stream.Create(Audio_Format{1, RATE, 16}, 2));
  ASSERT_TRUE(stream.Queue(Steady(1000)));
  ASSERT_TRUE(stream.Queue(Steady(1000)));
  EXPECT_EQ(stream.Played_Pieces(), 0u);
  stream.Play();
  Render(device, 3000);
  EXPECT_FALSE(stream.Is_Playing());
  EXPECT_EQ(stream.Played_Pieces(), 2u);
  ASSERT_TRUE(stream.Take_Back_Piece());
  ASSERT_TRUE(stream.Queue(Steady(1000)));
  EXPECT_EQ(stream.Played_Pieces(), 1u);
  ASSERT_TRUE(stream.Take_Back_Piece());
  EXPECT_FALSE(stream.Take_Back_Piece());
  ASSERT_TRUE(stream.Queue(Steady(1000)));
  stream.Play();
  EXPECT_EQ(stream.Played_Pieces(), 0u);
  Render(device, 1500);
  EXPECT_EQ(stream.Played_Pieces(), 1u);
  EXPECT_TRUE(stream.Is_Playing());
}

TEST(Audio_Mixer, ASourceKeptPastItsDeviceTouchesNoLaterDevice) {
  platform::Audio_Source source;
  {
    Audio_Device first;
    ASSERT_TRUE(first.Open_Loopback());
    ASSERT_TRUE(source.Create(Audio_Format{1, RATE, 16}, Steady(4096)));
    source.Play(true);
  }
  EXPECT_FALSE(source.Is_Playing());
  Audio_Device second;
  ASSERT_TRUE(second.Open_Loopback());
  source.Play(true);
  source.Set_Volume(0);
  EXPECT_FALSE(source.Is_Playing());
  const std::vector<int16_t> mix = Render(second, 1024);
  EXPECT_EQ(*std::max_element(mix.begin(), mix.end()), 0);
  source.Release();
  // The released source takes a voice of the new device like any other.
  ASSERT_TRUE(source.Create(Audio_Format{1, RATE, 16}, Steady(4096)));
  source.Play(true);
  EXPECT_TRUE(source.Is_Playing());
}

TEST(Audio_Mixer, VoicesBeyondTheLimitAreRefusedUntilOneIsGiven) {
  Audio_Device device;
  ASSERT_TRUE(device.Open_Loopback());
  ASSERT_EQ(device.Voice_Limit(), platform::Audio_Mixer::VOICE_LIMIT);
  const std::vector<uint8_t> pcm = Steady(16);
  std::vector<std::unique_ptr<platform::Audio_Source>> sources;
  for (uint32_t i = 0; i < device.Voice_Limit(); ++i) {
    sources.push_back(std::make_unique<platform::Audio_Source>());
    ASSERT_TRUE(sources.back()->Create(Audio_Format{1, RATE, 16}, pcm)) << i;
  }
  platform::Audio_Source extra;
  EXPECT_FALSE(extra.Create(Audio_Format{1, RATE, 16}, pcm));
  platform::Audio_Stream stream;
  EXPECT_FALSE(stream.Create(Audio_Format{1, RATE, 16}, 2));
  sources.back()->Release();
  EXPECT_TRUE(extra.Create(Audio_Format{1, RATE, 16}, pcm));
}

// On a card the mix is fed to the system's mixer as it plays: a one-shot
// ends when its time has passed. Runs on OpenAL's null output when no card
// is chosen.
TEST(Audio_Mixer, OnACardTheMixGoesOnAsTheCardPlays) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  Audio_Device device;
  if (!device.Open("")) {
    GTEST_SKIP() << "no sound output opens";
  }
  EXPECT_TRUE(device.Is_Connected());
  EXPECT_FALSE(device.Is_Loopback());
  std::vector<int16_t> out(4);
  EXPECT_FALSE(device.Render(out)) << "only the loopback device renders to memory";
  platform::Audio_Source source;
  // A tenth of a second.
  ASSERT_TRUE(source.Create(Audio_Format{1, 22050, 16}, Steady(2205)));
  const auto start = std::chrono::steady_clock::now();
  source.Play(false);
  while (source.Is_Playing() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(source.Is_Playing());
  // The output mixes one period ahead of what it has played, so a source
  // ends up to a period before its sound is over; a mix done all at once
  // would end it at once.
  EXPECT_GE(took, std::chrono::milliseconds(50));
}

}  // namespace

}  // namespace audio_mixer_test
