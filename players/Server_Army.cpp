/*
 * Runs a server-side army, a tree of characters, formations and sub-armies, as one object. Adopt
 * and Release_Member maintain the three member lists, and owner changes, ticks, searches, saving
 * and walking orders are passed down through them, with sub-armies doing the same for their own
 * members. Update ticks the members first and then, at intervals, derives the army's place and
 * facing from theirs. Start or Set_Blueprint enters the army in the quick lookup, and the
 * destructor removes it there before it deletes the characters.
 */
#include "players/Server_Army.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Subordinate_Finder.h"
#include "clientserver/Time_Manager.h"
#include "gameset/Army_Blueprint.h"
#include "orders/Server_Movable.h"
#include "terrain/Landscape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Facing is the direction of travel turned a quarter: 0 looks toward -z.
constexpr float QUARTER_TURN = 1.57079632679f;

}  // namespace

Server_Army::Server_Army(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId),
      Server_Manifestation(networkId, blueprint),
      Server_Order_Processor(networkId, blueprint),
      Server_Spatial(networkId) {}

// The army is marked terminated first, so that no member leaving it raises
// On Last Subordinate Released; the groups go before the characters.
Server_Army::~Server_Army() {
  Mark_Terminated();
  for (std::vector<Server_Side_Object *> *const list : {&subArmies, &formations}) {
    for (Server_Side_Object *const member : *list) {
      // The whole list is marked before its first member is deleted, so no member still counts as
      // live while a neighbour goes.
      member->Mark_Terminated();
    }
    Delete_Members(*list);
  }
  for (Server_Side_Object *const member : characters) {
    member->Mark_Terminated();
  }
  CQuickObjectLookup::Instance().Remove(*this);
  Delete_Members(characters);
}

void Server_Army::Delete_Members(std::vector<Server_Side_Object *> &list) {
  // Releasing a member may shrink this list, which would break a range loop. Each turn takes at
  // least one entry out, through the release or the erase, so the loop ends.
  while (!list.empty()) {
    Server_Side_Object *const member = list.back();
    member->Release_From_Controller();
    // A member whose controller was not this army leaves the list here.
    std::erase(list, member);
    delete member;
  }
}

bool Server_Army::Query_Interface(const int32_t interfaceId, void **const part) {
  // Callers cast the void pointer straight back to Server_Army, so it has to be stored as exactly
  // that type; with several base classes, a base's address may differ.
  if (interfaceId == SERVER_ARMY_ID) {
    *part = this;
    return true;
  }
  return Server_Order_Processor::Query_Interface(interfaceId, part) || Server_Spatial::Query_Interface(interfaceId, part);
}

void Server_Army::Start() {
  Server_Order_Processor::Start();
  Join_Lookup();
}

// Start and Set_Blueprint both call this and may come in either order; the test for an entry keeps
// the army from being added again.
void Server_Army::Join_Lookup() {
  if (Lookup_Entry() == nullptr) {
    CQuickObjectLookup::Instance().Add(*this);
  }
}

void Server_Army::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  // Null or a blueprint of another class is ignored, and the army keeps the one it has.
  if (dynamic_cast<Army_Blueprint *>(newBlueprint) == nullptr) {
    return;
  }
  Join_Lookup();
  Store_Item_Blueprint(newBlueprint);
  Server_Order_Processor::Set_Blueprint(newBlueprint);
}

// Adopt gives a member the owner of that moment; passing later changes down keeps the whole tree
// under one owner.
void Server_Army::Set_Owner(Server_Side_Object *const newOwner) {
  Server_Order_Processor::Set_Owner(newOwner);
  for (const std::vector<Server_Side_Object *> *const list : {&characters, &formations, &subArmies}) {
    for (Server_Side_Object *const member : *list) {
      member->Set_Owner(newOwner);
    }
  }
}

// Adopt and Release_Member both choose the list through this, so an object must answer the queries
// alike at both times, or it would stay behind in its old list. Null means that an army cannot
// hold the object.
std::vector<Server_Side_Object *> *Server_Army::List_For(Server_Side_Object &object) {
  void *part = nullptr;
  if (object.Query_Interface(SERVER_CHARACTER_ID, &part)) {
    return &characters;
  }
  if (object.Query_Interface(SERVER_FORMATION_ID, &part)) {
    return &formations;
  }
  if (object.Query_Interface(SERVER_ARMY_ID, &part)) {
    return &subArmies;
  }
  return nullptr;
}

