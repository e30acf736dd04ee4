/*
 * Keeps a player's chosen objects in order, with a second list for parked ones that are held
 * without being members. Entering either list adds a back reference under the group's own reason
 * and leaving gives it back, so an object being destroyed can be taken out through
 * Release_Safe_Reference. The member index mirrors the member list for quick tests, and the two
 * must change together. Objects are marked selected as they become members and unmarked when they
 * are dropped; formations are one member each, and their characters are marked along with them.
 */
#include "clientserver/Client_Group.h"
#include "clientserver/Client_Object_Parts.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Network_Packet.h"
#include "core/Safe_Reference_Reason_Table.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

int32_t groupsMade = 0;

// Each group registers a reason of its own, "Client Group 0", then "Client Group 1", so an object
// held by several groups can tell their references apart.
int32_t Register_Reason() {
  char name[32];
  std::snprintf(name, sizeof name, "Client Group %d", groupsMade++);
  return Safe_Reference_Reason_Table::Register(name);
}

// The player this machine plays; null before the host named it.
Client_Side_Object *Local_Player() {
  const Client *const client = Client::Instance();
  if (client == nullptr) {
    return nullptr;
  }
  Client_Side_Object *const chosen = client->Local_Player();
  // Until a local player is chosen, the object with the active player's id stands in for it.
  return chosen != nullptr ? chosen : client->Find_Object(client->Active_Player_Id());
}

bool Is_Local(const Client_Side_Object &object) {
  const Client *const client = Client::Instance();
  const Client_Side_Object *const controller = object.Controller();
  // Without a client or a player of its own nobody is local, and an object
  // without a controller belongs to nobody either way.
  if (controller == nullptr || client == nullptr) {
    return controller == Local_Player();
  }
  return controller->Network_Id() == client->Local_Player_Or_Active_Id();
}

// The count goes first, and an empty list still writes its 0, so the reader always knows how many
// ids follow.
void Write_Ids(Network_Packet &packet, const std::vector<Client_Side_Object *> &objects) {
  packet.Write_Int32(static_cast<int32_t>(objects.size()));
  for (const Client_Side_Object *const object : objects) {
    packet.Write_Int32(object->Network_Id());
  }
}

}  // namespace

// Shared by all groups. Any function in it may be unset, so each use tests for null first.
Client_Group::Object_Rules Client_Group::rules;

Client_Group::Client_Group() : reason(Register_Reason()) {}

// The copy has its own reason and takes its own references. It keeps only the members the local
// player controls; parked objects stay with the original.
Client_Group::Client_Group(const Client_Group &other)
    : Safe_Referencer(), Safe_Reference_Target(), number(other.number), reason(Register_Reason()) {
  for (Client_Side_Object *const object : other.members) {
    if (Is_Local(*object) && !Is_Member(object)) {
      Take(object);
      object->Mark_Selected();
    }
  }
}

// Every reference must be given back here, or an object would later report its end to a group that
// is gone. Parked objects are not marked, so they are only released.
Client_Group::~Client_Group() {
  Remove_All();
  for (Client_Side_Object *const object : parked) {
    object->Release_Back_Reference(this, reason, __LINE__, __FILE__);
  }
  parked.clear();
}

// Checks nothing: the caller makes sure that the object is not yet a member, and marks it
// afterwards.
void Client_Group::Take(Client_Side_Object *const object) {
  members.push_back(object);
  memberIndex.Insert(object);
  object->Add_Back_Reference(this, reason, __LINE__, __FILE__);
}

void Client_Group::Let_Go(Client_Side_Object *const object) {
  object->Release_Back_Reference(this, reason, __LINE__, __FILE__);
}

bool Client_Group::Is_Member(const Client_Side_Object *const object) const { return memberIndex.Contains(object); }

// The object must be a member, since erasing at the end of the list is undefined; the callers test
// that first. The order of the others is kept.
void Client_Group::Drop_Member(Client_Side_Object *const object) {
  members.erase(std::find(members.begin(), members.end(), object));
  memberIndex.Erase(object);
  Let_Go(object);
  object->Unmark_Selected();
}

