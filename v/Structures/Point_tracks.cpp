/*
 * Loads, saves and samples point positions held as three independent axis tracks. Within a track,
 * values[k] must belong to key k, since the segment found in the key table indexes the records
 * directly. Decode unpacks and blends the points themselves, while the bounds methods blend only
 * the base and step of each record.
 */
#include "v/Structures/Point_tracks.h"

#include "v/Structures/Model_file_reader.h"
#include "v/Structures/Model_file_writer.h"

#include <algorithm>

namespace {

// Read_Times fills kept with a flag for each key, and only flagged records are stored. The others
// must still be stepped over, or the next record would be read from the wrong place.
bool Read_Axis(Model_file_reader &reader, Coordinate_track &track, const bool thin,
               const std::span<const uint32_t> remap, const uint32_t pointCount) {
  std::vector<bool> kept;
  if (!track.keys.Read_Times(reader, thin, kept)) {
    return false;
  }
  const uint64_t recordSize = Packed_coordinates::File_Size(static_cast<uint32_t>(remap.size()));
  // Skipped records count too, as they also occupy the file. Checking first keeps a bad key count
  // from driving the reserve below. With four values a record is 8 + 2 * 4 = 16 bytes.
  if (!reader.Holds(recordSize, kept.size())) {
    return false;
  }
  track.values.reserve(track.keys.Key_Count());
  for (const bool keep : kept) {
    if (keep) {
      track.values.emplace_back().Read(reader, remap, pointCount);
    } else {
      reader.Skip(recordSize, 1);
    }
  }
  return !reader.Failed();
}

}  // namespace

bool Point_tracks::Read_Axes(Model_file_reader &reader, const bool thin, const std::span<const uint32_t> remap,
                             const uint32_t pointCount) {
  for (Coordinate_track &axis : axes) {
    // A failure stops at once and leaves the axes read so far filled.
    if (!Read_Axis(reader, axis, thin, remap, pointCount)) {
      return false;
    }
  }
  return true;
}

void Point_tracks::Write_Axes(Model_file_writer &writer, const std::span<const uint32_t> remap) const {
  for (const Coordinate_track &axis : axes) {
    axis.keys.Write_Times(writer);
    for (const Packed_coordinates &values : axis.values) {
      values.Write(writer, remap);
    }
  }
}

// If one axis has no records, out is left untouched, even for the other axes. Otherwise count
// shrinks to what the shortest axis holds.
void Point_tracks::Decode(Vec3<float> *const out, uint32_t count, const uint32_t time, const bool loop) const {
  // Scratch for the second key of each axis; decoding straight into out
  // would need a second pass anyway to blend.
  thread_local std::vector<float> later;
  for (const Coordinate_track &axis : axes) {
    if (axis.values.empty()) {
      return;
    }
    count = std::min(count, static_cast<uint32_t>(axis.values[0].words.size()) * 3);
  }
  // Past the x track's last key every axis holds its start key.
  const bool blend = axes[0].keys.Find_Segment(time, loop).hasSegment;
  for (uint32_t a = 0; a < 3; ++a) {
    const Coordinate_track &axis = axes[a];
    const Key_segment segment = axis.keys.Find_Segment(time, loop);
    // Treats out as a flat run of floats, three a point, so axis a starts at offset a and advances
    // by 3. This relies on x, y and z being adjacent in Vec3.
    float *const first = &out[0].x + a;
    axis.values[segment.start].Decode(first, count, 3);
    if (!blend || !segment.hasSegment) {
      continue;
    }
    later.resize(count);
    axis.values[segment.next].Decode(later.data(), count, 1);
    const float f = segment.fraction;
    for (uint32_t p = 0; p < count; ++p) {
      // Moves from the start key towards the next: 2 and 6 at fraction 0.25 give 3.
      first[3 * p] += (later[p] - first[3 * p]) * f;
    }
  }
}

// A track without records gives a zero box on that axis. Otherwise corner and size are blended
// with the same fraction, each axis by its own segment, without the x track's say that Decode
// applies.
void Point_tracks::Axis_Bounds(const uint32_t axis, float &corner, float &size, const uint32_t time,
                               const bool loop) const {
  const Coordinate_track &track = axes[axis];
  if (track.values.empty()) {
    corner = 0.0f;
    size = 0.0f;
    return;
  }
  const Key_segment segment = track.keys.Find_Segment(time, loop);
  const Packed_coordinates &start = track.values[segment.start];
  corner = start.base;
  // 1024 fine steps are one more than the largest stored count, so the size slightly exceeds the
  // range: a range of 1023 gives about 1024.
  size = start.fineStep * 1024.0f;
  if (segment.hasSegment) {
    const Packed_coordinates &next = track.values[segment.next];
    corner += (next.base - corner) * segment.fraction;
    size += (next.fineStep * 1024.0f - size) * segment.fraction;
  }
}

void Point_tracks::Bounds_At(Vec3<float> &corner, Vec3<float> &size, const uint32_t time, const bool loop) const {
  Axis_Bounds(0, corner.x, size.x, time, loop);
  Axis_Bounds(1, corner.y, size.y, time, loop);
  Axis_Bounds(2, corner.z, size.z, time, loop);
}

// The y track is not consulted; its parts are set to zero so that callers get no stale values.
void Point_tracks::Footprint_At(Vec3<float> &corner, Vec3<float> &size, const uint32_t time, const bool loop) const {
  Axis_Bounds(0, corner.x, size.x, time, loop);
  Axis_Bounds(2, corner.z, size.z, time, loop);
  corner.y = 0.0f;
  size.y = 0.0f;
}
