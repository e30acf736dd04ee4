/*
 * Combines a physical body with an order queue and settles which of the two answers each call.
 * Update moves the body on before the orders, and creation state, saved lines and keywords also
 * take the body first. Write_Flight looks through the active order to its current task to describe
 * a flight that is under way.
 */
#include "objects/Server_Missile.h"

#include "clientserver/Network_Packet.h"
#include "objects/Task_Missile.h"
#include "orders/Server_Order.h"

Server_Missile::Server_Missile(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId),
      Server_Manifestation(networkId, blueprint),
      Server_Physical_Object(networkId, blueprint),
      Server_Order_Processor(networkId, blueprint) {}

bool Server_Missile::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_MISSILE_ID) {
    *part = this;
    return true;
  }
  // The body is asked first, and the order queue gets just the ids the body does not know.
  return Server_Physical_Object::Query_Interface(interfaceId, part) ||
         Server_Order_Processor::Query_Interface(interfaceId, part);
}

void Server_Missile::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  // The item part keeps its own blueprint pointer, so it has to change together with the body's;
  // otherwise amounts would still fall back to the former blueprint.
  Store_Item_Blueprint(newBlueprint);
  Server_Physical_Object::Set_Blueprint(newBlueprint);
}

void Server_Missile::Set_Position(const Vec3<float> &newPosition, const bool notify) {
  // Naming Server_Spatial passes over the physical object's level, so newPosition.y is handed on
  // as given.
  Server_Spatial::Set_Position(newPosition, notify);
}

bool Server_Missile::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  return Server_Physical_Object::Release_Safe_Reference(target, reason);
}

void Server_Missile::Write_Creation_State(Network_Packet &packet) {
  Server_Physical_Object::Write_Creation_State(packet);
  Server_Order_Processor::Write_Creation_State(packet);
}

void Server_Missile::Write_Update(Network_Packet &packet, const uint8_t updateCode) {
  // The item code has to be picked out before the body sees it, because items belong to the other
  // part.
  if (updateCode == UPDATE_ITEMS) {
    Server_Order_Processor::Write_Update(packet, updateCode);
    return;
  }
  Server_Physical_Object::Write_Update(packet, updateCode);
}

void Server_Missile::Update() {
  Server_Physical_Object::Update();
  Update_Orders();
}

void Server_Missile::Resolve_References() { Server_Order_Processor::Resolve_References(); }

bool Server_Missile::Write_Block(Text_File_Writer &writer) {
  Write_Physical_Lines(writer);
  return Server_Order_Processor::Write_Block(writer);
}

// The end of the block goes to both parts.
bool Server_Missile::Read_Keyword(Text_File_Parser &parser) {
  // The second reader runs when the first answers false, so the queue learns of the end of the
  // block, where it reports orders left out, through the physical reader's false.
  return Read_Physical_Keyword(parser) || Server_Order_Processor::Read_Keyword(parser);
}

void Server_Missile::Add_Keyword_Tables(Text_File_Manipulator &manipulator) {
  Server_Physical_Object::Add_Keyword_Tables(manipulator);
  Server_Order_Processor::Add_Keyword_Table(manipulator);
}

bool Server_Missile::Write_Flight(Network_Packet &packet) const {
  const auto *const order = static_cast<const Server_Order *>(Get_Active_Order());
  const Task *const task = order != nullptr ? order->Current_Task() : nullptr;
  const Server_Side_Object *const player = Owning_Player();
  // All tests come before the first write, so a false result leaves the packet untouched. The
  // Task_Interface test is also what the unchecked cast to Task_Missile below relies on.
  if (task == nullptr || task->Task_Interface() != Task::TASK_MISSILE_ID || task->State() != PROCESS_ACTIVE ||
      player == nullptr) {
    return false;
  }
  packet.Write_Int32(Network_Id());
  packet.Write_Int32(player->Network_Id());
  static_cast<const Task_Missile *>(task)->Write_Flight(packet);
  return true;
}
