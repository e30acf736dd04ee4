#include "gameset/Constant_Value_Blueprint.h"

#include "core/Text_File_Parser.h"

#include <cstdio>

Constant_Value_Blueprint::Constant_Value_Blueprint(Text_File_Parser &parser) { parser.Read_Float(value, CONSUME); }

float Constant_Value_Blueprint::Evaluate_Server(Server_Side_Object &) const { return value; }

float Constant_Value_Blueprint::Evaluate_Client(Client_Side_Object &) const { return value; }

std::string Constant_Value_Blueprint::Describe() const {
  char text[64];
  std::snprintf(text, sizeof(text), "Constant %f", static_cast<double>(value));
  return text;
}
