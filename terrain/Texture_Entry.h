#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// How a texture meets its neighbour on one side; kept for map editing, the
// game reads none of it.
struct Texture_Edge {
  int32_t direction = 0;
  int32_t groupIndex = 0;
  int32_t textureId = 0;
  int32_t value = 0;
  int32_t flags[2] = {0, 0};
};

// One texture of a texture database: a rectangle of a texture file. A
// MATCHING entry hangs below its texture and has an id from
// 100000 x (texture id + 1) upwards.
struct Texture_Entry {
  int32_t id = -1;
  std::string fileName;
  std::string fullPath;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t groupIndex = 0;
  int32_t fileIndex = 0;
  // Null for a texture of the group itself.
  const Texture_Entry *parent = nullptr;
  // North, east, south, west.
  std::array<std::vector<Texture_Edge>, 4> edges;
  std::vector<Texture_Entry> matching;
};
