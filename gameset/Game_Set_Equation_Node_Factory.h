#pragma once

#include "core/Equation_Node_Factory.h"

#include <cstdint>
#include <memory>

class Game_Set_Equation;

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

// Makes the operand a word names, or null for a word it does not know; the
// parser stands on the word.
using Game_Operand_Maker = std::unique_ptr<Equation_Node> (*)(int32_t keyword, Text_File_Parser &parser,
                                                              Game_Set_Equation &equation);
// Adds the operands of a library above the game set's own (those that ask
// objects or players). The program adds them once where it starts, before
// it loads a game set: the words of operands nobody added are not operands.
// Each maker is asked after the game set's own words, in the order added.
void Add_Game_Operands(Game_Operand_Maker maker);
