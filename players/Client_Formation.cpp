/*
 * Keeps the client's copy of a formation in step with the server and passes selection, controller
 * and enable changes on to its members. Creation state and messages arrive as packets and set the
 * type and the members. When members come or go, the client's selection groups are updated too, so
 * that the formation stands in them in place of its characters. Sound requests go to the first
 * member. The member list and Release_Safe_Reference share one registered reason, by which a
 * member's release is told from those meant for the base classes.
 */
#include "players/Client_Formation.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Group.h"
#include "clientserver/Client_Object_Finder.h"
#include "clientserver/Client_Object_Parts.h"
#include "clientserver/Network_Packet.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Object_Class_Code.h"
#include "gameset/Well_Known_Blueprints.h"
#include "objects/Client_Character.h"

namespace {

// Registered once, on first use, and the same number is returned afterwards. The constructor and
// Release_Safe_Reference must see the same value, or releases of members would go to the base
// class.
int32_t Formation_Member_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Client Formation Member");
  return reason;
}

Formation_Blueprint *Formation_Blueprint_Of_Type(const int32_t type) {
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

// Every group of the client: the selection first.
std::vector<Client_Group *> All_Groups(Client &client) {
  // The selection may itself be the default group or one of the stored groups, so later entries
  // are compared with the front to keep it from being listed twice.
  std::vector<Client_Group *> groups{&client.Current_Selection()};
  if (&client.Default_Group() != groups.front()) {
    groups.push_back(&client.Default_Group());
  }
  for (const std::unique_ptr<Client_Group> &group : client.Groups()) {
    if (group.get() != groups.front()) {
      groups.push_back(group.get());
    }
  }
  return groups;
}

}  // namespace

// Client_Side_Object is a virtual base, so this most derived class must pass the network id to it
// directly; the initialisers the other bases give for it are ignored.
Client_Formation::Client_Formation(const int32_t networkId, Formation_Blueprint *const blueprint)
    : Client_Side_Object(networkId),
      Client_Manifestation(networkId, blueprint),
      Client_Order_Processor(networkId, blueprint),
      Client_Spatial(networkId),
      members(*this, Formation_Member_Reason()) {}

Client_Formation::~Client_Formation() { members.Delete_All(); }

bool Client_Formation::Query_Interface(const int32_t interfaceId, void **const part) {
  // Stores a Client_Formation pointer. Of() asks for the same id and takes the part back as that
  // type, so the two must change together.
  if (interfaceId == Client_Manifestation::GROUP_ID) {
    *part = this;
    return true;
  }
  // The order processor is asked first, so its answer wins for an id that both bases know.
  return Client_Order_Processor::Query_Interface(interfaceId, part) ||
         Client_Spatial::Query_Interface(interfaceId, part);
}

bool Client_Formation::Read_Creation_State(Network_Packet &packet) {
  type = packet.Read_Int32();
  // The chain follows the order of the data in the packet, and the first reader that fails stops
  // the rest. Swapping two of them would make each read the other's bytes. The type is already
  // stored by then, even if a later part fails.
  return !packet.Has_Error() && Read_Members(packet) && Read_Items(packet) &&
         Client_Spatial::Read_Creation_State(packet) && Client_Side_Object::Read_Creation_State(packet);
}

void Client_Formation::On_Selected() {
  for (Client_Side_Object *const member : members.Items()) {
    member->On_Selected();
  }
  Show_Task_Markers();
}

void Client_Formation::On_Deselected() {
  for (Client_Side_Object *const member : members.Items()) {
    member->On_Deselected();
  }
  Hide_Task_Markers();
}

bool Client_Formation::Handle_Message(const uint8_t messageType, Network_Packet &packet) {
  switch (messageType) {
    case MESSAGE_FORMED:
      return Read_Formed(packet);
    case MESSAGE_DISBANDED:
      Read_Disbanded();
      return true;
    default:
      return Client_Order_Processor::Handle_Message(messageType, packet);
  }
}

bool Client_Formation::Handle_Message_80(Network_Packet &packet) { return Client_Spatial::Handle_Message_80(packet); }

