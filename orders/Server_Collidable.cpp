/*
 * Treats a body's place as a function of time: the held move is asked for a point or a direction
 * whenever one is needed. Placing, starting or resting a body replaces that move and marks the
 * body dirty with the collision manager taken at construction. A schedule record carries its own
 * copy of the move, and announcements read that copy while it exists. Update_Position turns the
 * move into a tile step, a position at terrain height and a heading, in that order. Without a
 * manager, Set_Position and Place leave the move alone and set the position directly.
 */
#include "orders/Server_Collidable.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Time_Manager.h"
#include "core/Text_File_Parser.h"
#include "orders/Collision_Manager.h"
#include "terrain/Landscape.h"

#include <cmath>
#include <numbers>

namespace {

float Now() { return Time_Manager::Server_Clock().Current_Time(); }

bool In_Play_Area(const float x, const float z) {
  const Landscape *const ground = Landscape::Current();
  // Without a landscape there is no box to test, so every point counts as inside.
  if (ground == nullptr) {
    return true;
  }
  const Landscape::Box &area = ground->Play_Area();
  // The lower edges belong to the area and the upper ones do not: with minX 0 and maxX 100, x = 0
  // is inside and x = 100 is outside.
  return x >= area.minX && x < area.maxX && z >= area.minZ && z < area.maxZ;
}

}  // namespace

Server_Collidable::Server_Collidable(const int32_t networkId)
    : Server_Persistent(networkId), Server_Spatial(networkId), manager(Collision_Manager::Current()),
      managed(manager != nullptr) {
  move.command = Move_Command::Straight({0.0f, 0.0f}, {0.0f, 0.0f});
}

Server_Collidable::~Server_Collidable() {
  if (manager != nullptr) {
    manager->Forget(*this);
  }
}

bool Server_Collidable::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_COLLIDABLE_ID || interfaceId == MANAGED_COLLISION_ID) {
    *part = this;
    return true;
  }
  return Server_Spatial::Query_Interface(interfaceId, part);
}

void Server_Collidable::Mark_Dirty() {
  if (manager != nullptr) {
    manager->Mark_Dirty(*this);
  }
}

// --- Timed moves.

void Server_Collidable::Place_At(const float time, const Vec2<float> point) {
  // A scheduled body gets a move with equal start and end times, say 12 to 12, so that it comes
  // due; an unscheduled one simply rests at the point with an open end.
  if (schedule != nullptr) {
    Vec2<float> from = point;
    // FOREVER names no moment on the old move, so the start stays at the target and the new move
    // has no length.
    if (time != FOREVER) {
      Scheduled_Position_At(time, from);
    }
    manager->Unschedule(*this);
    move.startTime = time;
    move.endTime = time;
    move.command = Move_Command::Straight(from, point);
  } else {
    move = Timed_Move::Rest(time, point, radius);
  }
  move.radius = radius;
  Mark_Dirty();
}

void Server_Collidable::Start_Move(const float startTime, const float endTime, const Move_Command &command) {
  move.startTime = startTime;
  move.endTime = endTime;
  move.command = command;
  move.radius = radius;
  Mark_Dirty();
}

void Server_Collidable::Rest_At(const float time) {
  Vec2<float> reached{position.x, position.z};
  // The old move must be asked before it is overwritten below. Its point is then clamped, so a
  // move leading out of the play area comes to rest inside it.
  Position_At(time, reached);
  reached = Clamped_To_Play_Area(reached);
  move = Timed_Move::Rest(time, reached, radius);
  Mark_Dirty();
  Set_Ground_Position(reached);
}

// Resting bodies are no longer walked, so the body goes to the end point
// before it rests there.
void Server_Collidable::Move_Ended(const float endTime) {
  // This must come while the old move is still in place, since the tile step and the heading are
  // taken from it.
  Update_Position(endTime);
  Vec2<float> end{position.x, position.z};
  // The end comes from the command at 1.0, not from a time, so rounding in the start and end times
  // cannot shift the resting point.
  move.command.Get_Position(1.0f, end);
  move = Timed_Move::Rest(endTime, Clamped_To_Play_Area(end), radius);
  Mark_Dirty();
}

bool Server_Collidable::Announces_Moves() {
  void *part = nullptr;
  return !Query_Interface(SERVER_BUILDING_ID, &part) && !Query_Interface(SERVER_CONTAINER_ID, &part) &&
         !Query_Interface(SERVER_MISSILE_ID, &part);
}

void Server_Collidable::Announce_Move() {
  if (!Announces_Moves()) {
    return;
  }
  if (skipNextAnnouncement) {
    skipNextAnnouncement = false;
    return;
  }
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  Write_Move_State(packet);
  Send_Packet(packet);
}

