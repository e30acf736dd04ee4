#pragma once

#include "objects/Wall.h"

#include <cstdint>
#include <vector>

class Network_Packet;
class Server_Player;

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

 private:
  // The piece's footprint must fit at the cell's centre on the ground, as
  // any of the player's buildings; a piece without one fits anywhere.
  bool Can_Place(float heading, Tile_Coordinate cell, Building_Blueprint *piece) override;
  // The owner's objects among the ids that take the order to build a wall.
  std::vector<Server_Side_Object *> Take_Builders(const std::vector<int32_t> &ids) const;
  // Builds and pays for each planned piece the player can afford.
  void Commit();

  Server_Player &owner;
};
