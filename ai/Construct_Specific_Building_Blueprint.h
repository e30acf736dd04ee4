#pragma once

#include "ai/Compound_Schedule_Entry_Blueprint.h"

class Object_Finder_Blueprint;

// An entry line that adds one Construct_Specific_Building_Entry per building
// marker the finder finds in the settlement when the schedule starts, in the
// finder's order.
class Construct_Specific_Building_Blueprint : public Compound_Schedule_Entry_Blueprint {
 public:
  // The finder belongs to the game set.
  explicit Construct_Specific_Building_Blueprint(Object_Finder_Blueprint &finder) : finder(finder) {}

  void Add_Entries(Server_Settlement &settlement, Settlement_Schedule &schedule,
                   std::vector<std::unique_ptr<Schedule_Entry>> &entries) const override;
  std::string Describe() const override;

  Object_Finder_Blueprint &Get_Finder() const { return finder; }

 private:
  Object_Finder_Blueprint &finder;
};
