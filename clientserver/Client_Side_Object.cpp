/*
 * Keeps a client replica in step with its server twin. Messages enter through
 * Handle_Server_Message, which reads the type byte, deals with the common types and passes the
 * rest to virtual hooks that derived classes override. Network ids in messages are looked up
 * through the Client, and an id that yields no object is skipped once its bytes are read.
 * Associations are two-sided: each member inserted is given one back reference under the
 * category's reason, and the paths that take a member out release it again. The Client may be
 * absent, so its instance is tested before each use.
 */
#include "clientserver/Client_Side_Object.h"

#include "clientserver/Association_Categories.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Object_Finder.h"
#include "clientserver/Finders_Exclude_Disabled.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Object_Message_Type.h"
#include "clientserver/Association_Line.h"

#include <vector>

namespace {

Client_Side_Object *Find_Client_Object(const int32_t networkId) {
  const Client *const client = Client::Instance();
  return client != nullptr ? client->Find_Object(networkId) : nullptr;
}

// A count read from the wire; false when the packet ends or the count is
// negative.
bool Read_Count(Network_Packet &packet, int32_t &count) {
  count = packet.Read_Int32();
  return !packet.Has_Error() && count >= 0;
}

}  // namespace

// The derived parts are not built yet when the Client receives this pointer; a virtual call made
// during registration would not reach their overrides.
Client_Side_Object::Client_Side_Object(const int32_t networkId) : Network_Aware_Object(networkId) {
  if (Client *const client = Client::Instance()) {
    client->Register_Object(this);
  }
}

// Unregistering comes first, so that the Client no longer holds the object while it is taken
// apart. The members' back references name this object and have to go before it does.
Client_Side_Object::~Client_Side_Object() {
  if (Client *const client = Client::Instance()) {
    client->Unregister_Object(this);
  }
  Release_All_Associations();
}

// The end of the chain of derived overrides. The part is written even on refusal, so the caller
// finds null there. The pointer is to the Client_Side_Object part, and a caller must cast it back
// to exactly that type.
bool Client_Side_Object::Query_Interface(const int32_t interfaceId, void **const part) {
  *part = interfaceId == CLIENT_SIDE_OBJECT_ID ? this : nullptr;
  return *part != nullptr;
}

// Reads a bit, the disable count if the bit is set, then the number of associations, each with a
// category, a member count and that many ids. Nothing is undone when the packet ends early:
// associations already added stay.
bool Client_Side_Object::Read_Creation_State(Network_Packet &packet) {
  if (packet.Read_Bit()) {
    // Only the count is set here; On_Disabled does not run until Reapply_Disable is called.
    disableCount = packet.Read_Int32();
  }
  int32_t associationCount = 0;
  if (!Read_Count(packet, associationCount)) {
    return false;
  }
  for (int32_t i = 0; i < associationCount && !packet.Has_Error(); ++i) {
    // The category is a ranged value here, whereas the association messages carry it as a 32-bit
    // integer.
    const int32_t category = packet.Read_Ranged(0, Association_Categories::Installed_Count());
    int32_t memberCount = 0;
    if (!Read_Count(packet, memberCount)) {
      return false;
    }
    // The error test in the loop stops a count larger than the packet can fill at the first failed
    // read.
    for (int32_t m = 0; m < memberCount && !packet.Has_Error(); ++m) {
      Client_Side_Object *const member = Find_Client_Object(packet.Read_Int32());
      if (member != nullptr && !packet.Has_Error()) {
        Add_Association(category, member);
      }
    }
  }
  return !packet.Has_Error();
}

// Runs the hook that Read_Creation_State left out, without counting another disable.
void Client_Side_Object::Reapply_Disable() {
  if (disableCount > 0) {
    On_Disabled();
  }
}

bool Client_Side_Object::Handle_Message(uint8_t, Network_Packet &) { return false; }

bool Client_Side_Object::Handle_Message_80(Network_Packet &) { return false; }

bool Client_Side_Object::Handle_State_Update(Network_Packet &, uint8_t) { return false; }

