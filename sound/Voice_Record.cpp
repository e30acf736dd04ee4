/*
 * Keeps a record and its links pointing at each other, and clears a link's voice on removal or
 * destruction only if it still names this record. The position is either borrowed from a source or
 * the record's own copy.
 */
#include "sound/Voice_Record.h"

#include "sound/Sound_Source_Link.h"

#include <algorithm>
#include <utility>

Voice_Record::Voice_Record(const int32_t tag, const uint32_t key, std::string name, const bool looped)
    : tag(tag), looped(looped), key(key), name(std::move(name)) {}

Voice_Record::~Voice_Record() {
  // Links are written to here, so each one still listed must be alive.
  for (Sound_Source_Link *const link : links) {
    if (link->voice == this) {
      link->voice = nullptr;
    }
  }
}

void Voice_Record::Add_Link(Sound_Source_Link &link) {
  links.push_back(&link);
  link.voice = this;
}

void Voice_Record::Remove_Link(Sound_Source_Link &link) {
  const auto found = std::find(links.begin(), links.end(), &link);
  if (found == links.end()) {
    return;
  }
  links.erase(found);
  // The borrowed position is copied now, while it can still be read; its owner may be about to go.
  if (&link == positionSource) {
    Copy_Position(*position);
  }
  if (link.voice == this) {
    link.voice = nullptr;
  }
}

Sound_Handle *Voice_Record::Resolve_Handle() const {
  if (links.empty()) {
    return nullptr;
  }
  return links.front()->Select(tag, count);
}

void Voice_Record::Copy_Position(const Vec3<float> &point) {
  ownPosition = point;
  position = &ownPosition;
  positionSource = nullptr;
}

void Voice_Record::Follow_Position(const Vec3<float> &point, const Sound_Source_Link &source) {
  position = &point;
  positionSource = &source;
}
