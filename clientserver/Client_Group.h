#pragma once

#include <cstdint>
#include <vector>

class Client_Side_Object;

// A selection of the local player's objects: single objects and formations
// as members, and collectives (villages, armies) beside them. Number -1 is
// the ad-hoc selection; numbered groups are the player's hot-key groups.
// The objects are borrowed: the Client takes each out of every group as it
// goes (Client::Remove_From_Groups).
class Client_Group {
 public:
  explicit Client_Group(int32_t number) : number(number) {}
  Client_Group(const Client_Group &) = delete;
  Client_Group &operator=(const Client_Group &) = delete;

  int32_t Number() const { return number; }
  // In order of addition, each once.
  const std::vector<Client_Side_Object *> &Members() const { return members; }
  const std::vector<Client_Side_Object *> &Collectives() const { return collectives; }
  bool Is_Empty() const { return members.empty() && collectives.empty(); }
  bool Contains(const Client_Side_Object *object) const;

  // False when the object is null or already there.
  bool Add_Member(Client_Side_Object *object);
  bool Add_Collective(Client_Side_Object *object);
  // From members and collectives; false when it was in neither.
  bool Remove(const Client_Side_Object *object);
  // Unmarks the members first when the group is marked.
  void Clear();
  // This group's contents become a copy of the other's.
  void Copy_From(const Client_Group &other);

  // The selection's look on every member: a marked group is the one shown
  // as selected.
  void Mark();
  void Unmark();
  bool Is_Marked() const { return marked; }

 private:
  int32_t number;
  std::vector<Client_Side_Object *> members;
  std::vector<Client_Side_Object *> collectives;
  bool marked = false;
};
