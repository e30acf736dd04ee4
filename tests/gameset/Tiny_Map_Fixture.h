#pragma once

#include "gameset/Terrain_Blueprint.h"
#include "tests/Test_Paths.h"
#include "tests/terrain/Map_Fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A data area holding the generated Tiny map of the test data (24 x 24
// tiles, edge 2: 20 x 20 playable, a lake mid-map), with game-set terrains
// for its three texture groups and the two waters.
class Tiny_Map_Fixture : public Map_Fixture {
 protected:
  // The test's TearDown destroys the terrains.
  void Mount_Tiny_Map() {
    std::filesystem::copy(std::filesystem::path(QV_TINY_DATA) / "data.pmp", root.path / "data.pmp",
                          std::filesystem::copy_options::recursive);
    for (const char *name : {"Grass", "Dirt", "Shore", "Water", "Shallow Water"}) {
      terrains.push_back(std::make_unique<Terrain_Blueprint>(std::string(name)));
      ASSERT_TRUE(Terrain_Blueprint::Registry.Add_Key(terrains.back().get()));
      Terrain_Blueprint::Register_Texture_Group(name, *terrains.back());
    }
    Mount();
  }

  std::vector<std::unique_ptr<Terrain_Blueprint>> terrains;
};