bool Client_Side_Object::Collect_If_Matches(const Client_Object_Finder &finder,
                                            std::list<Client_Side_Object *> &result) {
  if (destroyed || (disableCount != 0 && Finders_Exclude_Disabled::Is_Set())) {
    return false;
  }
  if (finder.Test_Candidate(*this) <= 0.0f) {
    return false;
  }
  result.push_back(this);
  return true;
}

bool Client_Side_Object::Add_Member(Client_Side_Object *) { return false; }

void Client_Side_Object::Release_Member(Client_Side_Object *) {}

void Client_Side_Object::Set_Controller(Client_Side_Object *const player) { controller = player; }

// Undoes one Disable. A count of 3 drops to 2 and answers true though the object is still
// disabled; a count of 1 drops to 0 and runs On_Enabled. A count of 0 answers false, which keeps
// it from going negative.
bool Client_Side_Object::Enable() {
  if (disableCount > 1) {
    --disableCount;
    return true;
  }
  if (disableCount < 1) {
    return false;
  }
  // A member stays disabled while its owner is.
  if (owner != nullptr && owner->disableCount > 0) {
    return false;
  }
  disableCount = 0;
  On_Enabled();
  return true;
}

// Only the step from 0 to 1 runs the hook; further calls deepen the count and need as many Enable
// calls to undo.
void Client_Side_Object::Disable() {
  ++disableCount;
  if (disableCount == 1) {
    On_Disabled();
  }
}

void Client_Side_Object::Defer_Delete() {
  if (Client *const client = Client::Instance()) {
    client->Defer_Delete(this);
  }
}

bool Client_Side_Object::Handle_Server_Message(Network_Packet &packet) {
  uint8_t type = 0;
  packet.Read_Bytes(&type, 1);
  if (packet.Has_Error()) {
    return false;
  }
  switch (type) {
    case MESSAGE_OBJECT_DELETED:
      Defer_Delete();
      return true;
    case MESSAGE_OBJECT_ENABLED:
      // The result is dropped on purpose: an enable refused because the owner is disabled is still
      // a message that was understood.
      Enable();
      return true;
    case MESSAGE_CREATION_STATE:
      return Read_Creation_State(packet);
    case MESSAGE_NEW_HOLDER: {
      Client_Side_Object *const object = Find_Client_Object(packet.Read_Int32());
      if (packet.Has_Error()) {
        return false;
      }
      // An unknown id still counts as understood, so that the rest of the frame can be read.
      if (object != nullptr) {
        Add_Member(object);
      }
      return true;
    }
    case MESSAGE_ASSOCIATION_ADDED:
    case MESSAGE_ASSOCIATION_REMOVED:
    case MESSAGE_ASSOCIATION_CLEARED:
      return Read_Association_Message(type, packet);
    case MESSAGE_ASSOCIATION_LIST:
      return Read_Association_List(packet);
    case MESSAGE_DEVELOPER_LIST_A:
    case MESSAGE_DEVELOPER_LIST_B:
      return Read_Developer_List(packet);
    case MESSAGE_OBJECT_SPECIFIC:
      // A handler that answers true but ran past the end of the packet still counts as failed.
      return Handle_Message_80(packet) && !packet.Has_Error();
    case MESSAGE_OBJECT_DISABLED:
      Disable();
      return true;
    default:
      // Types in the state update range go to their own hook, all other unlisted ones to
      // Handle_Message. The base refuses both, so a type no derived class knows ends in false.
      if (type >= MESSAGE_STATE_UPDATE_FIRST && type <= MESSAGE_STATE_UPDATE_LAST) {
        return Handle_State_Update(packet, type) && !packet.Has_Error();
      }
      return Handle_Message(type, packet) && !packet.Has_Error();
  }
}

