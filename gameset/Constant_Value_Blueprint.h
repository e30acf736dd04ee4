#pragma once

#include "gameset/Value_Determination_Blueprint.h"

// CONSTANT and a number: the number on both sides.
class Constant_Value_Blueprint : public Value_Determination_Blueprint {
 public:
  explicit Constant_Value_Blueprint(Text_File_Parser &parser);

  float Evaluate_Server(Server_Side_Object &context) const override;
  float Evaluate_Client(Client_Side_Object &context) const override;
  std::string Describe() const override;

 private:
  float value = 0.0f;
};
