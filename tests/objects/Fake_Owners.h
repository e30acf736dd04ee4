#pragma once

#include "clientserver/Client_Side_Object.h"
#include "objects/Client_Owner.h"
#include "objects/Server_Owner.h"
#include "tests/clientserver/Test_Worlds.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

// A player on the server as the objects it owns know it, with cheats the
// test sets; it holds no settlements, makes nothing and affords nothing.
class Fake_Server_Owner : public Test_Server_Object, public Server_Owner {
 public:
  explicit Fake_Server_Owner(const int32_t networkId, const uint32_t cheats = 0)
      : Test_Server_Object(networkId), cheats(cheats) {
    isPlayer = true;
  }

  uint32_t Cheat_Flags() const override { return cheats; }
  const std::vector<Server_Side_Object *> &Towns() const override { return none; }
  const std::vector<Server_Side_Object *> &Cities() const override { return none; }
  Server_Side_Object *Find_Nearest_Settlement(const Vec3<float> &) const override { return nullptr; }
  Server_Side_Object *Create_Owned_Object(Manifestor_Blueprint *, const Vec3<float> &, Camera_Heading) override {
    return nullptr;
  }
  bool Join_Civic_Building(Server_Side_Object &) override { return false; }
  bool Join_Wall_Building(Server_Side_Object &) override { return false; }
  bool Can_Afford(const Item_Bearer_Blueprint &) override { return false; }
  void Deduct_Cost(const Item_Bearer_Blueprint &) override {}
  void Refund_Cost(const Item_Bearer_Blueprint &) override {}
  int32_t Diplomatic_Status_Towards(const Server_Owner *) const override { return 0; }

  uint32_t cheats;

 private:
  std::vector<Server_Side_Object *> none;
};

// A player's replica as the objects it controls and looks at know it: the
// test sets its cheats and standing, and reads the buildings it has discovered and the
// objects it sees in disguise.
class Fake_Client_Owner : public Client_Side_Object, public Client_Owner {
 public:
  explicit Fake_Client_Owner(const int32_t networkId, const uint32_t cheats = 0)
      : Client_Side_Object(networkId), cheats(cheats) {}

  int32_t Colour_Index() const override { return 0; }
  bool Is_Neutral() const override { return false; }
  bool Is_Baresark() const override { return false; }
  uint32_t Cheat_Flags() const override { return cheats; }
  int32_t Diplomatic_Status_Toward(const Client_Owner *) const override { return status; }
  const std::map<int32_t, Sight_Grant> &Sight_Grants() const override { return grants; }
  void Add_Disguised_Object(const int32_t objectId) override { disguised.insert(objectId); }
  void Remove_Disguised_Object(const int32_t objectId) override { disguised.erase(objectId); }
  void Add_Discovered_Building(const int32_t buildingId) override { discovered.insert(buildingId); }

  uint32_t cheats;
  // Toward every other player.
  int32_t status = 0;
  std::map<int32_t, Sight_Grant> grants;
  std::set<int32_t> disguised;
  std::set<int32_t> discovered;
};
