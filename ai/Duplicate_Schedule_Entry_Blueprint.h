#pragma once

#include "ai/Compound_Schedule_Entry_Blueprint.h"

#include <cstdint>
#include <memory>

class Schedule_Entry_Blueprint;
class Value_Determination_Blueprint;

// An entry line with a count: so many entries from one shared entry
// blueprint, the count evaluated in the settlement when the schedule
// starts.
class Duplicate_Schedule_Entry_Blueprint : public Compound_Schedule_Entry_Blueprint {
 public:
  // The most entries one line adds: a count above it is cut down to it.
  static constexpr int32_t MAX_COUNT = 1000;

  // The keyword names the line's kind in Describe; the shared blueprint is
  // borrowed.
  Duplicate_Schedule_Entry_Blueprint(int32_t keyword, const Schedule_Entry_Blueprint &shared,
                                     std::unique_ptr<Value_Determination_Blueprint> count);
  ~Duplicate_Schedule_Entry_Blueprint() override;

  // Truncates the count towards zero; below 1 adds nothing. Not a number
  // counts 0 and a count above MAX_COUNT is MAX_COUNT, each with a warning
  // naming the schedule's block.
  void Add_Entries(Server_Settlement &settlement, Settlement_Schedule &schedule,
                   std::vector<std::unique_ptr<Schedule_Entry>> &entries) const override;
  std::string Describe() const override;

  const Schedule_Entry_Blueprint &Get_Shared() const { return shared; }
  const Value_Determination_Blueprint &Get_Count() const { return *count; }
  int32_t Get_Keyword() const { return keyword; }

 private:
  int32_t keyword;
  const Schedule_Entry_Blueprint &shared;
  std::unique_ptr<Value_Determination_Blueprint> count;
};
