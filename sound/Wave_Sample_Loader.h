#pragma once

#include "sound/Wave_Format.h"

#include <cstdint>
#include <string>
#include <vector>

class Wave_Memory_File;

// Reads a whole WAV file's PCM data into memory, for a sample that is about
// to play.
class Wave_Sample_Loader {
 public:
  // Reads the file through the game's file manager; OK() tells whether the
  // whole data chunk was read.
  explicit Wave_Sample_Loader(const std::string &fileName);
  // The same over a file's bytes already in memory.
  Wave_Sample_Loader(const std::string &fileName, std::vector<uint8_t> fileBytes);

  bool OK() const { return ok; }
  // Valid when OK.
  const Wave_Format &Format() const { return format; }
  const uint8_t *Data() const { return data.data(); }
  uint32_t Size() const { return static_cast<uint32_t>(data.size()); }
  const std::string &Name() const { return name; }
  // Frees the data and the format; OK() turns false.
  void Close();

 private:
  void Read(Wave_Memory_File &file);

  bool ok = false;
  Wave_Format format;
  std::vector<uint8_t> data;
  std::string name;
};
