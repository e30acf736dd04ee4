#include "objects/Server_Character.h"

#include "clientserver/Time_Manager.h"
#include "gameset/Character_Blueprint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

Server_Character::Server_Character(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Unit(networkId, blueprint) {}

bool Server_Character::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_CHARACTER_ID) {
    *part = this;
    return true;
  }
  if (interfaceId == SERVER_MOVABLE_ID) {
    *part = static_cast<Server_Movable *>(this);
    return true;
  }
  return Server_Unit::Query_Interface(interfaceId, part);
}

const Character_Blueprint *Server_Character::Walker() const {
  return dynamic_cast<const Character_Blueprint *>(Blueprint());
}

// --- The movable's questions.

float Server_Character::Get_Speed() {
  const Character_Blueprint *const walker = Walker();
  return walker != nullptr ? walker->Get_Movement_Speed(*this) : MINIMUM_SPEED;
}

bool Server_Character::Test_Tile_At_With_Info(const Landscape_Tile &tile, float &slope, int32_t &terrainId,
                                              const int32_t column, const int32_t row) {
  const Character_Blueprint *const walker = Walker();
  return walker != nullptr && walker->Test_Tile_At_With_Info(tile, slope, terrainId, column, row);
}

bool Server_Character::Test_Tile_With_Info(const Landscape_Tile &tile, float &slope, int32_t &terrainId) {
  const Character_Blueprint *const walker = Walker();
  return walker != nullptr && walker->Test_Tile_With_Info(tile, slope, terrainId);
}

bool Server_Character::Can_Traverse_Tile_At(const Landscape_Tile &tile, const int32_t column, const int32_t row) {
  const Character_Blueprint *const walker = Walker();
  return walker != nullptr && walker->Can_Traverse_Server_Tile_At(tile, column, row);
}

bool Server_Character::Can_Traverse_Tile(const Landscape_Tile &tile) {
  const Character_Blueprint *const walker = Walker();
  return walker != nullptr && walker->Can_Traverse_Server_Tile(tile);
}

bool Server_Character::Can_Traverse_Terrain(const Landscape_Tile &tile) {
  const Character_Blueprint *const walker = Walker();
  return walker != nullptr && walker->Can_Traverse_Terrain(tile);
}

void Server_Character::Get_Facing_Direction(Vec2<float> &out) { out = Server_Collidable::Facing_To_Direction(heading); }

float Server_Character::Get_Radius() {
  const Character_Blueprint *const walker = Walker();
  return walker != nullptr ? walker->Get_Preferred_Spacing() : 0.0f;
}

float Server_Character::Get_Ideal_Turn_Radius() {
  const Character_Blueprint *const walker = Walker();
  return walker != nullptr ? walker->Get_Ideal_Turn_Radius() : 0.0f;
}

float Server_Character::Get_Minimum_Turn_Radius() {
  const Character_Blueprint *const walker = Walker();
  return walker != nullptr ? walker->Get_Minimum_Turn_Radius() : 0.0f;
}

bool Server_Character::Has_Ideal_Turn_Radius() { return Get_Ideal_Turn_Radius() > 0.0f; }

// --- Walking.

bool Server_Character::Begin_Route() {
  Move_Command first;
  if (Next_Move_Command(first)) {
    Execute_Move_Command(first, Time_Manager::Server_Clock().Current_Time(), 0.0f);
  }
  return true;
}

bool Server_Character::Retry_Route(int32_t *const retryCounter) {
  const int32_t attempt = (*retryCounter)++;
  if (attempt == 0) {
    const Character_Blueprint *const walker = Walker();
    if (walker == nullptr || !walker->Get_Wheel_On_Facing()) {
      Clear_Start_Direction();
    }
    Request_Path();
    return true;
  }
  if (attempt == 1) {
    Set_Searched(true);
    Request_Path();
    return true;
  }
  return false;
}

void Server_Character::Stop_At(const float time) { Rest_At(time); }

// The turn of an arc takes at least the blueprint's rotate time per full
// circle.
float Server_Character::Arc_Speed_Limit(const Move_Command &command) const {
  const Character_Blueprint *const walker = Walker();
  const float rotateTime = walker != nullptr ? walker->Get_Minimum_Rotate_Time() : 0.0f;
  const float sweep = std::fabs(command.arc.Get_Sweep());
  if (command.kind != Move_Command::ARC || rotateTime == 0.0f || !(sweep > 0.0f)) {
    return std::numeric_limits<float>::max();
  }
  return command.Get_Length() / (rotateTime * sweep / (2.0f * std::numbers::pi_v<float>));
}

bool Server_Character::Execute_Move_Command(const Move_Command &command, const float startTime, const float speed) {
  if (Instructor() == nullptr) {
    return false;
  }
  float pace = speed;
  if (!(pace > 0.0f)) {
    pace = std::min(Get_Speed(), Arc_Speed_Limit(command));
  }
  Vec2<float> start{position.x, position.z};
  command.Get_Position(0.0f, start);
  Start_Move(startTime, startTime + command.Get_Length() / pace, command);
  Set_Ground_Position(start);
  return true;
}

void Server_Character::Move_Ended(const float endTime) {
  Move_Command next;
  if (Is_On_Route() && Next_Move_Command(next) && Execute_Move_Command(next, endTime, 0.0f)) {
    return;
  }
  Notify_Instructor_Completed(endTime);
  const Timed_Move &move = Current_Move();
  if (!move.Is_Open() && move.endTime > endTime && !Request_Pending()) {
    return;
  }
  Stop_At(endTime);
}