void Server_Collidable::Write_Move_State(Network_Packet &packet) const {
  // The held move may already have been replaced since it was scheduled, so the scheduled copy is
  // written while there is one.
  const Timed_Move &written = schedule != nullptr ? schedule->move : move;
  const Move_Command &command = written.command;
  if (command.kind == Move_Command::ARC) {
    const uint8_t type = MESSAGE_ARC_MOVE;
    packet.Write_Bytes(&type, 1);
    packet.Write_Position(command.arc.centre_x, command.arc.centre_y);
    packet.Write_Float(command.arc.radius);
    packet.Write_Float(command.arc.start_angle);
    packet.Write_Float(command.arc.end_angle);
    // Any nonzero flag goes out as 1, so the byte is either 0 or 1.
    const uint8_t clockwise = command.arc.clockwise != 0 ? 1 : 0;
    packet.Write_Bytes(&clockwise, 1);
  } else {
    const uint8_t type = MESSAGE_STRAIGHT_MOVE;
    packet.Write_Bytes(&type, 1);
    packet.Write_Position(command.from.x, command.from.y);
    packet.Write_Position(command.to.x, command.to.y);
  }
  packet.Write_Float(written.startTime);
  packet.Write_Float(written.endTime);
}

void Server_Collidable::Position_At(const float time, Vec2<float> &out) const { move.Position_At(time, out); }

bool Server_Collidable::Direction_At(const float time, Vec2<float> &out) const {
  return move.Direction_At(time, out);
}

void Server_Collidable::Scheduled_Position_At(const float time, Vec2<float> &out) const {
  if (schedule != nullptr) {
    schedule->move.Position_At(time, out);
  } else {
    Position_At(time, out);
  }
}

// --- Place and heading.

float Server_Collidable::Ground_Height(const float x, const float z) const {
  const Landscape *const ground = Landscape::Current();
  // Without a landscape the body keeps the height it has.
  return ground != nullptr ? ground->Height_At(floatsOnWater, x, z) : position.y;
}

void Server_Collidable::Set_Position(const Vec3<float> &newPosition, const bool notify) {
  if (!managed) {
    Server_Spatial::Set_Position(newPosition, notify);
    return;
  }
  Place_At(Now(), {newPosition.x, newPosition.z});
  Server_Spatial::Set_Position({newPosition.x, Ground_Height(newPosition.x, newPosition.z), newPosition.z}, notify);
}

void Server_Collidable::Place(const float time, const Vec3<float> &point) {
  if (!managed) {
    Server_Spatial::Set_Position(point, false);
    return;
  }
  Place_At(time, {point.x, point.z});
  Server_Spatial::Set_Position({point.x, Ground_Height(point.x, point.z), point.z}, false);
}

void Server_Collidable::Set_Ground_Position(const Vec2<float> point) {
  Server_Spatial::Set_Position({point.x, Ground_Height(point.x, point.y), point.y}, false);
}

void Server_Collidable::Update_Position(const float time) {
  Vec2<float> at{position.x, position.z};
  Position_At(time, at);
  at = Clamped_To_Play_Area(at);
  // An exact match means nothing to do; tiles, position and heading all stay untouched.
  if (at.x == position.x && at.y == position.z) {
    return;
  }
  const Vec3<float> next{at.x, Ground_Height(at.x, at.y), at.y};
  // The tile step is tried first because it can be refused. Position and heading then stay as they
  // were, while the move itself runs on, so a later update tries again from its own time.
  if (Move_To_Tile_At(next) == Tile_Move::REFUSED) {
    return;
  }
  Server_Spatial::Set_Position(next, false);
  Vec2<float> direction{0.0f, 0.0f};
  if (Direction_At(time, direction)) {
    Face_Direction(direction);
  }
}

void Server_Collidable::Refresh_Height() {
  if (managed) {
    Server_Spatial::Set_Position({position.x, Ground_Height(position.x, position.z), position.z}, false);
  }
}

void Server_Collidable::Face_Direction(const Vec2<float> direction) {
  if (direction.x == 0.0f && direction.y == 0.0f) {
    return;
  }
  Set_Heading(pitch, Travel_Facing(direction), false);
}

Vec2<float> Server_Collidable::Facing_To_Direction(const float facing) {
  // Facings lie a quarter turn ahead of direction angles: facing 0 gives (0, -1) and facing pi/2
  // gives (1, 0).
  const float angle = facing - std::numbers::pi_v<float> / 2.0f;
  return {std::cos(angle), std::sin(angle)};
}

bool Server_Collidable::Read_Keyword(Text_File_Parser &parser) {
  return Read_Position(parser) || Server_Spatial::Read_Keyword(parser);
}

bool Server_Collidable::Read_Position(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != KEYWORD_POSITION) {
    return false;
  }
  Vec3<float> read{};
  parser.Read_Vec3(read, CONSUME);
  // This has to precede the area test, which accepts any number when there is no landscape. The
  // result is still true, because the keyword was recognised and its line consumed.
  if (!std::isfinite(read.x) || !std::isfinite(read.y) || !std::isfinite(read.z)) {
    Refuse_Line(parser, "the coordinates of a position must be finite numbers");
    return true;
  }
  if (In_Play_Area(read.x, read.z)) {
    Place_At(Now(), {read.x, read.z});
    // Unlike Set_Position, this keeps the height that was read instead of taking the terrain's.
    Server_Spatial::Set_Position(read, true);
  }
  return true;
}

void Server_Collidable::Set_Radius(const float newRadius) {
  radius = newRadius;
  if (manager != nullptr) {
    // A radius of 0 unregisters the body and any other value registers it, so changing the radius
    // is also how a body enters or leaves collisions.
    manager->Set_Registered(*this, radius != 0.0f);
  }
}