bool Client_Side_Object::Read_Association_Message(const uint8_t type, Network_Packet &packet) {
  const int32_t category = packet.Read_Int32();
  // A clear carries the category alone; reading an object id as well would eat into the next
  // message.
  if (type == MESSAGE_ASSOCIATION_CLEARED) {
    if (!packet.Has_Error()) {
      Clear_Association(category);
    }
    return !packet.Has_Error();
  }
  Client_Side_Object *const object = Find_Client_Object(packet.Read_Int32());
  if (packet.Has_Error()) {
    return false;
  }
  if (object != nullptr) {
    if (type == MESSAGE_ASSOCIATION_ADDED) {
      Add_Association(category, object);
    } else {
      Remove_Association(category, object);
    }
  }
  return true;
}

bool Client_Side_Object::Read_Association_List(Network_Packet &packet) {
  const int32_t category = packet.Read_Int32();
  int32_t count = 0;
  if (!Read_Count(packet, count)) {
    return false;
  }
  // The whole list is read before anything changes, so that a truncated
  // message leaves the association as it was.
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < count && !packet.Has_Error(); ++i) {
    ids.push_back(packet.Read_Int32());
  }
  if (packet.Has_Error()) {
    return false;
  }
  // The list replaces the association rather than adding to it, so a count of 0 empties it. An id
  // listed twice is held once, as Add_Association refuses the second.
  Clear_Association(category);
  for (const int32_t id : ids) {
    if (Client_Side_Object *const member = Find_Client_Object(id)) {
      Add_Association(category, member);
    }
  }
  return true;
}

// The developer interface window that would show these lists never exists
// in this game; the payload is still read so that the frame goes on.
bool Client_Side_Object::Read_Developer_List(Network_Packet &packet) {
  int32_t count = 0;
  if (!Read_Count(packet, count)) {
    return false;
  }
  for (int32_t i = 0; i < count && !packet.Has_Error(); ++i) {
    packet.Read_Int32();
  }
  return !packet.Has_Error();
}

// Members are offered as they are read, so unlike Read_Association_List a truncated packet keeps
// those already added.
bool Client_Side_Object::Read_Members(Network_Packet &packet) {
  int32_t count = 0;
  if (!Read_Count(packet, count)) {
    return false;
  }
  for (int32_t i = 0; i < count && !packet.Has_Error(); ++i) {
    Client_Side_Object *const member = Find_Client_Object(packet.Read_Int32());
    if (member != nullptr && !packet.Has_Error()) {
      Add_Member(member);
    }
  }
  return !packet.Has_Error();
}

void Client_Side_Object::Send_Code_To_Server(const uint8_t type) const {
  Network_Packet packet(1024);
  packet.Write_Bytes(&type, 1);
  Send_To_Server(packet);
}

void Client_Side_Object::Send_To_Server(const Network_Packet &packet) const {
  if (Client *const client = Client::Instance()) {
    client->Queue_Message(Network_Id(), packet);
  }
}

// Release_Member runs while owner still points to the former owner, which can therefore still see
// itself as the owner. Release_From_Owner clears the link first instead.
void Client_Side_Object::Set_Owner(Client_Side_Object *const newOwner) {
  if (owner != nullptr) {
    owner->Release_Member(this);
  }
  owner = newOwner;
}

void Client_Side_Object::Release_From_Owner() {
  if (owner != nullptr) {
    Client_Side_Object *const former = owner;
    // Cleared before the call, so that a Release_Member that comes back here finds no owner and
    // stops.
    owner = nullptr;
    former->Release_Member(this);
  }
}

void Client_Side_Object::Release_From_Controller() {
  Client_Side_Object *const former = controller;
  controller = nullptr;
  // An object may be its own controller, in which case there is nobody else to tell.
  if (former != nullptr && former != this) {
    former->Release_Member(this);
  }
}

// The flag changes before the hook runs, so On_Selected already sees Is_Selected as true, and
// marking twice runs the hook once.
void Client_Side_Object::Mark_Selected() {
  if (!selected) {
    selected = true;
    On_Selected();
  }
}

void Client_Side_Object::Unmark_Selected() {
  if (selected) {
    selected = false;
    On_Deselected();
  }
}

