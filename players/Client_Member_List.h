#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Client_Side_Object;
class Safe_Reference_Target;
class Safe_Referencer;

// The members of one kind that a group replica holds, in the order they
// joined, each held by a safe reference under the group's reason so that a
// member deleted by other means leaves the list.
class Client_Member_List {
 public:
  // The holder is the group; it outlives the list.
  Client_Member_List(Safe_Referencer &holder, int32_t reason);
  ~Client_Member_List();
  Client_Member_List(const Client_Member_List &) = delete;
  Client_Member_List &operator=(const Client_Member_List &) = delete;

  // False for null and for an object already listed.
  bool Append(Client_Side_Object *object);
  // The first equal entry; false when the object is not listed.
  bool Remove(Client_Side_Object *object);
  // The holder's answer to a dying target of its reason: true when the
  // target was listed here (and is not any more).
  bool Forget(Safe_Reference_Target *target);
  // From the last member backwards: each leaves the list and its owner and
  // is deleted.
  void Delete_All();

  const std::vector<Client_Side_Object *> &Items() const { return members; }
  bool Contains(const Client_Side_Object *object) const;
  bool Empty() const { return members.empty(); }
  size_t Size() const { return members.size(); }
  // Null when empty.
  Client_Side_Object *Front() const { return members.empty() ? nullptr : members.front(); }

 private:
  Safe_Referencer &holder;
  int32_t reason;
  std::vector<Client_Side_Object *> members;
};
