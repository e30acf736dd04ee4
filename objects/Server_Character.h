#pragma once

#include "objects/Server_Unit.h"
#include "orders/Server_Movable.h"

#include <cstdint>

class Character_Blueprint;

// A character on the server: a unit that walks. Its blueprint gives its
// speed, spacing, turning and the ground it may cross; its route's commands
// play one after the other as its timed moves, each starting where and when
// the previous one ended.
class Server_Character : public Server_Unit, public Server_Movable {
 public:
  // The slowest a character walks, whatever its blueprint says.
  static constexpr float MINIMUM_SPEED = 0.75f;

  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Character(int32_t networkId, Manifestor_Blueprint *blueprint);

  // The character, its movable part, then the unit's parts.
  bool Query_Interface(int32_t interfaceId, void **part) override;

  // --- The movable's questions, answered from the blueprint.
  float Get_Speed() override;
  bool Test_Tile_At_With_Info(const Landscape_Tile &tile, float &slope, int32_t &terrainId, int32_t column,
                              int32_t row) override;
  bool Test_Tile_With_Info(const Landscape_Tile &tile, float &slope, int32_t &terrainId) override;
  bool Can_Traverse_Tile_At(const Landscape_Tile &tile, int32_t column, int32_t row) override;
  bool Can_Traverse_Tile(const Landscape_Tile &tile) override;
  bool Can_Traverse_Terrain(const Landscape_Tile &tile) override;
  void Get_Facing_Direction(Vec2<float> &out) override;
  float Get_Radius() override;
  float Get_Ideal_Turn_Radius() override;
  float Get_Minimum_Turn_Radius() override;
  bool Has_Ideal_Turn_Radius() override;
  const Vec3<float> *Get_Position() override { return &position; }

  // --- Walking.
  // Plays the route's first command from now; a route is never refused.
  bool Begin_Route() override;
  // The direct attempt (keeping the start along the facing only for
  // characters that wheel), then the search, then nothing.
  bool Retry_Route(int32_t *retryCounter) override;
  void Stop_At(float time) override;
  // Refused without an instructor. Speed 0 is the character's own, slower
  // on arcs that would turn it faster than its blueprint allows.
  bool Execute_Move_Command(const Move_Command &command, float startTime, float speed) override;
  // The next command of the route starts at once; after the last the
  // instructor hears of the arrival and the character rests, unless the
  // instructor has already sent it on.
  void Move_Ended(float endTime) override;

 private:
  const Character_Blueprint *Walker() const;
  float Arc_Speed_Limit(const Move_Command &command) const;
};
