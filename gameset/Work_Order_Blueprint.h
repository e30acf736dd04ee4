#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A computer player's assignment of workers to work.
class Work_Order_Blueprint : public Named_Blueprint {
 public:
  explicit Work_Order_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Work_Order_Blueprint> Registry;
};