bool Server_Army::Adopt(Server_Side_Object *const object) {
  // Null, the army itself and objects of other kinds are refused. An army in its own list would
  // make calls such as Update and Set_Owner recurse without end.
  std::vector<Server_Side_Object *> *const list = object != nullptr && object != this ? List_For(*object) : nullptr;
  if (list == nullptr) {
    return false;
  }
  object->Set_Owner(Owner());
  object->Set_Controller(this);
  // Adopting a member again must not list it twice, or it would be ticked twice in each Update and
  // counted twice in the mean position.
  if (std::find(list->begin(), list->end(), object) == list->end()) {
    list->push_back(object);
  }
  return true;
}

void Server_Army::Release_Member(Server_Side_Object *const member) {
  if (std::vector<Server_Side_Object *> *const list = List_For(*member)) {
    std::erase(*list, member);
  }
  // All three lists must be empty: releasing the last character while a formation remains raises
  // nothing. The terminated test keeps the event quiet during destruction.
  if (!Is_Terminated() && characters.empty() && formations.empty() && subArmies.empty()) {
    Raise_Event(EVENT_ON_LAST_SUBORDINATE_RELEASED, nullptr);
  }
}

bool Server_Army::Offer_To(const std::vector<Server_Side_Object *> &members, const Server_Subordinate_Finder &filter,
                           std::list<Server_Side_Object *> &results) {
  bool found = false;
  for (Server_Side_Object *const member : members) {
    // The call stands to the left of the || so that it is made even when found is already true;
    // the other way round, members after the first hit would not be asked.
    found = member->Finder_Filter(filter, results) || found;
  }
  return found;
}

bool Server_Army::Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) {
  // A disabled or terminated army hides its whole tree from the search, not only itself.
  if (Is_Disabled() || Is_Terminated()) {
    return false;
  }
  // The object classes of the finders.
  enum : int32_t { ANY = 0, CHARACTER = 1, FORMATION = 7, ARMY = 11 };
  const bool deeper = !filter.Immediate_Level();
  switch (filter.Object_Class()) {
    case ANY: {
      // This class does not reach into the sub-armies, whatever the level asked for.
      const bool found = Offer_To(formations, filter, results);
      return Offer_To(characters, filter, results) || found;
    }
    case CHARACTER: {
      bool found = Offer_To(characters, filter, results);
      // An immediate search stops at the army's own characters; a deeper one lets sub-armies and
      // formations pass the filter on to theirs.
      if (deeper) {
        found = Offer_To(subArmies, filter, results) || found;
        found = Offer_To(formations, filter, results) || found;
      }
      return found;
    }
    case FORMATION: {
      // Sub-armies are asked here even in an immediate search, and their formations come before
      // this army's own in the results.
      const bool found = Offer_To(subArmies, filter, results);
      return Offer_To(formations, filter, results) || found;
    }
    case ARMY: {
      bool found = false;
      for (Server_Side_Object *const army : subArmies) {
        // An army does not offer itself in its own Finder_Filter, so its parent tests it here. If
        // A holds B and B holds C, a deeper search of A adds B in this loop, and then B adds C. A
        // score of 0 or less is no match.
        if (!army->Is_Terminated() && filter.Test_Candidate(*army) > 0.0f) {
          results.push_back(army);
          found = true;
        }
      }
      return (deeper && Offer_To(subArmies, filter, results)) || found;
    }
    default:
      return false;
  }
}

void Server_Army::Update() {
  Server_Order_Processor::Update();
  // A copy: a member's tick may take it out of the army.
  for (const std::vector<Server_Side_Object *> *const list : {&characters, &formations, &subArmies}) {
    const std::vector<Server_Side_Object *> ticked = *list;
    for (Server_Side_Object *const member : ticked) {
      if (!member->Is_Disabled()) {
        member->Update();
      }
    }
  }
  const float now = Time_Manager::Server_Clock().Current_Time();
  // The time is set to now rather than moved on by one interval, so a long gap leads to one
  // recomputation and not to several in a row.
  if (now - lastPositionTime > POSITION_INTERVAL) {
    lastPositionTime = now;
    Recompute_Position();
  }
}

