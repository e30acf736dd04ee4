#pragma once

#include "objects/Client_Unit.h"

#include <cstdint>

class Building_Blueprint;

// The replica of a building: a unit that stays where it was built.
class Client_Building : public Client_Unit {
 public:
  static constexpr int32_t CLIENT_BUILDING_ID = 1013;

  Client_Building(int32_t networkId, Building_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
};
