#pragma once

#include "objects/Client_Physical_Object.h"

#include <cstdint>

class Prop_Blueprint;

// The replica of a prop: a body and nothing more, which the server may
// still move, disable or associate.
class Client_Prop : public Client_Physical_Object {
 public:
  static constexpr int32_t CLIENT_PROP_ID = 1019;

  Client_Prop(int32_t networkId, Prop_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  bool Read_Creation_State(Network_Packet &packet) override;
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
};
