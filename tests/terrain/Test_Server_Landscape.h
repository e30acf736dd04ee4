#pragma once

#include "terrain/Server_Landscape.h"

// A server landscape whose tiles are laid without a map, for tests of what
// stands on and moves over tiles.
class Test_Server_Landscape : public Server_Landscape {
 public:
  Test_Server_Landscape(const uint32_t columns, const uint32_t rows, const int32_t networkId = 2)
      : Server_Persistent(networkId), Server_Landscape(networkId, nullptr) {
    Lay_Tiles(columns, rows);
  }
};
