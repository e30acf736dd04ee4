/*
 * Gives a formation's members their slots in a line, column, orb or wedge and starts their walk
 * there. Form_Up computes the layout; Assign_Slots turns it to the facing, matches members to
 * slots by travel cost, lays the route and picks speeds that bring the walkers in together;
 * Resume_Form_Up_Moves then sends them off. Re_Form runs the same assignment with the slots the
 * members already hold. Place_With_Reroute repeats it over free spots and falls back to the loose
 * type.
 */
#include "players/Server_Formation.h"

#include "clientserver/Time_Manager.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"
#include "objects/Server_Character.h"
#include "orders/Order.h"
#include "orders/Travel_Minimiser.h"
#include "players/Formation_Layouts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

// Ignores every report: it stands as the formation's own instructor while a
// form-up is under way, so that the members' walk may complete it.
class Form_Up_Dummy_Instructor : public Server_Movable_Instructor {
 public:
  void Path_Blocked() override {}
};

// Lives until the program ends, so the pointer given to Run_Single_Command does not dangle.
Form_Up_Dummy_Instructor &Dummy_Instructor() {
  static Form_Up_Dummy_Instructor dummy;
  return dummy;
}

// The loose type and unknown ones give null, on which Switch_Blueprint keeps the present blueprint
// and raises no events.
Formation_Blueprint *Form_Up_Blueprint_Of_Type(const int32_t type) {
  switch (type) {
    case Server_Formation::TYPE_LINE:
      return Well_Known_Blueprints::Line_Formation;
    case Server_Formation::TYPE_COLUMN:
      return Well_Known_Blueprints::Column_Formation;
    case Server_Formation::TYPE_ORB:
      return Well_Known_Blueprints::Orb_Formation;
    case Server_Formation::TYPE_WEDGE:
      return Well_Known_Blueprints::Wedge_Formation;
    default:
      return nullptr;
  }
}

