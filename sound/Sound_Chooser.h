#pragma once

#include "core/Vec3.h"

#include <cstdint>

class Sound_Handle;

// What chooses an object's sound for a sound tag, as the game set's sound
// maps do: the sound layer and the client objects choose through it without
// knowing where the choices were read from.
class Sound_Chooser {
 public:
  virtual ~Sound_Chooser() = default;

  // The sound for that many merged requests of the tag; null for none.
  virtual Sound_Handle *Select_Sound(int32_t tag, int32_t count) const = 0;
  // The same, heard from the position.
  virtual Sound_Handle *Select_Sound_For_Position(int32_t tag, int32_t count, const Vec3<float> &position) const = 0;
  // Whether the chooser holds a sound of its own for the tag.
  virtual bool Has_Tag(int32_t tag) const = 0;
};
