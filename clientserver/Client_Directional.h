#pragma once

#include "clientserver/Client_Side_Object.h"
#include "v/Structures/Directional.h"

#include <cstdint>

class Network_Packet;

// A replica's heading, following its server twin's: the 16-bit code of
// two angles, unpacked straight into the angles (a drawn body reads them
// as it draws, so nothing needs telling).
class Client_Directional : public virtual Client_Side_Object, public virtual Directional {
 public:
  static constexpr int32_t CLIENT_DIRECTIONAL_ID = 1012;
  static constexpr uint8_t UPDATE_HEADING = 213;

  // The most derived class builds the shared base again with the same id.
  explicit Client_Directional(int32_t networkId);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  bool Read_Creation_State(Network_Packet &packet) override;
  bool Handle_Message_80(Network_Packet &packet) override;
  bool Handle_State_Update(Network_Packet &packet, uint8_t type) override;

 protected:
  // False when the packet ends first, leaving the heading as it was.
  bool Read_Heading(Network_Packet &packet);
};