bool Server_Army::Enable() {
  if (!Server_Side_Object::Enable()) {
    return false;
  }
  for (const std::vector<Server_Side_Object *> *const list : {&characters, &formations, &subArmies}) {
    for (Server_Side_Object *const member : *list) {
      member->Enable();
    }
  }
  return true;
}

void Server_Army::Disable() {
  Server_Side_Object::Disable();
  for (const std::vector<Server_Side_Object *> *const list : {&characters, &formations, &subArmies}) {
    for (Server_Side_Object *const member : *list) {
      member->Disable();
    }
  }
}

void Server_Army::Write_Creation_State(Network_Packet &packet) {
  Server_Spatial::Write_Creation_State(packet);
  Write_Item_Piece(packet);
  // One count covers the three lists, and the ids follow with no mark of where one list ends: 2
  // characters and 1 formation are written as 3 and then three ids. A reader must take the pieces
  // in the order written here.
  packet.Write_Int32(static_cast<int32_t>(characters.size() + formations.size() + subArmies.size()));
  for (const std::vector<Server_Side_Object *> *const list : {&characters, &formations, &subArmies}) {
    for (const Server_Side_Object *const member : *list) {
      packet.Write_Int32(member->Network_Id());
    }
  }
  Server_Side_Object::Write_Creation_State(packet);
}

void Server_Army::Write_Update(Network_Packet &packet, const uint8_t updateCode) {
  // Codes other than this one go to the spatial part, so a further code meant for the order
  // processor needs its own branch.
  if (updateCode == UPDATE_ITEMS) {
    Server_Order_Processor::Write_Update(packet, updateCode);
    return;
  }
  Server_Spatial::Write_Update(packet, updateCode);
}

// A member whose block fails ends the army's write, so that the failure
// reaches the save.
bool Server_Army::Write_Block(Text_File_Writer &writer) {
  if (!Server_Order_Processor::Write_Block(writer)) {
    return false;
  }
  Write_Position_Line(writer);
  Write_Orientation_Line(writer);
  for (const std::vector<Server_Side_Object *> *const list : {&characters, &formations, &subArmies}) {
    for (Server_Side_Object *const member : *list) {
      void *part = nullptr;
      // A member that is not persistent is left out of the save without making it fail.
      if (member->Query_Interface(SERVER_PERSISTENT_ID, &part) &&
          !Server_Persistent::Write_Child_Block(writer, *static_cast<Server_Persistent *>(part))) {
        return false;
      }
    }
  }
  return true;
}

bool Server_Army::Read_Keyword(Text_File_Parser &parser) {
  // The position and orientation lines of Write_Block are taken here; other keywords go on to the
  // order processor.
  return Read_Position_Keyword(parser) || Read_Orientation_Keyword(parser) ||
         Server_Order_Processor::Read_Keyword(parser);
}

void Server_Army::Recompute_Position() {
  Vec3<float> sum = {0.0f, 0.0f, 0.0f};
  float directionX = 0.0f;
  float directionZ = 0.0f;
  int32_t placed = 0;
  // A sub-army or formation counts as one entry, however many members it has: a sub-army of ten at
  // x = 0 and one character at x = 30 give a mean x of 15.
  for (const std::vector<Server_Side_Object *> *const list : {&subArmies, &formations, &characters}) {
    for (Server_Side_Object *const member : *list) {
      void *part = nullptr;
      if (!member->Query_Interface(SERVER_SPATIAL_ID, &part)) {
        continue;
      }
      const auto *const spatial = static_cast<Server_Spatial *>(part);
      sum.x += spatial->position.x;
      sum.y += spatial->position.y;
      sum.z += spatial->position.z;
      // Facings are added as direction vectors because angles do not average across the full turn:
      // 0.1 and 6.18 would give about 3.14, the opposite way, while their vectors sum to nearly
      // straight ahead.
      directionX += std::sin(spatial->heading);
      directionZ -= std::cos(spatial->heading);
      ++placed;
    }
  }
  // With nobody placed the army stays where it was, and the division below is avoided.
  if (placed == 0) {
    return;
  }
  const float share = 1.0f / static_cast<float>(placed);
  Vec3<float> mean = {sum.x * share, sum.y * share, sum.z * share};
  // The mean height may lie above or below the terrain at the mean point, so the ground's height
  // replaces it; without a landscape the mean stays.
  if (const Landscape *const ground = Landscape::Current()) {
    mean.y = ground->Height_At(false, mean.x, mean.z);
  }
  Set_Position(mean, true);
  // Members facing every way at once leave no mean facing to take.
  if (directionX != 0.0f || directionZ != 0.0f) {
    // The quarter turn undoes the sine and cosine above: heading 0 adds (0, -1), atan2(-1, 0) is
    // minus a quarter turn, and the sum is 0 again.
    Set_Heading(pitch, std::atan2(directionZ * share, directionX * share) + QUARTER_TURN, true);
  }
}

