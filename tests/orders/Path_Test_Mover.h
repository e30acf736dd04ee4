#pragma once

#include "clientserver/Server_Side_Object.h"
#include "orders/Movable_Route.h"
#include "orders/Server_Movable.h"
#include "orders/Terrain_Region_Map.h"
#include "terrain/Server_Landscape.h"

#include <cstdint>
#include <vector>

class Terrain_Blueprint;

// A movable for path-finder tests: it walks dry tiles that are not rock,
// not too steep and not marked blocked, records every result it is given
// and owns the route it submits. An object may stand behind it for the
// queue's questions about the requester.
class Path_Test_Mover : public Server_Movable {
 public:
  explicit Path_Test_Mover(const Terrain_Blueprint *rock) : rock(rock) {}

  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (object != nullptr && interfaceId != SERVER_MOVABLE_ID) {
      return object->Query_Interface(interfaceId, part);
    }
    return Server_Movable::Query_Interface(interfaceId, part);
  }
  bool Test_Tile_At_With_Info(const Landscape_Tile &tile, float &, int32_t &, int32_t, int32_t) override {
    return Walkable(tile);
  }
  bool Test_Tile_With_Info(const Landscape_Tile &tile, float &, int32_t &) override { return Walkable(tile); }
  bool Can_Traverse_Tile_At(const Landscape_Tile &tile, int32_t, int32_t) override { return Walkable(tile); }
  bool Can_Traverse_Tile(const Landscape_Tile &tile) override { return Walkable(tile); }
  bool Can_Traverse_Terrain(const Landscape_Tile &tile) override {
    return tile.groundTerrain != rock && tile.overrideTerrain == nullptr;
  }
  float Get_Radius() override { return 1.0f; }
  float Get_Ideal_Turn_Radius() override { return 0.0f; }
  float Get_Minimum_Turn_Radius() override { return 0.0f; }
  bool Has_Ideal_Turn_Radius() override { return false; }
  void On_Path_Result(const int32_t code) override { results.push_back(code); }

  bool Walkable(const Landscape_Tile &tile) {
    const Server_Landscape *const landscape = Server_Landscape::Current();
    return tile.pathfindingState != Landscape_Tile::BLOCKED && Can_Traverse_Terrain(tile) && landscape != nullptr &&
           landscape->Get_Steepest_Normal(tile).y > Terrain_Region_Map::STEEP_NORMAL_Y;
  }

  Movable_Route route;
  std::vector<int32_t> results;
  Server_Side_Object *object = nullptr;

 private:
  const Terrain_Blueprint *rock;
};
