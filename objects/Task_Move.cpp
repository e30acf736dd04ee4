/*
 * Walks an order's performer along the points held in the order's path sequencer: a way out, the
 * destinations and a path into the target. Start and Resume lead through Start_Walking to
 * Issue_Route, which hands the points to the performer's movable with this task as instructor. The
 * movable answers through Route_Result, Movement_Completed and Path_Blocked, and may do so while
 * Issue_Route still runs, so the state is tested again after such calls. A performer without a
 * movable that is a walking group sends its members instead, and their separate reports are
 * gathered into one. Complete, Cancel and Terminate stop the movement before the base class ends
 * the task.
 */
#include "objects/Task_Move.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Time_Manager.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Object_Places.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "objects/Server_Character.h"
#include "objects/Server_Physical_Object.h"
#include "orders/Order_Keywords.h"
#include "orders/Order_Parameters.h"
#include "orders/Order_Performer.h"
#include "orders/Path_Sequencer.h"
#include "orders/Server_Movable.h"
#include "orders/Server_Order.h"
#include "orders/Walking_Group.h"

#include <cmath>
#include <vector>

namespace {

// A point of exactly (0, 0) means that none was given; a point with one coordinate at zero still
// counts, so (0, 5) is set.
bool Is_Set(const Vec2<float> &point) { return point.x != 0.0f || point.y != 0.0f; }

Server_Movable *Movable_Of(Order_Performer *const performer) {
  void *part = nullptr;
  // The interface query hands back an untyped pointer to the movable part, so the cast below is
  // right only for the id asked for here.
  if (performer == nullptr || !performer->Query_Interface(Server_Movable::SERVER_MOVABLE_ID, &part)) {
    return nullptr;
  }
  return static_cast<Server_Movable *>(part);
}

// The performer when it is a character on another object's attachment
// path; null otherwise.
Server_Physical_Object *Attached_Character(Order_Performer *const performer) {
  if (performer == nullptr || !Answers(*performer, Server_Side_Object::SERVER_CHARACTER_ID)) {
    return nullptr;
  }
  auto *const character = dynamic_cast<Server_Physical_Object *>(performer);
  return character != nullptr && character->Attachment_Parent() != nullptr ? character : nullptr;
}

}  // namespace

Task_Move::Task_Move(const Task_Blueprint *const blueprint, const uint8_t id) : Task(blueprint, id) {}

// An instructor that goes away must not be called back.
Task_Move::~Task_Move() {
  Server_Movable *const movable = Movable_Of(Get_Performer());
  // The movable may be following another instructor by now; stopping it without this test would
  // end that one's walk.
  if (movable != nullptr && movable->Instructor() == this) {
    movable->Stop();
  }
  if (Walking_Group *const group = Group_Performer(); group != nullptr) {
    group->Stop_Members(this);
  }
}

Walking_Group *Task_Move::Group_Performer() const { return dynamic_cast<Walking_Group *>(Get_Performer()); }

bool Task_Move::Group_Still_Walking() const {
  const Walking_Group *const group = Group_Performer();
  // While the routes are being handed out a member can report before the others have set off, so
  // sendingGroup counts as walking whatever Walked_By answers.
  return group != nullptr && (sendingGroup || group->Walked_By(this));
}

Path_Sequencer *Task_Move::Sequencer() const {
  return Get_Order() != nullptr ? Get_Order()->Get_Path_Sequencer() : nullptr;
}

Path_Sequencer *Task_Move::Ensure_Sequencer() const {
  // Null only without an order, whereas Sequencer can also be null for an order that holds no
  // sequencer.
  return Get_Order() != nullptr ? &Get_Order()->Ensure_Path_Sequencer() : nullptr;
}

bool Task_Move::Performer_Position(Vec2<float> &point) const {
  Server_Movable *const movable = Movable_Of(Get_Performer());
  if (movable == nullptr) {
    return false;
  }
  const Vec3<float> *const position = movable->Get_Position();
  // Routes lie on the ground plane: the world's z becomes the point's y, and the height is
  // dropped.
  point = {position->x, position->z};
  return true;
}

