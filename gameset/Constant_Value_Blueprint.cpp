#include "gameset/Constant_Value_Blueprint.h"

#include "core/Text_File_Parser.h"

#include <cmath>
#include <cstdio>

Constant_Value_Blueprint::Constant_Value_Blueprint(Text_File_Parser &parser) { parser.Read_Float(value, CONSUME); }

float Constant_Value_Blueprint::Evaluate_Server(Server_Side_Object &) const { return value; }

float Constant_Value_Blueprint::Evaluate_Client(Client_Side_Object &) const { return value; }

std::string Constant_Value_Blueprint::Describe() const {
  // Truncated towards zero; a value beyond the 32-bit range is not
  // converted, which would be undefined.
  const double truncated = std::trunc(static_cast<double>(value));
  char text[64];
  std::snprintf(text, sizeof(text), "CONSTANT %.0f", truncated == 0.0 ? 0.0 : truncated);
  return text;
}
