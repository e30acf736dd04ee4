/*
 * Keeps a doubly linked list between two sentinels inside the list object, so linking and
 * unlinking need no special case at the ends.
 */
#include "orders/Moving_List.h"

Moving_List::Moving_List() {
  head.next = &tail;
  tail.previous = &head;
}

Moving_List::~Moving_List() {
  while (!Empty()) {
    Unlink(*head.next);
  }
}

void Moving_List::Append(Moving_Link &link, Server_Movable &owner) {
  // A link still in another list leaves that one first, and one already here moves to the tail.
  Unlink(link);
  link.owner = &owner;
  link.previous = tail.previous;
  link.next = &tail;
  tail.previous->next = &link;
  tail.previous = &link;
  link.linked = true;
}

void Moving_List::Unlink(Moving_Link &link) {
  if (!link.linked) {
    return;
  }
  link.previous->next = link.next;
  link.next->previous = link.previous;
  // After this Next gives null for the link, so a walk must step on before unlinking.
  link.next = nullptr;
  link.previous = nullptr;
  link.linked = false;
}

Moving_Link *Moving_List::First() const { return head.next == &tail ? nullptr : head.next; }

Moving_Link *Moving_List::Next(const Moving_Link &link) const {
  return link.next == nullptr || link.next == &tail ? nullptr : link.next;
}
