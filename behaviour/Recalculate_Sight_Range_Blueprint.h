#pragma once

#include "gameset/Finder_Action_Blueprint.h"

#include <cstdint>

// RECALCULATE_SIGHT_RANGE finder (49): the level's replica refreshes the
// sight of every found object it knows as a physical one.
class Recalculate_Sight_Range_Blueprint : public Finder_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_RECALCULATE_SIGHT = 49;

  explicit Recalculate_Sight_Range_Blueprint(Text_File_Parser &parser) { Read_Own_Finder(parser); }
  void Execute(Server_Side_Object *context) override;
};