float Form_Up_Distance(const Vec2<float> &a, const Vec2<float> &b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// One member during a form-up assignment.
class Server_Formation::Form_Up_Member : public Travel_minimisable_subject {
 public:
  Form_Up_Member(Formation_Member_Record &record, const Vec2<float> &start, const std::vector<Formation_Slot> &slots,
                 const std::vector<Vec2<float>> &points)
      : record(record), start(start), slots(slots), points(points) {}

  void Assign(const Vec2<float> &destination) override {
    // The slot's index comes from the destination's address: the third point gives 2. The
    // destination must therefore be an element of points itself, not a copy.
    const Formation_Slot &slot = slots[static_cast<size_t>(&destination - points.data())];
    record.localX = slot.x;
    record.localY = slot.y;
    record.frontRank = slot.frontRank;
  }
  // The distance is squared, so one walk of 10 costs 100 while two walks of 5 cost 50 together.
  float Cost(const Vec2<float> &destination) override {
    const float dx = destination.x - start.x;
    const float dz = destination.y - start.y;
    return dx * dx + dz * dz;
  }

 private:
  Formation_Member_Record &record;
  Vec2<float> start;
  const std::vector<Formation_Slot> &slots;
  const std::vector<Vec2<float>> &points;
};

void Server_Formation::Switch_Blueprint(const int32_t newType) {
  Formation_Blueprint *const wanted = Form_Up_Blueprint_Of_Type(newType);
  if (wanted == nullptr || wanted == Blueprint()) {
    return;
  }
  Raise_Event(EVENT_ON_CONVERSION_BEGIN, nullptr);
  Set_Blueprint(wanted);
  Raise_Event(EVENT_ON_CONVERSION_END, nullptr);
}

void Server_Formation::Compute_Layout(std::vector<Formation_Slot> &slots, const int32_t layoutType) {
  if (type == TYPE_LOOSE) {
    return;
  }
  // The first unit's blueprint sets the spacing for everybody; without one both distances are 0.
  const Server_Character *const first = First_Unit();
  const auto *const unit = first != nullptr ? dynamic_cast<const Character_Blueprint *>(first->Blueprint()) : nullptr;
  const float spacing = unit != nullptr ? unit->Get_Formation_Separation_X() : 0.0f;
  const float gap = unit != nullptr ? unit->Get_Formation_Separation_Y() : 0.0f;
  Switch_Blueprint(layoutType);
  const auto n = static_cast<int32_t>(records.size());
  switch (layoutType) {
    case TYPE_LINE:
      Layout_Ranks_Of_Twelve(slots, n, spacing, gap);
      break;
    case TYPE_COLUMN:
      Layout_Column(slots, n, spacing, gap);
      break;
    case TYPE_ORB:
      Layout_Rings(slots, n, spacing, gap);
      break;
    case TYPE_WEDGE:
      Layout_Wedge(slots, n, spacing, gap);
      break;
    default:
      slots.clear();
      break;
  }
}

bool Server_Formation::Request_Form_Up(const int32_t newType, const bool reroute) {
  Run_Single_Command(false, Move_Command{}, &Dummy_Instructor(), 0.0f);
  return Form_Up(newType, reroute);
}

bool Server_Formation::Form_Up(const int32_t newType, const bool reroute) {
  // Stored first, because Compute_Layout and Get_Depth read the member.
  type = newType;
  if (type == TYPE_LOOSE) {
    Delete_Segments();
    Report_Stopped();
    Raise_Event(EVENT_ON_FORMATION_FORM_UP, nullptr);
    return true;
  }
  if (freeMotionMode) {
    End_Free_Motion();
  }
  std::vector<Formation_Slot> slots;
  Compute_Layout(slots, type);
  // Assign_Slots may leave a speed untouched, and an old one would make Resume_Form_Up_Moves send
  // that member off again.
  for (Formation_Member_Record &record : records) {
    record.formUpSpeed = 0.0f;
    record.finishedFormUp = false;
    record.unit->Release_Destination_Claim();
  }
  if (!formedUp) {
    Retarget_Centre();
    Face_Direction(Facing_For_Type());
  }
  // The width spans the outermost slots: x from -3 to 3 gives 6.
  if (!slots.empty()) {
    const auto [least, most] = std::minmax_element(
        slots.begin(), slots.end(), [](const Formation_Slot &a, const Formation_Slot &b) { return a.x < b.x; });
    width = most->x - least->x;
  }
  // The members' centre is the fallback target when no front segment can supply one.
  const int32_t front = Front_Segment();
  Vec2<float> target = Members_Centre();
  if (front != Formation_Member_Record::NO_SEGMENT) {
    segments[static_cast<size_t>(front)].command.Get_Position(1.0f, target);
  }
  const float angle = Heading_Angle();
  if (reroute) {
    Place_With_Reroute(slots, target, angle, false);
    // The fallback to loose has already reported the stop and raised the event, so nothing may be
    // resumed here.
    if (type == TYPE_LOOSE) {
      return true;
    }
  } else if (!Assign_Slots(slots, target, angle, false, false)) {
    return false;
  }
  Resume_Form_Up_Moves();
  Raise_Event(EVENT_ON_FORMATION_FORM_UP, nullptr);
  return true;
}

// Tries the free spots near the target one after the other; with none left
// the members go loose.
bool Server_Formation::Place_With_Reroute(const std::vector<Formation_Slot> &slots, const Vec2<float> &target,
                                          const float angle, const bool keepRoute) {
  // Carried over from try to try, so that the search can go on from the last spot.
  int32_t counter = 0;
  for (;;) {
    Vec2<float> destination = target;
    if (!Find_Free_Destination(target, destination, &counter)) {
      Cancel_Path_Request();
      Report_Stopped();
      // The loose type returns early in Form_Up without placing anybody, so this call goes no
      // deeper.
      Form_Up(TYPE_LOOSE, true);
      return false;
    }
    if (Assign_Slots(slots, destination, angle, keepRoute, true)) {
      return true;
    }
  }
}

void Server_Formation::Resume_Form_Up_Moves() {
  const float now = Time_Manager::Server_Clock().Current_Time();
  // Everybody halts before anyone is sent off. A member whose speed is 0 has nowhere to walk and
  // stays halted.
  for (Formation_Member_Record &record : records) {
    record.unit->Stop();
  }
  for (size_t i = 0; i < records.size(); ++i) {
    Formation_Member_Record &record = records[i];
    if (record.formUpSpeed != 0.0f &&
        (record.action == Formation_Member_Record::WAITING || record.action == Formation_Member_Record::STOPPED)) {
      record.action = Formation_Member_Record::FORM_UP_RESUMED;
      Next_Step(record, now);
    }
  }
}

bool Server_Formation::Assign_Slots(const std::vector<Formation_Slot> &slots, const Vec2<float> &target,
                                    const float angle, const bool keepRoute, const bool check) {
  if (slots.size() != records.size() || records.empty()) {
    return false;
  }
  // A slot's y runs along the facing, so a heading of a quarter turn needs no rotation. With angle
  // 0, c is 0 and s is -1: slot (0, -3) lands 3 behind the target on x, and slot (2, 0) lands at
  // -2 on y.
  const float turn = angle - std::numbers::pi_v<float> / 2.0f;
  const float c = std::cos(turn);
  const float s = std::sin(turn);
  std::vector<Vec2<float>> points;
  points.reserve(slots.size());
  for (const Formation_Slot &slot : slots) {
    // Keeps a slot with a y above 0 from standing ahead of the target.
    const float y = std::min(slot.y, 0.0f);
    points.push_back({target.x + slot.x * c - y * s, target.y + slot.x * s + y * c});
    // The first unit answers for all members, and one blocked point rejects the whole spot.
    if (check && !keepRoute && !First_Unit()->Can_Enter_Position(points.back())) {
      formedUp = false;
      return false;
    }
  }
  std::vector<std::unique_ptr<Form_Up_Member>> subjects;
  Travel_Minimiser minimiser;
  for (Formation_Member_Record &record : records) {
    // A member in free motion is measured from its route point, unless Re_Form has just cleared
    // its segment.
    const Vec2<float> start = record.inFreeMotion && record.currentSegment != Formation_Member_Record::NO_SEGMENT
                                  ? Route_Point(record)
                                  : Vec2<float>{record.unit->position.x, record.unit->position.z};
    // The minimiser is given bare pointers. Separate allocations keep the subjects in place while
    // the vector grows, and points is already full by now.
    subjects.push_back(std::make_unique<Form_Up_Member>(record, start, slots, points));
    minimiser.Add_Subject(subjects.back().get());
  }
  for (const Vec2<float> &point : points) {
    minimiser.Add_Destination(&point);
  }
  if (!minimiser.Assign()) {
    return false;
  }
  // Read only after the assignment, which has written the new localY values into the records.
  const float depth = Get_Depth();
  // The new route is one lead-in as long as the formation is deep: target (10, 0), angle 0 and
  // depth 4 start it at (6, 0).
  if (!keepRoute) {
    Delete_Segments();
    const Vec2<float> start = {target.x - depth * std::cos(angle), target.y - depth * std::sin(angle)};
    Append_Segment(Move_Command::Straight(start, target));
    // A lead-in of no length still counts as one, so that members have a
    // segment to stand on.
    segments.back().endDistance = depth;
  }
  formedUp = true;
  const float baseSpeed = First_Unit()->Get_Speed() * maximumRelativeSpeed;
  // Written this way round to refuse NaN too, as the speed is a divisor below.
  if (!(baseSpeed > 0.0f)) {
    return false;
  }
  const float routeEnd = Route_End();
  std::vector<float> distances(records.size(), 0.0f);
  std::vector<float> ahead(records.size(), 0.0f);
  float latest = 0.0f;
  for (size_t i = 0; i < records.size(); ++i) {
    Formation_Member_Record &record = records[i];
    // With a route end of 30, depth 4 and base speed 2, a member at localY -4 stands at 26, which
    // is 11 time units beyond the lead-in.
    const float along = routeEnd + record.localY;
    ahead[i] = std::max(0.0f, along - depth) / baseSpeed;
    if (along <= depth || segments.size() < 2) {
      record.currentSegment = 0;
      record.progress = std::max(0.0f, along);
    } else {
      record.currentSegment = 1;
      record.progress = 0.0f;
    }
    if (record.inFreeMotion) {
      continue;
    }
    // Needs the segment and progress set just above.
    distances[i] = Form_Up_Distance({record.unit->position.x, record.unit->position.z}, Route_Point(record));
    latest = std::max(latest, ahead[i] + distances[i] / baseSpeed);
  }
  // The slowest arrival sets the pace. At base speed 2 with nothing ahead, distances of 8 and 4
  // make latest 4 and the speeds 2 and 1.
  if (latest != 0.0f) {
    for (size_t i = 0; i < records.size(); ++i) {
      Formation_Member_Record &record = records[i];
      if (Order *const order = record.unit->Get_Active_Order()) {
        order->Complete();
      }
      if (record.inFreeMotion) {
        continue;
      }
      float divisor = latest - ahead[i];
      // On a kept route the rear ranks get extra time: localY -5 adds 0.5 to the divisor.
      if (keepRoute && record.localY < 0.0f) {
        divisor += 0.1f * std::fabs(record.localY);
      }
      record.formUpSpeed = divisor > 0.0f ? distances[i] / divisor : 0.0f;
      record.finishedFormUp = record.formUpSpeed == 0.0f;
    }
  }
  if (freeMotionMode) {
    Catch_Up();
  }
  return true;
}

bool Server_Formation::Re_Form(const Vec2<float> &point, const float angle, const bool keepMoves,
                               const bool keepRoute, const bool reroute) {
  if (type == TYPE_LOOSE) {
    return true;
  }
  // Copied out before the assignment overwrites the records, since members may exchange slots.
  std::vector<Formation_Slot> slots;
  for (Formation_Member_Record &record : records) {
    slots.push_back({record.localX, record.localY, record.frontRank});
    record.currentSegment = Formation_Member_Record::NO_SEGMENT;
    record.unit->Stop();
  }
  if (reroute) {
    if (!Place_With_Reroute(slots, point, angle, keepRoute)) {
      // The formation has gone loose and reported its stop, so the request counts as dealt with.
      return true;
    }
  } else if (!Assign_Slots(slots, point, angle, keepRoute, false)) {
    return false;
  }
  if (!keepMoves) {
    Resume_Form_Up_Moves();
  }
  return true;
}

bool Server_Formation::Face_Towards_Position(const Vec2<float> &point, Server_Movable_Instructor *) {
  if (type == TYPE_LOOSE) {
    return true;
  }
  if (freeMotionMode) {
    return false;
  }
  const int32_t front = Front_Segment();
  Vec2<float> target = Members_Centre();
  if (front != Formation_Member_Record::NO_SEGMENT) {
    segments[static_cast<size_t>(front)].command.Get_Position(1.0f, target);
  }
  // The target is the formation's own place, so it turns where it is; a point 5 further along y
  // gives a quarter turn.
  return Re_Form(target, std::atan2(point.y - target.y, point.x - target.x), false, false, false);
}

float Server_Formation::Get_Width() const {
  // A stored width of 0 is worked out afresh from the members' slots.
  if (width != 0.0f || records.empty()) {
    return width;
  }
  const auto [least, most] =
      std::minmax_element(records.begin(), records.end(), [](const auto &a, const auto &b) { return a.localX < b.localX; });
  return most->localX - least->localX;
}

float Server_Formation::Get_Depth() const {
  if (type == TYPE_LOOSE) {
    return 0.0f;
  }
  // Starting from 0 keeps the depth from going negative; ranks at 0, -2 and -4 give 4.
  float smallest = 0.0f;
  for (const Formation_Member_Record &record : records) {
    smallest = std::min(smallest, record.localY);
  }
  return -smallest;
}
