#pragma once

#include "players/Client_Settlement.h"

#include <cstdint>
#include <list>

class Town_Blueprint;

// The replica of a town: a settlement around at most one centre, a
// building of type RURAL_CENTER, whose place the town takes.
class Client_Town : public Client_Settlement {
 public:
  static constexpr int32_t CLIENT_TOWN_ID = 1007;

  Client_Town(int32_t networkId, Town_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // A finder of towns tests the town; any other asks the members.
  bool Collect_If_Matches(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &result) override;
  // A second centre is refused.
  bool Add_Member(Client_Side_Object *object) override;
  void Release_Member(Client_Side_Object *object) override;
  // Only a town blueprint is taken.
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  // A centre deleted by other means leaves the town without one.
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  // Null while the town has none.
  Client_Side_Object *Centre() const { return centre; }

 private:
  Client_Side_Object *centre = nullptr;
};
