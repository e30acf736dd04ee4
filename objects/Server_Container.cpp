/*
 * Joins a body in the world and an item carrier with orders into one object by passing each call
 * to one of the two bases or to both. Where both take part the body goes first, in the creation
 * packet, in the tick and in the save.
 */
#include "objects/Server_Container.h"

Server_Container::Server_Container(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId),
      Server_Manifestation(networkId, blueprint),
      Server_Physical_Object(networkId, blueprint),
      Server_Order_Processor(networkId, blueprint) {}

bool Server_Container::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_CONTAINER_ID) {
    *part = this;
    return true;
  }
  // The body is asked first, so for an id that both parts answer the body's part is given.
  return Server_Physical_Object::Query_Interface(interfaceId, part) ||
         Server_Order_Processor::Query_Interface(interfaceId, part);
}

void Server_Container::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  // The item side keeps its own pointer to the blueprint; left alone, it would go on reading
  // starting amounts from the old one.
  Store_Item_Blueprint(newBlueprint);
  Server_Physical_Object::Set_Blueprint(newBlueprint);
}

bool Server_Container::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  return Server_Physical_Object::Release_Safe_Reference(target, reason);
}

void Server_Container::Write_Creation_State(Network_Packet &packet) {
  Server_Physical_Object::Write_Creation_State(packet);
  Server_Order_Processor::Write_Creation_State(packet);
}

void Server_Container::Write_Update(Network_Packet &packet, const uint8_t updateCode) {
  if (updateCode == UPDATE_ITEMS) {
    Server_Order_Processor::Write_Update(packet, updateCode);
    return;
  }
  Server_Physical_Object::Write_Update(packet, updateCode);
}

void Server_Container::Update() {
  Server_Physical_Object::Update();
  Update_Orders();
}

void Server_Container::Resolve_References() { Server_Order_Processor::Resolve_References(); }

bool Server_Container::Write_Block(Text_File_Writer &writer) {
  // Only the body's own lines are written here, as the order side's Write_Block already ends with
  // the shared base's lines.
  Write_Physical_Lines(writer);
  return Server_Order_Processor::Write_Block(writer);
}

// The end of the block goes to both parts.
bool Server_Container::Read_Keyword(Text_File_Parser &parser) {
  return Read_Physical_Keyword(parser) || Server_Order_Processor::Read_Keyword(parser);
}

void Server_Container::Add_Keyword_Tables(Text_File_Manipulator &manipulator) {
  Server_Physical_Object::Add_Keyword_Tables(manipulator);
  Server_Order_Processor::Add_Keyword_Table(manipulator);
}