bool Client_Formation::Handle_State_Update(Network_Packet &packet, const uint8_t updateType) {
  // Only item updates belong to the order processor; other update types are taken as spatial ones.
  if (updateType == UPDATE_ITEMS) {
    return Client_Order_Processor::Handle_State_Update(packet, updateType);
  }
  return Client_Spatial::Handle_State_Update(packet, updateType);
}

// The type is taken as the server sent it: only the interface's choices
// are checked.
bool Client_Formation::Read_Formed(Network_Packet &packet) {
  // Read into a local first, so a packet that ends early leaves the old type standing. A 7 from
  // the server would be stored here, while Set_Type(7) changes nothing.
  const int32_t formed = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  type = formed;
  if (Is_Controlled_Locally()) {
    Collapse_Selected_Members();
  }
  return true;
}

void Client_Formation::Read_Disbanded() {
  // From here on Collect_If_Matches returns false, whoever controls the formation. The groups are
  // touched only for the local player's own formation.
  Mark_Destroyed();
  Client *const client = Client::Instance();
  if (client != nullptr && Is_Controlled_Locally()) {
    client->Remove_Collective_From_Groups(this);
  }
}

void Client_Formation::Collapse_Selected_Members() {
  Client *const client = Client::Instance();
  if (client == nullptr) {
    return;
  }
  for (Client_Group *const group : All_Groups(*client)) {
    bool held = false;
    for (Client_Side_Object *const member : members.Items()) {
      // Remove_Member stands before the || so that it runs for each member. With the operands
      // swapped, the first member found in the group would stop the calls and leave the others in
      // it beside the formation.
      held = group->Remove_Member(member) || held;
    }
    if (held) {
      // Only a group that lost a member gets the formation; groups that held none of them stay as
      // they were.
      group->Add_Member_Selecting_All(this);
    }
  }
}

// Compares network ids, not pointers. Without a client or a controller the answer is false, so the
// groups are then left alone.
bool Client_Formation::Is_Controlled_Locally() const {
  const Client *const client = Client::Instance();
  return client != nullptr && Controller() != nullptr &&
         Controller()->Network_Id() == client->Local_Player_Or_Active_Id();
}

bool Client_Formation::Collect_If_Matches(const Client_Object_Finder &finder,
                                          std::list<Client_Side_Object *> &result) {
  if (Disable_Count() != 0 || Is_Destroyed()) {
    return false;
  }
  if (finder.Object_Class() == OBJECT_CLASS_FORMATION) {
    return Client_Side_Object::Collect_If_Matches(finder, result);
  }
  bool found = false;
  // Walks a copy, so a change to the member list during the search cannot upset the loop. The
  // member is asked before the ||, since each one may add to the result even after a match.
  for (Client_Side_Object *const member : std::vector<Client_Side_Object *>(members.Items())) {
    found = member->Collect_If_Matches(finder, result) || found;
  }
  return found;
}

bool Client_Formation::Add_Member(Client_Side_Object *const object) {
  // Null, anything without a character part and a member already listed are turned away before the
  // object or the groups are changed.
  if (object == nullptr || !Has_Part(*object, Client_Character::CLIENT_CHARACTER_ID) || members.Contains(object)) {
    return false;
  }
  if (object->Controller() != Controller()) {
    object->Set_Controller(Controller());
  }
  object->Set_Owner(this);
  members.Append(object);
  Client *const client = Client::Instance();
  if (client == nullptr) {
    return true;
  }
  // Must be read before the object leaves its groups, because leaving the selection can end its
  // selected state.
  const bool wasSelected = object->Is_Selected();
  client->Remove_From_Groups(object);
  client->Update_Collective_In_Groups(this);
  // If the character was selected and the formation is not, the formation takes its place, so the
  // player does not lose the selection.
  if (!Is_Selected() && wasSelected) {
    client->Current_Selection().Add_Member_Selecting_All(this);
  }
  return true;
}

