#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A named sequence of actions.
class Action_Sequence_Blueprint : public Named_Blueprint {
 public:
  explicit Action_Sequence_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Action_Sequence_Blueprint> Registry;
};
