/*
 * Serves the File interface from a byte vector, so tests can read, write and map contents without
 * a file on disk. Reads refuse a range past the end, while writes grow the vector to fit. The
 * fields are public so that a test can inspect or change the state directly.
 */
#pragma once

#include "core/File.h"

#include <cstring>
#include <vector>

// A File over bytes in memory, for feeding hand-made packs to the readers.
// It counts mappings so tests can tell whether anything was mapped.
class Memory_File : public File {
 public:
  explicit Memory_File(std::vector<uint8_t> bytes = {}, const File_Time time = 0, const wchar_t *const name = L"memory")
      : File(name, nullptr, true, true, false), bytes(std::move(bytes)), time(time) {}

  uint32_t Get_Size() override { return static_cast<uint32_t>(bytes.size()); }
  bool Get_Time(File_Time &out) override {
    out = time;
    return true;
  }
  void Set_Time(const File_Time newTime) override { time = newTime; }
  bool Set_Size(const uint32_t length) override {
    bytes.resize(length);
    return true;
  }
  bool Read(void *const destination, const uint32_t length, const uint32_t offset) override {
    // The sum is taken in 64 bits: offset 0xFFFFFFFF plus length 2 would wrap to 1 in 32 bits and
    // pass the check.
    if (static_cast<uint64_t>(offset) + length > bytes.size()) {
      return false;
    }
    // An empty vector may return a null data pointer, which memcpy must not get even for zero
    // bytes.
    if (length > 0) {
      std::memcpy(destination, bytes.data() + offset, length);
    }
    return true;
  }
  const uint8_t *Map(const uint32_t length, const uint32_t offset) override {
    ++maps;
    return File::Map(length, offset);
  }
  bool Write(const void *const source, const uint32_t length, uint32_t offset) override {
    if (failWrites) {
      return false;
    }
    if (offset == FILE_OFFSET_APPEND) {
      offset = Get_Size();
    }
    // Writing past the end fills the gap with zeros: 2 bytes at offset 10 of a 4-byte file make it
    // 12 long, with bytes 4 to 9 zero.
    if (static_cast<uint64_t>(offset) + length > bytes.size()) {
      bytes.resize(static_cast<size_t>(offset) + length);
    }
    if (length > 0) {
      std::memcpy(bytes.data() + offset, source, length);
    }
    return true;
  }
  bool Replace(const void *const source, const uint32_t length) override {
    // The source must lie outside bytes, as assign may not take a range from its own vector.
    bytes.assign(static_cast<const uint8_t *>(source), static_cast<const uint8_t *>(source) + length);
    return true;
  }

  std::vector<uint8_t> bytes;
  File_Time time;
  int maps = 0;
  bool failWrites = false;
};
