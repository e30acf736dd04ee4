/*
 * Takes members along the shared route one stretch at a time and lets some of them leave it for
 * free motion. Each finished move arrives at Movement_Completed, and Next_Step then sends the
 * member to its slot, along its next stretch, or leaves it waiting; once all wait, the instructor
 * is told. Members share the segments, but each keeps its own segment index and progress. The
 * first to enter a segment sets its schedule and the others match their speed to it. While
 * freeMotionMode is set, finished moves start no new step, until End_Free_Motion sends everyone
 * back.
 */
#include "players/Server_Formation.h"

#include "clientserver/Time_Manager.h"
#include "objects/Server_Character.h"
#include "terrain/Landscape.h"

#include <algorithm>
#include <cmath>

namespace {

// A member closer than this to its stopping distance has arrived.
constexpr float ARRIVAL_SLACK = 0.001f;

float Steps_Distance(const Vec2<float> &a, const Vec2<float> &b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool Is_Waiting(const Formation_Member_Record &record) { return record.action == Formation_Member_Record::WAITING; }

}  // namespace

// --- The route.

void Server_Formation::Append_Segment(const Move_Command &command) {
  Move_Segment segment;
  segment.command = command;
  // Distances run on along the whole route: segments of length 8 and 30 cover 0 to 8 and 8 to 38.
  segment.startDistance = segments.empty() ? 0.0f : segments.back().endDistance;
  segment.endDistance = segment.startDistance + command.Get_Length();
  segments.push_back(segment);
}

void Server_Formation::Delete_Segments() {
  segments.clear();
  // An index left behind would point into the emptied list, so every member is taken off the route
  // as well.
  for (Formation_Member_Record &record : records) {
    record.currentSegment = Formation_Member_Record::NO_SEGMENT;
  }
}

float Server_Formation::Route_End() const { return segments.empty() ? 0.0f : segments.back().endDistance; }

// The member's place on its segment, offset sideways by its slot.
Vec2<float> Server_Formation::Route_Point(const Formation_Member_Record &record) const {
  // A member that is not on the route simply yields the place where it stands.
  if (record.currentSegment == Formation_Member_Record::NO_SEGMENT ||
      static_cast<size_t>(record.currentSegment) >= segments.size()) {
    return {record.unit->position.x, record.unit->position.z};
  }
  const Move_Segment &segment = segments[static_cast<size_t>(record.currentSegment)];
  // The offset is applied to a copy, as the segment is shared by all members.
  Move_Command offset = segment.command;
  offset.Offset(record.localX);
  const float length = segment.Length();
  Vec2<float> point = {segment.command.from.x, segment.command.from.y};
  // Progress 12 on a segment of 30 asks for the point at 0.4; a segment of no length yields its
  // end.
  offset.Get_Position(length > 0.0f ? std::clamp(record.progress / length, 0.0f, 1.0f) : 1.0f, point);
  return point;
}

// --- A member's next step.

void Server_Formation::Complete_If_All_Waiting() {
  if (Instructor() != nullptr && std::all_of(records.begin(), records.end(), Is_Waiting)) {
    Notify_Instructor_Completed(Time_Manager::Server_Clock().Current_Time());
  }
}

void Server_Formation::Next_Step(Formation_Member_Record &record, const float time) {
  if (type == TYPE_LOOSE) {
    record.action = Formation_Member_Record::WAITING;
    Complete_If_All_Waiting();
    return;
  }
  const int32_t oldAction = record.action;
  // Walk_Route lets a member on to the route only after this flag is set.
  if (oldAction == Formation_Member_Record::FORMING_UP) {
    record.finishedFormUp = true;
  }
  // DECIDING marks a member with no move yet. If it is still there after the attempts below,
  // nothing was started, and Finish_Deciding settles the member. A form-up speed other than 0
  // means the walk to the slot is still owed and comes first.
  record.action = Formation_Member_Record::DECIDING;
  if (record.formUpSpeed == 0.0f) {
    if (Walk_Route(record, time)) {
      return;
    }
    // A member that comes off the route with nothing left to walk may be the last one under way,
    // so completion is checked here.
    if (record.action == Formation_Member_Record::DECIDING &&
        (oldAction == Formation_Member_Record::ON_ROUTE || oldAction == Formation_Member_Record::ROUND_OBSTACLE)) {
      record.action = Formation_Member_Record::WAITING;
      Complete_If_All_Waiting();
    }
  } else {
    Form_Up_Move(record);
  }
  Finish_Deciding(record, oldAction);
}

// True when the member set off along its next stretch.
bool Server_Formation::Walk_Route(Formation_Member_Record &record, const float time) {
  int32_t emptyStretches = 0;
  // Each pass tries one stretch. If the member can neither walk it nor enter its end point,
  // progress already stands at that end, so the next pass tries what follows.
  while (record.finishedFormUp && record.currentSegment != Formation_Member_Record::NO_SEGMENT) {
    // Each member stops at its own depth from the route's end: with the end at 100 and localY -6,
    // it stops at 94.
    const float target = Route_End() + record.localY;
    Move_Segment *segment = &segments[static_cast<size_t>(record.currentSegment)];
    if (target <= segment->startDistance + record.progress + ARRIVAL_SLACK) {
      return false;
    }
    if (Instructor() == nullptr) {
      return false;
    }
    bool entered = false;
    if (record.progress >= segment->Length()) {
      if (static_cast<size_t>(record.currentSegment) + 1 >= segments.size()) {
        return false;
      }
      ++record.currentSegment;
      record.progress = 0.0f;
      segment = &segments[static_cast<size_t>(record.currentSegment)];
      entered = true;
      const float ownSpeed = record.unit->Get_Speed();
      // The first member in fixes the pace of the segment: when it should be finished, at the lead
      // speed, and at which depth in the formation that time applies.
      if (segment->numberIn == 0 && ownSpeed > 0.0f) {
        segment->standardSpeed = ownSpeed;
        segment->completionTime = segment->Length() / (leadRelativeSpeed * ownSpeed) + time;
        segment->completionY = record.localY;
      }
      ++segment->numberIn;
    }
    // The stretch ends at the segment's end or at the member's own stopping place, whichever comes
    // first.
    const float end = std::min(target - segment->startDistance, segment->Length());
    const float stretch = end - record.progress;
    float speed = 0.0f;
    if (segment->standardSpeed != 0.0f && (entered || record.progress == 0.0f)) {
      const float top = maximumRelativeSpeed * segment->standardSpeed;
      // A member further back may arrive later by the time its gap takes. With standard speed 10,
      // completionY 0 and localY -6 it gets 0.6 more; if completion is 3 away, 3.6 remain, and a
      // stretch of 27 asks for speed 7.5. A slower result is raised to the minimum, while a faster
      // one or an overdue member gets the top speed.
      const float remaining =
          (segment->completionY - record.localY) / segment->standardSpeed + segment->completionTime - time;
      const float wanted = remaining > 0.0f ? stretch / remaining : -1.0f;
      speed = wanted >= 0.0f && wanted <= top ? std::max(wanted, minimumRelativeSpeed * segment->standardSpeed) : top;
    }
    // Progress jumps to the end at once; the start and extent kept here let Stop_At work out how
    // far a halted member really got.
    record.movedStart = record.progress;
    record.movedExtent = stretch;
    record.progress = end;
    // One empty stretch is allowed, since the next segment may still have some way to go; a second
    // in a row ends the search.
    if (!(stretch > 0.0f)) {
      if (++emptyStretches >= 2) {
        return false;
      }
      continue;
    }
    emptyStretches = 0;
    Move_Command command = segment->command;
    const float length = segment->Length();
    // For a stretch from 10 to 40 on a length of 50, the end is cut at 0.8, and then the start at
    // 10/40 of the remainder.
    if (length > 0.0f && end < length) {
      command.Cut_At(end / length, false);
    }
    if (length > 0.0f && record.movedStart > 0.0f) {
      // Cutting the end first keeps the fraction of the start on the whole.
      const float kept = end > 0.0f ? record.movedStart / end : 0.0f;
      command.Cut_At(kept, true);
    }
    // Offset only after cutting, because the fractions are measured on the unshifted segment.
    command.Offset(record.localX);
    if (record.unit->Can_Traverse_Command(command)) {
      record.action = Formation_Member_Record::ON_ROUTE;
      record.unit->Run_Single_Command(false, command, this, speed);
      return true;
    }
    Vec2<float> last = command.to;
    // When the straight way is blocked but the end of the stretch can be entered, the member finds
    // its own way round to it.
    command.Get_Position(1.0f, last);
    if (record.unit->Can_Enter_Position(last)) {
      record.action = Formation_Member_Record::ROUND_OBSTACLE;
      record.unit->Move_To_Point(true, last, this, 0.0f, false);
      return true;
    }
  }
  return false;
}

void Server_Formation::Form_Up_Move(Formation_Member_Record &record) {
  record.action = Formation_Member_Record::FORMING_UP;
  Vec2<float> target = Route_Point(record);
  float box[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (const Landscape *const ground = Landscape::Current(); ground != nullptr && ground->Play_Bounds(box)) {
    // The target stays at least 1 inside the upper edge of the play area. The inner max keeps the
    // upper limit from dropping below the lower one, which std::clamp does not allow.
    target.x = std::clamp(target.x, box[0], std::max(box[0], box[2] - 1.0f));
    target.y = std::clamp(target.y, box[1], std::max(box[1], box[3] - 1.0f));
  }
  const float speed = record.formUpSpeed;
  // Cleared before the move starts, so the step after this move goes on to the route instead of to
  // the slot again.
  record.formUpSpeed = 0.0f;
  record.unit->Move_To_Point(false, target, this, speed, false);
}

void Server_Formation::Finish_Deciding(Formation_Member_Record &record, const int32_t oldAction) {
  if (record.action != Formation_Member_Record::DECIDING) {
    return;
  }
  record.action = Formation_Member_Record::WAITING;
  // Only a member that has just reached its slot turns to face and may complete the forming up.
  if (oldAction != Formation_Member_Record::FORMING_UP) {
    return;
  }
  Vec2<float> facing = {0.0f, 0.0f};
  Get_Facing_Direction(facing);
  // In an orb each member faces away from the centre; one standing exactly on it keeps the
  // formation's facing.
  if (type == TYPE_ORB) {
    const Vec2<float> centre = Members_Centre();
    const Vec2<float> away = {record.unit->position.x - centre.x, record.unit->position.z - centre.y};
    if (away.x != 0.0f || away.y != 0.0f) {
      facing = away;
    }
  }
  float angles[2] = {0.0f, 0.0f};
  Direction_To_Facing(facing, angles);
  record.unit->Copy_Facing_Of(angles);
  if (std::all_of(records.begin(), records.end(), [](const auto &each) { return each.finishedFormUp; })) {
    if (Instructor() != nullptr) {
      Notify_Instructor_Completed(Time_Manager::Server_Clock().Current_Time());
    }
  }
}

// --- As the members' instructor.

void Server_Formation::Route_Result(int32_t, const Vec2<float> *) { footprintRadius = 0.0f; }

void Server_Formation::Movement_Completed(Server_Movable *const member, const float time) {
  if (freeMotionMode) {
    return;
  }
  for (Formation_Member_Record &record : records) {
    // The unit is converted to the base type first, so that both pointers are compared as the same
    // kind of object.
    if (static_cast<Server_Movable *>(record.unit) == member) {
      Next_Step(record, time);
      return;
    }
  }
}

// --- Free motion.

void Server_Formation::Enter_Free_Motion(Server_Side_Object &member) {
  if (!freeMotionMode) {
    // The halt comes before the flag is raised, as Stop_At ends free motion whenever it finds the
    // flag set.
    Stop();
    freeMotionMode = true;
  }
  Formation_Member_Record *const record = Record_Of(&member);
  if (type != TYPE_LOOSE && record != nullptr) {
    record->inFreeMotion = true;
  }
}

void Server_Formation::Re_Form_If_Flagged() {
  if (freeMotionMode) {
    End_Free_Motion();
  }
}

void Server_Formation::End_Free_Motion() {
  for (Formation_Member_Record &record : records) {
    record.inFreeMotion = false;
  }
  // Cleared before the return moves are ordered, because Movement_Completed ignores finished moves
  // while it is set.
  freeMotionMode = false;
  if (type == TYPE_LOOSE) {
    return;
  }
  for (Formation_Member_Record &record : records) {
    record.action = Formation_Member_Record::RETURNING;
    if (record.currentSegment != Formation_Member_Record::NO_SEGMENT) {
      record.unit->Move_To_Point(true, Route_Point(record), this, 0.0f, false);
    }
  }
}

// Members on the route drift towards the spots the free members claimed, so
// that the formation stays together while some of it fights; all of them
// take the same time to get there.
void Server_Formation::Catch_Up() {
  if (type == TYPE_ORB) {
    return;
  }
  float longest = 0.0f;
  for (Formation_Member_Record &record : records) {
    if (record.currentSegment == Formation_Member_Record::NO_SEGMENT) {
      continue;
    }
    const float speed = record.unit->Get_Speed();
    const Vec2<float> route = Route_Point(record);
    // A member that still owes its walk to the slot is measured from its route place, not from
    // where it happens to stand.
    const Vec2<float> here = record.formUpSpeed != 0.0f ? route : Vec2<float>{record.unit->position.x, record.unit->position.z};
    // Free members are not moved here, but their way to the claimed spot counts towards the common
    // time.
    if (record.inFreeMotion) {
      record.catchUpDistance = Steps_Distance(here, record.unit->Claim().Point());
    } else {
      float weights = 0.0f;
      Vec2<float> pull = {0.0f, 0.0f};
      for (const Formation_Member_Record &other : records) {
        if (!other.inFreeMotion) {
          continue;
        }
        const Vec2<float> otherRoute = Route_Point(other);
        const float apart = Steps_Distance(route, otherRoute);
        if (apart == 0.0f) {
          continue;
        }
        // Nearer free members pull harder, by the inverse square of the distance; members at the
        // same route place were skipped above to avoid dividing by zero.
        const float weight = 1.0f / (apart * apart);
        const Vec2<float> claimed = other.unit->Claim().Point();
        pull.x += weight * (claimed.x - otherRoute.x);
        pull.y += weight * (claimed.y - otherRoute.y);
        weights += weight;
      }
      // The 0.01 avoids a division by zero when no free member pulls, and weakens pulls from far
      // away. One free member 5 away has weight 0.04; if its claim lies 10 off its route place,
      // the target shifts by 0.4 / 0.05 = 8.
      record.catchUpTarget = {route.x + pull.x / (weights + 0.01f), route.y + pull.y / (weights + 0.01f)};
      record.catchUpDistance = Steps_Distance(here, record.catchUpTarget);
    }
    if (speed > 0.0f) {
      // The slowest journey sets the time for all.
      longest = std::max(longest, record.catchUpDistance / speed);
    }
  }
  if (!(longest > 0.0f)) {
    return;
  }
  for (Formation_Member_Record &record : records) {
    if (record.inFreeMotion || record.currentSegment == Formation_Member_Record::NO_SEGMENT ||
        record.catchUpDistance == 0.0f) {
      continue;
    }
    record.action = Formation_Member_Record::CATCHING_UP;
    // If the longest journey takes 4, a member with 12 to go moves at speed 3.
    record.unit->Move_To_Point(false, record.catchUpTarget, this, record.catchUpDistance / longest, false);
  }
}
