/*
 * Plays back the server's timed moves on the client's clock. Each message becomes a Timed_Move
 * that is made current or joins the queue, after whatever it overlaps has been cut. Update places
 * the body along the current move and takes the next one once the position stops changing.
 * Clear_Moves ends a walk and is the one place where a heading or animation that waited for this
 * is applied.
 */
#include "objects/Client_Collidable.h"

#include "clientserver/Network_Packet.h"
#include "objects/Collidable_Roster.h"
#include "terrain/Landscape.h"
#include "v/Structures/Directional.h"


Client_Collidable::Client_Collidable(const int32_t networkId)
    : Client_Side_Object(networkId), Client_Spatial(networkId), level(Collidable_Roster::Current()) {
  // Without a running roster the replica stays unregistered. Forget_Level leaves the same null,
  // which keeps the destructor from calling a roster that is gone.
  if (level != nullptr) {
    level->Register_Collidable(*this);
  }
}

Client_Collidable::~Client_Collidable() {
  if (level != nullptr) {
    level->Unregister_Collidable(*this);
  }
}

bool Client_Collidable::Read_Move_Message(Network_Packet &packet, const uint8_t type) {
  Timed_Move move;
  if (type == MESSAGE_STRAIGHT_MOVE) {
    Vec2<float> from{0.0f, 0.0f};
    Vec2<float> to{0.0f, 0.0f};
    packet.Read_Position(from.x, from.y);
    packet.Read_Position(to.x, to.y);
    move.command = Move_Command::Straight(from, to);
  } else if (type == MESSAGE_ARC_MOVE) {
    Vec2<float> centre{0.0f, 0.0f};
    packet.Read_Position(centre.x, centre.y);
    const float radius = packet.Read_Float();
    const float startAngle = packet.Read_Float();
    const float endAngle = packet.Read_Float();
    uint8_t clockwise = 0;
    packet.Read_Bytes(&clockwise, 1);
    move.command = Move_Command::Arc(centre, radius, startAngle, endAngle, clockwise != 0);
  } else {
    return false;
  }
  // Both kinds of message end with the two times. One error check covers every read above, and
  // nothing of the object has been changed before it.
  move.startTime = packet.Read_Float();
  move.endTime = packet.Read_Float();
  if (packet.Has_Error()) {
    return false;
  }
  if (move.Is_Open()) {
    // A rest: a straight one says where; an arc's rest point means nothing.
    if (type == MESSAGE_STRAIGHT_MOVE) {
      // A fraction of 0 keeps Apply_Position from turning the body. The place is set before
      // Clear_Moves so that a waiting heading is applied last.
      Apply_Position(Clamped_To_Play_Area(move.command.to), 0.0f);
    }
    Clear_Moves();
  } else if (move.endTime > move.startTime) {
    // A closed move that ends no later than it starts is dropped, but the message still counts as
    // read.
    Queue_Move(move);
  }
  return true;
}

void Client_Collidable::Queue_Move(const Timed_Move &move) {
  // The last planned move decides whether the new one overlaps. The queue holds moves only while
  // there is a current one, so a null here means nothing is planned at all.
  const Timed_Move *const last = queue.empty() ? Current_Move() : &queue.back();
  if (last != nullptr && move.startTime < last->endTime) {
    Cut_Queue_At(move.startTime);
    queue.push_back(move);
  } else if (!current) {
    current = move;
  } else {
    queue.push_back(move);
  }
  // A heading that waited for the old end of the walk is out of date now. A pending animation is
  // kept.
  deferredHeading.reset();
}

// A newer move replaces whatever was to be played from its start on.
void Client_Collidable::Cut_Queue_At(const float time) {
  if (current && time < current->endTime) {
    queue.clear();
    current->Cut_At(time);
    return;
  }
  auto kept = queue.begin();
  // With queued moves ending at 4, 6 and 8 and a time of 5, the first stays, the second is cut at
  // 5 and the third is erased.
  while (kept != queue.end() && kept->endTime < time) {
    ++kept;
  }
  if (kept == queue.end()) {
    return;
  }
  // A move that ends exactly where the new one starts is played whole.
  if (time < kept->endTime) {
    kept->Cut_At(time);
  }
  queue.erase(kept + 1, queue.end());
}

