#pragma once

#include "core/Vec3.h"

#include <cstdint>
#include <string>
#include <vector>

class Sound_Handle;
struct Sound_Source_Link;

// One play request of a frame. Requests of many sources for one sound are
// merged into one record that counts them and keeps every source's link, so
// that stopping through any link stops the sound for all. The manager owns
// a record until the device accepts it, the device from then on.
class Voice_Record {
 public:
  // Tag of interface requests; also their registry key.
  static constexpr int32_t INTERFACE_TAG = -2;
  // Tag of streamed sounds.
  static constexpr int32_t STREAM_TAG = -1;

  Voice_Record(int32_t tag, uint32_t key, std::string name, bool looped);
  // Every link still pointing here loses its voice first.
  ~Voice_Record();
  Voice_Record(const Voice_Record &) = delete;
  Voice_Record &operator=(const Voice_Record &) = delete;

  // Adds a source to the record, which becomes the link's voice.
  void Add_Link(Sound_Source_Link &link);
  // A link not in the list changes nothing; otherwise its voice is cleared.
  void Remove_Link(Sound_Source_Link &link);
  // Null when no link is left, else the first link's choice for the count.
  Sound_Handle *Resolve_Handle() const;

  // Points the record at its own copy of the position.
  void Copy_Position(const Vec3<float> &point);
  // Places the sound where the source stands when it starts. Should the
  // source go before that, the record keeps a copy of where it last stood.
  void Follow_Position(const Vec3<float> &point, const Sound_Source_Link &source);

  int32_t tag;
  // The device's channel while it plays; -1 without one.
  int32_t channel = -1;
  // Null: a flat sound. Else read when the sound starts: the first
  // requester's own position, or ownPosition.
  const Vec3<float> *position = nullptr;
  Vec3<float> ownPosition{-1.0f, -1.0f, -1.0f};
  Sound_Handle *handle = nullptr;
  bool looped;
  uint32_t key;
  std::string name;
  int16_t count = 1;
  std::vector<Sound_Source_Link *> links;

 private:
  // The link whose object's position the record reads; null once copied.
  const Sound_Source_Link *positionSource = nullptr;
};
