#pragma once

#include "clientserver/Server_Manifestation.h"
#include "terrain/Footprint_Tile.h"
#include "terrain/Landscape_Tile_Grid.h"

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

class Landscape;
class Manifestor_Blueprint;
class pm_scenario;

// The server's game tiles over the map of the running game, and the object
// through which a level names that map: its block holds the scenario's name
// under MAP, and reading it loads the scenario, builds the process-wide
// Landscape and lays one tile per playable 5 x 5 tile over it.
class Server_Landscape : public Server_Manifestation, public Landscape_Tile_Grid {
 public:
  static constexpr int32_t SERVER_LANDSCAPE_ID = 2028;
  static constexpr int32_t KEYWORD_MAP = 7003;

  // Objects found on tiles, each once, in network-id order so that what is
  // done with them is the same from run to run.
  struct By_Network_Id {
    bool operator()(const Server_Side_Object *a, const Server_Side_Object *b) const;
  };
  using Object_Set = std::set<Server_Side_Object *, By_Network_Id>;

  // The blueprint, a landscape kind of the game set; null when the game set
  // has none.
  Server_Landscape(int32_t networkId, Manifestor_Blueprint *blueprint);
  // Stops being the process-wide server landscape and takes down the
  // Landscape it built.
  ~Server_Landscape() override;

  // Null while the server has none.
  static Server_Landscape *Current() { return current; }
  static void Set_Current(Server_Landscape *landscape) { current = landscape; }

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // The base piece, then the scenario name with its NUL.
  void Write_Creation_State(Network_Packet &packet) override;
  // MAP and the scenario name, nothing else.
  bool Write_Block(Text_File_Writer &writer) override;
  // MAP only; every other keyword is refused.
  bool Read_Keyword(Text_File_Parser &parser) override;
  static void Add_Keyword_Tables(Text_File_Manipulator &manipulator);

  // Loads the scenario of that name (shared with other users of it), builds
  // a new process-wide Landscape from it and lays the tiles with their
  // terrain. False, with the loader's messages in Map_Error, when the
  // scenario cannot be loaded or built; the landscape has no tiles then.
  bool Load_Map(const std::string &name);
  const std::string &Scenario_Name() const { return scenarioName; }
  bool Map_Loaded() const { return mapLoaded; }
  const std::string &Map_Error() const { return mapError; }
  // Null until a map was loaded.
  Landscape *Ground() const { return ground.get(); }

  // "Shallow Water", "Water" or nothing on every tile, from the ground's
  // lakes, then the tile keepers' data (the path finder's region maps) over
  // the tiles; run when the level takes the landscape on.
  void Take_Water_Terrain_From_Lakes();

  static Vec3<float> Get_Tile_Centre_At(int32_t x, int32_t z);
  Vec3<float> Get_Tile_Centre(const Landscape_Tile &tile) const;
  // The centre at the ground's height (lakes not counted).
  Vec3<float> Get_Tile_Centre_3D_At(int32_t x, int32_t z) const;
  Vec3<float> Get_Tile_Centre_3D(const Landscape_Tile &tile) const;

  // The path search's neighbours: the coordinates are the tile's, which is
  // not looked at. Null beyond the grid's edge.
  Landscape_Tile *Neighbour_Z_Plus(const Landscape_Tile &, int32_t x, int32_t z) { return Get_Tile(x, z + 1); }
  Landscape_Tile *Neighbour_Z_Minus(const Landscape_Tile &, int32_t x, int32_t z) { return Get_Tile(x, z - 1); }
  Landscape_Tile *Neighbour_X_Plus(const Landscape_Tile &, int32_t x, int32_t z) { return Get_Tile(x + 1, z); }
  Landscape_Tile *Neighbour_X_Minus(const Landscape_Tile &, int32_t x, int32_t z) { return Get_Tile(x - 1, z); }
  Landscape_Tile *Neighbour_X_Plus_Z_Plus(const Landscape_Tile &, int32_t x, int32_t z) {
    return Get_Tile(x + 1, z + 1);
  }
  Landscape_Tile *Neighbour_X_Plus_Z_Minus(const Landscape_Tile &, int32_t x, int32_t z) {
    return Get_Tile(x + 1, z - 1);
  }
  Landscape_Tile *Neighbour_X_Minus_Z_Minus(const Landscape_Tile &, int32_t x, int32_t z) {
    return Get_Tile(x - 1, z - 1);
  }
  Landscape_Tile *Neighbour_X_Minus_Z_Plus(const Landscape_Tile &, int32_t x, int32_t z) {
    return Get_Tile(x - 1, z + 1);
  }
  // Directions 0 to 7 turn from (x - 1, z + 1) through (x, z + 1) round to
  // (x - 1, z); any other gives null.
  Landscape_Tile *Neighbour_In_Direction(const Landscape_Tile &tile, int32_t direction);

  // Each listed tile's occupants gain (add) or lose the object.
  void Occupy_Footprint(std::span<const Tile_Coordinate> tiles, Server_Side_Object *object, bool add);
  // Stores the state on each listed tile that differs; a tile newly BLOCKED
  // or CANNOT_BE_CONSTRUCTED_UPON joins the changed-tiles list.
  void Set_Pathfinding_State(std::span<const Tile_Coordinate> tiles, int32_t state);
  // Puts everything standing on the listed dry tiles back on the ground at
  // its own x and z, without telling the replicas; run after the ground
  // under a footprint was levelled.
  void Resettle_Occupants(std::span<const Tile_Coordinate> tiles);
  // Tiles made impassable or unbuildable since the map was laid, in order,
  // for whoever keeps path-search data over the tiles.
  const std::vector<Landscape_Tile *> &Changed_Tiles() const { return changedTiles; }
  // Once everyone who keeps data over the tiles has seen the changes.
  void Clear_Changed_Tiles() { changedTiles.clear(); }

  // False when the unit was registered already.
  bool Register_Unit(Server_Side_Object *unit);
  // False when it was not registered.
  bool Unregister_Unit(Server_Side_Object *unit);
  const std::vector<Server_Side_Object *> &Registered_Units() const { return units; }

  // The occupants of the tiles within rx columns and rz rows of the
  // position's tile, clipped to the grid; nothing off the grid.
  void Find_Objects_In_Tile_Radius(const Vec3<float> &position, uint32_t rx, uint32_t rz, Object_Set &set);
  // The occupants of the square ring of tiles k tiles (Chebyshev) from the
  // centre tile, clipped to the grid.
  void Collect_Tile_Ring(int32_t centreX, int32_t centreZ, int32_t k, Object_Set &set);
  void Collect_Occupants(std::span<Landscape_Tile *const> tiles, Object_Set &set);

 private:
  void Add_Occupants_Of(const Landscape_Tile &tile, Object_Set &set);
  void Collect_Row(int64_t z, int64_t x0, int64_t x1, Object_Set &set);
  void Collect_Column(int64_t x, int64_t z0, int64_t z1, Object_Set &set);
  void Drop_Kept_Tile_Data();

  std::string scenarioName;
  std::vector<Server_Side_Object *> units;
  std::vector<Landscape_Tile *> changedTiles;
  std::unique_ptr<Landscape> ground;
  bool mapLoaded = false;
  std::string mapError;

  static inline Server_Landscape *current = nullptr;
};