bool Task_Move::Initialise(const Order_Parameters &parameters) {
  if (!Task::Initialise(parameters)) {
    return false;
  }
  destination = parameters.destination;
  // The sequencer belongs to the order, so this point is added behind any that were gathered there
  // before.
  if (Path_Sequencer *const sequencer = Ensure_Sequencer(); sequencer != nullptr && Is_Set(destination)) {
    sequencer->Add_Destination(destination);
  }
  positionToFace = parameters.positionToFace;
  return true;
}

bool Task_Move::Start() {
  // Read before Task::Start can change the state: a task coming back from suspension must not have
  // its triggers created anew.
  const bool fresh = State() != PROCESS_SUSPENDED;
  Task::Start();
  if (fresh && !Triggers_Started()) {
    Create_Runtime_Triggers();
  }
  return Start_Walking();
}

bool Task_Move::Start_Walking() {
  Path_Sequencer *const sequencer = Ensure_Sequencer();
  // Leave_Building adds the way out as exit points, so it has to run before Issue_Route reads
  // them. Where exit points are there already, the start of the route is settled and the step is
  // skipped.
  if (sequencer != nullptr && sequencer->Exit_Points_Empty()) {
    Leave_Building();
  }
  // With neither destinations nor a target path left, the task falls back on its own destination.
  // If that is unset too, Issue_Route finds fewer than two points and the task terminates.
  if (sequencer != nullptr && sequencer->Count_Destinations() == 0 && sequencer->Target_Path_Empty()) {
    if (Is_Set(destination)) {
      sequencer->Add_Destination(destination);
    }
    sequencer->Clear_Target_Path();
  }
  if (!Issue_Route()) {
    Terminate();
    return false;
  }
  // The movable may have answered, and even arrived, inside Issue_Route.
  if (Is_Finished()) {
    return false;
  }
  // The start sequence runs once in the task's life, not at each resumption. A sequence can
  // suspend or end the task, so the state is tested after it before anything more runs.
  if (!Start_Sequence_Executed()) {
    Run(Task_Sequence::START);
    Set_Start_Sequence_Executed(true);
    if (State() != PROCESS_ACTIVE) {
      return false;
    }
  }
  // The flag is set from construction and is saved with the task, so a task loaded before its
  // first run still gets this sequence, and a resumed one does not get it twice.
  if ((flags & FIRST_EXECUTION) != 0) {
    Run(Task_Sequence::FIRST_CYCLIC_TASK);
    Set_Flag(FIRST_EXECUTION, false);
    if (State() != PROCESS_ACTIVE) {
      return false;
    }
  }
  return !Is_Finished();
}

bool Task_Move::Issue_Route() {
  Order_Performer *const performer = Get_Performer();
  // Paths are searched for unless the performer is a body whose blueprint turns that off.
  bool findPath = true;
  if (const auto *const body = dynamic_cast<const Server_Physical_Object *>(performer);
      body != nullptr && body->Physical_Blueprint() != nullptr) {
    findPath = body->Physical_Blueprint()->Get_Uses_Pathfinding();
  }
  Server_Movable *const movable = Movable_Of(performer);
  const Path_Sequencer *const sequencer = Sequencer();
  // A group that has a movable of its own takes the ordinary route below; only one without goes
  // through its members.
  if (movable == nullptr && sequencer != nullptr && Group_Performer() != nullptr) {
    return Issue_Group_Route(*sequencer);
  }
  if (movable == nullptr || sequencer == nullptr) {
    return false;
  }
  // Worked on as copies, since points are taken out of them below while the sequencer must keep
  // the whole route for saving and for a later reissue. With exits A, B, C, destination D and
  // target path T, U, the main route becomes C, D, T, leaving A, B as exits and U as the target
  // path.
  std::vector<Vec2<float>> exits = sequencer->Exit_Points();
  std::vector<Vec2<float>> targetPath = sequencer->Target_Path();
  std::vector<Vec2<float>> points;
  // Room for the destinations plus the start and the first point of the target path.
  points.reserve(sequencer->Destinations().size() + 2);
  if (!exits.empty()) {
    points.push_back(exits.back());
    exits.pop_back();
  } else {
    // Without a way out the route starts where the performer stands.
    const Vec3<float> *const position = movable->Get_Position();
    points.push_back({position->x, position->z});
  }
  points.insert(points.end(), sequencer->Destinations().begin(), sequencer->Destinations().end());
  if (!targetPath.empty()) {
    points.push_back(targetPath.front());
    targetPath.erase(targetPath.begin());
  }
  // Nothing to walk to: a route of its start alone would never end.
  if (points.size() < 2) {
    return false;
  }
  Vec2<float> finalDirection = {0.0f, 0.0f};
  // Worked out before the call below moves the points away, after which their last one could not
  // be read.
  const bool hasFinalDirection = Final_Direction(points.back(), finalDirection);
  movable->Set_Route(findPath, std::move(points), &exits, &targetPath, this,
                     hasFinalDirection ? &finalDirection : nullptr, true, 0.0f);
  return true;
}

