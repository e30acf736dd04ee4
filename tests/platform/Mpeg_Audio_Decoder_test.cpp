#include "platform/Mpeg_Audio_Decoder.h"
#include "tests/Test_Paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace mpeg_audio_decoder_test {

namespace {

std::vector<uint8_t> Fixture(const std::string &name) {
  std::ifstream in(std::string(QV_FIXTURES_DIR) + "/sound/" + name, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An MPEG-1 Layer II track written by FFmpeg's encoder: five frames of a
// 440 Hz tone, mono at 22,050 Hz.
TEST(Mpeg_Audio_Decoder, DecodesATrackOfAnotherEncoderWhole) {
  const std::vector<uint8_t> track = Fixture("ffmpeg_mono22050.mp2");
  ASSERT_FALSE(track.empty());
  platform::Mpeg_Audio_Decoder decoder;
  ASSERT_TRUE(decoder.Open(track)) << decoder.Error();
  EXPECT_EQ(decoder.Sample_Rate(), 22050u);
  EXPECT_EQ(decoder.Channels(), 1);
  std::vector<int16_t> out(1000);
  int64_t total = 0;
  int32_t peak = 0;
  for (int64_t got = decoder.Read(out); got > 0; got = decoder.Read(out)) {
    total += got;
    for (int64_t i = 0; i < got; ++i) {
      peak = std::max(peak, std::abs(static_cast<int32_t>(out[static_cast<size_t>(i)])));
    }
  }
  EXPECT_GE(total, 4 * 1152);
  EXPECT_LE(total, 6 * 1152);
  EXPECT_GT(peak, 5000);
  EXPECT_EQ(decoder.Read(out), 0);
}

TEST(Mpeg_Audio_Decoder, RefusesWhatIsNoMpegAudio) {
  std::vector<uint8_t> noise(4096);
  std::mt19937 random(7);
  for (uint8_t &byte : noise) {
    byte = static_cast<uint8_t>(random() & 0xFE);
  }
  // A good track behind one byte of junk: a decoder that searched for the
  // next sync would find one in almost anything.
  std::vector<uint8_t> shifted = Fixture("ffmpeg_mono22050.mp2");
  shifted.insert(shifted.begin(), 0);
  const std::vector<uint8_t> cases[] = {{}, Fixture("python_stereo16.wav"), noise, shifted};
  for (const std::vector<uint8_t> &bytes : cases) {
    platform::Mpeg_Audio_Decoder decoder;
    EXPECT_FALSE(decoder.Open(bytes)) << bytes.size();
    EXPECT_FALSE(decoder.Error().empty());
    std::vector<int16_t> out(16);
    EXPECT_EQ(decoder.Read(out), -1);
  }
}

// Every frame of a track keeps the first one's version, layer and sample
// rate: a second frame that changes one is no stream of one layout.
TEST(Mpeg_Audio_Decoder, RefusesATrackWhoseSecondFrameChangesVersionLayerOrRate) {
  const std::vector<uint8_t> track = Fixture("ffmpeg_mono22050.mp2");
  ASSERT_GT(track.size(), 8u);
  // The second frame: the first header's sync, version, layer and rate again.
  size_t second = 4;
  while (second + 3 < track.size() &&
         !(track[second] == 0xFF && track[second + 1] == track[1] && (track[second + 2] & 0x0C) == (track[2] & 0x0C))) {
    ++second;
  }
  ASSERT_LT(second + 3, track.size());
  struct Case {
    const char *what;
    size_t byte;
    uint8_t flip;
    bool opens;
  };
  const Case cases[] = {
      {"as written", 1, 0x00, true},
      {"another version", 1, 0x08, false},
      {"another layer", 1, 0x06, false},
      {"another sample rate", 2, 0x04, false},
  };
  for (const Case &c : cases) {
    std::vector<uint8_t> bytes = track;
    bytes[second + c.byte] ^= c.flip;
    platform::Mpeg_Audio_Decoder decoder;
    EXPECT_EQ(decoder.Open(bytes), c.opens) << c.what << ": " << decoder.Error();
  }
}

}  // namespace

}  // namespace mpeg_audio_decoder_test
