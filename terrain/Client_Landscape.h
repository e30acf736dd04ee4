#pragma once

#include "clientserver/Client_Manifestation.h"
#include "terrain/Landscape_Tile_Grid.h"

#include <cstdint>
#include <memory>
#include <string>

class Landscape;

// The client's replica of the landscape, and its grid of the running game's
// tiles. On the machine of the server it lays its tiles over the Landscape
// the server built; a remote client loads the map from its own data.
class Client_Landscape : public Client_Manifestation, public Landscape_Tile_Grid {
 public:
  static constexpr int32_t CLIENT_LANDSCAPE_ID = 1028;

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

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // The base piece, then the scenario name. The replica becomes the current
  // client landscape; a map that cannot be loaded leaves it without tiles.
  // False only for a state cut short.
  bool Read_Creation_State(Network_Packet &packet) override;
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;

  const std::string &Scenario_Name() const { return scenarioName; }
  // The map's minimap picture as the scenario file writes it; empty without a map.
  const std::string &Minimap_Name() const { return minimapName; }
  // Null on the server's machine, where the server's Landscape is used.
  Landscape *Own_Ground() const { return ownGround.get(); }

 private:
  void Load_Map();

  std::string scenarioName;
  std::string minimapName;
  std::unique_ptr<Landscape> ownGround;

  static inline Client_Landscape *current = nullptr;
};
