#pragma once

#include "objects/Client_Unit.h"

#include <cstdint>

class Character_Blueprint;

// The replica of a character: a unit that walks, playing back the moves
// its server twin announces.
class Client_Character : public Client_Unit {
 public:
  static constexpr int32_t CLIENT_CHARACTER_ID = 1015;

  Client_Character(int32_t networkId, Character_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
};
