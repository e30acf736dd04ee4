#pragma once

#include "gameset/Value_Determination_Blueprint.h"

#include <cstdint>

// ATTRIBUTE_VALUE and a word: OBJECT_ID gives the context's network id;
// any other word gives 0 and is still valid.
class Attribute_Value_Blueprint : public Value_Determination_Blueprint {
 public:
  explicit Attribute_Value_Blueprint(Text_File_Parser &parser);

  float Evaluate_Server(Server_Side_Object &context) const override;
  float Evaluate_Client(Client_Side_Object &context) const override;
  std::string Describe() const override { return "ATTRIBUTE"; }

 private:
  static constexpr int32_t OTHER = 0;
  static constexpr int32_t OBJECT_ID = 1;

  int32_t attribute = OTHER;
};
