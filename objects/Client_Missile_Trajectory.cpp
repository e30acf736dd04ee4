/*
 * Flies missiles on the client alone once a launch packet has given their start and velocity. One
 * list owns all flights, and Update_Flights steps each of them against a single snapshot of the
 * world. Step works out the place from the time since launch, tests the stretch from the last
 * place against ground and bodies, and ends the flight there or near a building's impact point. A
 * landed flight keeps its last place until the next step removes it.
 */
#include "objects/Client_Missile_Trajectory.h"

#include "clientserver/Client_Manifestation.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Time_Manager.h"
#include "core/Diagnostic_Trace.h"
#include "gameset/Game_Set.h"
#include "gameset/Missile_Blueprint.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "objects/Client_Building.h"
#include "objects/Client_Missile.h"
#include "clientserver/Player_Colour_Table.h"
#include "objects/Client_Owner.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Structures/Scene_manager.h"

#include <algorithm>
#include <list>
#include <memory>
#include <vector>

namespace {

using Flight_List = std::list<std::unique_ptr<Client_Missile_Trajectory>>;

// The list owns the flights through pointers, so a flight keeps its address, which the scene is
// given, while others come and go.
Flight_List &Flights() {
  static Flight_List flights;
  return flights;
}

// The tiles one step crosses, kept between steps so that stepping does not
// allocate.
std::vector<Landscape::Tile_Coord> &Crossed_Tiles() {
  // All flights share this one buffer, so a step must clear it before use.
  static std::vector<Landscape::Tile_Coord> tiles;
  return tiles;
}

Vec3<float> Minus(const Vec3<float> &a, const Vec3<float> &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const Vec3<float> &a, const Vec3<float> &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3<float> Along(const Vec3<float> &from, const Vec3<float> &step, const float t) {
  return {from.x + step.x * t, from.y + step.y * t, from.z + step.z * t};
}

uint32_t Player_Colour(const Client_Owner *player) {
  // A flight without a player takes the first colour, and an index outside the table takes the
  // nearest end.
  const int32_t index = player != nullptr ? std::clamp(player->Colour_Index(), 0, PLAYER_COLOUR_COUNT - 1) : 0;
  return Player_Colour_Table[index];
}

}  // namespace

// The clock, gravity and landscape are read once, so all flights of one update move to the same
// moment.
Client_Missile_Trajectory::World Client_Missile_Trajectory::Current_World() {
  World world;
  world.tiles = Client_Landscape::Current();
  world.ground = world.tiles != nullptr ? world.tiles->Ground() : nullptr;
  world.gravity = Engine_options::Instance().gravity.Get();
  const Time_Manager &clock = Time_Manager::Client_Clock();
  world.seconds = clock.Current_Time();
  world.milliseconds = clock.Current_Milliseconds();
  const Game_Set *const gameSet = Game_Set::Get_Current();
  // The tag has a meaning only while this flag is true.
  world.hasImpactTag = gameSet != nullptr && gameSet->Find_Attachment_Point_Type("MI_", world.impactTag);
  return world;
}

Client_Missile_Trajectory::Client_Missile_Trajectory(const int32_t key, Client_Owner *const player,
                                                     const Missile_Blueprint *const blueprint,
                                                     const Vec3<float> &start, const Vec3<float> &velocity,
                                                     const float launchSeconds)
    : key(key), blueprint(blueprint), player(player), launchSeconds(launchSeconds), start(start),
      velocity(velocity) {
  // The first step measures its stretch from this position, so it must be the start.
  set_position(start, 1);
  Face(velocity);
}

bool Client_Missile_Trajectory::Launch(const int32_t key, Client_Owner *const player, Network_Packet &packet) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  const int32_t blueprintId = packet.Read_Ranged(0, gameSet != nullptr ? gameSet->Get_Blueprint_Count() : 0);
  Vec3<float> start{};
  Vec3<float> velocity{};
  // Start and velocity come as three raw floats each. The error check follows all the reads,
  // before any value is used.
  packet.Read_Bytes(&start, 12);
  packet.Read_Bytes(&velocity, 12);
  if (packet.Has_Error()) {
    return false;
  }
  const Missile_Blueprint *const blueprint = Missile_Blueprint::Registry.Find_By_Id(blueprintId);
  if (blueprint == nullptr) {
    Diagnostic_Trace("Missile flight %d names blueprint %d, which is no missile: not shown\n", key, blueprintId);
    // The packet was read whole, so the launch counts as handled although nothing flies.
    return true;
  }
  // The flight starts at the client's time on arrival, as the packet's fields read here hold no
  // launch time.
  auto flight = std::make_unique<Client_Missile_Trajectory>(key, player, blueprint, start, velocity,
                                                            Time_Manager::Client_Clock().Current_Time());
  Animation_resource *model = blueprint->Get_Default_Animation();
  if (model == nullptr && gameSet != nullptr) {
    model = gameSet->Get_Default_Animation();
  }
  flight->Set_Model(model, 0);
  flight->Set_Flag(PICK_TARGET, false);
  flight->Set_Flag(FOG_HIDDEN, true);
  flight->tint = Colour(Player_Colour(player));
  flight->Set_Flag(OWN_TINT, true);
  if (Scene_manager *const scene = Client_Landscape::Scene()) {
    scene->Add_Renderable(*flight);
  }
  // The firer and whatever stands beside it are never hit.
  if (Client_Landscape *const tiles = Client_Landscape::Current()) {
    // The occupants are taken once, at launch. A body that enters the start tile later can be hit.
    if (const Landscape_Tile *const tile = tiles->Get_Tile_At_Position(start)) {
      for (Network_Aware_Object *const occupant : tile->Occupants()) {
        if (const auto *const object = dynamic_cast<const Client_Side_Object *>(occupant)) {
          flight->excluded.insert(object);
        }
      }
    }
  }
  Flights().push_back(std::move(flight));
  return true;
}

