#pragma once

#include "core/Safe_Referencer.h"
#include "core/Vec3.h"
#include "orders/Task.h"
#include "orders/Task_Held_Object.h"
#include "terrain/Landscape.h"

#include <cstdint>
#include <set>
#include <vector>

class Missile_Blueprint;
class Network_Packet;
class Server_Missile;
class Server_Physical_Object;
struct Ray;

// Flies the performing missile to its target on a ballistic curve: aimed
// once at launch (an impact point of a building, where a moving target
// will be, spread by the missile's inaccuracy), then moved every update and
// swept against the ground and the bodies on the tiles it crossed. The
// first hit, a landing or leaving the map ends the flight; the task's
// triggers carry what the hit does.
class Task_Missile : public Task, public Safe_Referencer {
 public:
  static constexpr uint8_t MESSAGE_MISSILE_LAUNCHED = 199;

  Task_Missile(const Task_Blueprint *blueprint, uint8_t id);
  ~Task_Missile() override;

  const char *Get_Kind_Name() const override { return "Missile"; }
  int32_t Task_Interface() const override { return TASK_MISSILE_ID; }
  Server_Side_Object *Get_Target() const override { return target.Get(); }

  // Without a target the task completes, unless it takes the previous
  // task's when it starts.
  bool Initialise(const Order_Parameters &parameters) override;
  bool Start() override;
  bool Update() override;

  void Save(Text_File_Writer &writer) const override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  void Resolve_References() override;
  // The target going away ends the flight task.
  bool Release_Safe_Reference(Safe_Reference_Target *released, int32_t releasedReason) override;

  // The flight record after the missile's key: blueprint id, start and
  // velocity, as the clients fly it.
  void Write_Flight(Network_Packet &packet) const;
  // Where the flight started, when and how fast.
  const Vec3<float> &Initial_Position() const { return initialPosition; }
  const Vec3<float> &Initial_Velocity() const { return initialVelocity; }
  float Start_Time() const { return startTime; }

  // The shared draws of every missile's aim; reseeded when a game starts.
  static void Seed_Aim(uint32_t seed);

 private:
  Server_Physical_Object *Body() const;
  Server_Missile *Missile() const;
  const Missile_Blueprint *Blueprint_Of_Missile() const;
  bool Hold_Spatial_Target(Server_Side_Object *object);
  Vec3<float> Aim_Point(float speed);
  bool Building_Impact_Point(Server_Physical_Object &building, Vec3<float> &point) const;
  void Send_Launch() const;
  // The first body the segment meets and the fraction along it.
  Server_Side_Object *Sweep_Objects(const Ray &segment, const std::vector<Landscape::Tile_Coord> &crossed,
                                    float &fraction);
  bool Ignore_Object(Server_Side_Object &object);

  Task_Held_Object target{*this};
  int32_t savedTargetId = -1;
  float startTime = 0.0f;
  Vec3<float> initialPosition{};
  Vec3<float> initialVelocity{};
  // Network ids of what the missile never strikes.
  std::set<int32_t> ignored;
};
