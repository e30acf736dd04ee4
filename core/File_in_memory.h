#pragma once

#include "core/File.h"

#include <cstdint>
#include <string>
#include <vector>

// A file that lives in memory only: bytes that arrived from a peer, read
// through the same readers as a file, or text written to be sent, with no
// file in any folder standing in for it.
class File_in_memory : public File {
 public:
  File_in_memory(const std::wstring &name, std::vector<uint8_t> bytes);

  uint32_t Get_Size() override { return static_cast<uint32_t>(bytes.size()); }
  bool Read(void *destination, uint32_t length, uint32_t offset) override;
  // FILE_OFFSET_APPEND appends; another offset overwrites from there.
  bool Write(const void *source, uint32_t length, uint32_t offset) override;
  bool Replace(const void *source, uint32_t length) override;

  const std::vector<uint8_t> &Bytes() const { return bytes; }

 private:
  std::vector<uint8_t> bytes;
};
