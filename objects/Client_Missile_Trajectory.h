#pragma once

#include "core/Vec3.h"
#include "terrain/Landscape.h"
#include "v/Structures/Renderable.h"

#include <cstdint>
#include <set>
#include <vector>

class Client_Landscape;
class Client_Owner;
class Client_Side_Object;
class Missile_Blueprint;
class Network_Packet;

// A missile flight the client works out by itself from its launch: a
// model on a ballistic path from the launch time that stops at the first
// ground, body or building impact point it meets, and goes once it has
// landed. Nothing of the flight is replicated: the server sends its launch
// and, when it must end early, its removal. The client keeps one list of
// flights, in launch order.
class Client_Missile_Trajectory : public Renderable {
 public:
  enum State : int32_t { FLYING = 0, FLYING_TO_IMPACT_POINT = 1, LANDED = 2 };

  // What a step needs of the client's world, gathered once per update.
  struct World {
    // Heights, the playable box and the terrain the flight meets.
    const Landscape *ground = nullptr;
    // The bodies standing on each tile.
    Client_Landscape *tiles = nullptr;
    // Units a second squared, negative downward.
    float gravity = -9.81f;
    // Client time.
    float seconds = 0.0f;
    uint32_t milliseconds = 0;
    // The attachment-point tag of building impact points; none when the
    // game set does not declare it.
    bool hasImpactTag = false;
    uint32_t impactTag = 0;
  };
  // The client's world as it stands: its landscape, the engine's gravity,
  // the client clock and the game set's "MI_" tag.
  static World Current_World();

  // Reads the missile blueprint id, start position and velocity after the
  // key (message 199 of the firing player, and each flight of a level's
  // start) and adds the flight, launched now. False when the packet runs
  // short; an id that names no missile makes no flight and is traced.
  static bool Launch(int32_t key, Client_Owner *player, Network_Packet &packet);
  // The oldest flight with the key; nothing when there is none.
  static void Remove_Flight(int32_t key);
  // Steps every flight in launch order; landed ones go.
  static void Update_Flights();
  static void Update_Flights(const World &world);
  static void Clear_Flights();
  static size_t Flight_Count();
  // In launch order; null past the last.
  static const Client_Missile_Trajectory *Flight(size_t index);

  Client_Missile_Trajectory(int32_t key, Client_Owner *player, const Missile_Blueprint *blueprint,
                            const Vec3<float> &start, const Vec3<float> &velocity, float launchSeconds);

  // One step to the world's time; false once the flight is over.
  bool Step(const World &world);

  State Flight_State() const { return state; }
  int32_t Key() const { return key; }
  const Vec3<float> &Impact_Point() const { return impactPoint; }
  bool Excludes(const Client_Side_Object *object) const { return excluded.count(object) != 0; }

 private:
  // The first body the step from the current place meets: the fraction of
  // the step at which it does, and which; false when none.
  bool First_Body_Hit(const World &world, const std::vector<Landscape::Tile_Coord> &crossed, const Vec3<float> &step,
                      float &fraction, Client_Side_Object *&hit);
  bool Is_Excluded(Client_Side_Object &object);
  // The nearest of the building's impact points to the flight; false when
  // it has none.
  bool Building_Impact_Point(const World &world, Renderable &building, Vec3<float> &point) const;
  void Face(const Vec3<float> &step);

  State state = FLYING;
  int32_t key;
  const Missile_Blueprint *blueprint;
  Client_Owner *player;
  float launchSeconds;
  Vec3<float> start;
  Vec3<float> velocity;
  Vec3<float> impactPoint{};
  std::set<const Client_Side_Object *> excluded;
};