namespace {

// The pointer leads into the object itself, so it is good only as long as the object lives.
const Vec3<float> *Place_Of(Server_Side_Object &object) {
  void *part = nullptr;
  return object.Query_Interface(Server_Spatial::SERVER_SPATIAL_ID, &part) ? &static_cast<Server_Spatial *>(part)->position
                                                                          : nullptr;
}

float Distance_Between(const Vec3<float> &a, const Vec3<float> &b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Following a route: an instructor, and no path still being sought.
bool Walks_A_Route(Server_Side_Object *const member) {
  void *part = nullptr;
  if (!member->Query_Interface(Server_Movable::SERVER_MOVABLE_ID, &part)) {
    return false;
  }
  const auto *const movable = static_cast<const Server_Movable *>(part);
  return movable->Instructor() != nullptr && !movable->Request_Pending();
}

}  // namespace

// Moves the requester one step along the sub-armies sorted by distance from it, wrapping at both
// ends. With sub-armies at 10, 20 and 30 and the requester under the one at 20, farther picks 30
// and otherwise 10; from 30, farther wraps to 10. A requester under none of them gets the farthest
// or the nearest. If its own sub-army is the only one, that one is chosen again.
void Server_Army::Reassign_Member(Server_Side_Object *const requester, const bool farther) {
  const Vec3<float> *const place = requester != nullptr ? Place_Of(*requester) : nullptr;
  if (place == nullptr) {
    return;
  }
  // Equal distances keep the order in which the sub-armies joined.
  std::vector<std::pair<float, Server_Side_Object *>> byDistance;
  for (Server_Side_Object *const army : subArmies) {
    if (const Vec3<float> *const at = Place_Of(*army)) {
      byDistance.emplace_back(Distance_Between(*at, *place), army);
    }
  }
  if (byDistance.empty()) {
    return;
  }
  std::stable_sort(byDistance.begin(), byDistance.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  const auto current = std::find_if(byDistance.begin(), byDistance.end(),
                                    [requester](const auto &entry) { return entry.second == requester->Controller(); });
  Server_Side_Object *chosen = nullptr;
  if (current == byDistance.end()) {
    chosen = farther ? byDistance.back().second : byDistance.front().second;
  } else if (farther) {
    chosen = current + 1 == byDistance.end() ? byDistance.front().second : (current + 1)->second;
  } else {
    chosen = current == byDistance.begin() ? byDistance.back().second : (current - 1)->second;
  }
  if (Server *const server = Server::Instance()) {
    server->Register_Transfer(requester, chosen);
  }
}

// A true flag means a step to the next farther sub-army, false one to the next nearer.
void Server_Army::Place_Member(Server_Side_Object *const member, const bool flag) { Reassign_Member(member, flag); }

namespace {

Server_Movable *Army_Member_Movable(Server_Side_Object &member) {
  void *part = nullptr;
  return member.Query_Interface(Server_Movable::SERVER_MOVABLE_ID, &part) ? static_cast<Server_Movable *>(part)
                                                                          : nullptr;
}

Server_Army *Army_Member_Army(Server_Side_Object &member) {
  void *part = nullptr;
  return member.Query_Interface(Server_Army::SERVER_ARMY_ID, &part) ? static_cast<Server_Army *>(part) : nullptr;
}

// A member that stands nowhere is left where it is.
bool Army_Member_Sets_Off(Server_Movable &movable, const Vec2<float> &to, const Vec2<float> *const finalDirection,
              Server_Movable_Instructor *const instructor) {
  const Vec3<float> *const from = movable.Get_Position();
  if (from == nullptr) {
    return false;
  }
  // The route handed over has just two points, where the member stands now and where it should go.
  movable.Set_Route(true, {{from->x, from->z}, to}, nullptr, nullptr, instructor, finalDirection, true, 0.0f);
  return true;
}

}  // namespace

// Sub-armies and formations are sent to the destination itself, while characters spread over free
// spots around it. Members with a disable count are passed over, and the result is true if at
// least one member set off.
bool Server_Army::Walk_Members(const Vec2<float> &destination, const Vec2<float> *const finalDirection,
                               Server_Movable_Instructor *const instructor) {
  bool anyOff = false;
  for (Server_Side_Object *const army : subArmies) {
    Server_Army *const sub = Army_Member_Army(*army);
    // The walk comes before anyOff in the ||, so that a sub-army is sent even after another has
    // set off.
    anyOff = (sub != nullptr && army->Disable_Count() == 0 && sub->Walk_Members(destination, finalDirection, instructor)) ||
             anyOff;
  }
  for (Server_Side_Object *const formation : formations) {
    Server_Movable *const movable = Army_Member_Movable(*formation);
    anyOff = (movable != nullptr && formation->Disable_Count() == 0 &&
              Army_Member_Sets_Off(*movable, destination, finalDirection, instructor)) ||
             anyOff;
  }
  // One candidate counter through all the searches: each character takes
  // the next free spot after the one the character before it took.
  int32_t candidate = 0;
  for (Server_Side_Object *const character : characters) {
    Server_Movable *const movable = Army_Member_Movable(*character);
    if (movable == nullptr || character->Disable_Count() != 0) {
      continue;
    }
    Vec2<float> spot = destination;
    // A character for which the search fails still sets off but claims nothing; spot starts out as
    // the destination for that case.
    if (movable->Find_Free_Destination(destination, spot, &candidate)) {
      movable->Claim_Destination(spot);
    }
    anyOff = Army_Member_Sets_Off(*movable, spot, finalDirection, instructor) || anyOff;
  }
  return anyOff;
}

// A sub-army is judged by its members, at any depth. Pass a real instructor: null would match each
// movable member that has none.
bool Server_Army::Walked_By(const Server_Movable_Instructor *const instructor) const {
  const auto walks = [instructor](Server_Side_Object *const member) {
    if (const Server_Army *const sub = Army_Member_Army(*member); sub != nullptr) {
      return sub->Walked_By(instructor);
    }
    const Server_Movable *const movable = Army_Member_Movable(*member);
    return movable != nullptr && movable->Instructor() == instructor;
  };
  return std::any_of(subArmies.begin(), subArmies.end(), walks) ||
         std::any_of(formations.begin(), formations.end(), walks) ||
         std::any_of(characters.begin(), characters.end(), walks);
}

void Server_Army::Stop_Members(const Server_Movable_Instructor *const instructor) {
  for (Server_Side_Object *const army : subArmies) {
    if (Server_Army *const sub = Army_Member_Army(*army); sub != nullptr) {
      sub->Stop_Members(instructor);
    }
  }
  for (const std::vector<Server_Side_Object *> *const list : {&formations, &characters}) {
    for (Server_Side_Object *const member : *list) {
      Server_Movable *const movable = Army_Member_Movable(*member);
      // A member that has since come under another instructor keeps walking. Unlike Walk_Members,
      // this does not pass over disabled members, so one disabled on the way is stopped too.
      if (movable != nullptr && movable->Instructor() == instructor) {
        movable->Stop();
      }
    }
  }
}

// One walking member at any depth is enough. Members still waiting for a path do not count, so an
// army in which all of them wait is reported as standing.
bool Server_Army::Is_Moving() const {
  for (Server_Side_Object *const army : subArmies) {
    void *part = nullptr;
    if (army->Query_Interface(SERVER_ARMY_ID, &part) && static_cast<const Server_Army *>(part)->Is_Moving()) {
      return true;
    }
  }
  return std::any_of(formations.begin(), formations.end(), Walks_A_Route) ||
         std::any_of(characters.begin(), characters.end(), Walks_A_Route);
}
