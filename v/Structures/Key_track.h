#pragma once

#include <cstdint>
#include <vector>

class Model_file_reader;
class Model_file_writer;

// Where a time falls among a track's keys.
struct Key_segment {
  // False at or beyond the last key: start is then the last key alone.
  bool hasSegment = false;
  uint32_t start = 0;
  uint32_t next = 0;
  float fraction = 0.0f;
};

// The key times of one track of an animation, in milliseconds from its
// first key.
class Key_track {
 public:
  // A table holds 1 to this many keys.
  static constexpr uint32_t MAX_KEYS = 1000;

  // Reads a key table and shifts its times so that the first is 0. When
  // thinning is asked for and the table has more than three keys, every
  // odd-numbered key but the last is dropped; kept then tells, per key of the
  // file, whether it was kept. Fails on a count outside 1 to MAX_KEYS and on
  // falling times.
  bool Read_Times(Model_file_reader &reader, bool thin, std::vector<bool> &kept);
  void Write_Times(Model_file_writer &writer) const;

  // With loop the time wraps at the last key's time; a track whose last key
  // is at 0 holds its only key. A time equal to an inner key's time belongs
  // to the earlier segment, at fraction 1.
  Key_segment Find_Segment(uint32_t time, bool loop) const;

  uint32_t Key_Count() const { return static_cast<uint32_t>(times.size()); }
  uint32_t Last_Time() const { return times.empty() ? 0 : times.back(); }

  std::vector<uint32_t> times;
};
