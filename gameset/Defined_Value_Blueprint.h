#pragma once

#include "gameset/Value_Determination_Blueprint.h"

#include <cstdint>

// DEFINED_VALUE and the quoted name of a DEFINE_VALUE: that value. Invalid
// when the name is not defined (compared exactly).
class Defined_Value_Blueprint : public Value_Determination_Blueprint {
 public:
  explicit Defined_Value_Blueprint(Text_File_Parser &parser);

  float Evaluate_Server(Server_Side_Object &context) const override;
  float Evaluate_Client(Client_Side_Object &context) const override;
  std::string Describe() const override;

 private:
  float Value() const;

  int32_t index = -1;
};
