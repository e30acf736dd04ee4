#pragma once

#include "gameset/Manifestor_Blueprint.h"

#include <cstdint>

// Binds an entity kind to its pair of object classes. The object classes
// belong to subsystems built on this one, so they make themselves known by
// setting the two factories when their library starts; until then a kind
// makes no objects.
template <typename Client_Class, typename Server_Class>
class Manifestor_Of : public virtual Manifestor_Blueprint {
 public:
  using Client_Factory = Client_Side_Object *(*)(uint32_t networkId, Manifestor_Blueprint &blueprint);
  using Server_Factory = Server_Side_Object *(*)(uint32_t networkId, Manifestor_Blueprint &blueprint);

  static inline Client_Factory Make_Client = nullptr;
  static inline Server_Factory Make_Server = nullptr;

  Client_Side_Object *Create_Client_Object(const uint32_t networkId) override {
    return Make_Client == nullptr ? nullptr : Make_Client(networkId, *this);
  }
  Server_Side_Object *Create_Server_Object(const uint32_t networkId) override {
    return Make_Server == nullptr ? nullptr : Make_Server(networkId, *this);
  }
};
