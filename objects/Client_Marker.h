#pragma once

#include "objects/Client_Item_Bearer.h"

#include <cstdint>

class Marker_Blueprint;

// The replica of a marker: it has no body of its own, only the items the
// server keeps on it.
class Client_Marker : public Client_Item_Bearer {
 public:
  static constexpr int32_t CLIENT_MARKER_ID = 1017;

  Client_Marker(int32_t networkId, Marker_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  bool Read_Creation_State(Network_Packet &packet) override;
};