void Client_Collidable::Update(const float clientTime) {
  if (!current) {
    return;
  }
  const Timed_Move &move = *current;
  const float fraction = move.Fraction_At(clientTime);
  const bool timed = !move.Is_Open() && move.endTime > move.startTime;
  // Before its start a move leaves the body where it is. Without this return, the unchanged point
  // would be taken below for the end of the move.
  if (fraction == 0.0f && timed) {
    return;
  }
  Vec2<float> point{0.0f, 0.0f};
  move.command.Get_Position(fraction, point);
  point = Clamped_To_Play_Area(point);
  // A point equal to the present place is taken as the move's end: the next move becomes current
  // and is played from the following call on, or the walk is cleared.
  if (point.x != position.x || point.y != position.z) {
    Apply_Position(point, fraction);
    // A length of 10 covered in 4 seconds gives a speed of 2.5. An untimed move gives 0 and leaves
    // the animation alone.
    const float speed = timed ? move.command.Get_Length() / (move.endTime - move.startTime) : 0.0f;
    if (speed > 0.0f) {
      Update_Movement_Animation(speed);
    }
    return;
  }
  if (queue.empty()) {
    Clear_Moves();
    return;
  }
  current = queue.front();
  queue.pop_front();
}

void Client_Collidable::Apply_Position(const Vec2<float> point, const float fraction) {
  const Landscape *const ground = Landscape::Current();
  const float height = ground != nullptr ? ground->Height_At(floatsOnWater, point.x, point.y) : position.y;
  const Vec3<float> at{point.x, height, point.y};
  bool tileChanged = false;
  // A refused position leaves place, heading and sight as they were.
  if (!Accept_Position(at, tileChanged)) {
    return;
  }
  Set_Place(at);
  Vec2<float> direction{0.0f, 0.0f};
  if (fraction != 0.0f && current && !current->Is_Open() && current->command.Get_Direction(fraction, direction)) {
    // A straight walk keeps its direction frame after frame.
    if (direction.x != facedDirection.x || direction.y != facedDirection.y) {
      facedDirection = direction;
      facing = Travel_Facing(direction);
    }
    Set_Heading(Pitch(), facing);
  }
  if (tileChanged) {
    Refresh_Sight_Area();
  }
}

bool Client_Collidable::Defer_Heading(Network_Packet &packet) {
  uint16_t code = 0;
  packet.Read_Bytes(&code, 2);
  if (packet.Has_Error()) {
    return false;
  }
  Directional angles;
  angles.Unpack_Angles(code);
  // The stamp counts milliseconds against the end's seconds, so nearly every
  // heading sent during a walk waits for its end, where the walk can no
  // longer turn the body away from it.
  if (current && !(static_cast<float>(packet.Time_Stamp()) < current->endTime)) {
    deferredHeading = Vec2<float>{angles.pitch, angles.heading};
  } else {
    Set_Heading(angles.pitch, angles.heading);
  }
  return true;
}

bool Client_Collidable::Set_Pending_Animation(const Pending_Animation &animation) {
  if (!current) {
    return false;
  }
  // There is one slot, so a later animation replaces one that still waits.
  pendingAnimation = animation;
  return true;
}

void Client_Collidable::Clear_Moves() {
  queue.clear();
  current.reset();
  Stop_Movement_Animation();
  if (deferredHeading) {
    Set_Heading(deferredHeading->x, deferredHeading->y);
    deferredHeading.reset();
  }
  if (pendingAnimation) {
    // The slot is emptied before the hook runs, so a hook that ends the walk again does not apply
    // the same animation twice.
    const Pending_Animation animation = *pendingAnimation;
    pendingAnimation.reset();
    Apply_Animation_State(animation);
  }
}
