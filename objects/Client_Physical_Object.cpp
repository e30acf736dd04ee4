#include "objects/Client_Physical_Object.h"

#include "clientserver/Client.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Time_Manager.h"
#include "gameset/Appearance_Blueprint.h"
#include "gameset/Appearance_Message_Blueprint.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Game_Set.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "gameset/Physical_Subtype_Blueprint.h"
#include "objects/Server_Directional.h"
#include "objects/Server_Physical_Object.h"
#include "objects/Server_Positional.h"
#include "players/Client_Player.h"

#include <string>
#include <vector>

namespace {

// The player this machine controls; null before the host named it.
Client_Player *Local_Player() {
  Client *const client = Client::Instance();
  return client == nullptr ? nullptr : dynamic_cast<Client_Player *>(client->Find_Object(client->Active_Player_Id()));
}

}  // namespace

Client_Physical_Object::Client_Physical_Object(const int32_t networkId, Physical_Object_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint), physicalBlueprint(blueprint) {
  appearance = blueprint != nullptr ? blueprint->Get_Default_Appearance() : nullptr;
}

bool Client_Physical_Object::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == PHYSICAL_OBJECT_ID) {
    *part = this;
    return true;
  }
  if (interfaceId == CLIENT_COLLIDABLE_ID) {
    *part = static_cast<Client_Collidable *>(this);
    return true;
  }
  if (interfaceId == CLIENT_SPATIAL_ID) {
    *part = static_cast<Client_Spatial *>(this);
    return true;
  }
  return Client_Manifestation::Query_Interface(interfaceId, part);
}

bool Client_Physical_Object::Handle_Message(const uint8_t type, Network_Packet &packet) {
  switch (type) {
    case Appearance_Message_Blueprint::MESSAGE_ADOPT_APPEARANCE:
      return Read_Appearance(packet);
    case Appearance_Message_Blueprint::MESSAGE_SHADOW:
      return Read_Shadow(packet);
    default:
      return Client_Manifestation::Handle_Message(type, packet);
  }
}

bool Client_Physical_Object::Is_Body_Message(const uint8_t type) {
  return type == Appearance_Message_Blueprint::MESSAGE_ADOPT_APPEARANCE ||
         type == Appearance_Message_Blueprint::MESSAGE_SHADOW;
}

bool Client_Physical_Object::Handle_State_Update(Network_Packet &packet, const uint8_t type) {
  switch (type) {
    case Server_Physical_Object::UPDATE_ANIMATION:
      return Read_Animation(packet);
    case Server_Positional::UPDATE_POSITION: {
      Vec3<float> at{};
      packet.Read_Bytes(&at.x, 4);
      packet.Read_Bytes(&at.y, 4);
      packet.Read_Bytes(&at.z, 4);
      if (packet.Has_Error()) {
        return false;
      }
      // A place set outright ends whatever walk was being played.
      Clear_Moves();
      Set_Place(at);
      return true;
    }
    case Server_Directional::UPDATE_HEADING:
      return Defer_Heading(packet);
    case MESSAGE_STRAIGHT_MOVE:
    case MESSAGE_ARC_MOVE:
      return Read_Move_Message(packet, type);
    default:
      return Client_Manifestation::Handle_State_Update(packet, type);
  }
}

bool Client_Physical_Object::Read_Body_State(Network_Packet &packet) {
  if (!Client_Spatial::Read_Creation_State(packet)) {
    return false;
  }
  Vec3<float> scale{1.0f, 1.0f, 1.0f};
  if (packet.Read_Bit()) {
    packet.Read_Bytes(&scale.x, 4);
    packet.Read_Bytes(&scale.y, 4);
    packet.Read_Bytes(&scale.z, 4);
  }
  const int32_t subtypes = physicalBlueprint != nullptr ? physicalBlueprint->Get_Subtype_Count() : 0;
  const int32_t subtype = packet.Read_Ranged(0, subtypes);
  const int32_t appearanceTag = packet.Read_Ranged(0, Game_Set::Appearance_Tags.Count());
  if (packet.Has_Error()) {
    return false;
  }
  Set_Scale(scale);
  // A blueprint without subtypes sends 0 for the one it does not have.
  if (subtype < subtypes) {
    subtypeIndex = subtype;
    bool exactMatch = false;
    appearance = physicalBlueprint->Select_Appearance(physicalBlueprint->Get_Subtype(subtype)->Get_Name(),
                                                      appearanceTag, exactMatch);
  }
  return Read_Animation(packet);
}

