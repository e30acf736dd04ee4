#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Landscape;
class Map_Box_Log;

// Where a map's lakes start: one seed per SCENARIO_LAKE line, in file order.
class Lake_Seed_List {
 public:
  // A lake map holds this many lakes; further seeds are refused.
  static constexpr size_t MAX_SEEDS = 32;

  struct Seed {
    float x = 0.0f;
    float level = 0.0f;
    float z = 0.0f;
    int32_t index = 0;
    bool placed = false;
  };

  // False, with a box shown, when the list is full. Once the seeds have
  // been placed, a new one's lake is added to that landscape and flooded
  // at once.
  bool Add(float x, float level, float z, Map_Box_Log &boxes);
  // Adds every seed's lake to the landscape's lake map and floods them all;
  // the landscape is remembered (borrowed) for seeds added later. Placing
  // the seeds again (the same map built again) starts the lake map afresh.
  void Place_All(Landscape &landscape);
  const std::vector<Seed> &Seeds() const { return seeds; }

 private:
  std::vector<Seed> seeds;
  Landscape *landscape = nullptr;
};
