/*
 * Turns a stored table of key times into rising times that start at 0, and finds the pair of keys
 * around a given time. Reading refuses empty and falling tables; the lookup relies on that order
 * and on the first key being 0. Writing stores the shifted and possibly thinned times, not those
 * of the source file.
 */
#include "v/Structures/Key_track.h"

#include "v/Structures/Model_file_reader.h"
#include "v/Structures/Model_file_writer.h"

bool Key_track::Read_Times(Model_file_reader &reader, const bool thin, std::vector<bool> &kept) {
  const uint32_t count = reader.U32();
  if (count < 1 || count > MAX_KEYS || !reader.Holds(4, count)) {
    return false;
  }
  times.resize(count);
  for (uint32_t &time : times) {
    time = reader.U32();
  }
  for (uint32_t i = 1; i < count; ++i) {
    if (times[i] < times[i - 1]) {
      return false;
    }
  }
  // Copied because the loop overwrites times[0] first: 500, 600, 900 become 0, 100, 400.
  const uint32_t first = times[0];
  for (uint32_t &time : times) {
    time -= first;
  }
  kept.assign(count, true);
  if (!thin || count <= 3) {
    return true;
  }
  // Keeps key 0, drops keys 1, 3, 5 ... and never the last one.
  std::vector<uint32_t> thinned;
  for (uint32_t k = 0; k < count; ++k) {
    // Of 4 keys 0, 2 and 3 stay; of 5 keys 0, 2 and 4.
    if (k % 2 == 1 && k != count - 1) {
      kept[k] = false;
    } else {
      thinned.push_back(times[k]);
    }
  }
  times = std::move(thinned);
  return true;
}

void Key_track::Write_Times(Model_file_writer &writer) const {
  writer.U32(Key_Count());
  for (const uint32_t time : times) {
    writer.U32(time);
  }
}

Key_segment Key_track::Find_Segment(uint32_t time, const bool loop) const {
  Key_segment segment;
  if (times.empty()) {
    return segment;
  }
  const uint32_t end = times.back();
  // An end of 0 cannot be a divisor.
  if (loop && end != 0) {
    time %= end;
  }
  if (time >= end) {
    segment.start = Key_Count() - 1;
    segment.next = segment.start;
    return segment;
  }
  // The scan stays inside the table because time is below the last key. With keys 0, 100, 300,
  // time 200 gives start 1 and fraction 0.5.
  uint32_t start = 0;
  while (times[start + 1] < time) {
    ++start;
  }
  segment.hasSegment = true;
  segment.start = start;
  segment.next = start + 1;
  const uint32_t span = times[start + 1] - times[start];
  // Equal neighbours hold the earlier key's successor, as a time on an inner
  // key does.
  segment.fraction = span == 0 ? 1.0f : static_cast<float>(time - times[start]) / static_cast<float>(span);
  return segment;
}
