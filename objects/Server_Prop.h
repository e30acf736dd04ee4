#pragma once

#include "objects/Server_Physical_Object.h"

#include <cstdint>

// A prop on the server: a body in the world without items or orders.
class Server_Prop : public Server_Physical_Object {
 public:
  static constexpr int32_t SERVER_PROP_ID = 2019;

  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Prop(int32_t networkId, Manifestor_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // The body's piece, then the base's.
  void Write_Creation_State(Network_Packet &packet) override;
  // The body's lines, then the base's.
  bool Write_Block(Text_File_Writer &writer) override;
  bool Read_Keyword(Text_File_Parser &parser) override;
};
