#pragma once

#include "sound/Wave_Format.h"
#include "sound/Wave_Memory_File.h"

#include <cstdint>
#include <span>
#include <string>

// Hands out a WAV file's PCM data in pieces, for the streaming buffer.
class Wave_File_Reader {
 public:
  // Opens the file through the game's file manager; false when it does not
  // open or is no valid WAV file. A failed Open leaves the reader closed.
  bool Open(const std::string &fileName);
  // The same over a file's bytes already in memory.
  bool Open_Bytes(std::vector<uint8_t> fileBytes);
  // Back to the first data byte; false when the reader is closed.
  bool Rewind();
  // Copies up to buffer.size() bytes of the data still to read into buffer;
  // count is how many (0 at the end). False, with count 0, when closed.
  bool Read(std::span<uint8_t> buffer, uint32_t &count);
  void Close();

  bool Is_Open() const { return open; }
  // Valid after a successful Open.
  const Wave_Format &Format() const { return format; }
  const std::string &Name() const { return name; }

 private:
  bool Parse();

  Wave_Memory_File file;
  Wave_Format format;
  std::string name;
  uint32_t dataOffset = 0;
  uint32_t dataSize = 0;
  // Bytes of the data chunk still to read.
  uint32_t remaining = 0;
  bool open = false;
};
