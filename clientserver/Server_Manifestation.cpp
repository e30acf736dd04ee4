/*
 * Links a server object to its blueprint and passes reactions, attribute queries and blueprint
 * changes on to the installed services. The only state kept here is the blueprint pointer, which
 * may be null; the services are looked up afresh in the calls that need them, so nothing here
 * caches them. While either is missing, the reaction steps add nothing of the blueprint's and an
 * attribute reads as 0.
 */
#include "clientserver/Server_Manifestation.h"

#include "clientserver/Manifestor_Services.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Object_Message_Type.h"
#include "clientserver/Reaction_Services.h"

Server_Manifestation::Server_Manifestation(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), blueprint(blueprint) {}

bool Server_Manifestation::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_MANIFESTATION_ID) {
    *part = this;
    return true;
  }
  return Server_Persistent::Query_Interface(interfaceId, part);
}

void Server_Manifestation::Add_Blueprint_Reactions() {
  const Reaction_Services *const services = Reaction_Services::Installed();
  if (services == nullptr || blueprint == nullptr) {
    return;
  }
  for (Reaction_Blueprint *const reaction : services->Blueprint_Reactions(*blueprint)) {
    Add_Reaction(reaction);
  }
}

void Server_Manifestation::Run_Reactions(Package_Receipt &receipt) {
  Server_Persistent::Run_Reactions(receipt);
  const Reaction_Services *const services = Reaction_Services::Installed();
  if (services != nullptr && blueprint != nullptr) {
    services->Dispatch_Intrinsic_Reactions(*blueprint, receipt);
  }
}

// The pointer is stored before the services are looked up, so the new blueprint holds even where
// no packet can be built.
void Server_Manifestation::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  blueprint = newBlueprint;
  const Manifestor_Services *const services = Manifestor_Services::Installed();
  if (services == nullptr || blueprint == nullptr) {
    return;
  }
  // The lease has to stay in scope until Send_Packet has run, because packet is only a reference
  // to what it holds.
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  const uint8_t type = MESSAGE_BLUEPRINT_CHANGED;
  packet.Write_Bytes(&type, 1);
  // The index is written against a range that ends at the blueprint count, so the reading end has
  // to work with the same count.
  packet.Write_Ranged(services->Blueprint_Index(*blueprint), 0, services->Blueprint_Count());
  Send_Packet(packet);
}

int32_t Server_Manifestation::Blueprint_Index() const { return Manifestor_Services::Index_Of(blueprint); }

std::string Server_Manifestation::Blueprint_Name() const { return Manifestor_Services::Name_Of(blueprint); }

float Server_Manifestation::Attribute_Value(const int32_t valueTag) {
  const Manifestor_Services *const services = Manifestor_Services::Installed();
  return services != nullptr && blueprint != nullptr ? services->Value_Server(*blueprint, valueTag, *this) : 0.0f;
}
