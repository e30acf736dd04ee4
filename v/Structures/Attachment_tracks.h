#pragma once

#include "v/Structures/Attachment_key.h"
#include "v/Structures/Key_track.h"

#include <cstdint>
#include <vector>

class Model_file_reader;
class Model_file_writer;

struct Attachment_track {
  Key_track keys;
  std::vector<Attachment_key> values;
};

// One track per attachment point of the mesh, in mesh order. These tracks
// are never thinned: a point's switching keys must all stay.
class Attachment_tracks {
 public:
  bool Read(Model_file_reader &reader);
  void Write(Model_file_writer &writer) const;

  // The point's key at that time. A start key that is inactive is held as
  // it is; an active one blends toward the next key.
  Attachment_key Key_At(uint32_t point, uint32_t time, bool loop) const;
  // Looping, and blending whatever the start key's flag.
  Attachment_key Key_At_Blended(uint32_t point, uint32_t time) const;

  std::vector<Attachment_track> tracks;

 private:
  Attachment_key Blend(const Attachment_track &track, uint32_t time, bool loop, bool honourActive) const;
};
