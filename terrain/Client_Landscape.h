#pragma once

#include "clientserver/Client_Manifestation.h"
#include "terrain/Footprint_Tile.h"
#include "terrain/Landscape_Tile_Grid.h"

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>

class Landscape;
class Scene_manager;

// The client's replica of the landscape, and its grid of the running game's
// tiles. On the machine of the server it lays its tiles over the Landscape
// the server built; a remote client loads the map from its own data.
class Client_Landscape : public Client_Manifestation, public Landscape_Tile_Grid {
 public:
  static constexpr int32_t CLIENT_LANDSCAPE_ID = 1028;

  // Tells the game set's landscape kinds from its other blueprints, which
  // this layer cannot: the kinds are the game set's.
  using Blueprint_Test = bool (*)(const Manifestor_Blueprint *blueprint);

  // A blueprint that is not a landscape blueprint is not taken.
  Client_Landscape(int32_t networkId, Manifestor_Blueprint *blueprint);
  // A bare grid with no map under it and no server twin.
  Client_Landscape(uint32_t columns, uint32_t rows);
  // Stops being the current client landscape and takes down the Landscape
  // it built itself.
  ~Client_Landscape() override;

  // Null while the client has none.
  static Client_Landscape *Current() { return current; }
  static void Set_Current(Client_Landscape *landscape) { current = landscape; }
  // Installed with the replica's kind, before any replica is made; until
  // then no blueprint is taken.
  static void Install_Blueprint_Test(Blueprint_Test test) { blueprintTest = test; }

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // The base piece, then the scenario name. The replica becomes the current
  // client landscape; a map that cannot be loaded leaves it without tiles.
  // False only for a state cut short.
  bool Read_Creation_State(Network_Packet &packet) override;
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;

  const std::string &Scenario_Name() const { return scenarioName; }
  // The map's minimap picture as the scenario file writes it; empty without a map.
  const std::string &Minimap_Name() const { return minimapName; }
  // The folder of the map's sky as the scenario file names it; empty
  // without a map.
  const std::string &Sky_Folder() const { return skyFolder; }
  // Null on the server's machine, where the server's Landscape is used.
  Landscape *Own_Ground() const { return ownGround.get(); }
  // The Landscape under the tiles; null without a map.
  Landscape *Ground() const { return ground; }

  // The scene the client draws its world in, installed by whoever draws it
  // (borrowed; null takes it out). A map read afterwards lights it by the
  // map's sky and stands it on the landscape.
  static void Set_Scene(Scene_manager *scene) { clientScene = scene; }
  static Scene_manager *Scene() { return clientScene; }

  // Objects found on tiles, each once, in network-id order.
  struct By_Network_Id {
    bool operator()(const Network_Aware_Object *a, const Network_Aware_Object *b) const;
  };
  using Object_Set = std::set<Network_Aware_Object *, By_Network_Id>;

  // Appends the object unless the tile holds it already; only then, with
  // the sight flag, a seeing replica adds its sight disc.
  void Add_Tile_Occupant(Landscape_Tile &tile, Network_Aware_Object *object, bool sight);
  // Removes the object when the tile holds it; only then, with the sight
  // flag, a seeing replica takes its sight disc out.
  void Remove_Tile_Occupant(Landscape_Tile &tile, Network_Aware_Object *object, bool sight);
  // Each listed tile gains (add) or loses the object; the object's sight
  // counts on the first listed tile only, so a footprint sees once.
  void Occupy_Footprint(std::span<const Tile_Coordinate> tiles, Network_Aware_Object *object, bool add);
  void Set_Pathfinding_State(std::span<const Tile_Coordinate> tiles, int32_t state);
  // Puts every replica standing on the listed dry tiles back on the ground
  // at its own x and z; run after the ground under a footprint was levelled.
  void Resettle_Occupants(std::span<const Tile_Coordinate> tiles);
  // The occupants of the tiles within rx columns and rz rows of the
  // position's tile, clipped to the grid; nothing off the grid.
  void Find_Objects_In_Tile_Radius(const Vec3<float> &position, uint32_t rx, uint32_t rz, Object_Set &set);

 private:
  // The blueprint when the installed test finds it a landscape kind, else null.
  static Manifestor_Blueprint *Only_Landscape_Blueprint(Manifestor_Blueprint *blueprint);
  void Load_Map();
  void Detach_From_Scene();

  std::string scenarioName;
  std::string minimapName;
  std::string skyFolder;
  std::unique_ptr<Landscape> ownGround;
  Landscape *ground = nullptr;
  // The scene this replica stood its landscape on; it detaches it again.
  Scene_manager *attachedScene = nullptr;

  static inline Client_Landscape *current = nullptr;
  static inline Scene_manager *clientScene = nullptr;
  static inline Blueprint_Test blueprintTest = nullptr;
};
