/*
 * Holds an army's characters, formations and sub-armies in three lists and passes on to them what
 * happens to the army. Changes of controller, enabling and disabling reach the direct members, and
 * a sub-army hands them on in the same way, so they travel down the whole tree. Searches also go
 * down the tree, with the class sought deciding which lists are asked. The army deletes its
 * members when it is destroyed, and the three lists share one safe reference reason.
 */
#include "players/Client_Army.h"

#include "clientserver/Client_Object_Finder.h"
#include "clientserver/Client_Object_Parts.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "gameset/Army_Blueprint.h"
#include "gameset/Object_Class_Code.h"
#include "objects/Client_Character.h"
#include "players/Client_Formation.h"

namespace {

// Registered once, on first use. The lists hold their references under this number, and
// Release_Safe_Reference recognises them by it.
int32_t Army_Member_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Client Army Member");
  return reason;
}

void Refresh_Sight_Of(Client_Side_Object &character) {
  if (Client_Spatial *const spatial = Part_Of<Client_Spatial>(character, Client_Spatial::CLIENT_SPATIAL_ID)) {
    spatial->Refresh_Sight_Area();
  }
}

}  // namespace

Client_Army::Client_Army(const int32_t networkId, Army_Blueprint *const blueprint)
    : Client_Side_Object(networkId),
      Client_Manifestation(networkId, blueprint),
      Client_Order_Processor(networkId, blueprint),
      Client_Spatial(networkId),
      characters(*this, Army_Member_Reason()),
      formations(*this, Army_Member_Reason()),
      subArmies(*this, Army_Member_Reason()) {}

Client_Army::~Client_Army() {
  // Done in the destructor body, while the lists and the army's base parts still exist.
  subArmies.Delete_All();
  formations.Delete_All();
  characters.Delete_All();
}

bool Client_Army::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_ARMY_ID) {
    *part = this;
    return true;
  }
  return Client_Order_Processor::Query_Interface(interfaceId, part) ||
         Client_Spatial::Query_Interface(interfaceId, part);
}

bool Client_Army::Read_Creation_State(Network_Packet &packet) {
  // The chain fixes the order in which the packet is read: spatial state, items, members and last
  // the base object's state. A part that fails stops those after it.
  return Client_Spatial::Read_Creation_State(packet) && Read_Items(packet) && Read_Members(packet) &&
         Client_Side_Object::Read_Creation_State(packet);
}

bool Client_Army::Handle_Message(const uint8_t type, Network_Packet &packet) {
  return Client_Order_Processor::Handle_Message(type, packet);
}

bool Client_Army::Handle_Message_80(Network_Packet &packet) { return Client_Spatial::Handle_Message_80(packet); }

bool Client_Army::Handle_State_Update(Network_Packet &packet, const uint8_t type) {
  if (type == UPDATE_ITEMS) {
    return Client_Order_Processor::Handle_State_Update(packet, type);
  }
  return Client_Spatial::Handle_State_Update(packet, type);
}

bool Client_Army::Offer_To(const Client_Member_List &members, const Client_Object_Finder &finder,
                           std::list<Client_Side_Object *> &result) {
  bool found = false;
  // Goes over a copy, so the loop stays valid even if a member's answer changes the list.
  for (Client_Side_Object *const member : std::vector<Client_Side_Object *>(members.Items())) {
    // The call stands left of the ||, so every member is asked even after a match; the other way
    // round, the search would stop at the first member that finds something.
    found = member->Collect_If_Matches(finder, result) || found;
  }
  return found;
}

// Tests the sub-armies themselves as candidates, whereas Offer_To has them search their own
// members. Collect_If_Matches never tests the army it is called on, so an army is found through
// the one above it.
bool Client_Army::Test_Sub_Armies(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &result) const {
  bool found = false;
  for (Client_Side_Object *const army : subArmies.Items()) {
    if (!army->Is_Destroyed() && finder.Test_Candidate(*army) > 0.0f) {
      result.push_back(army);
      found = true;
    }
  }
  return found;
}

bool Client_Army::Collect_If_Matches(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &result) {
  // A disabled or destroyed army hides everything below it from the search, whatever state the
  // members are in.
  if (Disable_Count() != 0 || Is_Destroyed()) {
    return false;
  }
  // Limits only the searches for characters and armies; the cases for no class and for formations
  // do not look at it.
  const bool deeper = !finder.Immediate_Level();
  switch (finder.Object_Class()) {
    case OBJECT_CLASS_NONE: {
      const bool found = Offer_To(formations, finder, result);
      return Offer_To(characters, finder, result) || found;
    }
    case OBJECT_CLASS_CHARACTER: {
      bool found = Offer_To(characters, finder, result);
      if (deeper) {
        found = Offer_To(subArmies, finder, result) || found;
        found = Offer_To(formations, finder, result) || found;
      }
      return found;
    }
    case OBJECT_CLASS_FORMATION: {
      const bool found = Offer_To(subArmies, finder, result);
      return Offer_To(formations, finder, result) || found;
    }
    case OBJECT_CLASS_ARMY: {
      const bool found = Test_Sub_Armies(finder, result);
      // The search further down comes before found in the expression, so it runs even when a
      // direct sub-army has matched. Direct matches stand first in the result.
      return (deeper && Offer_To(subArmies, finder, result)) || found;
    }
    default:
      return false;
  }
}

