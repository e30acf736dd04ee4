#pragma once

class Server_Movable;

// The node by which a movable sits in its level's moving list.
struct Moving_Link {
  Moving_Link *next = nullptr;
  Moving_Link *previous = nullptr;
  Server_Movable *owner = nullptr;
  bool linked = false;
};

// The movables that follow a route, in the order they started, so that a
// change of the terrain can re-check their routes. Intrusive between a head
// and a tail sentinel: a movable joins and leaves without an allocation and
// a walk may unlink the node it stands on once it has moved past it.
class Moving_List {
 public:
  Moving_List();
  Moving_List(const Moving_List &) = delete;
  Moving_List &operator=(const Moving_List &) = delete;
  // Unlinks whatever is still listed, so that no movable points back here.
  ~Moving_List();

  // At the tail; a linked node is unlinked first.
  void Append(Moving_Link &link, Server_Movable &owner);
  static void Unlink(Moving_Link &link);

  // The first listed movable's node, or null; Next gives null after the
  // last.
  Moving_Link *First() const;
  Moving_Link *Next(const Moving_Link &link) const;
  bool Empty() const { return head.next == &tail; }

 private:
  Moving_Link head;
  Moving_Link tail;
};
