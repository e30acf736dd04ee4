#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A task: one step of an order.
class Task_Blueprint : public Named_Blueprint {
 public:
  explicit Task_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Task_Blueprint> Registry;
};
