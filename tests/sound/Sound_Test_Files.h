#pragma once

#include "core/Game_file_manager.h"
#include "tests/core/Temp_Directory.h"
#include "tests/sound/Wave_Bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Sound files written into a mounted data folder of the test's own.

// A RIFF WAVE file with a 16-byte "fmt " chunk and dataBytes of a rising
// pattern (never all zero).
inline std::string Wav_Bytes(const uint16_t channels, const uint32_t rate, const uint16_t bits,
                             const uint32_t dataBytes, const uint16_t tag = 1) {
  using wave_bytes::Put_U16;
  using wave_bytes::Put_U32;
  const uint16_t blockAlign = static_cast<uint16_t>(channels * bits / 8);
  std::string fmt;
  Put_U16(fmt, tag);
  Put_U16(fmt, channels);
  Put_U32(fmt, rate);
  Put_U32(fmt, rate * blockAlign);
  Put_U16(fmt, blockAlign);
  Put_U16(fmt, bits);
  std::string body = "WAVEfmt ";
  Put_U32(body, static_cast<uint32_t>(fmt.size()));
  body += fmt;
  body += "data";
  Put_U32(body, dataBytes);
  for (uint32_t i = 0; i < dataBytes; ++i) {
    body += static_cast<char>((i * 7 + 1) & 0xFF);
  }
  std::string out = "RIFF";
  Put_U32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

// MPEG-1 Layer II at 44,100 Hz, 128 kbit/s, stereo: frames that allocate
// no bits to any subband, which decode to silence (1152 samples each).
inline std::string Silent_Mp2_Bytes(const int frames) {
  constexpr int FRAME_BYTES = 144 * 128000 / 44100;
  std::string frame(FRAME_BYTES, '\0');
  frame[0] = static_cast<char>(0xFF);
  frame[1] = static_cast<char>(0xFD);  // MPEG-1, Layer II, no CRC
  frame[2] = static_cast<char>(0x80);  // 128 kbit/s, 44,100 Hz, no padding
  frame[3] = static_cast<char>(0x00);  // stereo
  std::string out;
  for (int i = 0; i < frames; ++i) {
    out += frame;
  }
  return out;
}

// A data folder for the test's life; files go below "data.pmp" and are
// written before Mount, since the file manager keeps the listings it read.
class Sound_Data_Folder {
 public:
  Sound_Data_Folder() { root.Write("data.pmp/readme.txt", "sound test data\n"); }
  ~Sound_Data_Folder() {
    if (mounted) {
      Delete_Game_File_Manager();
    }
  }
  void Mount() {
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    mounted = true;
  }
  Sound_Data_Folder(const Sound_Data_Folder &) = delete;
  Sound_Data_Folder &operator=(const Sound_Data_Folder &) = delete;

  // name is the game's relative name with '/' between folders.
  void Write(const std::string &name, const std::string &bytes) const { root.Write("data.pmp/" + name, bytes); }

 private:
  Temp_Directory root;
  bool mounted = false;
};
