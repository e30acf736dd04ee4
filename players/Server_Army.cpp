#include "players/Server_Army.h"

#include "clientserver/Time_Manager.h"
#include "clientserver/Server_Subordinate_Finder.h"
#include "terrain/Landscape.h"

#include <algorithm>
#include <cmath>

namespace {

// Facing is the direction of travel turned a quarter: 0 looks toward -z.
constexpr float QUARTER_TURN = 1.57079632679f;

}  // namespace

Server_Army::Server_Army(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Item_Bearer(networkId, blueprint),
      Server_Spatial(networkId) {}

Server_Army::~Server_Army() {
  // The army going is no last subordinate leaving it.
  dissolving = true;
  for (std::vector<Server_Side_Object *> *const list : {&characters, &formations, &subArmies}) {
    const std::vector<Server_Side_Object *> doomed = *list;
    for (Server_Side_Object *const member : doomed) {
      member->Release_From_Controller();
      delete member;
    }
  }
}

bool Server_Army::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_ARMY_ID) {
    *part = this;
    return true;
  }
  return Server_Item_Bearer::Query_Interface(interfaceId, part) || Server_Spatial::Query_Interface(interfaceId, part);
}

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
  std::vector<Server_Side_Object *> *const list = object != nullptr && object != this ? List_For(*object) : nullptr;
  if (list == nullptr) {
    return false;
  }
  object->Set_Owner(this);
  object->Set_Controller(this);
  if (std::find(list->begin(), list->end(), object) == list->end()) {
    list->push_back(object);
  }
  return true;
}

void Server_Army::Release_Member(Server_Side_Object *const member) {
  if (std::vector<Server_Side_Object *> *const list = List_For(*member)) {
    std::erase(*list, member);
  }
  if (!dissolving && !Is_Terminated() && characters.empty() && formations.empty() && subArmies.empty()) {
    Raise_Event(EVENT_ON_LAST_SUBORDINATE_RELEASED, nullptr);
  }
}

bool Server_Army::Offer_To(const std::vector<Server_Side_Object *> &members, const Server_Subordinate_Finder &filter,
                           std::list<Server_Side_Object *> &results) {
  bool found = false;
  for (Server_Side_Object *const member : members) {
    found = member->Finder_Filter(filter, results) || found;
  }
  return found;
}

bool Server_Army::Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) {
  if (Is_Disabled() || Is_Terminated()) {
    return false;
  }
  // The object classes of the finders.
  enum : int32_t { ANY = 0, CHARACTER = 1, FORMATION = 7, ARMY = 11 };
  const bool deeper = !filter.Immediate_Level();
  switch (filter.Object_Class()) {
    case ANY: {
      const bool found = Offer_To(formations, filter, results);
      return Offer_To(characters, filter, results) || found;
    }
    case CHARACTER: {
      bool found = Offer_To(characters, filter, results);
      if (deeper) {
        found = Offer_To(subArmies, filter, results) || found;
        found = Offer_To(formations, filter, results) || found;
      }
      return found;
    }
    case FORMATION: {
      const bool found = Offer_To(subArmies, filter, results);
      return Offer_To(formations, filter, results) || found;
    }
    case ARMY: {
      bool found = false;
      for (Server_Side_Object *const army : subArmies) {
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

void Server_Army::Write_Creation_State(Network_Packet &packet) { Server_Item_Bearer::Write_Creation_State(packet); }

void Server_Army::Write_Update(Network_Packet &packet, const uint8_t updateCode) {
  if (updateCode == UPDATE_ITEMS) {
    Server_Item_Bearer::Write_Update(packet, updateCode);
    return;
  }
  Server_Spatial::Write_Update(packet, updateCode);
}

// A member whose block fails ends the army's write, so that the failure
// reaches the save.
bool Server_Army::Write_Block(Text_File_Writer &writer) {
  if (!Server_Item_Bearer::Write_Block(writer)) {
    return false;
  }
  Write_Position_Line(writer);
  Write_Orientation_Line(writer);
  for (const std::vector<Server_Side_Object *> *const list : {&characters, &formations, &subArmies}) {
    for (Server_Side_Object *const member : *list) {
      void *part = nullptr;
      if (member->Query_Interface(SERVER_PERSISTENT_ID, &part) &&
          !Server_Persistent::Write_Child_Block(writer, *static_cast<Server_Persistent *>(part))) {
        return false;
      }
    }
  }
  return true;
}

bool Server_Army::Read_Keyword(Text_File_Parser &parser) {
  return Read_Position_Keyword(parser) || Read_Orientation_Keyword(parser) || Server_Item_Bearer::Read_Keyword(parser);
}

void Server_Army::Recompute_Position() {
  Vec3<float> sum = {0.0f, 0.0f, 0.0f};
  float directionX = 0.0f;
  float directionZ = 0.0f;
  int32_t placed = 0;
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
      directionX += std::sin(spatial->heading);
      directionZ -= std::cos(spatial->heading);
      ++placed;
    }
  }
  if (placed == 0) {
    return;
  }
  const float share = 1.0f / static_cast<float>(placed);
  Vec3<float> mean = {sum.x * share, sum.y * share, sum.z * share};
  if (const Landscape *const ground = Landscape::Current()) {
    mean.y = ground->Height_At(false, mean.x, mean.z);
  }
  Set_Position(mean, true);
  // Members facing every way at once leave no mean facing to take.
  if (directionX != 0.0f || directionZ != 0.0f) {
    Set_Heading(pitch, std::atan2(directionZ * share, directionX * share) + QUARTER_TURN, true);
  }
}
