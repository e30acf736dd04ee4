/*
 * Sets up the client's mirror of an order queue and decides whether its waypoint flags show,
 * comparing its controller with the local player or, without one, the active player's object.
 */
#include "orders/Order_Replica.h"

#include "clientserver/Client.h"

Order_Replica::Order_Replica(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint) {}

bool Order_Replica::Shows_Task_Markers() const {
  const Client *const client = Client::Instance();
  if (client == nullptr || !Is_Selected() || Controller() == nullptr) {
    return false;
  }
  const Client_Side_Object *const chosen = client->Local_Player();
  return Controller() == (chosen != nullptr ? chosen : client->Find_Object(client->Active_Player_Id()));
}
