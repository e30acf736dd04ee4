#include "sound/Wave_Memory_File.h"

#include "core/Game_File_Bytes.h"

#include <cstring>

namespace {

// A chunk: a four-letter id, a 32-bit little-endian size, the data, and a pad
// byte when the size is odd.
constexpr uint64_t CHUNK_HEADER_BYTES = 8;
// The common fields of "fmt " every format has.
constexpr uint32_t FORMAT_COMMON_BYTES = 16;
// The outer chunk's form type follows its header.
constexpr uint64_t FORM_TYPE_BYTES = 4;

uint16_t Wave_U16(std::span<const uint8_t> bytes, const uint64_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t Wave_U32(std::span<const uint8_t> bytes, const uint64_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

bool Is_Id(std::span<const uint8_t> bytes, const uint64_t at, const char *id) {
  return std::memcmp(bytes.data() + at, id, 4) == 0;
}

// The end of the RIFF chunk's data within the file, or 0 when the file does
// not begin with a RIFF chunk of form "WAVE".
uint64_t Riff_End(std::span<const uint8_t> bytes) {
  if (bytes.size() < CHUNK_HEADER_BYTES + FORM_TYPE_BYTES || !Is_Id(bytes, 0, "RIFF") || !Is_Id(bytes, 8, "WAVE")) {
    return 0;
  }
  return std::min<uint64_t>(CHUNK_HEADER_BYTES + Wave_U32(bytes, 4), bytes.size());
}

// Finds the chunk with id among the RIFF chunk's children: the offset of its
// data and its declared size.
bool Find_Chunk(std::span<const uint8_t> bytes, const char *id, uint64_t &offset, uint32_t &size) {
  const uint64_t end = Riff_End(bytes);
  uint64_t at = CHUNK_HEADER_BYTES + FORM_TYPE_BYTES;
  while (end != 0 && at + CHUNK_HEADER_BYTES <= end) {
    const uint32_t chunkSize = Wave_U32(bytes, at + 4);
    if (Is_Id(bytes, at, id)) {
      offset = at + CHUNK_HEADER_BYTES;
      size = chunkSize;
      return true;
    }
    at += CHUNK_HEADER_BYTES + chunkSize + (chunkSize & 1u);
  }
  return false;
}

}  // namespace

bool Wave_Memory_File::Load(const std::string &fileName) { return Read_Game_File_Bytes(fileName, bytes); }

void Wave_Memory_File::Take(std::vector<uint8_t> fileBytes) { bytes = std::move(fileBytes); }

bool Wave_Memory_File::Read_Format(Wave_Format &format) const {
  uint64_t at = 0;
  uint32_t size = 0;
  if (!Find_Chunk(bytes, "fmt ", at, size) || size < FORMAT_COMMON_BYTES) {
    return false;
  }
  // Every field read must lie inside both the chunk and the file.
  const uint64_t end = std::min<uint64_t>(at + size, bytes.size());
  if (at + FORMAT_COMMON_BYTES > end) {
    return false;
  }
  Wave_Format read;
  read.formatTag = Wave_U16(bytes, at);
  read.channels = Wave_U16(bytes, at + 2);
  read.samplesPerSec = Wave_U32(bytes, at + 4);
  read.avgBytesPerSec = Wave_U32(bytes, at + 8);
  read.blockAlign = Wave_U16(bytes, at + 12);
  read.bitsPerSample = Wave_U16(bytes, at + 14);
  if (read.formatTag != Wave_Format::WAVE_FORMAT_PCM) {
    const uint64_t extraAt = at + FORMAT_COMMON_BYTES + 2;
    if (extraAt > end) {
      return false;
    }
    read.extraSize = Wave_U16(bytes, extraAt - 2);
    if (extraAt + read.extraSize > end) {
      return false;
    }
    read.extra.assign(bytes.begin() + static_cast<ptrdiff_t>(extraAt),
                      bytes.begin() + static_cast<ptrdiff_t>(extraAt + read.extraSize));
  }
  format = std::move(read);
  return true;
}

bool Wave_Memory_File::Find_Data(uint32_t &offset, uint32_t &size) const {
  uint64_t at = 0;
  uint32_t declared = 0;
  if (!Find_Chunk(bytes, "data", at, declared) || at + declared > bytes.size()) {
    return false;
  }
  offset = static_cast<uint32_t>(at);
  size = declared;
  return true;
}