// A box adds hundreds at once: the index is asked once per object.
bool Client_Group::Add_Member(Client_Side_Object *const object) {
  // Insert both tests and adds, giving false for an object already there. It stands last in the
  // condition so that a null or another player's object never enters the index.
  if (object == nullptr || !Is_Local(*object) || !memberIndex.Insert(object)) {
    return false;
  }
  members.push_back(object);
  object->Add_Back_Reference(this, reason, __LINE__, __FILE__);
  object->Mark_Selected();
  return true;
}

bool Client_Group::Add_Member_Selecting_All(Client_Side_Object *const formation) {
  // The formation stands for itself: its manifestation is the object.
  if (formation == nullptr || !Is_Local(*formation) || formation->Is_Destroyed() || Is_Member(formation)) {
    return false;
  }
  // Only the formation becomes a member; its characters are marked but not listed, so a formation
  // of any size counts as one.
  Take(formation);
  formation->Mark_Selected();
  for (Client_Side_Object *const character : Formation_Members(*formation)) {
    if (!character->Is_Destroyed()) {
      character->Mark_Selected();
    }
  }
  return true;
}

bool Client_Group::Remove_Member(Client_Side_Object *const object) {
  if (object == nullptr || !Is_Member(object)) {
    return false;
  }
  Drop_Member(object);
  return true;
}

// Takes out the formation and unmarks its characters. With readd, the living ones come in again as
// members of their own, which marks them anew.
bool Client_Group::Remove_Collective(Client_Side_Object *const formation, const bool readd) {
  if (formation == nullptr || !Is_Member(formation)) {
    return false;
  }
  Drop_Member(formation);
  for (Client_Side_Object *const character : Formation_Members(*formation)) {
    character->Unmark_Selected();
    if (readd && !character->Is_Destroyed()) {
      Add_Member(character);
    }
  }
  return true;
}

void Client_Group::Remove_All() {
  // In member order, as if the first left each time, without shifting the
  // rest down once for every member.
  // The leavers go to the spare list, whose room the next emptying uses
  // again, and the members keep theirs for the next selection. A group
  // emptied again while the leavers are let go takes a list of its own.
  std::vector<Client_Side_Object *> leaving;
  leaving.swap(spareMembers);
  leaving.assign(members.begin(), members.end());
  // List and index are emptied before the first object is let go, so code called from there
  // already sees a group without members.
  members.clear();
  memberIndex.Clear();
  for (Client_Side_Object *const object : leaving) {
    Let_Go(object);
    object->Unmark_Selected();
    if (Kind_Answers<FORMATION_ID>(*object)) {
      for (Client_Side_Object *const character : Formation_Members(*object)) {
        character->Unmark_Selected();
      }
    }
  }
  leaving.clear();
  spareMembers.swap(leaving);
}

bool Client_Group::Park_Member(Client_Side_Object *const object) {
  if (object == nullptr || !Is_Member(object)) {
    return false;
  }
  Drop_Member(object);
  // Held while parked as well, so that its end is told to the group.
  parked.push_back(object);
  object->Add_Back_Reference(this, reason, __LINE__, __FILE__);
  return true;
}

bool Client_Group::Park_Collective(Client_Side_Object *const formation) {
  if (formation == nullptr || !Is_Member(formation)) {
    return false;
  }
  formation->Unmark_Selected();
  // Nothing is added again here: the characters stay out of the group while their formation waits.
  Remove_Collective(formation, false);
  parked.push_back(formation);
  formation->Add_Back_Reference(this, reason, __LINE__, __FILE__);
  return true;
}

// Parks an object that need not have been a member, as when a saved group is read. One already in
// either list is refused, so it is not referenced twice.
bool Client_Group::Adopt_Parked(Client_Side_Object *const object) {
  if (object == nullptr || Is_Member(object) || std::find(parked.begin(), parked.end(), object) != parked.end()) {
    return false;
  }
  parked.push_back(object);
  object->Add_Back_Reference(this, reason, __LINE__, __FILE__);
  return true;
}