bool Task_Move::Final_Direction(const Vec2<float> &end, Vec2<float> &direction) const {
  if (!Is_Set(positionToFace)) {
    return false;
  }
  const Vec2<float> difference = {positionToFace.x - end.x, positionToFace.y - end.y};
  const float length = std::sqrt(difference.x * difference.x + difference.y * difference.y);
  // Written as a negation so that a length that is not a number is refused along with zero, which
  // arises when the walk ends on the very point to face. From (1, 2) towards (4, 6) the difference
  // is (3, 4), the length 5 and the direction (0.6, 0.8).
  if (!(length > 0.0f)) {
    return false;
  }
  direction = {difference.x / length, difference.y / length};
  return true;
}

// The members walk from where each stands: the group's own way out and
// the target's path are a single body's, so only the goal is theirs.
bool Task_Move::Issue_Group_Route(const Path_Sequencer &sequencer) {
  Vec2<float> goal = {0.0f, 0.0f};
  // The first point of the target path comes before the last destination. Destinations in between
  // are not passed on to the members.
  if (!sequencer.Target_Path().empty()) {
    goal = sequencer.Target_Path().front();
  } else if (!sequencer.Destinations().empty()) {
    goal = sequencer.Destinations().back();
  } else {
    return false;
  }
  Vec2<float> finalDirection = {0.0f, 0.0f};
  const bool hasFinalDirection = Final_Direction(goal, finalDirection);
  // Cleared for each sending, so that the first member to set off runs the movement-started
  // sequence again.
  groupStartTold = false;
  // Raised around the call because members can report from inside it; their arrivals are then held
  // back and judged once, after the flag has dropped.
  sendingGroup = true;
  const bool off = Group_Performer()->Walk_Members(goal, hasFinalDirection ? &finalDirection : nullptr, this);
  sendingGroup = false;
  if (!off) {
    return false;
  }
  // Members that stood at their places already arrived while they were
  // sent; when all did, so did the group.
  if (!Group_Still_Walking() && !Is_Finished()) {
    // The task may already have ended inside the sending, through its movement-started sequence,
    // hence the test above. The call is virtual, so a derived task's own handling of arrival
    // applies.
    Movement_Completed(nullptr, Time_Manager::Server_Clock().Current_Time());
  }
  return true;
}

bool Task_Move::Add_Waypoint(const Vec2<float> &point, const bool echo) {
  Path_Sequencer *const sequencer = Ensure_Sequencer();
  if (sequencer == nullptr) {
    return false;
  }
  if (State() == PROCESS_NEW) {
    if (!Is_Set(destination)) {
      // The first waypoint also becomes the task's own destination, which Start_Walking falls back
      // on and Save writes when the sequencer's points are not this task's to save.
      destination = point;
    }
    sequencer->Add_Destination(point);
  } else {
    Server_Movable *const movable = Movable_Of(Get_Performer());
    // A started route can be extended only while its path is still being sought and the movable
    // still works for this task; after that the point is refused and nothing is stored.
    if (movable == nullptr || !movable->Request_Pending() || movable->Instructor() != this) {
      return false;
    }
    sequencer->Add_Destination(point);
    // The whole route is handed over again, now with the new point among its destinations.
    Issue_Route();
  }
  if (echo && Get_Order() != nullptr) {
    Send_Points(*Get_Order(), &point, 1);
  }
  return true;
}

void Task_Move::Set_Exit_Start(const Vec2<float> &point) {
  if (Path_Sequencer *const sequencer = Ensure_Sequencer(); sequencer != nullptr) {
    // Issue_Route starts at the last exit point and passes on the rest, so earlier ones must go
    // for this point to be the plain start.
    sequencer->Clear_Exit_Points();
    sequencer->Add_Exit_Point(point);
  }
}

