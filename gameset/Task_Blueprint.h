#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstdint>

// A task: one step of an order.
class Task_Blueprint : public Named_Blueprint {
 public:
  explicit Task_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  // IN_TASK_CATEGORY, then the named blueprint's keywords.
  bool Parse_Keyword(Text_File_Parser &parser) override;
  // The index of the IN_TASK_CATEGORY name in the game set's task
  // categories; 0 when none was given.
  int32_t Get_Category() const { return category; }

  static inline Named_Blueprint_Mapper<Task_Blueprint> Registry;

 private:
  int32_t category = 0;
};
