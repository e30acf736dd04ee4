#pragma once

#include "ai/Compound_Schedule_Entry_Blueprint.h"

class Upgrade_Blueprint;

// An entry line that adds exactly one Perform_Upgrade_Entry for its upgrade.
class Perform_Upgrade_Blueprint : public Compound_Schedule_Entry_Blueprint {
 public:
  // The upgrade belongs to the game set.
  explicit Perform_Upgrade_Blueprint(Upgrade_Blueprint &upgrade) : upgrade(upgrade) {}

  void Add_Entries(Server_Settlement &settlement, Settlement_Schedule &schedule,
                   std::vector<std::unique_ptr<Schedule_Entry>> &entries) const override;
  std::string Describe() const override;

  Upgrade_Blueprint &Get_Upgrade() const { return upgrade; }

 private:
  Upgrade_Blueprint &upgrade;
};
