#pragma once

#include "gameset/Found_Objects_Value.h"
#include "gameset/Value_Determination_Blueprint.h"

class Equation_Blueprint;

// EQUATION_RESULT and its AVERAGE_, TOTAL_, MAX_ and MIN_ forms: a quoted
// equation name and a finder; the equation evaluated with each found object
// as its context, so every found object contributes. Invalid for an
// unknown equation or a finder that does not read.
class Equation_Result_Blueprint : public Value_Determination_Blueprint {
 public:
  Equation_Result_Blueprint(Text_File_Parser &parser, Value_Aggregate aggregate);

  float Evaluate_Server(Server_Side_Object &context) const override;
  float Evaluate_Client(Client_Side_Object &context) const override;
  std::string Describe() const override;
  void Collect_References(Definition_References &references) const override;

  const Equation_Blueprint *Get_Equation() const { return equation; }
  const Object_Finder_Blueprint *Get_Finder() const { return finder; }

 private:
  Value_Aggregate aggregate;
  const Equation_Blueprint *equation = nullptr;
  const Object_Finder_Blueprint *finder = nullptr;
};
