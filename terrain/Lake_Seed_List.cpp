/*
 * Keeps the map's lake seeds and hands them to a landscape's lake map, all together in Place_All
 * or one by one in Add once a landscape is known.
 */
#include "terrain/Lake_Seed_List.h"

#include "terrain/Landscape.h"
#include "terrain/Map_Box_Log.h"

bool Lake_Seed_List::Add(const float x, const float level, const float z, Map_Box_Log &boxes) {
  if (seeds.size() >= MAX_SEEDS) {
    boxes.Show("SCENARIO LOAD ERROR", "a map holds at most " + std::to_string(MAX_SEEDS) +
                                          " lakes; the lake at " + std::to_string(x) + ", " + std::to_string(z) +
                                          " is ignored");
    return false;
  }
  // The size is read before the push, so the index is the seed's own place in the list: the third
  // seed gets 2.
  seeds.push_back({x, level, z, static_cast<int32_t>(seeds.size()), false});
  if (landscape != nullptr) {
    Seed &seed = seeds.back();
    if (const Lake_Map::Lake *const lake = landscape->Lakes().Add_Lake(x, level, z)) {
      seed.placed = true;
      landscape->Lakes().Flood(lake->index, true);
    }
  }
  return true;
}

void Lake_Seed_List::Place_All(Landscape &target) {
  landscape = &target;
  Lake_Map &lakes = target.Lakes();
  lakes.Reset(target.Width(), target.Height());
  for (Seed &seed : seeds) {
    seed.placed = lakes.Add_Lake(seed.x, seed.level, seed.z) != nullptr;
  }
  lakes.Rebuild();
}
