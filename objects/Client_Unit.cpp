/*
 * Joins a body and an order processor into one replica and decides which of the two answers each
 * call. Messages and state updates go to one side by their type, while creation and a new
 * blueprint involve both. Selection shows or hides the task markers before the body reacts.
 */
#include "objects/Client_Unit.h"

#include "clientserver/Client.h"
#include "clientserver/Client_World.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "gameset/Unit_Blueprint.h"

Client_Unit::Client_Unit(const int32_t networkId, Unit_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
      Client_Physical_Object(networkId, blueprint), Client_Order_Processor(networkId, blueprint) {}

bool Client_Unit::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_UNIT_ID) {
    *part = this;
    return true;
  }
  // The order processor is asked only when the body does not know the interface.
  return Client_Physical_Object::Query_Interface(interfaceId, part) ||
         Client_Order_Processor::Query_Interface(interfaceId, part);
}

bool Client_Unit::Read_Creation_State(Network_Packet &packet) {
  // The pieces are read in packet order, body, common state, items, and the first failure stops
  // the rest.
  return Read_Body_State(packet) && Client_Side_Object::Read_Creation_State(packet) && Read_Items(packet);
}

bool Client_Unit::Handle_Message(const uint8_t type, Network_Packet &packet) {
  return Is_Body_Message(type) ? Client_Physical_Object::Handle_Message(type, packet)
                               : Client_Order_Processor::Handle_Message(type, packet);
}

bool Client_Unit::Handle_State_Update(Network_Packet &packet, const uint8_t type) {
  return type == UPDATE_ITEMS ? Client_Order_Processor::Handle_State_Update(packet, type)
                              : Client_Physical_Object::Handle_State_Update(packet, type);
}

void Client_Unit::On_Selected() {
  Show_Task_Markers();
  Client_Physical_Object::On_Selected();
}

void Client_Unit::On_Deselected() {
  Hide_Task_Markers();
  Client_Physical_Object::On_Deselected();
}

void Client_Unit::On_Destroyed() {
  // The world is told while the body has not yet handled its destruction; without a client this
  // step is skipped.
  if (Client *const client = Client::Instance()) {
    client->World().Unit_Terminated(*this);
  }
  Client_Physical_Object::On_Destroyed();
}

void Client_Unit::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  Client_Order_Processor::Set_Blueprint(newBlueprint);
  Change_Blueprint(dynamic_cast<Physical_Object_Blueprint *>(newBlueprint));
  // Sight is refreshed last, when both sides have been given the new blueprint.
  Refresh_Sight(nullptr);
}