void Task_Move::Leave_Building() {
  // A character that walks off is in no building any more, whether it
  // stood inside or at the end of the way out it was made at.
  if (auto *const resident = dynamic_cast<Server_Character *>(Get_Performer());
      resident != nullptr && resident->Containing_Building() != nullptr) {
    resident->Set_Containing_Building(nullptr);
  }
  Server_Physical_Object *const character = Attached_Character(Get_Performer());
  Server_Physical_Object *const building = character != nullptr ? character->Attachment_Parent() : nullptr;
  // A character attached to something other than a building stays attached here.
  if (building == nullptr || !Answers(*building, Server_Side_Object::SERVER_BUILDING_ID)) {
    return;
  }
  Path_Sequencer *const sequencer = Ensure_Sequencer();
  std::vector<Vec2<float>> way;
  int32_t pathId = 0;
  // Choosing the way out takes the character off where it stood inside;
  // it walks the way, it does not stay on it.
  if (building->Attach_Child(character, ATTACHMENT_SPAWN, way, {building->position.x, building->position.z}, pathId)) {
    building->Release_Attachment_Path(pathId);
    // The points keep their order, as Issue_Route takes the last of them as the start of the main
    // route.
    for (const Vec2<float> &point : way) {
      sequencer->Add_Exit_Point(point);
    }
  }
  // Cleared even when no way out was found; the route then starts at the character's own position.
  character->Set_Attachment_Parent(nullptr);
}

void Task_Move::Stop_Moving() {
  Server_Movable *const movable = Movable_Of(Get_Performer());
  if (movable == nullptr) {
    if (Walking_Group *const group = Group_Performer(); group != nullptr) {
      group->Stop_Members(this);
    }
    return;
  }
  if (Server_Physical_Object *const character = Attached_Character(Get_Performer()); character != nullptr) {
    // The points leading off the attachment are filled in by the call and dropped, since the
    // performer is to stop and not to walk them.
    std::vector<Vec2<float>> wayOff;
    character->Attachment_Parent()->Detach_Child(character, character->Attachment_Tag(), wayOff,
                                                 {character->position.x, character->position.z});
    character->Set_Attachment_Parent(nullptr);
  }
  movable->Stop();
}

void Task_Move::Route_Result(const int32_t code, const Vec2<float> *const endPoint) {
  lastRouteResult = code;
  Path_Sequencer *const sequencer = Sequencer();
  // ROUTE_NO_PATH counts as walking too; any code beyond these three ends a single performer's
  // task.
  const bool walking = code == Server_Movable::ROUTE_NO_PATH || code == Server_Movable::ROUTE_FOUND ||
                       code == Server_Movable::ROUTE_WALKED_DIRECTLY;
  if (Group_Performer() != nullptr) {
    Group_Route_Result(walking);
    return;
  }
  if (!walking || sequencer == nullptr) {
    Terminate();
    return;
  }
  // The way out is used up once the walk has begun; kept, it would send a later route back to the
  // building.
  sequencer->Clear_Exit_Points();
  // An end point means that the route ends elsewhere than asked. It replaces the destinations and
  // the target path, and the cleared flag lets derived tasks see that arriving does not mean
  // reaching the goal.
  if (endPoint != nullptr) {
    sequencer->Clear_Destinations();
    sequencer->Add_Destination(*endPoint);
    sequencer->Clear_Target_Path();
    Set_Flag(LAST_DESTINATION_VALID, false);
  } else {
    Set_Flag(LAST_DESTINATION_VALID, true);
  }
  Run(Task_Sequence::MOVEMENT_STARTED);
}

// A group's walk starts with its first member's and fails only when no
// member walks any longer; each member's own end is its own.
void Task_Move::Group_Route_Result(const bool walking) {
  if (!walking) {
    if (!Group_Still_Walking()) {
      Terminate();
    }
    return;
  }
  Set_Flag(LAST_DESTINATION_VALID, true);
  if (!groupStartTold) {
    // Set before the sequence runs, so that a report coming in meanwhile does not run it a second
    // time.
    groupStartTold = true;
    Run(Task_Sequence::MOVEMENT_STARTED);
  }
}