Client_Member_List *Client_Army::List_For(Client_Side_Object &object) {
  // The first part found decides the list, so the order of these tests matters for an object that
  // has more than one of them.
  if (Has_Part(object, Client_Character::CLIENT_CHARACTER_ID)) {
    return &characters;
  }
  if (Has_Part(object, Client_Manifestation::GROUP_ID)) {
    return &formations;
  }
  if (Has_Part(object, CLIENT_ARMY_ID)) {
    return &subArmies;
  }
  return nullptr;
}

bool Client_Army::Add_Member(Client_Side_Object *const object) {
  // Null, the army itself, an object of no fitting kind and one already listed are all refused
  // before anything is changed.
  Client_Member_List *const list = object != nullptr && object != this ? List_For(*object) : nullptr;
  if (list == nullptr || list->Contains(object)) {
    return false;
  }
  // Skipped when the controller is already right, because setting it on a sub-army runs through
  // all of that army's members again.
  if (object->Controller() != Controller()) {
    object->Set_Controller(Controller());
  }
  object->Set_Owner(this);
  list->Append(object);
  return true;
}

void Client_Army::Release_Member(Client_Side_Object *const object) {
  // Add_Member puts an object into one list only, chosen by its kind, so the search can end at the
  // first list that had it.
  for (Client_Member_List *const list : {&characters, &formations, &subArmies}) {
    if (list->Remove(object)) {
      return;
    }
  }
}

void Client_Army::Set_Controller(Client_Side_Object *const player) {
  Client_Manifestation::Set_Controller(player);
  // Members gives a separate vector, so the loop does not depend on the lists staying unchanged
  // during the calls.
  for (Client_Side_Object *const member : Members()) {
    member->Set_Controller(player);
  }
}

// Every disable reached the members, so every enable that lowered the
// army's count goes on to them: members enabled only when the army's count
// reached 0 would stay disabled after two disables.
bool Client_Army::Enable() {
  if (!Client_Side_Object::Enable()) {
    return false;
  }
  for (Client_Side_Object *const member : Members()) {
    member->Enable();
  }
  return true;
}

void Client_Army::Disable() {
  Client_Side_Object::Disable();
  for (Client_Side_Object *const member : Members()) {
    member->Disable();
  }
}

void Client_Army::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  // The cast also gives null for a null pointer, so both that and a blueprint of another kind
  // leave the present one in place.
  if (dynamic_cast<Army_Blueprint *>(newBlueprint) != nullptr) {
    Client_Order_Processor::Set_Blueprint(newBlueprint);
  }
}

bool Client_Army::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason != Army_Member_Reason()) {
    return Client_Order_Processor::Release_Safe_Reference(target, reason);
  }
  // The reason does not tell which list held the target, so each is tried until one forgets it.
  // The report is reached only when none did.
  return characters.Forget(target) || formations.Forget(target) || subArmies.Forget(target) ||
         Report_Unknown_Safe_Reference(reason);
}

Vec3<float> Client_Army::Reference_Point() const {
  Vec3<float> point = Position();
  // Only direct formations raise the point. If MARKER_HEIGHT were 3, an army at height 10 would
  // give 16 with a formation and 13 without, even if its sub-armies have some.
  point.y += formations.Empty() ? MARKER_HEIGHT : 2.0f * MARKER_HEIGHT;
  return point;
}

void Client_Army::Refresh_Members_Sight() {
  for (Client_Side_Object *const character : characters.Items()) {
    Refresh_Sight_Of(*character);
  }
  for (Client_Side_Object *const formation : formations.Items()) {
    // Formations and sub-armies refresh their own members, so the refresh reaches characters at
    // every depth; an object without the expected part is passed over.
    if (Client_Formation *const part = Client_Formation::Of(*formation)) {
      part->Refresh_Members_Sight();
    }
  }
  for (Client_Side_Object *const army : subArmies.Items()) {
    if (Client_Army *const part = Part_Of<Client_Army>(*army, CLIENT_ARMY_ID)) {
      part->Refresh_Members_Sight();
    }
  }
}

std::vector<Client_Side_Object *> Client_Army::Members() const {
  // Starts as a copy of the characters, so the appends below leave the army's own list alone.
  // Callers get characters, then formations, then sub-armies.
  std::vector<Client_Side_Object *> all = characters.Items();
  all.insert(all.end(), formations.Items().begin(), formations.Items().end());
  all.insert(all.end(), subArmies.Items().begin(), subArmies.Items().end());
  return all;
}
