#pragma once

#include "objects/Server_Order_Processor.h"
#include "objects/Server_Physical_Object.h"

#include <cstdint>

// What players command: a body in the world with an order queue and items.
// Buildings and characters are units. Each operation both halves have is
// joined here in one fixed order.
class Server_Unit : public Server_Physical_Object, public Server_Order_Processor {
 public:
  static constexpr int32_t SERVER_UNIT_ID = 2025;

  // Joins the server landscape's units while it lives.
  Server_Unit(int32_t networkId, Manifestor_Blueprint *blueprint);
  ~Server_Unit() override;

  // The unit, then the body's ids, then the order queue's.
  bool Query_Interface(int32_t interfaceId, void **part) override;
  // The orders, then the body.
  void Update() override;
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  void Resolve_References() override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;
  // The body's piece, then the items'.
  void Write_Creation_State(Network_Packet &packet) override;
  void Write_Update(Network_Packet &packet, uint8_t updateCode) override;
  // The body's lines, then the orders' and items'.
  bool Write_Block(Text_File_Writer &writer) override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  static void Add_Keyword_Tables(Text_File_Manipulator &manipulator);
};