void Client_Missile_Trajectory::Remove_Flight(const int32_t key) {
  Flight_List &flights = Flights();
  const auto found = std::find_if(flights.begin(), flights.end(),
                                  [key](const std::unique_ptr<Client_Missile_Trajectory> &f) { return f->key == key; });
  // An unknown key is ignored, since the flight may have landed and gone already.
  if (found != flights.end()) {
    flights.erase(found);
  }
}

void Client_Missile_Trajectory::Update_Flights() { Update_Flights(Current_World()); }

void Client_Missile_Trajectory::Update_Flights(const World &world) {
  Flight_List &flights = Flights();
  for (auto flight = flights.begin(); flight != flights.end();) {
    // A step that returns false destroys the flight, and the loop goes on from the iterator that
    // erase returns.
    flight = (*flight)->Step(world) ? std::next(flight) : flights.erase(flight);
  }
}

void Client_Missile_Trajectory::Clear_Flights() { Flights().clear(); }

size_t Client_Missile_Trajectory::Flight_Count() { return Flights().size(); }

const Client_Missile_Trajectory *Client_Missile_Trajectory::Flight(const size_t index) {
  const Flight_List &flights = Flights();
  if (index >= flights.size()) {
    return nullptr;
  }
  // The list is walked from its front, so the cost grows with the index.
  return std::next(flights.begin(), static_cast<std::ptrdiff_t>(index))->get();
}

void Client_Missile_Trajectory::Face(const Vec3<float> &step) {
  float angles[2] = {0.0f, 0.0f};
  step.Get_X_And_Z_Angles(angles[0], angles[1]);
  set_direction(angles);
}

bool Client_Missile_Trajectory::Step(const World &world) {
  // Until the clock has passed the launch time, the missile waits at its start.
  if (world.seconds <= launchSeconds) {
    return true;
  }
  // The landing step returned true, so the missile could be shown where it ended. This one removes
  // it.
  if (state == LANDED) {
    return false;
  }
  const float t = world.seconds - launchSeconds;
  // The place comes from the start each time, not from the last step, so the frame rate does not
  // bend the path. A start height of 10, an upward speed of 20 and a gravity of -10 give 10 + 40 -
  // 20 = 30 after 2 seconds.
  Vec3<float> next = {start.x + velocity.x * t, start.y + velocity.y * t + world.gravity * t * t * 0.5f,
                      start.z + velocity.z * t};
  if (world.ground != nullptr) {
    const Landscape::Box &area = world.ground->Play_Area();
    // Leaving the play area ends the flight at its edge. The upper bounds are exclusive, so with
    // maxX at 256 an x of 300 becomes 255. The landed state set here also skips the hit tests
    // below.
    if (next.x < area.minX || next.x >= area.maxX || next.z < area.minZ || next.z >= area.maxZ) {
      next.x = std::clamp(next.x, area.minX, area.maxX - 1.0f);
      next.z = std::clamp(next.z, area.minZ, area.maxZ - 1.0f);
      state = LANDED;
    }
  }
  const Vec3<float> here = position;
  // Without movement there is no direction to face, and the division by the step's squared length
  // further down would be by 0.
  if (next == here) {
    return true;
  }
  const Vec3<float> step = Minus(next, here);
  if (state == FLYING) {
    Vec3<float> ground{};
    std::vector<Landscape::Tile_Coord> &crossed = Crossed_Tiles();
    crossed.clear();
    // This call also collects the crossed tiles, so it must come before the body test. Without
    // ground the list stays empty and no body is found.
    const bool hitsGround = world.ground != nullptr && world.ground->Ray_Pick(here, step, ground, &crossed);
    float fraction = 0.0f;
    Client_Side_Object *body = nullptr;
    const bool hitsBody = First_Body_Hit(world, crossed, step, fraction, body);
    const Vec3<float> atBody = Along(here, step, fraction);
    // Squared distances are enough to tell which hit is nearer. At equal distance the ground wins.
    const bool bodyFirst =
        hitsBody && (!hitsGround || Dot(Minus(atBody, here), Minus(atBody, here)) <
                                        Dot(Minus(ground, here), Minus(ground, here)));
    if (bodyFirst) {
      auto *const building = dynamic_cast<Client_Building *>(body);
      // A building with an impact point does not stop the missile at its surface. It flies on
      // along its path, and from the next step on only that point is looked at.
      if (building != nullptr && Building_Impact_Point(world, *building, impactPoint)) {
        state = FLYING_TO_IMPACT_POINT;
      } else {
        next = atBody;
        state = LANDED;
      }
    } else if (hitsGround) {
      next = ground;
      state = LANDED;
    }
  } else if (state == FLYING_TO_IMPACT_POINT) {
    // This is how far along the step the impact point lies. A step of 4 along x with the point 3
    // ahead gives 12 / 16 = 0.75, so the missile lands after three quarters of it. Above 1 it
    // flies on, and at 0 or below the point is not ahead and the flight is removed. It lands on
    // its own path beside the point, not on the point itself.
    const float s = Dot(Minus(impactPoint, here), step) / Dot(step, step);
    if (s <= 0.0f) {
      return false;
    }
    if (s <= 1.0f) {
      next = Along(here, step, s);
      state = LANDED;
    }
  }
  // The missile faces along the whole step, even where a hit has cut the movement short.
  Face(step);
  set_position(next, 1);
  return true;
}

