/*
 * Builds pack files in memory for the tests. A test adds blobs, which append their bytes to data
 * and return an index, and fills root with entries that refer to these indices. Build then appends
 * the directory and fills in the header last, when the directory's offset and size are known.
 * Nothing is validated, so an image can also describe a pack that has to be refused.
 */
#pragma once

#include "platform/Byte_Reader.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Lays out pack files byte by byte as the format defines them, independently
// of the reader and writer under test: a 56-byte header, blob bytes, then the
// directory (blob table, then the tree).
struct Pack_Image_Blob {
  uint32_t start;
  uint32_t end;
  uint32_t size;
  uint32_t crc;
  uint32_t method;
};

struct Pack_Image_Directory {
  struct Entry {
    uint32_t blob;
    uint64_t time;
    std::u16string name;
  };
  std::vector<Entry> files;
  std::vector<std::pair<std::u16string, Pack_Image_Directory>> subdirectories;
};

// 45 characters and a terminating NUL, which is not part of the header.
inline const char PACK_IMAGE_SIGNATURE[] = "PAK File 2.01 (c) Pelmarsh Interactive Works ";

inline void Pack_Image_Put_U32(std::vector<uint8_t> &out, const uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<uint8_t>(value >> shift));
  }
}

// The little-endian word at offset; 0 when it runs past the end.
inline uint32_t Pack_Image_U32_At(const std::vector<uint8_t> &bytes, const size_t offset) {
  platform::Byte_Reader field(bytes);
  field.Skip(offset);
  return field.Read_U32();
}

inline void Pack_Image_Put_Name(std::vector<uint8_t> &out, const std::u16string &name) {
  // One byte holds the length, so names must not exceed 255 units: 256 would be written as 0, with
  // 512 bytes following.
  out.push_back(static_cast<uint8_t>(name.size()));
  for (const char16_t unit : name) {
    out.push_back(static_cast<uint8_t>(unit));
    out.push_back(static_cast<uint8_t>(unit >> 8));
  }
}

inline void Pack_Image_Put_Level(std::vector<uint8_t> &out, const Pack_Image_Directory &level) {
  Pack_Image_Put_U32(out, static_cast<uint32_t>(level.files.size()));
  for (const Pack_Image_Directory::Entry &file : level.files) {
    Pack_Image_Put_U32(out, file.blob);
    Pack_Image_Put_U32(out, static_cast<uint32_t>(file.time));
    Pack_Image_Put_U32(out, static_cast<uint32_t>(file.time >> 32));
    Pack_Image_Put_Name(out, file.name);
  }
  Pack_Image_Put_U32(out, static_cast<uint32_t>(level.subdirectories.size()));
  for (const auto &[name, child] : level.subdirectories) {
    Pack_Image_Put_Name(out, name);
    // Depth first: the whole content of a subdirectory follows its name, ahead of the next
    // sibling's name.
    Pack_Image_Put_Level(out, child);
  }
}

class Pack_Image {
 public:
  // Appends stored bytes after what is there and records a blob over them.
  uint32_t Add_Blob(const std::vector<uint8_t> &stored, const uint32_t size, const uint32_t crc,
                    const uint32_t method) {
    const uint32_t start = static_cast<uint32_t>(data.size());
    data.insert(data.end(), stored.begin(), stored.end());
    blobs.push_back({start, static_cast<uint32_t>(data.size()), size, crc, method});
    return static_cast<uint32_t>(blobs.size() - 1);
  }
  uint32_t Add_Empty_Blob() {
    // All ones in start and end mark a blob without an extent; nothing is added to data.
    blobs.push_back({0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 2});
    return static_cast<uint32_t>(blobs.size() - 1);
  }

  std::vector<uint8_t> Directory_Bytes() const {
    std::vector<uint8_t> out;
    Pack_Image_Put_U32(out, static_cast<uint32_t>(blobs.size()));
    for (const Pack_Image_Blob &blob : blobs) {
      // This order makes up the 20-byte record, and Blob_Field in the malformed pack tests counts
      // fields by it.
      for (const uint32_t field : {blob.start, blob.end, blob.size, blob.crc, blob.method}) {
        Pack_Image_Put_U32(out, field);
      }
    }
    Pack_Image_Put_Level(out, root);
    return out;
  }

  // The whole file: header, blob bytes, directory.
  std::vector<uint8_t> Build() const {
    // Works on a copy, so an image can be built, changed and built again.
    std::vector<uint8_t> out = data;
    const std::vector<uint8_t> directory = Directory_Bytes();
    const uint32_t offset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    std::memcpy(out.data(), PACK_IMAGE_SIGNATURE, 45);
    std::vector<uint8_t> fields;
    Pack_Image_Put_U32(fields, offset);
    Pack_Image_Put_U32(fields, static_cast<uint32_t>(directory.size()));
    std::memcpy(out.data() + 48, fields.data(), 8);
    return out;
  }

  // Starts with the zeroed header, so that positions in data are file offsets; the first blob
  // starts at 56.
  std::vector<uint8_t> data = std::vector<uint8_t>(56, 0);
  std::vector<Pack_Image_Blob> blobs;
  Pack_Image_Directory root;
};
