#pragma once

#include "objects/Client_Order_Processor.h"
#include "clientserver/Client_Spatial.h"
#include "objects/Indicator.h"

#include <cstdint>
#include <memory>

class Marker_Blueprint;

// The replica of a marker: a place and a heading with no body of its own,
// and the items and orders the server keeps on it. It is never drawn; its
// representation, made from its blueprint's model and kept out of the
// scene, is what selection lights up, with the flags of its queued moves.
class Client_Marker : public Client_Spatial, public Client_Order_Processor {
 public:
  static constexpr int32_t CLIENT_MARKER_ID = 1017;

  Client_Marker(int32_t networkId, Marker_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Place and heading, then the base's state and the items; then the
  // blueprint's indicators float above it and its representation is made.
  bool Read_Creation_State(Network_Packet &packet) override;
  // Position, heading and items.
  bool Handle_State_Update(Network_Packet &packet, uint8_t type) override;
  // Orders, then what every manifestation reads.
  bool Handle_Message(uint8_t type, Network_Packet &packet) override;
  void On_Selected() override;
  void On_Deselected() override;

  // Null until the creation state was read.
  Indicator *Representation() const { return representation.get(); }

 private:
  std::unique_ptr<Indicator> representation;
};
