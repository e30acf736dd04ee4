#include "clientserver/Client_Side_Object.h"

#include "clientserver/Client.h"

Client_Side_Object::Client_Side_Object(const int32_t networkId) : Network_Aware_Object(networkId) {
  if (Client *const client = Client::Instance()) {
    client->Register_Object(this);
  }
}

Client_Side_Object::~Client_Side_Object() {
  if (Client *const client = Client::Instance()) {
    client->Unregister_Object(this);
  }
}

bool Client_Side_Object::Handle_Server_Message(Network_Packet &) { return false; }

void Client_Side_Object::Send_To_Server(const Network_Packet &packet) const {
  if (Client *const client = Client::Instance()) {
    client->Queue_Message(Network_Id(), packet);
  }
}
