#pragma once

#include "ai/Schedule_Entry.h"

#include <cstdint>
#include <vector>

class Object_Finder_Blueprint;
class Server_Player;

// Builds one building on a building marker that its finder offers: the
// marker's construction party is sent to a foundation placed on it, paid
// for in the tick that places it. The first worker to finish ends the
// entry and the others are called off.
class Construct_Building_Entry : public Schedule_Entry {
 public:
  Construct_Building_Entry() = default;
  ~Construct_Building_Entry() override;

  // The finder belongs to the game set. Always true.
  bool Init(const Object_Finder_Blueprint &finder, Schedule *schedule);

  void Order_State_Changed(const int32_t *state, Order &order) override;
  int32_t Tick(Server_Settlement &settlement) override;
  void Cancel() override;
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) override;
  bool Is_Like(const Schedule_Entry &other) const override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  const Object_Finder_Blueprint *Finder() const { return finder; }
  Server_Side_Object *Marker() const { return marker; }
  Server_Side_Object *Foundation() const { return foundation; }
  const std::vector<Server_Order *> &Orders() const { return orders; }

 private:
  // Holds the first site the finder offers that takes the foundation;
  // false when there is none.
  bool Choose_Marker(Server_Settlement &settlement, const Server_Player *player);

  const Object_Finder_Blueprint *finder = nullptr;
  std::vector<Server_Order *> orders;
  Server_Side_Object *marker = nullptr;
  Server_Side_Object *foundation = nullptr;
};