// True means that the object was parked, not that it is a member again: Add_Member refuses one
// that the local player no longer controls.
bool Client_Group::Unpark_Member(Client_Side_Object *const object) {
  const auto at = std::find(parked.begin(), parked.end(), object);
  if (object == nullptr || at == parked.end()) {
    return false;
  }
  parked.erase(at);
  Let_Go(object);
  Add_Member(object);
  return true;
}

bool Client_Group::Unpark_Collective(Client_Side_Object *const formation) {
  const auto at = std::find(parked.begin(), parked.end(), formation);
  if (formation == nullptr || at == parked.end()) {
    return false;
  }
  parked.erase(at);
  Let_Go(formation);
  // Refuses a formation destroyed or lost to another player in the meantime; it is then in neither
  // list.
  Add_Member_Selecting_All(formation);
  return true;
}

bool Client_Group::Refresh_Collective(Client_Side_Object *const formation) {
  if (formation == nullptr) {
    return true;
  }
  // Taking the formation out and adding it again marks the characters it has now. It also moves to
  // the end of the member order, and one that was not a member becomes one.
  if (Is_Member(formation)) {
    Remove_Collective(formation, false);
  }
  Add_Member_Selecting_All(formation);
  return true;
}

void Client_Group::Select_All() {
  if (allSelected) {
    return;
  }
  for (Client_Side_Object *const member : members) {
    member->Mark_Selected();
  }
  allSelected = true;
}

void Client_Group::Deselect_All() {
  if (!allSelected) {
    return;
  }
  for (Client_Side_Object *const member : members) {
    member->Unmark_Selected();
  }
  allSelected = false;
}

bool Client_Group::Contains(const Client_Side_Object *const object) const { return object != nullptr && Is_Member(object); }

int32_t Client_Group::Count_Members_With_Interface(const int32_t interfaceId) const {
  return static_cast<int32_t>(
      std::count_if(members.begin(), members.end(), [interfaceId](Client_Side_Object *m) { return Has_Part(*m, interfaceId); }));
}

// Counts by this group's reason, so references of other groups do not matter, while a parked
// object counts as held.
bool Client_Group::Holds_Reference(Client_Side_Object *const object) const {
  return object != nullptr && object->Count_Back_References(reason) > 0;
}

namespace {

// A character outside any formation whose blueprint can form one.
bool Can_Join_Formation(Client_Side_Object &member, const Client_Group::Object_Rules &rules) {
  Client_Side_Object *const owner = member.Owner();
  return Has_Part(member, Client_Group::CHARACTER_ID) && owner != nullptr &&
         !Has_Part(*owner, Client_Group::FORMATION_ID) && rules.offers_formation != nullptr &&
         rules.offers_formation(member);
}

}  // namespace

bool Client_Group::Can_Form_Formation() const {
  if (members.size() < static_cast<size_t>(FORMATION_SIZE)) {
    return false;
  }
  // Counts are kept for each military value, and one value must reach FORMATION_SIZE alone:
  // different kinds do not add up. Without a military_value rule every character falls under 0 and
  // counts as the same kind.
  std::map<float, int32_t> kinds;
  for (Client_Side_Object *const member : members) {
    if (!Can_Join_Formation(*member, rules)) {
      continue;
    }
    const float value = rules.military_value != nullptr ? rules.military_value(*member) : 0.0f;
    if (++kinds[value] >= FORMATION_SIZE) {
      return true;
    }
  }
  return false;
}

