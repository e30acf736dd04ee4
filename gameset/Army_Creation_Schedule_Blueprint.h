#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A computer player's schedule for raising an army.
class Army_Creation_Schedule_Blueprint : public Named_Blueprint {
 public:
  explicit Army_Creation_Schedule_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Army_Creation_Schedule_Blueprint> Registry;
};
