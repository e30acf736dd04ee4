#pragma once

#include "objects/Server_Order_Processor.h"
#include "objects/Server_Physical_Object.h"

#include <cstdint>

// A container on the server: a body in the world that carries items and takes orders.
class Server_Container : public Server_Physical_Object, public Server_Order_Processor {
 public:
  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Container(int32_t networkId, Manifestor_Blueprint *blueprint);

  // Its own id, then the body's, then the order queue's.
  bool Query_Interface(int32_t interfaceId, void **part) override;
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;
  // The body's piece, then the items'.
  void Write_Creation_State(Network_Packet &packet) override;
  // Animation, position, heading and items.
  void Write_Update(Network_Packet &packet, uint8_t updateCode) override;
  // The body, then the orders.
  void Update() override;
  void Resolve_References() override;
  // The body's lines, then the orders', the items' and the base's.
  bool Write_Block(Text_File_Writer &writer) override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  static void Add_Keyword_Tables(Text_File_Manipulator &manipulator);
};
