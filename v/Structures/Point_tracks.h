#pragma once

#include "core/Sphere.h"
#include "core/Vec3.h"
#include "v/Structures/Key_track.h"
#include "v/Structures/Packed_coordinates.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class Model_file_reader;
class Model_file_writer;

// One axis of the animated points: a key table and one packed record a key.
struct Coordinate_track {
  Key_track keys;
  std::vector<Packed_coordinates> values;
};

// The animated positions of a mesh's points, x, y and z each on a track of
// its own.
class Point_tracks {
 public:
  // Reads the three axes. The remap places the file's values on mesh points;
  // pointCount is the mesh's number of points.
  bool Read_Axes(Model_file_reader &reader, bool thin, std::span<const uint32_t> remap, uint32_t pointCount);
  void Write_Axes(Model_file_writer &writer, std::span<const uint32_t> remap) const;

  // The first count points at that time (at most the points held).
  void Decode(Vec3<float> *out, uint32_t count, uint32_t time, bool loop) const;
  // The animated box, from each key's base and steps without decoding points.
  void Bounds_At(Vec3<float> &corner, Vec3<float> &size, uint32_t time, bool loop) const;
  // The x and z part of Bounds_At, as (x, z) pairs in corner.x/z and size.x/z.
  void Footprint_At(Vec3<float> &corner, Vec3<float> &size, uint32_t time, bool loop) const;

  Sphere sphere{};
  uint32_t valueCount = 0;
  std::array<Coordinate_track, 3> axes;

 private:
  void Axis_Bounds(uint32_t axis, float &corner, float &size, uint32_t time, bool loop) const;
};
