/*
 * Reads, writes and samples one keyed track for each attachment point. Read gives every track as
 * many values as key times, and Blend relies on that when it indexes the values with a segment
 * found from the times alone. The two public lookups differ only in the flags they pass to Blend.
 */
#include "v/Structures/Attachment_tracks.h"

#include "v/Structures/Model_file_reader.h"
#include "v/Structures/Model_file_writer.h"

bool Attachment_tracks::Read(Model_file_reader &reader) {
  const uint32_t count = reader.U32();
  // The smallest track: one key time and one key.
  if (!reader.Holds(4 + 4 + Attachment_key::FILE_SIZE, count)) {
    return false;
  }
  // Sized only after the check, so an oversized count allocates nothing. A count of 100 needs at
  // least 3700 bytes.
  tracks.resize(count);
  for (Attachment_track &track : tracks) {
    std::vector<bool> kept;
    if (!track.keys.Read_Times(reader, false, kept) || !reader.Holds(Attachment_key::FILE_SIZE, kept.size())) {
      return false;
    }
    track.values.resize(kept.size());
    for (Attachment_key &key : track.values) {
      key.Read(reader);
    }
  }
  return !reader.Failed();
}

void Attachment_tracks::Write(Model_file_writer &writer) const {
  writer.U32(static_cast<uint32_t>(tracks.size()));
  for (const Attachment_track &track : tracks) {
    track.keys.Write_Times(writer);
    for (const Attachment_key &key : track.values) {
      key.Write(writer);
    }
  }
}

Attachment_key Attachment_tracks::Blend(const Attachment_track &track, const uint32_t time, const bool loop,
                                        const bool honourActive) const {
  const Key_segment segment = track.keys.Find_Segment(time, loop);
  const Attachment_key &start = track.values[segment.start];
  // Without a following key, or with an inactive start key that is to be honoured, there is
  // nothing to blend.
  if (!segment.hasSegment || (honourActive && start.active == 0)) {
    return start;
  }
  const Attachment_key &next = track.values[segment.next];
  const float f = segment.fraction;
  Attachment_key key;
  key.position = {start.position.x + (next.position.x - start.position.x) * f,
                  start.position.y + (next.position.y - start.position.y) * f,
                  start.position.z + (next.position.z - start.position.z) * f};
  key.rotation = Quaternion::Slerp(start.rotation, next.rotation, f);
  // The flag is not blended: it stays the start key's until the next key takes over.
  key.active = start.active;
  return key;
}

Attachment_key Attachment_tracks::Key_At(const uint32_t point, const uint32_t time, const bool loop) const {
  // A point without a track gets the default key: origin, no rotation, active.
  return point < tracks.size() ? Blend(tracks[point], time, loop, true) : Attachment_key{};
}

Attachment_key Attachment_tracks::Key_At_Blended(const uint32_t point, const uint32_t time) const {
  return point < tracks.size() ? Blend(tracks[point], time, true, false) : Attachment_key{};
}
