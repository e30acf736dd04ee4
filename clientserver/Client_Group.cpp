#include "clientserver/Client_Group.h"

#include "clientserver/Client_Side_Object.h"

#include <algorithm>

namespace {

bool Holds(const std::vector<Client_Side_Object *> &objects, const Client_Side_Object *object) {
  return std::find(objects.begin(), objects.end(), object) != objects.end();
}

bool Add_Once(std::vector<Client_Side_Object *> &objects, Client_Side_Object *object) {
  if (object == nullptr || Holds(objects, object)) {
    return false;
  }
  objects.push_back(object);
  return true;
}

bool Erase(std::vector<Client_Side_Object *> &objects, const Client_Side_Object *object) {
  const auto at = std::find(objects.begin(), objects.end(), object);
  if (at == objects.end()) {
    return false;
  }
  objects.erase(at);
  return true;
}

}  // namespace

bool Client_Group::Contains(const Client_Side_Object *object) const {
  return Holds(members, object) || Holds(collectives, object);
}

bool Client_Group::Add_Member(Client_Side_Object *object) {
  if (!Add_Once(members, object)) {
    return false;
  }
  if (marked) {
    object->On_Selected();
  }
  return true;
}

bool Client_Group::Add_Collective(Client_Side_Object *object) { return Add_Once(collectives, object); }

bool Client_Group::Remove(const Client_Side_Object *object) {
  const bool member = Erase(members, object);
  const bool collective = Erase(collectives, object);
  return member || collective;
}

void Client_Group::Clear() {
  Unmark();
  members.clear();
  collectives.clear();
}

void Client_Group::Copy_From(const Client_Group &other) {
  members = other.members;
  collectives = other.collectives;
}

void Client_Group::Mark() {
  marked = true;
  for (Client_Side_Object *const member : members) {
    member->On_Selected();
  }
}

void Client_Group::Unmark() {
  if (!marked) {
    return;
  }
  marked = false;
  for (Client_Side_Object *const member : members) {
    member->On_Deselected();
  }
}