bool Client_Side_Object::Add_Association(const int32_t category, Client_Side_Object *const object) {
  const int32_t reason = Association_Categories::Installed_Reason_Id(category);
  // A negative reason marks a category that cannot be used; without a reason the back reference
  // could not be matched on release.
  if (reason < 0 || object == nullptr) {
    return false;
  }
  Association &association = associations.try_emplace(category, Association{reason, {}}).first->second;
  // The set compares network ids, so a second object with the same id counts as a duplicate.
  // Returning here keeps it at one back reference per membership.
  if (!association.members.insert(object).second) {
    return false;
  }
  object->Add_Back_Reference(this, reason, __LINE__, __FILE__);
  return true;
}

bool Client_Side_Object::Remove_Association(const int32_t category, Client_Side_Object *const object) {
  const auto found = associations.find(category);
  if (found == associations.end() || found->second.members.erase(object) == 0) {
    return false;
  }
  // Copied because erasing the entry below destroys it, and the release still needs the reason.
  const int32_t reason = found->second.reason;
  if (found->second.members.empty()) {
    associations.erase(found);
  }
  object->Release_Back_Reference(this, reason, __LINE__, __FILE__);
  return true;
}

void Client_Side_Object::Clear_Association(const int32_t category) {
  const auto found = associations.find(category);
  if (found != associations.end()) {
    Release_Members(found->second);
    associations.erase(found);
  }
}

// The pointer leads into the map and dangles once the entry is erased, which Clear_Association
// does, and Remove_Association when the last member goes.
const Client_Side_Object::Member_Set *Client_Side_Object::Find_Association(const int32_t category) const {
  const auto found = associations.find(category);
  return found != associations.end() ? &found->second.members : nullptr;
}

int32_t Client_Side_Object::Association_Size(const int32_t category) const {
  const Member_Set *const members = Find_Association(category);
  return members != nullptr ? static_cast<int32_t>(members->size()) : 0;
}

// A dying member: it is no longer what it was, so it is found by address and
// not by its place in the set's order. Its entry stays, even when empty.
bool Client_Side_Object::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  for (auto &[category, association] : associations) {
    // Only the first entry with this reason is searched, so the search relies on each category
    // having a reason of its own.
    if (association.reason != reason) {
      continue;
    }
    for (auto member = association.members.begin(); member != association.members.end(); ++member) {
      if (static_cast<Safe_Reference_Target *>(*member) == target) {
        // Erasing by iterator compares no network ids, which a dying member could no longer answer
        // for. The return follows at once because the iterator is now invalid.
        association.members.erase(member);
        target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
        return true;
      }
    }
    return false;
  }
  return false;
}

// Leaves the emptied entry in the map for the caller to erase, so that Release_All_Associations
// can walk the map without changing it.
void Client_Side_Object::Release_Members(Association &association) {
  for (Client_Side_Object *const member : association.members) {
    member->Release_Back_Reference(this, association.reason, __LINE__, __FILE__);
  }
  association.members.clear();
}

void Client_Side_Object::Release_All_Associations() {
  for (auto &[category, association] : associations) {
    Release_Members(association);
  }
  associations.clear();
}

// A member that is the object itself gets a short uncoloured stub; lines to
// other members fade from a faint to a dark black.
void Client_Side_Object::Draw_Associations(std::vector<Association_Line> &lines) {
  Vec3<float> from = Vec3<float>::Zero;
  if (!Place_In_World(from)) {
    return;
  }
  for (const auto &[category, association] : associations) {
    const std::string label = Association_Categories::Installed_Name(category);
    for (Client_Side_Object *const member : association.members) {
      if (member == this) {
        // From (5, 5, 2) the stub runs to (15, 15, 2); a line from the object to itself would have
        // no length.
        lines.push_back({from, Vec3<float>{from.x + 10.0f, from.y + 10.0f, from.z}, 0u, 0u, label});
      } else if (Vec3<float> to = Vec3<float>::Zero; member->Place_In_World(to)) {
        lines.push_back({from, to, 0x40000000u, 0xC0000000u, label});
      }
    }
  }
}