Client_Side_Object *Client_Group::Get_Shown_Object() const {
  if (members.empty()) {
    return nullptr;
  }
  const auto selectable = [](Client_Side_Object &object) {
    return rules.pickable_and_selectable != nullptr && rules.pickable_and_selectable(object);
  };
  if (members.size() == 1) {
    Client_Side_Object *const only = members.front();
    // A lone member without a physical part is shown without asking whether it can be selected.
    if (!Has_Part(*only, PHYSICAL_ID)) {
      return only;
    }
    if (selectable(*only)) {
      return only;
    }
  }
  using Test = bool (*)(Client_Side_Object &);
  // In order of preference: characters with a peasant value, other characters, buildings of type 0
  // to 4 or 10, those of type 9 or 11 to 13, any building, any physical object. The type is -1 for
  // other objects or without the rule, which fits neither range.
  static constexpr Test TESTS[] = {
      [](Client_Side_Object &o) {
        return Has_Part(o, CHARACTER_ID) && rules.peasant_value != nullptr && rules.peasant_value(o) != 0.0f;
      },
      [](Client_Side_Object &o) { return Has_Part(o, CHARACTER_ID); },
      [](Client_Side_Object &o) {
        const int32_t type = Has_Part(o, BUILDING_ID) && rules.building_type != nullptr ? rules.building_type(o) : -1;
        return (type >= 0 && type <= 4) || type == 10;
      },
      [](Client_Side_Object &o) {
        const int32_t type = Has_Part(o, BUILDING_ID) && rules.building_type != nullptr ? rules.building_type(o) : -1;
        return type == 9 || (type >= 11 && type <= 13);
      },
      [](Client_Side_Object &o) { return Has_Part(o, BUILDING_ID); },
      [](Client_Side_Object &o) { return Has_Part(o, PHYSICAL_ID); },
  };
  // The tests are the outer loop, so a character late in the list still wins over a building
  // before it. Within one test the first member in order wins.
  for (const Test test : TESTS) {
    for (Client_Side_Object *const member : members) {
      if (Is_Local(*member) && selectable(*member) && test(*member)) {
        return member;
      }
    }
  }
  return nullptr;
}

void Client_Group::Write_Packet(Network_Packet &packet) const { Write_Ids(packet, members); }

void Client_Group::Write_Formation_Candidates(Network_Packet &packet) const {
  std::vector<Client_Side_Object *> candidates;
  for (Client_Side_Object *const member : members) {
    if (Is_Local(*member) && Can_Join_Formation(*member, rules)) {
      candidates.push_back(member);
    }
  }
  Write_Ids(packet, candidates);
}

void Client_Group::Write_Building_Ids(Network_Packet &packet) const {
  std::vector<Client_Side_Object *> buildings;
  std::copy_if(members.begin(), members.end(), std::back_inserter(buildings),
               [](Client_Side_Object *m) { return Has_Part(*m, BUILDING_ID); });
  Write_Ids(packet, buildings);
}

// Walks all the client's objects and compares owners, so its cost grows with the world and not
// with the formation. The formation is used only by its address, which lets Release_Safe_Reference
// pass one that is being destroyed.
std::vector<Client_Side_Object *> Client_Group::Formation_Members(const Client_Side_Object &formation) {
  std::vector<Client_Side_Object *> found;
  const Client *const client = Client::Instance();
  if (client == nullptr) {
    return found;
  }
  for (Client_Side_Object *object = client->First_Object(); object != nullptr;
       object = client->Next_Object(object->Network_Id())) {
    if (object->Owner() == &formation && Has_Part(*object, CHARACTER_ID)) {
      found.push_back(object);
    }
  }
  return found;
}

bool Client_Group::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t released) {
  if (released != reason) {
    return Report_Unknown_Safe_Reference(released);
  }
  // The target is being destroyed: only its address and its reference
  // records are still sound, so it is neither asked nor unmarked.
  const auto same = [target](Client_Side_Object *entry) { return static_cast<Safe_Reference_Target *>(entry) == target; };
  const auto member = std::find_if(members.begin(), members.end(), same);
  if (member != members.end()) {
    Client_Side_Object *const object = *member;
    // Removed step by step and not through Drop_Member, which would also unmark the object being
    // destroyed.
    members.erase(member);
    memberIndex.Erase(object);
    target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
    for (Client_Side_Object *const character : Formation_Members(*object)) {
      character->Unmark_Selected();
    }
    // An emptied selection is made again from its number, as a hot key
    // would; other groups simply stay empty.
    Client *const client = Client::Instance();
    if (members.empty() && client != nullptr && &client->Current_Selection() == this) {
      client->Select_Group(number);
    }
    return true;
  }
  const auto waiting = std::find_if(parked.begin(), parked.end(), same);
  if (waiting == parked.end()) {
    return false;
  }
  // A parked object has no selected characters to unmark, so dropping the entry and its reference
  // is enough.
  parked.erase(waiting);
  target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
  return true;
}
