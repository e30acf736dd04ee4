#include "clientserver/Server_Side_Object.h"

#include "clientserver/Server.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Object_Message_Type.h"
#include "core/Diagnostic_Trace.h"
#include "sound/Music_Track_Table.h"

Server_Side_Object::Server_Side_Object(const int32_t networkId) : Network_Aware_Object(networkId) {
  if (Server *const server = Server::Instance()) {
    server->Register_Object(this);
  }
}

Server_Side_Object::~Server_Side_Object() {
  if (Server *const server = Server::Instance()) {
    server->Unregister_Object(this);
  }
}

bool Server_Side_Object::Query_Interface(const int32_t interfaceId, void **const part) {
  *part = interfaceId == SERVER_SIDE_OBJECT_ID ? this : nullptr;
  return *part != nullptr;
}

void Server_Side_Object::Write_Creation_State(Network_Packet &) {}

void Server_Side_Object::Send_Orders_To_Client() {}

void Server_Side_Object::Write_Update(Network_Packet &, uint8_t) {}

bool Server_Side_Object::Receive_Client_Message(Network_Packet &packet, Server_Side_Object *const sender) {
  if (!May_Be_Addressed_By(sender)) {
    Diagnostic_Trace("Message to network id %d from a player who may not address it refused\n", Network_Id());
    return false;
  }
  return Handle_Client_Message(packet, sender);
}

bool Server_Side_Object::May_Be_Addressed_By(const Server_Side_Object *const player) const {
  return player != nullptr && (player == this || player == controller);
}

bool Server_Side_Object::Handle_Client_Message(Network_Packet &, Server_Side_Object *) { return false; }

bool Server_Side_Object::Adopt(Server_Side_Object *) { return false; }

void Server_Side_Object::Raise_Event(int32_t, Server_Side_Object *) {}

void Server_Side_Object::Release_Member(Server_Side_Object *) {}

void Server_Side_Object::Release_From_Controller() {
  if (controller != nullptr) {
    Server_Side_Object *const former = controller;
    controller = nullptr;
    former->Release_Member(this);
  }
}

void Server_Side_Object::Send_Packet(const Network_Packet &packet) const {
  if (Server *const server = Server::Instance()) {
    server->Broadcast(Network_Id(), packet);
  }
}

void Server_Side_Object::Send_Play_Music(const int32_t trackIndex) const { Send_Music(MESSAGE_PLAY_MUSIC, trackIndex); }

void Server_Side_Object::Send_Force_Play_Music(const int32_t trackIndex) const {
  Send_Music(MESSAGE_SET_MUSIC, trackIndex);
}

// An index outside the table would reach the client as some other track.
void Server_Side_Object::Send_Music(const uint8_t type, const int32_t trackIndex) const {
  const int32_t trackCount = Music_Track_Table::Count();
  if (trackIndex < 0 || trackIndex >= trackCount) {
    Diagnostic_Trace("Music track %d of %d not sent to network id %d\n", trackIndex, trackCount, Network_Id());
    return;
  }
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  packet.Write_Bytes(&type, 1);
  packet.Write_Ranged(trackIndex, 0, trackCount);
  Send_Packet(packet);
}

void Server_Side_Object::Set_Item(int32_t, float) {}

void Server_Side_Object::Decrease_Item(int32_t, float) {}

void Server_Side_Object::Increase_Item(int32_t, float) {}

bool Server_Side_Object::Face_Towards(Server_Side_Object *) { return false; }

bool Server_Side_Object::Copy_Facing_Of(Server_Side_Object *) { return false; }

bool Server_Side_Object::Teleport(float, float, float) { return false; }

void Server_Side_Object::Assign_Order_Via(const Order_Blueprint *, Server_Side_Object *) {}

void Server_Side_Object::Terminate_Order(int32_t) {}

void Server_Side_Object::Cancel_First_Order() {}

void Server_Side_Object::Cancel_Last_Order() {}

void Server_Side_Object::Cancel_Orders_Of_Type(const Order_Blueprint *) {}

void Server_Side_Object::Suspend_Order(int32_t) {}

void Server_Side_Object::Resume_Order(int32_t) {}

void Server_Side_Object::Terminate_Task(int32_t) {}

void Server_Side_Object::Abort_Task(int32_t) {}

bool Server_Side_Object::Switch_Footprint(const Footprint_Blueprint *) { return false; }

void Server_Side_Object::Switch_Appearance(int32_t) {}

void Server_Side_Object::Play_Animation_If_Idle(uint8_t) {}

bool Server_Side_Object::Set_Selectable(bool) { return false; }

bool Server_Side_Object::Set_Renderable(bool) { return false; }

bool Server_Side_Object::Set_Targetable(bool) { return false; }