// The leading bit tells whether the animation starts anew; the replica
// plays it from the sent start either way.
bool Client_Physical_Object::Read_Animation(Network_Packet &packet) {
  Pending_Animation animation;
  animation.restart = packet.Read_Bit();
  packet.Read_Bytes(&animation.state, 1);
  Emulated_renderable timing;
  Unpack_Animation_State(packet, timing);
  if (packet.Has_Error()) {
    return false;
  }
  animation.startMilliseconds = timing.start;
  animation.speed = timing.speed;
  animation.holdFraction = static_cast<float>(timing.holdPercentage) / 100.0f;
  animation.offsetMilliseconds = static_cast<uint32_t>(timing.offset);
  // A walk's own animation would overwrite it: it waits for the walk's end.
  if (!Set_Pending_Animation(animation)) {
    Apply_Animation_State(animation);
  }
  return true;
}

void Client_Physical_Object::Apply_Animation_State(const Pending_Animation &animation) {
  animationState = animation.state;
  Animation_resource *const resource = Animation_For_State(animation.state);
  if (resource != nullptr) {
    Set_Model(resource, animation.startMilliseconds);
  }
}

// A blueprint id of -1 carries nothing more: the server sends the default
// look as the id alone.
bool Client_Physical_Object::Read_Appearance(Network_Packet &packet) {
  const int32_t blueprintId = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  if (blueprintId == -1) {
    Set_Appearance(nullptr);
    return true;
  }
  std::string subtypeName;
  packet.Read_String(subtypeName);
  const int32_t appearanceTag = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  const Game_Set *const gameSet = Game_Set::Get_Current();
  const auto *const chosen =
      gameSet != nullptr ? dynamic_cast<const Physical_Object_Blueprint *>(gameSet->Get_Blueprint(blueprintId)) : nullptr;
  // A blueprint this game set lacks leaves the look as it is.
  if (chosen != nullptr) {
    bool exactMatch = false;
    Set_Appearance(chosen->Select_Appearance(subtypeName, appearanceTag, exactMatch));
  }
  return true;
}

bool Client_Physical_Object::Read_Shadow(Network_Packet &packet) {
  uint8_t on = 0;
  packet.Read_Bytes(&on, 1);
  if (packet.Has_Error()) {
    return false;
  }
  Set_Shadow(on != 0);
  return true;
}

void Client_Physical_Object::Set_Shadow(const bool on) {
  // The static shadow replaces the dynamic one when it comes on.
  Set_Dynamic_Shadow(on);
  Set_Casts_Shadow(on);
}

Animation_resource *Client_Physical_Object::Animation_For_State(const uint8_t state) const {
  return appearance != nullptr ? appearance->Get_Animation_Or_Default(state) : nullptr;
}

// Allies of the controller, and the controller itself, see through a
// disguise.
bool Client_Physical_Object::Sees_Disguise(const Client_Player *const viewer) const {
  const auto *const controller = dynamic_cast<const Client_Player *>(Controller());
  return viewer != nullptr && viewer != controller && viewer->Get_Diplomatic_Status(controller) != 0;
}

void Client_Physical_Object::Set_Appearance(const Appearance_Blueprint *const chosen) {
  explicitAppearance = chosen != nullptr;
  const Appearance_Blueprint *const shown =
      chosen != nullptr ? chosen : (physicalBlueprint != nullptr ? physicalBlueprint->Get_Default_Appearance() : nullptr);
  if (Sees_Disguise(Local_Player())) {
    appearance = shown;
    Change_Model_Keep_Time(Animation_For_State(animationState), Time_Manager::Client_Clock().Current_Milliseconds());
  }
  Update_Disguised_Sets();
}

// Each player keeps the objects it sees in a disguise, so that it can show
// them so again whenever its view is refreshed.
void Client_Physical_Object::Update_Disguised_Sets() {
  std::vector<Client_Side_Object *> players;
  Finder_Role_Sources::Current().Collect_Level_Players(players);
  for (Client_Side_Object *const object : players) {
    auto *const player = dynamic_cast<Client_Player *>(object);
    if (player == nullptr || player->Is_Neutral()) {
      continue;
    }
    player->Remove_Disguised_Object(Network_Id());
    if (explicitAppearance && Sees_Disguise(player)) {
      player->Add_Disguised_Object(Network_Id());
    }
  }
}
