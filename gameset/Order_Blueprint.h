#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// An order: what an object does, as a sequence of tasks.
class Order_Blueprint : public Named_Blueprint {
 public:
  explicit Order_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Order_Blueprint> Registry;
};
