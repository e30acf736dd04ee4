#pragma once

#include "objects/Client_Item_Bearer.h"

#include <cstdint>

// A player's replica: for now its cheat flags, which decide whether the
// health of its objects may change on this machine.
class Client_Player : public Client_Item_Bearer {
 public:
  // The same flag as the server player's.
  static constexpr uint32_t CHEAT_PROTECT_HEALTH = 1;

  Client_Player(const int32_t networkId, Manifestor_Blueprint *const blueprint)
      : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
        Client_Item_Bearer(networkId, blueprint) {}

  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (interfaceId == CLIENT_PLAYER_ID) {
      *part = this;
      return true;
    }
    return Client_Item_Bearer::Query_Interface(interfaceId, part);
  }

  uint32_t Cheat_Flags() const { return cheatFlags; }
  void Set_Cheat_Flags(const uint32_t flags) { cheatFlags = flags; }

 private:
  uint32_t cheatFlags = 0;
};
