/*
 * Lets a value expression take part in an equation, using whichever context the equation holds
 * when it is evaluated.
 */
#include "gameset/Value_Operand.h"

#include "gameset/Game_Set_Equation.h"
#include "gameset/Value_Determination_Blueprint.h"

Value_Operand::Value_Operand(Text_File_Parser &parser, Game_Set_Equation &equation)
    : equation(equation), value(Value_Determination_Blueprint::Create_From_Parser(parser)) {
  if (value == nullptr) {
    equation.OK = false;
  } else {
    // The equation is handed a reference, while this operand keeps ownership.
    equation.Add_Value(*value);
  }
}

Value_Operand::~Value_Operand() = default;

float Value_Operand::Evaluate() {
  // Possible because a failed read only marks the equation.
  if (value == nullptr) {
    return 0.0f;
  }
  // The server context is asked first and wins if both are set.
  if (Server_Side_Object *const server = equation.Get_Server_Context()) {
    return value->Evaluate_Server(*server);
  }
  if (Client_Side_Object *const client = equation.Get_Client_Context()) {
    return value->Evaluate_Client(*client);
  }
  return 0.0f;
}
