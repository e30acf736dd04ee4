#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <memory>

class Client_Side_Object;
class Definition_References;
class Game_Set_Equation;
class Server_Side_Object;

// A named equation of the game set: the expression of the block's first
// ENODE line and the operand lines below it. A block without one holds no
// equation and evaluates to 0; an expression that does not read leaves the
// blueprint invalid, which fails the load.
class Equation_Blueprint : public Named_Blueprint {
 public:
  explicit Equation_Blueprint(Text_File_Parser &parser);
  ~Equation_Blueprint() override;

  const char *Get_Type_Name() const override { return "Equation"; }
  // The first top-level ENODE line and its operands; later top-level ones
  // are ignored line by line.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // The equation's value with the object as its context; 0 without one.
  // Virtual so that tests can stand in equations of a set value.
  virtual float Evaluate_Server(Server_Side_Object &object) const;
  virtual float Evaluate_Client(Client_Side_Object &object) const;
  // Null when the block held no expression.
  const Game_Set_Equation *Get_Equation() const { return equation.get(); }
  // The named finders and equations that the expression's values read.
  void Collect_References(Definition_References &references) const;

  static inline Named_Blueprint_Mapper<Equation_Blueprint> Registry;

 private:
  std::unique_ptr<Game_Set_Equation> equation;
};
