/*
 * Resolves a defined value's name to an index while parsing and looks the number up in the current
 * game set at each evaluation, the same way on server and client.
 */
#include "gameset/Defined_Value_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"

#include <cmath>
#include <cstdio>

Defined_Value_Blueprint::Defined_Value_Blueprint(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  index = Game_Set::Defined_Value_Names.Find(name, true);
  if (index < 0) {
    OK = false;
  }
}

float Defined_Value_Blueprint::Value() const {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  // Without a current game set the value counts as 0.
  return gameSet == nullptr ? 0.0f : gameSet->Get_Defined_Value(index);
}

float Defined_Value_Blueprint::Evaluate_Server(Server_Side_Object &) const { return Value(); }

float Defined_Value_Blueprint::Evaluate_Client(Client_Side_Object &) const { return Value(); }

std::string Defined_Value_Blueprint::Describe() const {
  const bool inRange = index >= 0 && index < Game_Set::Defined_Value_Names.Count();
  const std::string name = index == -1 ? "<Invalid>" : inRange ? Game_Set::Defined_Value_Names.Get(index) : "<Out Of Range>";
  const double truncated = std::trunc(static_cast<double>(Value()));
  char number[64];
  // 2.9 shows as 2; -0.5 truncates to negative zero, which is swapped for plain 0 so that no "-0"
  // is printed.
  std::snprintf(number, sizeof(number), "%.0f", truncated == 0.0 ? 0.0 : truncated);
  return "DEFINED_VALUE '" + name + "(" + number + ")";
}
