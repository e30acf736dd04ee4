#include "bench/Bench_Game_Set_Folder.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "gameset/Terrain_Blueprint_List.h"
#include "players/Game_Services.h"
#include "players/Player_Building_Placement.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace placement_check_bench {

namespace {

constexpr uint32_t TILES = 64;
constexpr int32_t FOOTPRINT_SIDE = 4;

// A building of four by four tiles that stands on grass only.
std::string Bench_Game_Set() {
  std::string text =
      "VERSION 3.1\nNAME \"Bench\"\nTERRAIN \"Grass\"\nEND_TERRAIN\n"
      "TERRAIN_BLUEPRINT_LIST \"Soft Ground\"\n\tUSE_TERRAIN_BLUEPRINT \"Grass\"\nEND_TERRAIN_BLUEPRINT_LIST\n"
      "FOOTPRINT \"4x4\"\n";
  for (int32_t z = 0; z < FOOTPRINT_SIDE; ++z) {
    for (int32_t x = 0; x < FOOTPRINT_SIDE; ++x) {
      text += "\tTILE_OFFSET " + std::to_string(x) + " " + std::to_string(z) +
              "\n\t\tUSE_TERRAIN_BLUEPRINT_LIST \"Soft Ground\"\n\tEND_TILE_OFFSET\n";
    }
  }
  text += "END_FOOTPRINT\nBUILDING \"Farm\"\n\tBUILDING_TYPE RURAL\n\tUSE_FOOTPRINT \"4x4\"\nEND_BUILDING\n";
  return text;
}

// The program's services over a flat grass map of 64 by 64 tiles, the
// client's grid and the ground's heights.
class Placement_World {
 public:
  Placement_World() : folder("qv-placement-bench", Bench_Game_Set()) {
    if (!folder.Is_Loaded()) {
      return;
    }
    Landscape::Build_Input input;
    input.gridWidth = TILES + 1;
    input.gridHeight = TILES + 1;
    input.heights.assign(size_t{TILES + 1} * (TILES + 1), 0.0f);
    if (!heights.Build(input)) {
      return;
    }
    Landscape::Set_Current(&heights);
    grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
    soft = Terrain_Blueprint_List::Registry.Find_By_Name("Soft Ground");
    tiles = std::make_unique<Client_Landscape>(TILES, TILES);
    for (int32_t z = 0; z < static_cast<int32_t>(TILES); ++z) {
      for (int32_t x = 0; x < static_cast<int32_t>(TILES); ++x) {
        tiles->Get_Tile(x, z)->groundTerrain = grass;
      }
    }
    Client_Landscape::Set_Current(tiles.get());
    farm = Building_Blueprint::Registry.Find_By_Name("Farm");
  }
  ~Placement_World() {
    Client_Landscape::Set_Current(nullptr);
    tiles.reset();
    Landscape::Set_Current(nullptr);
  }
  Placement_World(const Placement_World &) = delete;
  Placement_World &operator=(const Placement_World &) = delete;

  bool Ready() const { return farm != nullptr && soft != nullptr && tiles != nullptr; }

  Bench_Game_Set_Folder folder;
  Game_Services services;
  Landscape heights;
  std::unique_ptr<Client_Landscape> tiles;
  Terrain_Blueprint *grass = nullptr;
  Terrain_Blueprint_List *soft = nullptr;
  Building_Blueprint *farm = nullptr;
};

// The preview's test of each frame: the client placement check of a 4 x 4
// building on free grass. Each frame's test lays its tile marks afresh, as
// the game window empties the list before it.
void BM_Placement_Check_4x4(benchmark::State &state) {
  Placement_World world;
  auto *const placement = dynamic_cast<Player_Building_Placement *>(Building_Placement_Services::Get());
  if (!world.Ready() || placement == nullptr) {
    state.SkipWithError("the bench world did not load");
    return;
  }
  const Vec3<float> at = {102.5f, 0.0f, 102.5f};
  for (auto _ : state) {
    placement->Placement_Decals().Clear();
    benchmark::DoNotOptimize(world.farm->Client_Position_Allowed(at, 0.0f, 0));
  }
}
BENCHMARK(BM_Placement_Check_4x4);

// The same sixteen tiles read as the check reads them: each tile, its
// terrain against the allowed list and its corner heights.
void BM_Read_Placement_Tiles_4x4(benchmark::State &state) {
  Placement_World world;
  if (!world.Ready()) {
    state.SkipWithError("the bench world did not load");
    return;
  }
  constexpr int32_t BASE = 20;
  for (auto _ : state) {
    bool allowed = true;
    float highest = 0.0f;
    float lowest = 0.0f;
    for (int32_t z = BASE; z < BASE + FOOTPRINT_SIDE; ++z) {
      for (int32_t x = BASE; x < BASE + FOOTPRINT_SIDE; ++x) {
        const Landscape_Tile *const tile = world.tiles->Get_Tile(x, z);
        const Terrain_Blueprint *const terrain =
            tile->overrideTerrain != nullptr ? tile->overrideTerrain : tile->groundTerrain;
        allowed = allowed && world.soft->Contains(terrain);
        world.heights.Tile_Height_Range(x, z, lowest, highest);
      }
    }
    benchmark::DoNotOptimize(allowed);
    benchmark::DoNotOptimize(highest);
  }
}
BENCHMARK(BM_Read_Placement_Tiles_4x4);

}  // namespace

}  // namespace placement_check_bench
