/*
 * Keeps a settlement's buildings, building markers and characters in three lists and passes
 * ownership, ticks, enabling, searches and saving on to them. Adopt asks List_For which list an
 * object belongs to, and Take_Member makes the settlement its controller; Release_Member takes it
 * out again, reports a loss to the settlement's agent and raises an event once no building or
 * character remains. The destructor sets a flag first, which silences both the report and the
 * event while the members are torn down.
 */
#include "players/Server_Settlement.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Server_Subordinate_Finder.h"
#include "core/Text_File_Writer.h"
#include "gameset/Object_Class_Code.h"
#include "gameset/Object_Places.h"
#include "objects/Server_Building_Marker.h"
#include "players/Settlement_Agent.h"

#include <algorithm>

Server_Settlement::Server_Settlement(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Order_Processor(networkId, blueprint),
      Server_Spatial(networkId) {}

Server_Settlement::~Server_Settlement() {
  // The settlement going is no last subordinate leaving it.
  dissolving = true;
  // Each list is copied because letting a member go can lead back to Release_Member, which erases
  // from the list being walked. The release comes before the delete, as List_For has to query a
  // member that is still whole.
  for (std::vector<Server_Side_Object *> *const list : {&buildings, &characters, &buildingMarkers}) {
    const std::vector<Server_Side_Object *> doomed = *list;
    for (Server_Side_Object *const member : doomed) {
      member->Release_From_Controller();
      delete member;
    }
  }
}

bool Server_Settlement::Query_Interface(const int32_t interfaceId, void **const part) {
  // The void pointer holds the address of the Server_Settlement part, so a caller must cast it
  // back to exactly that type; the base classes may lie at other addresses.
  if (interfaceId == SERVER_SETTLEMENT_ID) {
    *part = this;
    return true;
  }
  return Server_Order_Processor::Query_Interface(interfaceId, part) || Server_Spatial::Query_Interface(interfaceId, part);
}

void Server_Settlement::For_Each_Member(const std::function<void(Server_Side_Object &)> &visit) const {
  for (const std::vector<Server_Side_Object *> *const list : {&buildings, &buildingMarkers, &characters}) {
    for (Server_Side_Object *const member : *list) {
      visit(*member);
    }
  }
}

void Server_Settlement::Set_Owner(Server_Side_Object *const newOwner) {
  Server_Order_Processor::Set_Owner(newOwner);
  For_Each_Member([newOwner](Server_Side_Object &member) { member.Set_Owner(newOwner); });
}

void Server_Settlement::Write_Creation_State(Network_Packet &packet) {
  Server_Spatial::Write_Creation_State(packet);
  Server_Order_Processor::Write_Creation_State(packet);
  // The count must match the ids that follow: 2 buildings, 1 marker and 3 characters write 6, then
  // six ids. A new member list would have to join both this sum and For_Each_Member.
  packet.Write_Int32(static_cast<int32_t>(buildings.size() + buildingMarkers.size() + characters.size()));
  For_Each_Member([&packet](Server_Side_Object &member) { packet.Write_Int32(member.Network_Id()); });
}

void Server_Settlement::Write_Update(Network_Packet &packet, const uint8_t updateCode) {
  if (updateCode == UPDATE_ITEMS) {
    Server_Order_Processor::Write_Update(packet, updateCode);
    return;
  }
  Server_Spatial::Write_Update(packet, updateCode);
}

bool Server_Settlement::Offer_To(const std::vector<Server_Side_Object *> &members,
                                 const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) {
  bool found = false;
  for (Server_Side_Object *const member : members) {
    // The call stands left of the || so that a member is still asked after an earlier one has
    // matched; the other way round, the search would stop at the first match.
    found = member->Finder_Filter(filter, results) || found;
  }
  return found;
}

bool Server_Settlement::Finder_Filter(const Server_Subordinate_Finder &filter,
                                      std::list<Server_Side_Object *> &results) {
  if (Is_Disabled() || Is_Terminated()) {
    return false;
  }
  switch (filter.Object_Class()) {
    case OBJECT_CLASS_NONE: {
      bool found = Offer_To(characters, filter, results);
      found = Offer_To(buildings, filter, results) || found;
      return Offer_To(buildingMarkers, filter, results) || found;
    }
    case OBJECT_CLASS_CHARACTER:
      return Offer_To(characters, filter, results);
    case OBJECT_CLASS_BUILDING:
      return Offer_To(buildings, filter, results);
    case OBJECT_CLASS_BUILDING_MARKER:
      return Offer_To(buildingMarkers, filter, results);
    default:
      return false;
  }
}

void Server_Settlement::Update() {
  // A copy: a member's tick may take it out of the settlement.
  for (const std::vector<Server_Side_Object *> *const list : {&buildings, &buildingMarkers, &characters}) {
    // The copy is made when the list's turn comes, so a character adopted while the buildings tick
    // is ticked in the same pass, while one adopted during the characters' own turn waits for the
    // next.
    const std::vector<Server_Side_Object *> ticked = *list;
    for (Server_Side_Object *const member : ticked) {
      if (!member->Is_Disabled()) {
        member->Update();
      }
    }
  }
}

bool Server_Settlement::Enable() {
  if (!Server_Side_Object::Enable()) {
    return false;
  }
  For_Each_Member([](Server_Side_Object &member) { member.Enable(); });
  return true;
}

void Server_Settlement::Disable() {
  Server_Side_Object::Disable();
  For_Each_Member([](Server_Side_Object &member) { member.Disable(); });
}

std::vector<Server_Side_Object *> *Server_Settlement::List_For(Server_Side_Object &object) {
  void *part = nullptr;
  if (object.Query_Interface(SERVER_CHARACTER_ID, &part)) {
    return &characters;
  }
  // The marker is asked for before the building, so an object answering to both is held as a
  // marker.
  if (object.Query_Interface(Server_Building_Marker::SERVER_BUILDING_MARKER_ID, &part)) {
    return &buildingMarkers;
  }
  if (object.Query_Interface(SERVER_BUILDING_ID, &part)) {
    return &buildings;
  }
  return nullptr;
}

void Server_Settlement::Take_Member(std::vector<Server_Side_Object *> &list, Server_Side_Object &member) {
  member.Set_Owner(Owner());
  member.Set_Controller(this);
  // Adopting a member again renews its owner and controller but adds no second entry, which would
  // tick it twice and delete it twice.
  if (std::find(list.begin(), list.end(), &member) == list.end()) {
    list.push_back(&member);
  }
}

bool Server_Settlement::Adopt(Server_Side_Object *const object) {
  // Null and the settlement itself are ruled out before List_For dereferences the object.
  std::vector<Server_Side_Object *> *const list = object != nullptr && object != this ? List_For(*object) : nullptr;
  if (list == nullptr) {
    return false;
  }
  Take_Member(*list, *object);
  return true;
}

void Server_Settlement::Release_Member(Server_Side_Object *const member) {
  std::vector<Server_Side_Object *> *const list = List_For(*member);
  if (list != nullptr && std::find(list->begin(), list->end(), member) != list->end()) {
    // The loss is reported while the member is still listed, and only for one found there. The
    // erase must precede the check below, which looks for empty lists.
    Report_If_Lost(*member);
    std::erase(*list, member);
  }
  Check_Last_Subordinate();
}

// A member handed over still names this settlement as its controller while
// it is let go; one let go for nobody was killed or destroyed.
void Server_Settlement::Report_If_Lost(Server_Side_Object &member) {
  if (!dissolving && member.Controller() == nullptr) {
    Report_Member_Lost(member);
  }
}

void Server_Settlement::Check_Last_Subordinate() {
  if (!dissolving && !Is_Terminated() && buildings.empty() && characters.empty()) {
    Raise_Event(EVENT_ON_LAST_SUBORDINATE_RELEASED, nullptr);
  }
}

bool Server_Settlement::Write_Block(Text_File_Writer &writer) {
  writer.Write_Newline();
  Write_Position_Line(writer);
  Write_Orientation_Line(writer);
  Write_Order_Configuration(writer);
  Write_Item_Lines(writer);
  writer.Write_Newline();
  // Every member is written even after one fails, so that a failing block
  // loses no more than itself; the failure still reaches the save.
  bool written = true;
  For_Each_Member([&writer, &written](Server_Side_Object &member) {
    void *part = nullptr;
    // A member without the persistent interface counts as a failure. The earlier result is tested
    // last, so that it cannot short-circuit the writing of this member.
    written = member.Query_Interface(SERVER_PERSISTENT_ID, &part) &&
              Server_Persistent::Write_Child_Block(writer, *static_cast<Server_Persistent *>(part)) && written;
  });
  return written;
}

bool Server_Settlement::Read_Keyword(Text_File_Parser &parser) {
  // The first reader to accept the keyword ends the chain; the order processor gets only what the
  // place and heading readers decline.
  return Read_Position_Keyword(parser) || Read_Orientation_Keyword(parser) || Server_Order_Processor::Read_Keyword(parser);
}

void Server_Settlement::Report_Member_Lost(Server_Side_Object &member) {
  if (settlementController == nullptr) {
    return;
  }
  if (Answers(member, SERVER_CHARACTER_ID)) {
    settlementController->Report_Character_Lost(member);
  } else if (Answers(member, SERVER_BUILDING_ID)) {
    settlementController->Report_Building_Lost(member);
  }
}
