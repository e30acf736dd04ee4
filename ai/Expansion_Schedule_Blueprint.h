/*
 * Declares the expansion schedule's blueprint, which makes the running schedules.
 */
#pragma once

#include "ai/Schedule_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A computer player's schedule for growing a settlement.
class Expansion_Schedule_Blueprint : public Schedule_Blueprint {
 public:
  explicit Expansion_Schedule_Blueprint(Text_File_Parser &parser) : Schedule_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Expansion Schedule"; }
  // An Expansion_Schedule.
  std::unique_ptr<Schedule> Create_Schedule(Server_Settlement &settlement) override;

  // Expand_Settlement_Blueprint looks its schedule up here by name, so the schedule must be
  // registered before that node is parsed.
  static inline Named_Blueprint_Mapper<Expansion_Schedule_Blueprint> Registry;
};
