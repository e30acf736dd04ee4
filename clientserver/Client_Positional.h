#pragma once

#include "clientserver/Client_Side_Object.h"
#include "core/Vec3.h"
#include "v/Structures/Positional.h"

#include <cstdint>

class Network_Packet;

// A replica's place, following its server twin's: twelve bytes (x, y, z
// as little-endian floats). Every place goes through the object's own
// set_position, so that a drawn body moves its shadow with it.
class Client_Positional : public virtual Client_Side_Object, public virtual Positional {
 public:
  static constexpr int32_t CLIENT_POSITIONAL_ID = 1010;
  static constexpr uint8_t UPDATE_POSITION = 212;

  // The most derived class builds the shared base again with the same id.
  explicit Client_Positional(int32_t networkId);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // The place, set even when it equals the current one.
  bool Read_Creation_State(Network_Packet &packet) override;
  // The place, set only when it differs.
  bool Handle_Message_80(Network_Packet &packet) override;
  bool Handle_State_Update(Network_Packet &packet, uint8_t type) override;

 protected:
  // False when the packet ends first, leaving the place as it was. An
  // equal place is set again only when always is true: setting it re-casts
  // a body's shadow.
  bool Read_Position(Network_Packet &packet, bool always);
};
