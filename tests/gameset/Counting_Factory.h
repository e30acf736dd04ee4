#pragma once

#include "core/Equation_Node.h"
#include "core/Equation_Node_Factory.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"

#include <cstdint>
#include <memory>

// Counts its evaluations; stands on GAME_TIME lines, an operand word the
// game's own factory does not build yet, so that a test sees how often an
// equation ran and whether a finder filtered through one was evaluated.
class Counting_Node : public Equation_Node {
 public:
  explicit Counting_Node(int32_t &count) : count(count) {}
  float Evaluate() override { return static_cast<float>(++count); }

 private:
  int32_t &count;
};

class Counting_Factory : public Equation_Node_Factory {
 public:
  std::unique_ptr<Equation_Node> Create_Node(Text_File_Parser &parser, Equation &) override {
    if (parser.Read_Keyword(PEEK) != GSK_GAME_TIME) {
      return nullptr;
    }
    return std::make_unique<Counting_Node>(count);
  }
  int32_t count = 0;
};
