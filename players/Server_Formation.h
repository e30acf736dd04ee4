#pragma once

#include "objects/Server_Item_Bearer.h"

#include <cstdint>
#include <list>

// A group of characters that moves and fights as one. Until formations
// keep their members, it only counts the hit points its members lose.
class Server_Formation : public Server_Item_Bearer {
 public:
  Server_Formation(int32_t networkId, Manifestor_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Asked for formations it answers for itself; it keeps no members yet to
  // pass any other class to, so it finds nothing for them.
  bool Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) override;
  // A member character lost that many hit points.
  virtual void Member_Damaged(Server_Side_Object &character, float amount);
  float Damage_Taken() const { return damageTaken; }

 private:
  float damageTaken = 0.0f;
};
