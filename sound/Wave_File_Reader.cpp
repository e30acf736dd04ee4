/*
 * Serves the data chunk of one WAV file held in memory piece by piece: opening parses the headers
 * once, and a single count of bytes left then drives both reading and rewinding.
 */
#include "sound/Wave_File_Reader.h"

#include <algorithm>
#include <cstring>

bool Wave_File_Reader::Open(const std::string &fileName) {
  Close();
  name = fileName;
  return file.Load(fileName) && Parse();
}

bool Wave_File_Reader::Open_Bytes(std::vector<uint8_t> fileBytes) {
  Close();
  file.Take(std::move(fileBytes));
  return Parse();
}

bool Wave_File_Reader::Parse() {
  open = file.Read_Format(format) && file.Find_Data(dataOffset, dataSize);
  if (!open) {
    Close();
    return false;
  }
  remaining = dataSize;
  return true;
}

bool Wave_File_Reader::Rewind() {
  if (!open) {
    return false;
  }
  remaining = dataSize;
  return true;
}

bool Wave_File_Reader::Read(const std::span<uint8_t> buffer, uint32_t &count) {
  count = 0;
  if (!open) {
    return false;
  }
  count = static_cast<uint32_t>(std::min<uint64_t>(buffer.size(), remaining));
  // The read position is derived, not stored: with dataSize 100 and remaining 30, copying starts
  // 70 bytes past dataOffset.
  std::memcpy(buffer.data(), file.Bytes().data() + dataOffset + (dataSize - remaining), count);
  remaining -= count;
  return true;
}

void Wave_File_Reader::Close() {
  open = false;
  file.Take({});
  format = Wave_Format{};
  dataOffset = 0;
  dataSize = 0;
  remaining = 0;
}
