#pragma once

#include "gameset/Game_Operand.h"

// The ground and movement: IS_ACCESSIBLE A B (the same connected passable
// region; server), CAN_TRAVERSE_TILE P M and CAN_TRAVERSE_NEIGHBOURING_TILE
// P M (whether M's character may stand on the tile at P's mean place, or
// on one next to it), TILE_ITEM "item" F (the item's worth on the terrain
// under F's first body), WATER_BENEATH F and MOVEMENT_SPEED_OF F.
class Terrain_Operand : public Game_Operand {
 public:
  enum class Question { ACCESSIBLE, TRAVERSE, TRAVERSE_NEIGHBOURING, TILE_ITEM, WATER, SPEED };
  Terrain_Operand(Text_File_Parser &parser, Game_Set_Equation &equation, Question question);

 protected:
  float Evaluate_Server(Server_Side_Object &context) override;
  float Evaluate_Client(Client_Side_Object &context) override;

 private:
  template <typename Object>
  float Traverse(Object &context) const;
  template <typename Object>
  float Tile_Item(Object &context) const;
  template <typename Object>
  float Water(Object &context) const;

  const Question question;
  const Object_Finder_Blueprint *a = nullptr;
  const Object_Finder_Blueprint *b = nullptr;
  int16_t item = -1;
};
