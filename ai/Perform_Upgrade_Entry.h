#pragma once

#include "ai/Schedule_Entry.h"

#include <cstdint>

class Upgrade_Blueprint;

// Has one upgrade carried out, by the last idle object that the upgrade's
// location finder offers and that accepts it.
class Perform_Upgrade_Entry : public Schedule_Entry {
 public:
  Perform_Upgrade_Entry() = default;
  ~Perform_Upgrade_Entry() override;

  // The upgrade belongs to the game set. Always true.
  bool Init(const Upgrade_Blueprint &upgrade, Schedule *schedule);

  void Order_State_Changed(const int32_t *state, Order &order) override;
  int32_t Tick(Server_Settlement &settlement) override;
  void Cancel() override;
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) override;
  bool Is_Like(const Schedule_Entry &other) const override;
  // It holds no object.
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  const Upgrade_Blueprint *Upgrade() const { return upgrade; }
  Server_Order *Order_Given() const { return order; }

 private:
  const Upgrade_Blueprint *upgrade = nullptr;
  Server_Order *order = nullptr;
};
