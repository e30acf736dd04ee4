#pragma once

#include "core/Vec3.h"
#include "v/Structures/Key_track.h"

#include <cstdint>
#include <span>
#include <vector>

class Model_file_reader;
class Model_file_writer;

// The animated normal codes of a mesh: one code a normal a key, in mesh
// normal order.
class Normal_track {
 public:
  // Reads the key table, the byte count per key and the keys. The byte count
  // must equal the remap's length; byte i belongs to normal remap[i] (the
  // mesh reader checks the entries against normalCount).
  bool Read(Model_file_reader &reader, bool thin, std::span<const uint32_t> remap, uint32_t normalCount);
  void Write(Model_file_writer &writer, std::span<const uint32_t> remap) const;

  // The first count normals at that time: blended between keys (not
  // renormalised) when interpolate is set, else the start key's.
  void Decode(Vec3<float> *out, uint32_t count, uint32_t time, bool loop, bool interpolate) const;

  Key_track keys;
  uint32_t bytesPerKey = 0;
  std::vector<std::vector<uint8_t>> codes;
};