// A move task never ends completed: arriving is its termination.
void Task_Move::Movement_Completed(Server_Movable *, const float time) {
  // Members report one by one; all but the last to stop return here.
  if (Group_Still_Walking()) {
    return;
  }
  arrivalTime = time;
  // A task that is not active skips the sequence but is still terminated below.
  if (State() == PROCESS_ACTIVE) {
    Run(Task_Sequence::MOVEMENT_COMPLETED);
  }
  Terminate();
}

void Task_Move::Path_Blocked() {
  // The walk is given up and tried once more from the present position, which replaces any exit
  // points left over. If no route can be issued, a filled path-blocked sequence decides what
  // follows and the task lives on unless that ends it; without one the task terminates.
  Stop_Moving();
  Vec2<float> here = {0.0f, 0.0f};
  if (Performer_Position(here)) {
    Set_Exit_Start(here);
  }
  if (Issue_Route()) {
    return;
  }
  if (Blueprint() != nullptr && !Blueprint()->Get_Sequence(Task_Sequence::PATH_BLOCKED).Empty()) {
    Run(Task_Sequence::PATH_BLOCKED);
  } else {
    Terminate();
  }
}

bool Task_Move::Suspend() {
  if (State() != PROCESS_ACTIVE) {
    return false;
  }
  Stop_Moving();
  return Task::Suspend();
}

bool Task_Move::Resume() {
  if (!Task::Resume()) {
    return false;
  }
  // The route is built again from what the sequencer still holds, as Suspend stopped the movable.
  return Start_Walking();
}

bool Task_Move::Complete() {
  // Stop_Moving does not ask whose walk it stops, so a finished task must not get that far: its
  // performer may be walking for another task by now. Cancel and Terminate keep the same rule.
  if (Is_Finished()) {
    return false;
  }
  Stop_Moving();
  return Task::Complete();
}

bool Task_Move::Cancel() {
  if (Is_Finished()) {
    return false;
  }
  Stop_Moving();
  return Task::Cancel();
}

bool Task_Move::Terminate() {
  if (Is_Finished()) {
    return false;
  }
  Stop_Moving();
  return Task::Terminate();
}

void Task_Move::Send_Points(const Server_Order &order, const Vec2<float> *const points, const uint32_t count) const {
  // A route too long for one message is cut: the replica only shows it.
  const uint32_t capacity = Network_Packet::MESSAGE_CAPACITY;
  // The first seven bytes are three of header and four of count, and a point takes two floats of
  // four bytes. A capacity of 100 would fit 93 / 8 = 11 points, filling 95 bytes.
  const uint32_t fitting = (capacity - 7) / 8;
  const uint32_t sent = count < fitting ? count : fitting;
  Network_Packet packet(capacity);
  const uint8_t header[] = {MESSAGE_WAYPOINTS, order.Id(), Id()};
  packet.Write_Bytes(header, 3);
  // The count written is that of the points that follow, not of the whole route, so the reader
  // stays in step when the route was cut.
  packet.Write_Int32(static_cast<int32_t>(sent));
  for (uint32_t i = 0; i < sent; ++i) {
    packet.Write_Float(points[i].x);
    packet.Write_Float(points[i].y);
  }
  order.Send_To_Owners_Client(packet);
}

void Task_Move::Send_To_Client(const Server_Order &order) const {
  const Path_Sequencer *const sequencer = Sequencer();
  if (sequencer != nullptr && sequencer->Count_Destinations() > 0) {
    Send_Points(order, sequencer->Destinations().data(), static_cast<uint32_t>(sequencer->Count_Destinations()));
  } else {
    Send_Points(order, &destination, 1);
  }
}