bool Client_Missile_Trajectory::First_Body_Hit(const World &world, const std::vector<Landscape::Tile_Coord> &crossed,
                                              const Vec3<float> &step, float &fraction, Client_Side_Object *&hit) {
  if (world.tiles == nullptr) {
    return false;
  }
  // A body can stand on several crossed tiles, and this set has it tested once. The fraction and
  // the body handed back mean something only when the result is true.
  std::set<Client_Side_Object *> tested;
  bool found = false;
  for (const Landscape::Tile_Coord &coordinate : crossed) {
    const Landscape_Tile *const tile = world.tiles->Get_Tile(coordinate.x, coordinate.z);
    if (tile == nullptr) {
      continue;
    }
    for (Network_Aware_Object *const occupant : tile->Occupants()) {
      auto *const object = dynamic_cast<Client_Side_Object *>(occupant);
      auto *const model = dynamic_cast<Renderable *>(occupant);
      // The exclusion test comes last, so it runs once for each body in a step.
      if (object == nullptr || model == nullptr || !tested.insert(object).second || Is_Excluded(*object)) {
        continue;
      }
      float at = 0.0f;
      bool inside = false;
      if (!model->Hit_Test(Ray{position, step}, world.milliseconds, at, inside)) {
        continue;
      }
      // A missile that is already inside a body hits it at the very start of the step.
      if (inside) {
        at = 0.0f;
      }
      // The nearest body wins, and of two at the same fraction the one found first.
      if (!found || at < fraction) {
        found = true;
        fraction = at;
        hit = object;
      }
    }
  }
  return found;
}

bool Client_Missile_Trajectory::Is_Excluded(Client_Side_Object &object) {
  // An exclusion once made lasts for the whole flight, even if the diplomacy changes. A body that
  // is not excluded is judged again at each test.
  if (excluded.count(&object) != 0) {
    return true;
  }
  void *part = nullptr;
  const auto *const made = dynamic_cast<const Client_Manifestation *>(&object);
  const auto *const body =
      made != nullptr ? dynamic_cast<const Physical_Object_Blueprint *>(made->Blueprint()) : nullptr;
  // These reasons hold whoever controls the body: it is disabled, is a missile itself, or has a
  // blueprint that ignores all missiles.
  const bool forGood = object.Disable_Count() >= 1 ||
                       object.Query_Interface(Client_Missile::CLIENT_MISSILE_ID, &part) ||
                       (body != nullptr && body->Get_Ignores_All_Missile_Collision());
  if (!forGood && (body == nullptr || !body->Get_Ignores_Friendly_Missile_Collision())) {
    return false;
  }
  if (!forGood) {
    const auto *const controller = dynamic_cast<const Client_Owner *>(object.Controller());
      // The firer's own bodies are passed through, and so are those whose controller has status 0
      // toward the firer. A body without a controller can be hit by a player's missile.
      if (controller != player && (controller == nullptr || controller->Diplomatic_Status_Toward(player) != 0)) {
      return false;
    }
  }
  excluded.insert(&object);
  return true;
}

bool Client_Missile_Trajectory::Building_Impact_Point(const World &world, Renderable &building,
                                                     Vec3<float> &point) const {
  if (!world.hasImpactTag) {
    return false;
  }
  std::vector<Attachment_point_place> places;
  // Without a matching attachment point the caller lets the missile land where it met the
  // building.
  if (building.Attachment_Points_By_Tag(world.impactTag, places) == 0) {
    return false;
  }
  float nearest = 0.0f;
  for (size_t i = 0; i < places.size(); ++i) {
    const Vec3<float> offset = Minus(places[i].position, position);
    const float distance = Dot(offset, offset);
    // The first place is always taken, so the starting value of 0 never counts as a distance. With
    // squared distances of 9, 4 and 16 from the missile, the second place is chosen.
    if (i == 0 || distance < nearest) {
      nearest = distance;
      point = places[i].position;
    }
  }
  return true;
}
