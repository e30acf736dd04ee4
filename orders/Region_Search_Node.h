#pragma once

#include <cstdint>
#include <vector>

struct Tile_Region;

// One region on the way of a region search, with the point where a walker
// enters it. Pooled; a node taken from the pool is as constructed.
struct Region_Search_Node {
  // g + h, the open heap's key.
  float f = 0.0f;
  // Squared distance on the ground to the destination from the region's
  // point nearest to it (from the start, for the start node).
  float h = 0.0f;
  // Region steps from the start node.
  float g = 0.0f;
  float entryX = 0.0f;
  float entryZ = 0.0f;
  const Tile_Region *region = nullptr;
  Region_Search_Node *parent = nullptr;
  // The nodes reached from this one, to pass on a cheaper way.
  std::vector<Region_Search_Node *> successors;
};
