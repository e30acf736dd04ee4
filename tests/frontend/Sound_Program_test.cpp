#include "Program_Run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace sound_program_test {

namespace {

// The loudest sample of a 16-bit PCM WAV file the program wrote, and its
// length in milliseconds; -1 when the file is no such WAV.
struct Mix {
  int32_t peak = -1;
  uint32_t milliseconds = 0;
};

uint32_t Le32(const std::string &bytes, const size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  }
  return value;
}

Mix Read_Mix(const std::string &bytes) {
  Mix mix;
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    return mix;
  }
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = Le32(bytes, at + 4);
    if (bytes.compare(at, 4, "data") == 0) {
      const size_t end = std::min(bytes.size(), at + 8 + size);
      mix.peak = 0;
      for (size_t i = at + 8; i + 1 < end; i += 2) {
        const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
        mix.peak = std::max(mix.peak, std::abs(int32_t{sample}));
      }
      mix.milliseconds = static_cast<uint32_t>((end - at - 8) / 4 * 1000 / 44100);
      return mix;
    }
    at += 8 + size + (size & 1);
  }
  return mix;
}

class Sound_Program : public Program_Run {
 protected:
  Mix Front_End_Mix(const char *wav) const {
    const Run_Result run = Run({"--frames", "90", "--wav", wav});
    EXPECT_EQ(0, run.status) << run.output;
    return Read_Mix(Read_File(In_Area(wav)));
  }
};

// No card is needed: the mix goes to the file as the front end runs, and
// the title music is in it unless the player switched music off.
TEST_F(Sound_Program, TheFrontEndsTitleMusicIsHeardUnlessMusicIsOff) {
  const Mix heard = Front_End_Mix("on.wav");
  EXPECT_GT(heard.milliseconds, 0u);
  EXPECT_GT(heard.peak, 1000);

  platform::Registry store = Settings();
  ASSERT_TRUE(store.Set_Dword("Software\\Pelmarsh\\Quellvane", "PlayMusic", 0));
  ASSERT_TRUE(store.Save());
  const Mix silent = Front_End_Mix("off.wav");
  EXPECT_GT(silent.milliseconds, 0u);
  // The mix is not dithered: silence is zeros.
  EXPECT_EQ(silent.peak, 0);
}

}  // namespace

}  // namespace sound_program_test
