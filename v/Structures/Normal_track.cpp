/*
 * Stores animated normals as one byte code per normal and key, and turns them into vectors through
 * the normal palette. Reading spreads each key's codes through a remap table and writing gathers
 * them back through it, so both need the same table.
 */
#include "v/Structures/Normal_track.h"

#include "core/Normal_Palette.h"
#include "v/Structures/Model_file_reader.h"
#include "v/Structures/Model_file_writer.h"

#include <algorithm>

bool Normal_track::Read(Model_file_reader &reader, const bool thin, const std::span<const uint32_t> remap,
                        const uint32_t normalCount) {
  std::vector<bool> kept;
  if (!keys.Read_Times(reader, thin, kept)) {
    return false;
  }
  bytesPerKey = reader.U32();
  // The size is confirmed for all keys, dropped ones included, before any is allocated.
  if (reader.Failed() || bytesPerKey != remap.size() || !reader.Holds(bytesPerKey, kept.size())) {
    return false;
  }
  for (const bool keep : kept) {
    if (!keep) {
      // A dropped key still occupies its bytes in the file.
      reader.Skip(bytesPerKey, 1);
      continue;
    }
    std::vector<uint8_t> &key = codes.emplace_back(normalCount, 0);
    for (uint32_t i = 0; i < bytesPerKey; ++i) {
      // Each remap entry must be below normalCount; normals that no entry names keep code 0.
      key[remap[i]] = reader.U8();
    }
  }
  return !reader.Failed();
}

void Normal_track::Write(Model_file_writer &writer, const std::span<const uint32_t> remap) const {
  keys.Write_Times(writer);
  writer.U32(static_cast<uint32_t>(remap.size()));
  for (const std::vector<uint8_t> &key : codes) {
    for (const uint32_t normal : remap) {
      writer.U8(key[normal]);
    }
  }
}

void Normal_track::Decode(Vec3<float> *const out, uint32_t count, const uint32_t time, const bool loop,
                          const bool interpolate) const {
  if (codes.empty()) {
    return;
  }
  const Key_segment segment = keys.Find_Segment(time, loop);
  const std::vector<uint8_t> &start = codes[segment.start];
  count = std::min(count, static_cast<uint32_t>(start.size()));
  if (!segment.hasSegment || !interpolate) {
    for (uint32_t i = 0; i < count; ++i) {
      out[i] = Normal_Palette[start[i]];
    }
    return;
  }
  const std::vector<uint8_t> &next = codes[segment.next];
  const float f = segment.fraction;
  for (uint32_t i = 0; i < count; ++i) {
    const Vec3<float> &a = Normal_Palette[start[i]];
    const Vec3<float> &b = Normal_Palette[next[i]];
    // The blend isn't brought back to unit length: halfway between two perpendicular normals it is
    // about 0.71 long.
    out[i] = {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
  }
}
