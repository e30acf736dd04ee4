#pragma once

#include "sound/Wave_Format.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A RIFF WAVE file's bytes held in memory and parsed in place: the format,
// and where its "data" chunk lies. Both WAV readers stand on it.
class Wave_Memory_File {
 public:
  // Reads the whole file through the game's file manager; false when there
  // is no manager or the file does not open or read.
  bool Load(const std::string &fileName);
  // Takes the bytes of a file already in memory.
  void Take(std::vector<uint8_t> fileBytes);

  // Reads the outer "RIFF"/"WAVE" chunk and the "fmt " chunk inside it;
  // false on any malformed or truncated field.
  bool Read_Format(Wave_Format &format) const;
  // Finds the "data" chunk inside the RIFF chunk; false when there is none
  // or it runs past the end of the file (a truncated file).
  bool Find_Data(uint32_t &offset, uint32_t &size) const;

  std::span<const uint8_t> Bytes() const { return bytes; }

 private:
  std::vector<uint8_t> bytes;
};
