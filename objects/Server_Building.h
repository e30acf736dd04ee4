#pragma once

#include "objects/Server_Unit.h"
#include "orders/Order_Parameters.h"

#include "gameset/Footprint_Tile.h"

#include <cstdint>
#include <memory>
#include <vector>

class Footprint_Blueprint;

// A building on the server: a unit that stands.
class Server_Building : public Server_Unit {
 public:
  // Sent to the replica with the parameters the building's units now take.
  static constexpr uint8_t MESSAGE_DEFAULT_ORDER_PARAMETERS = 61;

  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Building(int32_t networkId, Manifestor_Blueprint *blueprint);
  // Lets the target of its parameters go.
  ~Server_Building() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;
  // The unit's, then the target its saved order parameters name.
  void Resolve_References() override;
  // PARAM_BLOCK with the order parameters a player gave, then the unit's
  // lines.
  bool Write_Block(Text_File_Writer &writer) override;
  // A building that keeps order parameters reads the first PARAM_BLOCK;
  // any other passes over it.
  bool Read_Keyword(Text_File_Parser &parser) override;
  // Started as any body, then standing on its whole footprint instead of
  // the one tile under its centre.
  void Start() override;

  // Whether units made here take the building's order parameters (where to
  // go, what to do): buildings with a footprint that are no piece of a wall.
  bool Keeps_Default_Order_Parameters() const;
  // A copy of the record becomes what units made here take, when the
  // building keeps such parameters; its replica hears of it.
  void Set_Default_Order_Parameters(const Order_Parameters &parameters);
  // Null while the building has none.
  const Order_Parameters *Default_Order_Parameters() const { return defaultOrderParameters.get(); }

  // Puts the footprint of the blueprint on the landscape's tiles where the
  // building stands: the building occupies them and they take the
  // footprint's pathfinding states. Putting it down widens the wall
  // extension by the current step. Nothing when it lies already or the
  // blueprint has none.
  void Place_Footprint();
  // Takes the footprint off the tiles it was put on.
  void Remove_Footprint();
  bool Footprint_Laid() const { return footprintLaid; }
  // The tiles of the landscape the building occupies.
  const std::vector<Tile_Coordinate> &Occupied_Tiles() const { return occupiedTiles; }

 private:
  static int32_t Target_Reason();
  void Release_Target();
  void Hold_Target(Server_Side_Object *target);

  Footprint_Blueprint *Footprint();
  // The tiles under the building where it stands now, with their records.
  void Compute_Footprint_Tiles(Footprint_Blueprint &footprint);

  std::unique_ptr<Order_Parameters> defaultOrderParameters;
  bool footprintLaid = false;
  std::vector<Tile_Coordinate> occupiedTiles;
  // The tiles the footprint closed to the path search.
  std::vector<Tile_Coordinate> pathTiles;
};
