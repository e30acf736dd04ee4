/*
 * Keeps the current site in one global pointer. Scopes nest: each remembers the site before it and
 * puts it back, so they must end in reverse order.
 */
#include "objects/Current_Building_Marker.h"

#include "clientserver/Server_Side_Object.h"

namespace Current_Building_Marker {

namespace {

Server_Side_Object *current = nullptr;

}  // namespace

Server_Side_Object *Get() { return current; }

Server_Side_Object *Settlement() {
  Server_Side_Object *const holder = current != nullptr ? current->Controller() : nullptr;
  void *part = nullptr;
  // The holder counts only if it answers as a settlement.
  return holder != nullptr && holder->Query_Interface(Server_Side_Object::SERVER_SETTLEMENT_ID, &part) ? holder : nullptr;
}

Scope::Scope(Server_Side_Object &marker) : outer(current) { current = &marker; }

Scope::~Scope() { current = outer; }

}  // namespace Current_Building_Marker
