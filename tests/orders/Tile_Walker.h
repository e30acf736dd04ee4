#pragma once

#include "gameset/Terrain_Blueprint.h"
#include "orders/Movable_Route.h"
#include "orders/Server_Movable.h"
#include "orders/Terrain_Region_Map.h"
#include "terrain/Landscape_Tile.h"
#include "tests/orders/Drawn_Landscape.h"

#include <cstdint>

// A movable of radius 1 that turns freely, for the tile search's tests and
// benchmarks. Walker says which tiles it walks (Walkable) and hears each
// question the search asks of a tile at a place (Asked: 'T' tested, 'C'
// crossed). The calls are bound when compiled, so that a benchmark
// measures the search and not the walker.
template <typename Walker>
class Tile_Walker : public Server_Movable {
 public:
  bool Test_Tile_At_With_Info(const Landscape_Tile &tile, float &, int32_t &, const int32_t column,
                              const int32_t row) override {
    Self().Asked('T', column, row);
    return Self().Walkable(tile);
  }
  bool Test_Tile_With_Info(const Landscape_Tile &tile, float &, int32_t &) override { return Self().Walkable(tile); }
  bool Can_Traverse_Tile_At(const Landscape_Tile &tile, const int32_t column, const int32_t row) override {
    Self().Asked('C', column, row);
    return Self().Walkable(tile);
  }
  bool Can_Traverse_Tile(const Landscape_Tile &tile) override { return Self().Walkable(tile); }
  bool Can_Traverse_Terrain(const Landscape_Tile &tile) override { return Self().Walkable(tile); }
  float Get_Radius() override { return 1.0f; }
  float Get_Ideal_Turn_Radius() override { return 0.0f; }
  float Get_Minimum_Turn_Radius() override { return 0.0f; }
  bool Has_Ideal_Turn_Radius() override { return false; }
  void On_Path_Result(const int32_t code) override { result = code; }

  // The last result given; 0 before any.
  int32_t result = 0;

 private:
  Walker &Self() { return static_cast<Walker &>(*this); }
};

// Grass and dirt: rock, water, steep tiles and tiles marked blocked stop a
// walker.
inline bool Walks_Dry_Ground(const Landscape_Tile &tile, const Terrain_Blueprint &rock) {
  return tile.pathfindingState != Landscape_Tile::BLOCKED && tile.groundTerrain != &rock &&
         tile.overrideTerrain == nullptr &&
         Server_Landscape::Current()->Get_Steepest_Normal(tile).y > Terrain_Region_Map::STEEP_NORMAL_Y;
}

// The route's final leg aimed from the drawing's S to its G for the walker.
inline void Aim_Final_Leg(Movable_Route &route, const Drawn_Landscape &landscape, Server_Movable &walker) {
  const Vec3<float> start = Drawn_Landscape::Centre(landscape.startColumn, landscape.startRow);
  const Vec3<float> goal = Drawn_Landscape::Centre(landscape.goalColumn, landscape.goalRow);
  route.requester = &walker;
  route.legStart = {start.x, start.z};
  route.legGoal = goal;
  route.destination = goal;
  route.legRegionId = Movable_Route::FINAL_LEG;
}
