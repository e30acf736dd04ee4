#pragma once

#include "gameset/Found_Objects_Value.h"
#include "gameset/Value_Determination_Blueprint.h"

#include <cstdint>

// VALUE_TAG_INTERPRETATION and its AVERAGE_, TOTAL_, MAX_ and MIN_ forms: a
// quoted value tag (compared exactly) and a finder; what each found
// object's blueprint makes of the tag for that object. Objects without a
// blueprint add nothing. Invalid for an undeclared tag or a finder that
// does not read.
class Value_Tag_Interpretation_Blueprint : public Value_Determination_Blueprint {
 public:
  Value_Tag_Interpretation_Blueprint(Text_File_Parser &parser, Value_Aggregate aggregate);

  float Evaluate_Server(Server_Side_Object &context) const override;
  float Evaluate_Client(Client_Side_Object &context) const override;
  std::string Describe() const override;
  void Collect_References(Definition_References &references) const override;

 private:
  Value_Aggregate aggregate;
  int32_t valueTag = -1;
  const Object_Finder_Blueprint *finder = nullptr;
};