void Client_Formation::Release_Member(Client_Side_Object *const object) {
  // An object that is not a member ends the call here, with the groups untouched.
  if (!members.Remove(object)) {
    return;
  }
  Client *const client = Client::Instance();
  if (client == nullptr) {
    return;
  }
  // An empty formation has nothing left to show in a group, so it leaves them all and no new
  // selection is made.
  if (members.Empty()) {
    client->Remove_Collective_From_Groups(this);
    return;
  }
  client->Update_Collective_In_Groups(this);
  // A living character released from a selected formation becomes the selection itself. One being
  // destroyed must not be selected.
  if (Is_Selected() && !object->Is_Destroyed()) {
    client->Select_Only(object);
  }
}

void Client_Formation::Set_Controller(Client_Side_Object *const player) {
  Client_Manifestation::Set_Controller(player);
  for (Client_Side_Object *const member : members.Items()) {
    member->Set_Controller(player);
  }
}

// Every disable reached the members, so every enable that lowered the
// formation's count goes on to them: members enabled only when the count
// reached 0 would stay disabled after two disables.
bool Client_Formation::Enable() {
  if (!Client_Side_Object::Enable()) {
    return false;
  }
  for (Client_Side_Object *const member : members.Items()) {
    member->Enable();
  }
  return true;
}

// Passed on without a condition, so the members take as many disables as the formation and Enable
// can undo them one for one.
void Client_Formation::Disable() {
  Client_Side_Object::Disable();
  for (Client_Side_Object *const member : members.Items()) {
    member->Disable();
  }
}

void Client_Formation::On_Disabled() {
  if (Client *const client = Client::Instance()) {
    client->Notify_Groups_Collective_Disabled(this);
  }
  Client_Manifestation::On_Disabled();
}

void Client_Formation::On_Enabled() {
  if (Client *const client = Client::Instance()) {
    client->Notify_Groups_Collective_Enabled(this);
  }
  Client_Manifestation::On_Enabled();
}

void Client_Formation::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  // The cast gives null for a null pointer as well, so a call with null keeps the present
  // blueprint.
  if (dynamic_cast<Formation_Blueprint *>(newBlueprint) != nullptr) {
    Client_Order_Processor::Set_Blueprint(newBlueprint);
  }
}

Client_Manifestation *Client_Formation::Leading_Manifestation() const {
  Client_Side_Object *const leader = members.Front();
  // Null also when the leader has no manifestation part, so callers need only the one test.
  return leader != nullptr ? Part_Of<Client_Manifestation>(*leader, CLIENT_MANIFESTATION_ID) : nullptr;
}

const Sound_Chooser *Client_Formation::Sound_Map_For(const int32_t soundTag) const {
  const Client_Manifestation *const leader = Leading_Manifestation();
  return leader != nullptr ? leader->Sound_Map_For(soundTag) : nullptr;
}

void Client_Formation::Play_Sound(const int32_t soundTag, const int32_t flag, const int32_t targetId) {
  if (Client_Manifestation *const leader = Leading_Manifestation()) {
    leader->Play_Sound(soundTag, flag, targetId);
  }
}

bool Client_Formation::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason != Formation_Member_Reason()) {
    return Client_Order_Processor::Release_Safe_Reference(target, reason);
  }
  // A release with the member reason that matches no listed member ends in the report, not in the
  // base class.
  return members.Forget(target) || Report_Unknown_Safe_Reference(reason);
}

void Client_Formation::Set_Type(const int32_t newType) {
  if (newType < 0 || newType > MAX_TYPE) {
    return;
  }
  type = newType;
  // Types 0 and 5 pass the range check but name no blueprint, so the type changes and the
  // blueprint stays. Set_Type(2) followed by Set_Type(5) leaves type 5 with the column blueprint.
  if (Formation_Blueprint *const blueprint = Formation_Blueprint_Of_Type(newType)) {
    Set_Blueprint(blueprint);
  }
}

void Client_Formation::Refresh_Members_Sight() {
  for (Client_Side_Object *const member : members.Items()) {
    if (Client_Spatial *const spatial = Part_Of<Client_Spatial>(*member, CLIENT_SPATIAL_ID)) {
      spatial->Refresh_Sight_Area();
    }
  }
}

Client_Formation *Client_Formation::Of(Client_Side_Object &object) {
  return Part_Of<Client_Formation>(object, Client_Manifestation::GROUP_ID);
}
