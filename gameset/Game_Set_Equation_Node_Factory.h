#pragma once

#include "core/Equation_Node_Factory.h"

// Builds the game operands, the nodes that ask the world something, and
// only in game-set equations; any other word is declined.
class Game_Set_Equation_Node_Factory : public Equation_Node_Factory {
 public:
  std::unique_ptr<Equation_Node> Create_Node(Text_File_Parser &parser, Equation &equation) override;
};

// Puts the game factory behind the kernel's for its own lifetime: equations
// read while a game set loads may hold game operands, others never do.
class Game_Set_Equation_Operands {
 public:
  Game_Set_Equation_Operands();
  ~Game_Set_Equation_Operands();
  Game_Set_Equation_Operands(const Game_Set_Equation_Operands &) = delete;
  Game_Set_Equation_Operands &operator=(const Game_Set_Equation_Operands &) = delete;
};
