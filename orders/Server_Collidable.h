#pragma once

#include "core/Vec3.h"
#include "objects/Server_Spatial.h"

#include <cstdint>
#include <limits>

// The part of a moving body that takes part in collisions: its current move
// and its collision radius. Until bodies move, a move is a stay at one point.
class Server_Collidable : public Server_Spatial {
 public:
  static constexpr int32_t SERVER_COLLIDABLE_ID = 2029;
  // The end time of a stay that nothing has ended yet.
  static constexpr float FOREVER = std::numeric_limits<float>::max();

  // A stay at a point from a server time, in seconds.
  struct Move {
    Vec3<float> point{};
    float startTime = 0.0f;
    float endTime = FOREVER;
  };

  explicit Server_Collidable(int32_t networkId);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // POSITION moves the body there and makes it stay.
  bool Read_Keyword(Text_File_Parser &parser) override;
  bool Read_Position(Text_File_Parser &parser);

  // The body stays at the point from the start time until something moves it.
  void Give_Stationary_Move(const Vec3<float> &point, float startTime);
  const Move &Current_Move() const { return move; }

  // 0 keeps the body out of collisions.
  float Collision_Radius() const { return collisionRadius; }
  void Set_Collision_Radius(float radius) { collisionRadius = radius; }
  // Heights of a floating body are the higher of the ground and the water.
  bool Floats_On_Water() const { return floatsOnWater; }
  void Set_Floats_On_Water(bool floats) { floatsOnWater = floats; }

 private:
  Move move;
  float collisionRadius = 0.0f;
  bool floatsOnWater = false;
};
