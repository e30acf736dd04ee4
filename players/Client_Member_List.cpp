#include "players/Client_Member_List.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Side_Object.h"

#include <algorithm>

Client_Member_List::Client_Member_List(Safe_Referencer &holder, const int32_t reason)
    : holder(holder), reason(reason) {}

Client_Member_List::~Client_Member_List() {
  for (Client_Side_Object *const member : members) {
    member->Release_Back_Reference(&holder, reason, __LINE__, __FILE__);
  }
}

bool Client_Member_List::Append(Client_Side_Object *const object) {
  if (object == nullptr || Contains(object)) {
    return false;
  }
  members.push_back(object);
  object->Add_Back_Reference(&holder, reason, __LINE__, __FILE__);
  return true;
}

bool Client_Member_List::Remove(Client_Side_Object *const object) {
  const auto found = std::find(members.begin(), members.end(), object);
  if (found == members.end()) {
    return false;
  }
  members.erase(found);
  object->Release_Back_Reference(&holder, reason, __LINE__, __FILE__);
  return true;
}

// The target is dying: it is no longer what it was, so it is found by
// address only.
bool Client_Member_List::Forget(Safe_Reference_Target *const target) {
  for (auto member = members.begin(); member != members.end(); ++member) {
    if (static_cast<Safe_Reference_Target *>(*member) == target) {
      members.erase(member);
      target->Release_Back_Reference(&holder, reason, __LINE__, __FILE__);
      return true;
    }
  }
  return false;
}

// The client's own deletion also takes the member out of its controller's
// lists; without a client nothing else can hold it.
void Client_Member_List::Delete_All() {
  while (!members.empty()) {
    Client_Side_Object *const member = members.back();
    Remove(member);
    member->Release_From_Owner();
    if (Client *const client = Client::Instance()) {
      client->Delete_Object(member);
    } else {
      delete member;
    }
  }
}

bool Client_Member_List::Contains(const Client_Side_Object *const object) const {
  return std::find(members.begin(), members.end(), object) != members.end();
}
