/*
 * Gathers equations by name and joins them into one condition, evaluated on the server or the
 * client.
 */
#include "gameset/Equation_Condition_List.h"

#include "gameset/Equation_Blueprint.h"

bool Equation_Condition_List::Add_From_Parser(Text_File_Parser &parser) {
  const Equation_Blueprint *const equation = Equation_Blueprint::Registry.Find_From_Parser(parser);
  if (equation == nullptr) {
    return false;
  }
  equations.push_back(equation);
  return true;
}

bool Equation_Condition_List::All_Positive_Server(Server_Side_Object &object) const {
  for (const Equation_Blueprint *const equation : equations) {
    // The negated comparison also rejects NaN, which a test for <= 0 would let through: 0.5
    // passes, 0 and NaN fail.
    if (!(equation->Evaluate_Server(object) > 0.0f)) {
      return false;
    }
  }
  return true;
}

bool Equation_Condition_List::All_Positive_Client(Client_Side_Object &object) const {
  for (const Equation_Blueprint *const equation : equations) {
    if (!(equation->Evaluate_Client(object) > 0.0f)) {
      return false;
    }
  }
  return true;
}
