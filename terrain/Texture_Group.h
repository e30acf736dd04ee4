#pragma once

#include "terrain/Texture_Entry.h"

#include <cstdint>
#include <deque>

// A named group of a texture database: one kind of ground.
struct Texture_Group {
  // A deque keeps the entries where they are, for their matching entries'
  // parent pointers.
  std::deque<Texture_Entry> textures;
  // Given to the next texture written with id -1.
  int32_t nextId = 0;
  int32_t secondValue = -1;
  int32_t groupIndex = 0;
};
