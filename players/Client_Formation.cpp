#include "players/Client_Formation.h"

#include "clientserver/Client_Manifestation.h"
#include "clientserver/Client_Object_Parts.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"

#include <algorithm>

namespace {

int32_t Member_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Client Formation Member");
  return reason;
}

Formation_Blueprint *Blueprint_Of_Type(const int32_t type) {
  switch (type) {
    case Client_Formation::LINE:
      return Well_Known_Blueprints::Line_Formation;
    case Client_Formation::COLUMN:
      return Well_Known_Blueprints::Column_Formation;
    case Client_Formation::ORB:
      return Well_Known_Blueprints::Orb_Formation;
    case Client_Formation::WEDGE:
      return Well_Known_Blueprints::Wedge_Formation;
    default:
      return nullptr;
  }
}

}  // namespace

Client_Formation::Client_Formation(const int32_t networkId, Formation_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
      Client_Order_Processor(networkId, blueprint) {}

Client_Formation::~Client_Formation() {
  for (Client_Side_Object *const member : members) {
    member->Release_Back_Reference(this, Member_Reason(), __LINE__, __FILE__);
  }
}

bool Client_Formation::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == Client_Manifestation::GROUP_ID) {
    *part = this;
    return true;
  }
  return Client_Order_Processor::Query_Interface(interfaceId, part);
}

bool Client_Formation::Add_Member(Client_Side_Object *const object) {
  if (object == nullptr || std::find(members.begin(), members.end(), object) != members.end()) {
    return false;
  }
  members.push_back(object);
  object->Add_Back_Reference(this, Member_Reason(), __LINE__, __FILE__);
  return true;
}

void Client_Formation::Release_Member(Client_Side_Object *const object) {
  const auto found = std::find(members.begin(), members.end(), object);
  if (found == members.end()) {
    return;
  }
  members.erase(found);
  object->Release_Back_Reference(this, Member_Reason(), __LINE__, __FILE__);
}

bool Client_Formation::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason != Member_Reason()) {
    return Client_Order_Processor::Release_Safe_Reference(target, reason);
  }
  const auto found = std::find(members.begin(), members.end(), target);
  if (found == members.end()) {
    return Report_Unknown_Safe_Reference(reason);
  }
  Client_Side_Object *const member = *found;
  members.erase(found);
  member->Release_Back_Reference(this, reason, __LINE__, __FILE__);
  return true;
}

void Client_Formation::Set_Type(const int32_t newType) {
  if (newType < 0 || newType > MAX_TYPE) {
    return;
  }
  type = newType;
  if (Formation_Blueprint *const blueprint = Blueprint_Of_Type(newType)) {
    Set_Blueprint(blueprint);
  }
}

Client_Formation *Client_Formation::Of(Client_Side_Object &object) {
  return Part_Of<Client_Formation>(object, Client_Manifestation::GROUP_ID);
}
