#pragma once

#include "gameset/Order_Processor_Blueprint.h"

// The order-processor layer of settlements, on which the city and town kinds
// build.
class Settlement_Blueprint : public Order_Processor_Blueprint {
 public:
  explicit Settlement_Blueprint(Text_File_Parser &parser) : Order_Processor_Blueprint(parser) {}
};
