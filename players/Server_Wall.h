#pragma once

#include "objects/Wall.h"

#include <cstdint>
#include <vector>

class Network_Packet;
class Server_Building;
class Server_Player;

// A change to one of the player's existing wall pieces that a new wall
// joins: its new piece and heading.
struct Piece_Update {
  int32_t buildingId = -1;
  Building_Blueprint *piece = nullptr;
  Tile_Coordinate cell;
  float pitch = 0.0f;
  float heading = 0.0f;
};

// The wall planner of one player on the server: it builds the walls the
// player's client asks for with the player's buildings and stock, and sets
// the player's builders to work on them.
class Server_Wall : public Wall {
 public:
  // The owner is borrowed: it owns the wall.
  explicit Server_Wall(Server_Player &owner) : owner(owner) {}

  // The request after its type byte: the first and the last cell (two
  // 16-bit coordinates each), the facing byte, the style and the builders.
  // The wall is built, paid for piece by piece, when no builder is named or
  // one of the named takes the order to build it. Nothing is built when an
  // end cell lies off the landscape's tiles. False when the request ran
  // short.
  bool Handle_Build_Request(Network_Packet &packet);

  // The owner's first building on the cell's tile; null off the grid.
  Server_Building *Find_Own_Building(Tile_Coordinate cell) const;
  // The joint piece for the cell from the owner's wall pieces around it
  // and the planned ones, in the style of the building on the cell. False
  // when a neighbour cell lies off the grid or no piece joins them.
  bool Choose_Piece_At(Tile_Coordinate cell, Choice &choice) const;
  // Forgets the planned pieces and the changes to existing ones.
  void Reset() override;
  // Builds and pays for the planned pieces the player can afford, and
  // changes the existing pieces the plan joins.
  void Build_Plan() { Commit(); }

 private:
  // The piece's footprint must fit at the cell's centre on the ground, as
  // any of the player's buildings; a piece without one fits anywhere.
  bool Can_Place(float heading, Tile_Coordinate cell, Building_Blueprint *piece) override;
  // The owner's straight or corner piece on a taken cell is turned into the
  // piece that joins the new wall; cross pieces, gatehouses and towers stay.
  void Handle_Blocked_Cell(Tile_Coordinate cell) override;
  void Apply_Update(const Piece_Update &update) const;
  // The owner's objects among the ids that take the order to build a wall.
  std::vector<Server_Side_Object *> Take_Builders(const std::vector<int32_t> &ids) const;
  // Builds and pays for each planned piece the player can afford.
  void Commit();

  Server_Player &owner;
  // Existing pieces to change once the wall is built.
  std::vector<Piece_Update> updates;
};
