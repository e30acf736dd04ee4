#pragma once

#include "orders/Region_Map.h"

class Character_Blueprint;

// Regions of tiles that the game set's "Peasant" can or cannot stand on,
// water apart from land, so that scripts can ask whether one place can be
// walked to from another by comparing two ids.
class Passable_Region_Map : public Region_Map {
 public:
  // The one map of the running game.
  static Passable_Region_Map &Instance();

  // Built when the level takes its landscape on; drops what it held.
  // Without a "Peasant" the tiles are told apart by water alone.
  void Build(Server_Landscape &landscape);
  void Take_On(Server_Landscape &landscape) override { Build(landscape); }
  void Clear() override;

  // Null when the game set has no "Peasant".
  const Character_Blueprint *Reference_Blueprint() const { return reference; }

 protected:
  bool Same_Class(const Landscape_Tile &a, const Landscape_Tile &b) const override;
  bool Starts_Blocked(const Landscape_Tile &first) const override;
  bool Corner_Open(const Landscape_Tile &a, const Landscape_Tile &b) const override;

 private:
  bool Passes(const Landscape_Tile &tile) const;

  const Character_Blueprint *reference = nullptr;
};
