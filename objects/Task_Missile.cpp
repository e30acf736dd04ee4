/*
 * Flies a missile along a curve fixed at launch. Initialise finds a target, Start aims and works
 * out the starting velocity, and each Update computes the position from the start values and the
 * elapsed time, then sweeps the stretch from the old position for ground and bodies. That ends in
 * a strike, a landing, leaving the map or simply flying on. The target serves the aim alone and
 * does not steer the flight, yet losing it ends the task. Saved start values let a loaded missile
 * continue without aiming again.
 */
#include "objects/Task_Missile.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Spatial.h"
#include "clientserver/Time_Manager.h"
#include "core/Keyword_Table.h"
#include "core/Lcg_Random.h"
#include "core/Ray.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Game_Set.h"
#include "gameset/Missile_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Server_Missile.h"
#include "objects/Server_Owner.h"
#include "orders/Order_Keywords.h"
#include "orders/Order_Parameters.h"
#include "orders/Order_Performer.h"
#include "orders/Server_Collidable.h"
#include "terrain/Landscape_Tile.h"
#include "terrain/Server_Landscape.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"

#include <algorithm>
#include <cmath>

namespace {

Lcg_Random &Aim_Random() {
  // One sequence serves all missiles, so each draw shifts the ones after it. Repeating a game's
  // aim needs the same seed and the same order of draws.
  static Lcg_Random random(GLOBAL_RANDOM_SEED);
  return random;
}

// Enters the height formulas with a plus sign, so a negative setting pulls the missile down.
float Gravity() { return static_cast<float>(Engine_options::Instance().gravity.Get()); }

float Server_Seconds() { return Time_Manager::Server_Clock().Current_Time(); }

Vec3<float> Sum(const Vec3<float> &a, const Vec3<float> &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3<float> Difference(const Vec3<float> &a, const Vec3<float> &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3<float> Scaled(const Vec3<float> &a, const float s) { return {a.x * s, a.y * s, a.z * s}; }
float Length_Squared(const Vec3<float> &a) { return a.x * a.x + a.y * a.y + a.z * a.z; }

// Whether the point lies off the playable box; it is then pulled onto it
// (to the last whole unit inside on the far sides).
bool Clamp_To_Play_Area(const Landscape *const ground, Vec3<float> &point) {
  if (ground == nullptr) {
    return false;
  }
  const Landscape::Box &area = ground->Play_Area();
  // Must be decided before the point is changed below. The far edge already counts as outside: on
  // a box from 0 to 100, 99.5 stays, 100 becomes 99 and -3 becomes 0.
  const bool outside = point.x < area.minX || point.x >= area.maxX || point.z < area.minZ || point.z >= area.maxZ;
  point.x = point.x < area.minX ? area.minX : point.x >= area.maxX ? area.maxX - 1.0f : point.x;
  point.z = point.z < area.minZ ? area.minZ : point.z >= area.maxZ ? area.maxZ - 1.0f : point.z;
  return outside;
}

// A missile in the air keeps its own height, where a body walking the
// ground would be put down on it; its tile follows.
void Fly_To(Server_Physical_Object &body, const Vec3<float> &point) {
  // The class-qualified call uses Server_Spatial's version whatever the body's own class does, so
  // the map cell has to be brought up to date separately.
  body.Server_Spatial::Set_Position(point, true);
  body.Update_Map_Cell();
}

Vec3<float> Read_Vector(Text_File_Parser &parser, bool &finite) {
  Vec3<float> value{};
  parser.Read_Float(value.x, CONSUME);
  parser.Read_Float(value.y, CONSUME);
  parser.Read_Float(value.z, CONSUME);
  // An infinite or undefined component would spread into each position computed from it, so the
  // caller refuses the keyword when this is false.
  finite = std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
  return value;
}

void Write_Vector(Text_File_Writer &writer, const int32_t keyword, const Vec3<float> &value) {
  writer.Write_Indented_Keyword(keyword, NO_LINE_END);
  writer.Write_Float(value.x, NO_LINE_END);
  writer.Write_Float(value.y, NO_LINE_END);
  writer.Write_Float(value.z, LINE_END);
}

}  // namespace

Task_Missile::Task_Missile(const Task_Blueprint *const blueprint, const uint8_t id) : Task(blueprint, id) {}

Task_Missile::~Task_Missile() = default;

void Task_Missile::Seed_Aim(const uint32_t seed) { Aim_Random().Set_Seed(seed); }

Server_Physical_Object *Task_Missile::Body() const { return dynamic_cast<Server_Physical_Object *>(Get_Performer()); }

// Null when the performer is no missile. Callers then skip the flight state and hit id, while the
// flight itself needs just Body.
Server_Missile *Task_Missile::Missile() const { return dynamic_cast<Server_Missile *>(Get_Performer()); }

const Missile_Blueprint *Task_Missile::Blueprint_Of_Missile() const {
  return Get_Performer() != nullptr ? dynamic_cast<const Missile_Blueprint *>(Get_Performer()->Blueprint()) : nullptr;
}

// Only something with a place can be flown at.
bool Task_Missile::Hold_Spatial_Target(Server_Side_Object *const object) {
  // Failure also drops the target held before, so afterwards the task has either the new target or
  // none.
  void *part = nullptr;
  if (object == nullptr || !object->Query_Interface(Server_Spatial::SERVER_SPATIAL_ID, &part)) {
    target.Drop();
    return false;
  }
  target.Hold(object, Blueprint());
  return target.Get() != nullptr;
}

bool Task_Missile::Initialise(const Order_Parameters &parameters) {
  if (!Task::Initialise(parameters)) {
    return false;
  }
  Server_Side_Object *wanted = parameters.serverObject;
  // The object handed over directly wins; the id is looked up when there is none.
  if (wanted == nullptr && parameters.objectId >= 0 && Server::Instance() != nullptr) {
    wanted = Server::Instance()->Find_Object(parameters.objectId);
  }
  if (Hold_Spatial_Target(wanted)) {
    return true;
  }
  // Succeeds without a target for now, since the previous task's target is fetched in Start.
  if (Blueprint() != nullptr && Blueprint()->Has_Flag(Task_Blueprint::USE_PREVIOUS_TASK_TARGET)) {
    return true;
  }
  Complete();
  return false;
}

bool Task_Missile::Start() {
  if (!Task::Start()) {
    return false;
  }
  if (Blueprint() != nullptr && Blueprint()->Has_Flag(Task_Blueprint::USE_PREVIOUS_TASK_TARGET)) {
    // Replaces whatever Initialise held. If the previous task offers nothing with a place, the
    // target is empty and the task terminates just below.
    Hold_Spatial_Target(Get_Previous_Task_Target());
  }
  Server_Physical_Object *const body = Body();
  if (target.Get() == nullptr || body == nullptr) {
    Terminate();
    return false;
  }
  // Aim_Point measures distance and lead from this position, so it must be set before the call.
  initialPosition = body->position;
  startTime = Server_Seconds();
  const Missile_Blueprint *const missile = Blueprint_Of_Missile();
  const float speed = missile != nullptr ? missile->Get_Missile_Speed(*Get_Performer()) : 2.0f;
  const Vec3<float> aim = Aim_Point(speed);
  const Vec3<float> d = Difference(aim, initialPosition);
  const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
  if (horizontal > 0.0f) {
    const float flightTime = horizontal / speed;
    // Speed is horizontal; the vertical part is chosen so that the curve meets the aim's height on
    // arrival. For an aim 20 away and 4 up, with speed 10 and gravity -10, the flight takes 2
    // seconds and the vertical speed is 4 / 2 + 10 = 12. After 2 seconds the height is 24 - 20 =
    // 4.
    initialVelocity = {speed * d.x / horizontal, d.y / flightTime - Gravity() * flightTime * 0.5f,
                       speed * d.z / horizontal};
  } else {
    // Straight up or down there is no flight time to share out: the missile
    // drops where it stands.
    initialVelocity = {0.0f, 0.0f, 0.0f};
  }
  // Whatever shares the missile's first tile at launch is never struck, or the flight could end on
  // the spot where it began. Clearing first removes ids left from an earlier start.
  ignored.clear();
  if (!body->Occupied_Tiles().empty()) {
    for (Network_Aware_Object *const occupant : body->Occupied_Tiles().front()->Occupants()) {
      ignored.insert(occupant->Network_Id());
    }
  }
  Create_Runtime_Triggers();
  if (Server_Missile *const flying = Missile()) {
    flying->Set_Flight_State(Server_Missile::FLYING);
  }
  // Comes after the aiming because the packet carries the starting position and velocity.
  Send_Launch();
  return true;
}

Vec3<float> Task_Missile::Aim_Point(const float speed) {
  Server_Side_Object *const aimed = target.Get();
  void *part = nullptr;
  // The result needs no check: Start has made sure there is a target, and Hold_Spatial_Target
  // accepts only objects with this interface.
  aimed->Query_Interface(Server_Spatial::SERVER_SPATIAL_ID, &part);
  Vec3<float> point = static_cast<Server_Spatial *>(part)->position;
  auto *const building = dynamic_cast<Server_Building *>(aimed);
  // An impact point is used exactly as it is, without lead, spread or ground height. A building
  // without one is aimed at like anything else.
  if (building != nullptr && Building_Impact_Point(*building, point)) {
    return point;
  }
  const Missile_Blueprint *const missile = Blueprint_Of_Missile();
  if (auto *const mover = dynamic_cast<Server_Collidable *>(aimed);
      mover != nullptr && mover->Is_Managed() && mover->Is_Moving()) {
    const float dx = point.x - initialPosition.x;
    const float dz = point.z - initialPosition.z;
    Vec2<float> ahead{};
    // Estimates the flight time from the target's present distance: 20 units at speed 10 asks
    // where it will be in 2 seconds. The estimate is not refined for the distance to the new
    // place. The second component of ahead is the world's z.
    mover->Scheduled_Position_At(Server_Seconds() + std::sqrt(dx * dx + dz * dz) / speed, ahead);
    const float lead = missile != nullptr ? missile->Get_Lead_Accuracy(*Get_Performer()) : 1.0f;
    if (lead == 1.0f || (ahead.x == point.x && ahead.y == point.z)) {
      point = {ahead.x, 0.0f, ahead.y};
    } else {
      // Scales the lead around 1, falling short or overshooting alike. With an accuracy of 0.8, a
      // draw of 0 gives 0.8, 0.5 gives exactly 1, and values near 1 approach 1.2. Full accuracy
      // takes no draw.
      const float f = lead + Aim_Random().Next_Float() * (2.0f - 2.0f * lead);
      point = {point.x + f * (ahead.x - point.x), 0.0f, point.z + f * (ahead.y - point.z)};
    }
  }
  const float spread = missile != nullptr ? missile->Get_Spatial_Inaccuracy(*Get_Performer()) : 0.0f;
  if (spread > 0.0f) {
    // Each axis has its own draw, so the aim scatters over a square. For a spread of 3, a draw of
    // 0 shifts by -3 and 0.5 not at all.
    point.x += -spread + 2.0f * spread * Aim_Random().Next_Float();
    point.z += -spread + 2.0f * spread * Aim_Random().Next_Float();
  }
  const Landscape *const ground = Landscape::Current();
  // Clamping comes before the height lookup, so the height belongs to the final point. It replaces
  // the target's own height, and half the model's height is added to aim at the middle of a body.
  Clamp_To_Play_Area(ground, point);
  point.y = ground != nullptr ? ground->Height_At(false, point.x, point.z) : 0.0f;
  if (const auto *const body = dynamic_cast<const Server_Physical_Object *>(aimed)) {
    point.y += body->Model().Model_Height(Time_Manager::Server_Clock().Current_Milliseconds()) * 0.5f;
  }
  return point;
}

// The building's "MI_" point nearest the missile; false when it has none.
bool Task_Missile::Building_Impact_Point(Server_Physical_Object &building, Vec3<float> &point) const {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  uint32_t tag = 0;
  if (gameSet == nullptr || !gameSet->Find_Attachment_Point_Type("MI_", tag)) {
    return false;
  }
  std::vector<Attachment_point_place> places;
  if (building.Model().Attachment_Points_By_Tag(places, tag, Landscape::Current()) == 0) {
    return false;
  }
  // Measures from where the missile is now, falling back to the launch position without a body.
  // The point is written only on success, so the caller's value survives a false result.
  const Vec3<float> from = Body() != nullptr ? Body()->position : initialPosition;
  float nearest = 0.0f;
  for (size_t i = 0; i < places.size(); ++i) {
    const float distance = Length_Squared(Difference(places[i].position, from));
    // The first place always sets the mark, as nearest starts at 0 and nothing could be below it.
    // Of equal distances the earlier place stays.
    if (i == 0 || distance < nearest) {
      nearest = distance;
      point = places[i].position;
    }
  }
  return true;
}

void Task_Missile::Write_Flight(Network_Packet &packet) const {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  const Missile_Blueprint *const missile = Blueprint_Of_Missile();
  packet.Write_Ranged(missile != nullptr ? missile->Get_Id() : 0, 0,
                      gameSet != nullptr ? gameSet->Get_Blueprint_Count() : 0);
  // Twelve bytes are three floats copied as they lie in memory, so the vector's layout is part of
  // the message.
  packet.Write_Bytes(&initialPosition, 12);
  packet.Write_Bytes(&initialVelocity, 12);
}

void Task_Missile::Send_Launch() const {
  const Order_Performer *const performer = Get_Performer();
  const Server_Side_Object *const player = performer != nullptr ? performer->Owning_Player() : nullptr;
  // Without an owning player nothing is sent, but the missile flies all the same.
  if (player == nullptr) {
    return;
  }
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  const uint8_t code = MESSAGE_MISSILE_LAUNCHED;
  packet.Write_Bytes(&code, 1);
  packet.Write_Int32(performer->Network_Id());
  Write_Flight(packet);
  player->Send_Packet(packet);
}

bool Task_Missile::Update() {
  if (Is_Finished()) {
    return false;
  }
  // The position is computed afresh from the launch values, so uneven update intervals add no
  // drift. Until time has passed since the start there is no stretch to sweep.
  const float t = Server_Seconds() - startTime;
  Server_Physical_Object *const body = Body();
  if (t <= 0.0f || body == nullptr) {
    return true;
  }
  Vec3<float> next = {initialPosition.x + initialVelocity.x * t,
                      initialPosition.y + initialVelocity.y * t + Gravity() * t * t * 0.5f,
                      initialPosition.z + initialVelocity.z * t};
  const Landscape *const ground = Landscape::Current();
  // The end point is pulled back to the edge before the sweep, so a hit on the way out still
  // counts. Leaving is handled after both kinds of hit.
  const bool leaving = Clamp_To_Play_Area(ground, next);
  const Vec3<float> here = body->position;
  const Ray segment{here, Difference(next, here)};
  Vec3<float> groundHit{};
  std::vector<Landscape::Tile_Coord> crossed;
  // Has to run before Sweep_Objects because it also lists the tiles crossed. Without a landscape
  // that list stays empty and no body is struck.
  const bool hitsGround = ground != nullptr && ground->Ray_Pick(here, segment.direction, groundHit, &crossed);
  float fraction = 0.0f;
  Server_Side_Object *const struck = Sweep_Objects(segment, crossed, fraction);
  const Vec3<float> atObject = Sum(here, Scaled(segment.direction, fraction));
  // Compares squared distances from the old position. On a tie the ground wins.
  const bool objectFirst = struck != nullptr && (!hitsGround || Length_Squared(Difference(atObject, here)) <
                                                                    Length_Squared(Difference(groundHit, here)));
  Server *const server = Server::Instance();
  if (objectFirst) {
    // The missile is moved and told what it hit before the triggers fire, so they find it at the
    // place of impact.
    Fly_To(*body, atObject);
    if (Server_Missile *const missile = Missile()) {
      missile->Set_Hit_Object_Id(struck->Network_Id());
    }
    Fire_Triggers();
    if (server != nullptr) {
      server->Register_Destruction(body);
    }
    // The task ends first: ending the missile may take its orders with it.
    Terminate();
    body->Terminate();
    return false;
  }
  if (hitsGround) {
    // A landing puts the missile on the ground point and marks it landed before the triggers fire.
    // Unlike a strike, this branch ends the task without terminating the body.
    Fly_To(*body, groundHit);
    if (Server_Missile *const missile = Missile()) {
      missile->Set_Flight_State(Server_Missile::LANDED);
    }
    Fire_Triggers();
    if (server != nullptr) {
      server->Register_Destruction(body);
    }
    Terminate();
    return false;
  }
  // Flying off the map fires no triggers and leaves the body where the last update put it.
  if (leaving) {
    if (server != nullptr) {
      server->Register_Destruction(body);
    }
    Terminate();
    return false;
  }
  Fly_To(*body, next);
  Fire_Triggers();
  return true;
}

Server_Side_Object *Task_Missile::Sweep_Objects(const Ray &segment, const std::vector<Landscape::Tile_Coord> &crossed,
                                                float &fraction) {
  Server_Landscape *const tiles = Server_Landscape::Current();
  if (tiles == nullptr) {
    return nullptr;
  }
  const uint32_t now = Time_Manager::Server_Clock().Current_Milliseconds();
  // A body may stand on several crossed tiles; the set of ids makes sure it is tested once per
  // sweep.
  std::set<int32_t> tested;
  Server_Side_Object *found = nullptr;
  for (const Landscape::Tile_Coord &coordinate : crossed) {
    const Landscape_Tile *const tile = tiles->Get_Tile(coordinate.x, coordinate.z);
    if (tile == nullptr) {
      continue;
    }
    for (Network_Aware_Object *const occupant : tile->Occupants()) {
      auto *const object = dynamic_cast<Server_Side_Object *>(occupant);
      auto *const body = dynamic_cast<Server_Physical_Object *>(occupant);
      if (object == nullptr || body == nullptr || !tested.insert(object->Network_Id()).second ||
          Ignore_Object(*object)) {
        continue;
      }
      float at = 0.0f;
      bool inside = false;
      if (!body->Model().Hit_Test(segment, at, inside, now, Landscape::Current())) {
        continue;
      }
      // A segment starting inside a body counts as a hit at its very start.
      if (inside) {
        at = 0.0f;
      }
      // The search goes on after a hit, since a body met on a later tile may still be struck
      // earlier along the segment. The fraction is left untouched when nothing is found.
      if (found == nullptr || at < fraction) {
        found = object;
        fraction = at;
      }
    }
  }
  return found;
}

bool Task_Missile::Ignore_Object(Server_Side_Object &object) {
  // A decision to ignore is remembered for the rest of the flight: an object passed over while
  // disabled stays ignored if it is enabled later. A decision to strike is not stored and is made
  // again on the next sweep.
  if (ignored.count(object.Network_Id()) != 0) {
    return true;
  }
  void *part = nullptr;
  const bool missile = object.Query_Interface(Server_Missile::SERVER_MISSILE_ID, &part);
  if (object.Disable_Count() < 1 && !missile) {
    const auto *const made = dynamic_cast<const Server_Manifestation *>(&object);
    const auto *const body =
        made != nullptr ? dynamic_cast<const Physical_Object_Blueprint *>(made->Blueprint()) : nullptr;
    // Without either flag the object is struck whoever owns it, so a missile can hit its own side.
    // The friendly flag leads to the owner check below, and the flag for all collisions skips it.
    if (body == nullptr || (!body->Get_Ignores_All_Missile_Collision() &&
                            !body->Get_Ignores_Friendly_Missile_Collision())) {
      return false;
    }
    if (!body->Get_Ignores_All_Missile_Collision()) {
      // Only another player's object whose status towards the firing player
      // is not the closest one is struck.
      const auto *const owner = dynamic_cast<const Server_Owner *>(object.Owning_Player());
      const auto *const firer = Get_Performer() != nullptr
                                    ? dynamic_cast<const Server_Owner *>(Get_Performer()->Owning_Player())
                                    : nullptr;
      if (owner != nullptr && owner != firer && owner->Diplomatic_Status_Towards(firer) != 0) {
        return false;
      }
    }
  }
  ignored.insert(object.Network_Id());
  return true;
}

void Task_Missile::Save(Text_File_Writer &writer) const {
  writer.Write_Indented_Keyword(Order_Keywords::TARGET, NO_LINE_END);
  // The target is written as its network id, with -1 for none.
  writer.Write_Int(target.Get() != nullptr ? target.Get()->Network_Id() : -1, LINE_END);
  writer.Write_Indented_Keyword(Order_Keywords::START_TIME, NO_LINE_END);
  writer.Write_Float(startTime, LINE_END);
  Write_Vector(writer, Order_Keywords::INITIAL_POSITION, initialPosition);
  Write_Vector(writer, Order_Keywords::INITIAL_VELOCITY, initialVelocity);
  Task::Save(writer);
}

bool Task_Missile::Read_Keyword(Text_File_Parser &parser) {
  bool finite = true;
  switch (parser.Get_Keyword()) {
    case Order_Keywords::TARGET:
      // Just the id is kept here; Resolve_References looks the object up once loading has got that
      // far.
      return parser.Read_Int(savedTargetId, CONSUME);
    case Order_Keywords::START_TIME:
      parser.Read_Float(startTime, CONSUME);
      return std::isfinite(startTime);
    case Order_Keywords::INITIAL_POSITION:
      initialPosition = Read_Vector(parser, finite);
      return finite;
    case Order_Keywords::INITIAL_VELOCITY:
      initialVelocity = Read_Vector(parser, finite);
      return finite;
    default:
      return Task::Read_Keyword(parser);
  }
}

void Task_Missile::Resolve_References() {
  Server *const server = Server::Instance();
  if (savedTargetId >= 0 && server != nullptr) {
    Hold_Spatial_Target(server->Find_Object(savedTargetId));
  }
  // The id is used up, so a later call does not take hold of the old target again.
  savedTargetId = -1;
  // Start is not called from here, so an active flight gets its triggers and flying state at this
  // point. The aim is not repeated, as the start values were read from the save.
  if (State() == PROCESS_ACTIVE) {
    Create_Runtime_Triggers();
    if (Server_Missile *const missile = Missile()) {
      missile->Set_Flight_State(Server_Missile::FLYING);
    }
  }
}

bool Task_Missile::Release_Safe_Reference(Safe_Reference_Target *const released, const int32_t releasedReason) {
  if (!target.Is(released, releasedReason)) {
    return Report_Unknown_Safe_Reference(releasedReason);
  }
  // Dropped before the task terminates, so that ending it no longer refers to the object going
  // away.
  target.Drop();
  if (!Is_Finished()) {
    Terminate();
  }
  return true;
}
