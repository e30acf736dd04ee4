#pragma once

#include "core/Vec3.h"

#include <cstdint>

struct Landscape_Tile;

// One tile on the way of a tile search. Pooled; a node taken from the pool
// is as constructed. Copies of nodes stand in a route's tile path and corner
// list, where only the centre and the tile are read. One cache line: a long
// search makes tens of thousands of them.
struct alignas(64) Tile_Search_Node {
  static constexpr uint32_t MAX_SUCCESSORS = 8;

  // g + h, the open heap's key.
  float f = 0.0f;
  // Distance in world units from the centre to the leg's goal point.
  float h = 0.0f;
  // Steps from the leg's start tile.
  float g = 0.0f;
  // The tile centre with the ground's height there.
  Vec3<float> centre = {0.0f, 0.0f, 0.0f};
  Landscape_Tile *tile = nullptr;
  int32_t column = 0;
  int32_t row = 0;
  Tile_Search_Node *parent = nullptr;
  // Direction 0 to 7 of the step from the parent; -1 for a start node and
  // for copies.
  int32_t arrivalDirection = -1;
  // The nodes reached from this one, to pass a cheaper way on to them: the
  // step directions to their tiles, three bits each, first in the lowest.
  // A tile keeps its node for the whole search, so the direction finds it.
  uint32_t successorCount = 0;
  uint32_t successorDirections = 0;
  // Set when the node leaves the open heap; a tile's one node cell then
  // still holds it.
  uint32_t closed = 0;

  void Add_Successor(const int32_t direction) {
    if (successorCount < MAX_SUCCESSORS) {
      successorDirections |= (static_cast<uint32_t>(direction) & 7u) << (3u * successorCount);
      ++successorCount;
    }
  }
  int32_t Successor_Direction(const uint32_t index) const {
    return static_cast<int32_t>((successorDirections >> (3u * index)) & 7u);
  }
};

static_assert(sizeof(Tile_Search_Node) == 64);
