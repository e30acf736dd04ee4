#pragma once

#include "core/Vec3.h"

#include <cstdint>

struct Landscape_Tile;

// One tile on the way of a tile search. Pooled; a node taken from the pool
// is as constructed. Copies of nodes stand in a route's tile path and corner
// list, where only the centre and the tile are read.
struct Tile_Search_Node {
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
  // Direction 0 to 7 of the step from the parent; -1 for a start node and
  // for copies.
  int32_t arrivalDirection = -1;
  // The nodes reached from this one, to pass a cheaper way on to them.
  uint32_t successorCount = 0;
  Tile_Search_Node *successors[MAX_SUCCESSORS] = {};
  Tile_Search_Node *parent = nullptr;

  void Add_Successor(Tile_Search_Node *node) {
    if (successorCount < MAX_SUCCESSORS) {
      successors[successorCount++] = node;
    }
  }
};
