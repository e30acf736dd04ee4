#pragma once

#include "ai/Schedule_Entry.h"

#include <cstdint>
#include <vector>

// Builds one building on a given building marker, which is never replaced:
// the marker going away makes the entry impossible.
class Construct_Specific_Building_Entry : public Schedule_Entry {
 public:
  Construct_Specific_Building_Entry() = default;
  ~Construct_Specific_Building_Entry() override;

  // Holds the marker by safe reference. Always true.
  bool Init(Server_Side_Object &marker, Schedule *schedule);

  void Order_State_Changed(const int32_t *state, Order &order) override;
  int32_t Tick(Server_Settlement &settlement) override;
  void Cancel() override;
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) override;
  bool Is_Like(const Schedule_Entry &other) const override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  Server_Side_Object *Marker() const { return marker; }
  Server_Side_Object *Foundation() const { return foundation; }
  const std::vector<Server_Order *> &Orders() const { return orders; }

 private:
  Server_Side_Object *marker = nullptr;
  std::vector<Server_Order *> orders;
  Server_Side_Object *foundation = nullptr;
};
