#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A rule for giving orders to objects.
class Order_Assignment_Blueprint : public Named_Blueprint {
 public:
  explicit Order_Assignment_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Order_Assignment_Blueprint> Registry;
};
