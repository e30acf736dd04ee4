/*
 * Plays a character's walk at the pace of its movement and lowers its body into the ground after
 * death. Update_Movement_Animation picks a movement band by speed and remembers it, so that later
 * calls can tell a change of pace from a change of band. On_Destroyed enters the body in a list
 * shared by all characters, which Update_Sinking_Characters works through each frame.
 */
#include "objects/Client_Character.h"

#include "clientserver/Time_Manager.h"
#include "gameset/Animation_Selector_Blueprint.h"
#include "gameset/Animation_Set.h"
#include "gameset/Appearance_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Movement_Band_Blueprint.h"

#include <map>

namespace {

// The bodies lying or sinking, by network id, with the client time in
// seconds at which each starts to sink.
std::map<int32_t, std::pair<Client_Character *, float>> &Sinking_Bodies() {
  static std::map<int32_t, std::pair<Client_Character *, float>> bodies;
  return bodies;
}

uint32_t Character_Client_Milliseconds() { return Time_Manager::Client_Clock().Current_Milliseconds(); }

}  // namespace

Client_Character::Client_Character(const int32_t networkId, Character_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
      Client_Unit(networkId, blueprint) {
  // A missing blueprint counts as one that does not float.
  const bool floats = blueprint != nullptr && blueprint->Get_Floats_On_Water();
  // A character that cannot swim is picked by its box, which stays above
  // the water it wades in.
  Set_Flag(PICK_BY_BOX, !floats);
  Set_Character_Flag(floats);
}

// The list holds plain pointers, so a character must leave it before it is gone.
Client_Character::~Client_Character() { Sinking_Bodies().erase(Network_Id()); }

bool Client_Character::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_CHARACTER_ID) {
    *part = this;
    return true;
  }
  return Client_Unit::Query_Interface(interfaceId, part);
}

Character_Blueprint *Client_Character::Character_Kind() const {
  return dynamic_cast<Character_Blueprint *>(Physical_Blueprint());
}

void Client_Character::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  if (dynamic_cast<Character_Blueprint *>(newBlueprint) == nullptr) {
    return;
  }
  Client_Unit::Set_Blueprint(newBlueprint);
}

void Client_Character::On_Destroyed() {
  Client_Unit::On_Destroyed();
  // With a death at second 100, sinking starts after 120 and the entry is dropped after 150. A
  // repeated call replaces the entry and its time.
  Sinking_Bodies()[Network_Id()] = {this, Time_Manager::Client_Clock().Current_Time() + LIE_SECONDS};
}

float Client_Character::Sinking_Start() const {
  const auto found = Sinking_Bodies().find(Network_Id());
  return found == Sinking_Bodies().end() ? -1.0f : found->second.second;
}

void Client_Character::Update_Sinking_Characters() {
  const Time_Manager &clock = Time_Manager::Client_Clock();
  const float now = clock.Current_Time();
  // The share of the depth due for this frame: 0.3 seconds give 0.3 * 10 / 30 = 0.1 units.
  const float step = clock.Elapsed_Time() * SINK_DEPTH / SINK_SECONDS;
  auto &bodies = Sinking_Bodies();
  for (auto body = bodies.begin(); body != bodies.end();) {
    const float start = body->second.second;
    if (now > start + SINK_SECONDS) {
      // Erasing yields the next entry, so the loop continues without advancing. Only the entry
      // goes; the character is not deleted here.
      body = bodies.erase(body);
      continue;
    }
    if (now > start) {
      Client_Character &character = *body->second.first;
      Vec3<float> at = character.position;
      at.y -= step;
      character.set_position(at, 1);
    }
    ++body;
  }
}

void Client_Character::Update_Movement_Animation(const float speed) {
  const Character_Blueprint *const kind = Character_Kind();
  const Movement_Band_Blueprint *const band = kind != nullptr ? kind->Select_Movement_Band(speed) : nullptr;
  if (band == nullptr) {
    Return_To_Default_Animation();
    return;
  }
  const float natural = band->Get_Natural_Movement_Speed();
  // Speed 6 in a band with a natural speed of 4 plays at 1.5 times the pace. A natural speed of 0
  // gives 0 rather than a division by zero.
  const float rate = natural != 0.0f ? speed / natural : 0.0f;
  if (band == currentBand) {
    Set_Animation_Speed(Character_Client_Milliseconds(), rate);
    return;
  }
  uint8_t tag = band->Select_Animation_Client(*this);
  if (Appearance() == nullptr || Appearance()->Get_Animations().Find_Animation(tag) == nullptr) {
    // Falls back to the general "Move" tag when the appearance lacks the band's animation. The tag
    // must fit a byte below 255, else no tag is used.
    const int32_t move = Game_Set::Animation_Tags.Find("Move", true);
    tag = move >= 0 && move < 255 ? static_cast<uint8_t>(move) : Animation_Selector_Blueprint::NO_TAG;
  }
  if (currentBand != nullptr) {
    // The walk changes pace without starting over.
    Set_Animation_State_Keep_Time(tag);
  } else {
    Play_Animation(tag);
  }
  // A rate of 0 is not applied to a newly chosen animation, which would otherwise stand still.
  if (rate > 0.0f) {
    Set_Animation_Speed(Character_Client_Milliseconds(), rate);
  }
  currentBand = band;
}

void Client_Character::Stop_Movement_Animation() {
  // A held animation is left alone and the band stays remembered.
  if (Animation_Held()) {
    return;
  }
  Return_To_Default_Animation();
  // Forgetting the band makes the next walk start from its beginning.
  currentBand = nullptr;
}

bool Client_Character::Can_Traverse_Tile(const Landscape_Tile &tile) const {
  const Character_Blueprint *const kind = Character_Kind();
  return kind != nullptr && kind->Can_Traverse_Client_Tile(tile);
}