void Task_Move::Save(Text_File_Writer &writer) const {
  const auto write_point = [&writer](const int32_t keyword, const Vec2<float> &point) {
    writer.Write_Indented_Keyword(keyword, NO_LINE_END);
    writer.Write_Float(point.x, NO_LINE_END);
    writer.Write_Float(point.y, LINE_END);
  };
  // The order's first task holds the points given before the start, which
  // a queued order must not lose.
  const Path_Sequencer *const sequencer = Sequencer();
  // The sequencer is shared by the order's tasks, so a waiting task further back writes its own
  // destination instead; otherwise the same points would be saved several times.
  const bool holdsRoute = State() == PROCESS_ACTIVE ||
                          (State() == PROCESS_NEW && Get_Order() != nullptr && !Get_Order()->Tasks().empty() &&
                           Get_Order()->Tasks().front().get() == this);
  if (holdsRoute && sequencer != nullptr && sequencer->Count_Destinations() > 0) {
    // One line for each point; Read_Keyword adds them to the sequencer again in the same order.
    for (const Vec2<float> &point : sequencer->Destinations()) {
      write_point(Order_Keywords::DESTINATION, point);
    }
  } else if (Is_Set(destination)) {
    write_point(Order_Keywords::DESTINATION, destination);
  }
  if (Is_Set(positionToFace)) {
    write_point(Order_Keywords::FACE_TOWARDS, positionToFace);
  }
  writer.Write_Indented_Keyword(Order_Keywords::FIRST_EXECUTION, NO_LINE_END);
  writer.Write_Int((flags & FIRST_EXECUTION) != 0 ? 1 : 0, LINE_END);
  writer.Write_Indented_Keyword(Order_Keywords::LAST_DESTINATION_VALID, NO_LINE_END);
  writer.Write_Int((flags & LAST_DESTINATION_VALID) != 0 ? 1 : 0, LINE_END);
  Task::Save(writer);
}

bool Task_Move::Read_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case Order_Keywords::DESTINATION: {
      Vec2<float> point = {0.0f, 0.0f};
      parser.Read_Float(point.x, CONSUME);
      parser.Read_Float(point.y, CONSUME);
      // A point no route can reach is dropped rather than walked towards.
      if (!std::isfinite(point.x) || !std::isfinite(point.y) || !Is_Set(point)) {
        return true;
      }
      Path_Sequencer *const sequencer = Ensure_Sequencer();
      // The first point read becomes the task's own destination and later ones only extend the
      // route. Without a sequencer each point replaces the one before, so the last one stays.
      if (sequencer == nullptr || sequencer->Count_Destinations() == 0) {
        destination = point;
      }
      if (sequencer != nullptr) {
        sequencer->Add_Destination(point);
      }
      return true;
    }
    case Order_Keywords::FACE_TOWARDS: {
      // Up to three numbers; z is the third, or the second when the third
      // is 0.
      float values[3] = {0.0f, 0.0f, 0.0f};
      int32_t count = 0;
      while (count < 3 && parser.Read_Float(values[count], CONSUME)) {
        ++count;
      }
      // Both "5 0 7" and "5 7" give (5, 7): in the second the third value was never read and is
      // still 0.
      const Vec2<float> point = {values[0], values[2] != 0.0f ? values[2] : values[1]};
      if (std::isfinite(point.x) && std::isfinite(point.y)) {
        positionToFace = point;
      }
      return true;
    }
    case Order_Keywords::FIRST_EXECUTION:
    case Order_Keywords::LAST_DESTINATION_VALID: {
      const uint32_t flag =
          parser.Get_Keyword() == Order_Keywords::FIRST_EXECUTION ? FIRST_EXECUTION : LAST_DESTINATION_VALID;
      int32_t value = 0;
      parser.Read_Int(value, CONSUME);
      Set_Flag(flag, value != 0);
      return true;
    }
    default:
      return Task::Read_Keyword(parser);
  }
}

void Task_Move::Resolve_References() {
  if (State() != PROCESS_ACTIVE) {
    return;
  }
  // An active task ran its opening sequences before it was saved, so they are marked as done and
  // do not run again after loading.
  Set_Start_Sequence_Executed(true);
  Set_Flag(FIRST_EXECUTION, false);
  Path_Sequencer *const sequencer = Ensure_Sequencer();
  if (sequencer == nullptr || sequencer->Count_Destinations() == 0) {
    Terminate();
    return;
  }
  Vec2<float> here = {0.0f, 0.0f};
  // The walk goes on from where the loaded performer stands, not from the start of the old way
  // out.
  if (Performer_Position(here)) {
    Set_Exit_Start(here);
  }
  // A walk that cannot go on would hold its order for ever.
  if (!Issue_Route()) {
    Terminate();
  }
}
