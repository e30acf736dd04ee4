#include "clientserver/Server_Side_Object.h"

#include "clientserver/Server.h"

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
