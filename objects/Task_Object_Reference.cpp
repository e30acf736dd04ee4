/*
 * Brings a performer to a target object, acts on the target once near enough, and goes after it
 * when it moves away. Start settles the target, tests the filters and calls Move_Towards_Target,
 * which fills the order's path sequencer for the inherited walk. Route_Result and
 * Movement_Completed record how the walk went, and Update then chooses between waiting, chasing
 * and Act. PROXIMITY_REACHED is the hinge: performers that can walk do not act until it is set,
 * and losing the target's nearness clears it. The target is held through a back reference, so that
 * its release also ends the task.
 */
#include "objects/Task_Object_Reference.h"

#include "clientserver/Server.h"
#include "clientserver/Server_Manifestation.h"
#include "clientserver/Server_Side_Object.h"
#include "clientserver/Server_Spatial.h"
#include "clientserver/Time_Manager.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Associate_Category_Registry.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Object_Creation_Blueprint.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Server_Building_Marker.h"
#include "objects/Server_Character.h"
#include "objects/Server_Item_Bearer.h"
#include "objects/Server_Physical_Object.h"
#include "orders/Formation_Performer.h"
#include "orders/Order_Keywords.h"
#include "orders/Order_Parameters.h"
#include "orders/Order_Performer.h"
#include "orders/Path_Sequencer.h"
#include "orders/Server_Movable.h"
#include "orders/Server_Order.h"
#include "orders/Walking_Group.h"
#include "terrain/Server_Landscape.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

bool Ref_Answers(Server_Side_Object &object, const int32_t interfaceId) {
  void *part = nullptr;
  return object.Query_Interface(interfaceId, &part);
}

Server_Movable *Ref_Movable_Of(Server_Side_Object *const object) {
  void *part = nullptr;
  if (object == nullptr || !object->Query_Interface(Server_Movable::SERVER_MOVABLE_ID, &part)) {
    return nullptr;
  }
  return static_cast<Server_Movable *>(part);
}

const Walking_Group *Ref_Group_Of(Server_Side_Object *const object) {
  return dynamic_cast<const Walking_Group *>(object);
}

Formation_Performer *Ref_Formation_Of(Server_Side_Object *const object) {
  return dynamic_cast<Formation_Performer *>(object);
}

// Following a route: an instructor and no path still being sought; a group
// without a movable moves while any member does.
bool Ref_Is_Moving(Server_Side_Object *const object) {
  const Server_Movable *const movable = Ref_Movable_Of(object);
  if (movable == nullptr) {
    const Walking_Group *const group = Ref_Group_Of(object);
    return group != nullptr && group->Is_Moving();
  }
  return movable->Instructor() != nullptr && !movable->Request_Pending();
}

Server_Physical_Object *Ref_Physical(Server_Side_Object *const object) {
  return object != nullptr && Ref_Answers(*object, Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID)
             ? dynamic_cast<Server_Physical_Object *>(object)
             : nullptr;
}

// Where the object stands on the ground: a body's position, else its
// movable's; false for an object that stands nowhere.
bool Ref_Position_Of(Server_Side_Object *const object, Vec2<float> &point) {
  if (const Server_Physical_Object *const body = Ref_Physical(object); body != nullptr) {
    point = {body->position.x, body->position.z};
    return true;
  }
  if (Server_Movable *const movable = Ref_Movable_Of(object);
      movable != nullptr && movable->Get_Position() != nullptr) {
    point = {movable->Get_Position()->x, movable->Get_Position()->z};
    return true;
  }
  void *part = nullptr;
  if (object != nullptr && object->Query_Interface(Server_Spatial::SERVER_SPATIAL_ID, &part)) {
    const Server_Spatial &place = *static_cast<Server_Spatial *>(part);
    point = {place.position.x, place.position.z};
    return true;
  }
  // The point is left as the caller set it, so callers that ignore the answer work with their own
  // starting value.
  return false;
}

const Manifestor_Blueprint *Ref_Blueprint_Of(Server_Side_Object *const object) {
  void *part = nullptr;
  return object != nullptr && object->Query_Interface(Server_Manifestation::SERVER_MANIFESTATION_ID, &part)
             ? static_cast<Server_Manifestation *>(part)->Blueprint()
             : nullptr;
}

uint32_t Ref_Now_Milliseconds() { return Time_Manager::Server_Clock().Current_Milliseconds(); }

float Ref_Squared(const float value) { return value * value; }

// Distances are compared squared, which saves the root; whatever they are compared with must be
// squared as well.
float Ref_Squared_Distance(const Vec2<float> &a, const Vec2<float> &b) {
  return Ref_Squared(a.x - b.x) + Ref_Squared(a.y - b.y);
}

// Exact on purpose: a point that was merely copied compares equal, and the smallest shift makes it
// differ.
bool Ref_Same_Point(const Vec2<float> &a, const Vec2<float> &b) { return a.x == b.x && a.y == b.y; }

}  // namespace

Task_Object_Reference::Task_Object_Reference(const Task_Blueprint *const blueprint, const uint8_t id)
    : Task_Move(blueprint, id) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  if (gameSet != nullptr) {
    // Set_Target refuses any object while the reason is negative, so the reason has to be known
    // before the first target is set. The longer constructor gets this by delegating to this one
    // first.
    reason = gameSet->Get_Task_Category_Reason_Id(blueprint == nullptr ? 0 : blueprint->Get_Category());
  }
}

Task_Object_Reference::Task_Object_Reference(const Task_Blueprint *const blueprint, const uint8_t id,
                                             Server_Side_Object *const performer, Server_Side_Object *const newTarget)
    : Task_Object_Reference(blueprint, id) {
  sideOnlyPerformer = performer;
  Set_Target(newTarget);
}

Task_Object_Reference::~Task_Object_Reference() { Set_Target(nullptr); }

Server_Side_Object *Task_Object_Reference::Performer() const {
  // A performer given at construction takes precedence here, while the walking and acting code
  // below asks Get_Performer directly.
  return sideOnlyPerformer != nullptr ? sideOnlyPerformer : Get_Performer();
}

void Task_Object_Reference::Set_Target(Server_Side_Object *const object) {
  // The old back reference is given up with the same reason it was added under, before the new one
  // is taken, so the task holds one at most. This also holds when the same object is set again.
  if (target != nullptr) {
    target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
    target = nullptr;
  }
  // An attached path led to the former target and says nothing about the new one.
  Set_Reference_Flag(TARGET_PATH_ATTACHED, false);
  if (object == nullptr || reason < 0) {
    return;
  }
  target = object;
  target->Add_Back_Reference(this, reason, __LINE__, __FILE__);
}

bool Task_Object_Reference::Release_Safe_Reference(Safe_Reference_Target *const released,
                                                   const int32_t releasedReason) {
  // Answers only for the target it holds and the reason it registered; anything else is reported
  // as unknown and changes nothing.
  if (target == nullptr || released != static_cast<Safe_Reference_Target *>(target) || releasedReason != reason) {
    return Report_Unknown_Safe_Reference(releasedReason);
  }
  // Dropped before the termination, so that the steps of ending the task no longer find the
  // departing object as their target.
  Set_Target(nullptr);
  Terminate();
  return true;
}

Server_Physical_Object *Task_Object_Reference::Physical_Performer() const { return Ref_Physical(Get_Performer()); }

Server_Movable *Task_Object_Reference::Performer_Movable() const { return Ref_Movable_Of(Get_Performer()); }

bool Task_Object_Reference::Performer_Moving() const { return Ref_Is_Moving(Get_Performer()); }

bool Task_Object_Reference::Target_Moving() const { return Ref_Is_Moving(target); }

bool Task_Object_Reference::Waits_For_Blocked_Target() const {
  // A target that can move, by itself or through its members, may come within reach later, so such
  // a task can wait where it would otherwise end.
  return Blueprint() != nullptr && Blueprint()->Has_Flag(Task_Blueprint::REEVALUATE_IF_MOVABLE_TARGET_BLOCKED) &&
         (Ref_Movable_Of(target) != nullptr || Ref_Group_Of(target) != nullptr);
}

Server_Side_Object *Task_Object_Reference::Context() const {
  Server_Side_Object *const performer = Get_Performer();
  const Formation_Performer *const formation = Ref_Formation_Of(performer);
  // Equations and searches for a formation are worked out on its first member. This is null for a
  // formation without members, which callers have to allow for.
  return formation != nullptr ? formation->Get_First_Member() : performer;
}

bool Task_Object_Reference::Performer_Is_Formation() const { return Ref_Formation_Of(Get_Performer()) != nullptr; }

bool Task_Object_Reference::Is_Type(const int32_t classType) const {
  return Blueprint() != nullptr && Blueprint()->Get_Class_Type() == classType;
}

bool Task_Object_Reference::Has_Category_Path() const {
  return Blueprint() != nullptr && Blueprint()->Has_Flag(Task_Blueprint::USES_ATTACHMENT_PATH);
}

bool Task_Object_Reference::Follows() const {
  // The order's own blueprint is tested for null first; otherwise an order without one would match
  // when no "Follow" blueprint is registered.
  return Get_Order() != nullptr && Get_Order()->Blueprint() != nullptr &&
         Get_Order()->Blueprint() == Order_Blueprint::Registry.Find_By_Name("Follow");
}

Server_Side_Object *Task_Object_Reference::Reevaluate_Target() {
  Server_Side_Object *const context = Context();
  if (Blueprint() == nullptr || context == nullptr) {
    return nullptr;
  }
  Server_Side_Object *found = Blueprint()->Find_Target_Server(*context);
  // Set even when nothing was found, so that an outdated target does not stay behind after a
  // failed search.
  Set_Target(found);
  if (found != nullptr && found->Is_Terminated() &&
      Blueprint()->Has_Flag(Task_Blueprint::REJECT_TARGET_IF_IT_IS_TERMINATED)) {
    Set_Target(nullptr);
    Terminate();
    return nullptr;
  }
  // Finding nothing can end the whole order and not just this task, where the blueprint asks for
  // it.
  if (found == nullptr && Blueprint()->Has_Flag(Task_Blueprint::TERMINATE_ENTIRE_ORDER_IF_NO_TARGET) &&
      Get_Order() != nullptr) {
    Get_Order()->Terminate();
  }
  // Returns what is really held, which is null if Set_Target refused the object found.
  return target;
}

void Task_Object_Reference::Evaluate_Proximity() {
  // A negative proximity means no limit: In_Proximity then answers yes at any distance. An
  // equation without a finite result ends up the same way.
  float value = -1.0f;
  Server_Side_Object *const context = Context();
  if (Blueprint() == nullptr || context == nullptr || !Blueprint()->Get_Proximity_Value(*context, value) ||
      !std::isfinite(value)) {
    value = -1.0f;
  }
  proximity = value;
}

bool Task_Object_Reference::In_Proximity(const bool skipWhenAttached, const bool honourAttachment,
                                         const bool useTargetSize, Vec2<float> *const performerPoint,
                                         Vec2<float> *const targetPoint) const {
  Server_Side_Object *const performer = Get_Performer();
  if (performer != nullptr && performer == target) {
    return true;
  }
  // A performer bound to a path into the target must walk that path to its end, so being close as
  // the crow flies does not count and the answer is no. Attacks are exempt, and callers can switch
  // the rule off through either of the first two arguments.
  const bool skipTest = Blueprint() != nullptr && Blueprint()->Get_Class_Type() != ORDER_CLASS_ATTACK &&
                        Has_Category_Path() && !skipWhenAttached && honourAttachment &&
                        (referenceFlags & TARGET_PATH_ATTACHED) != 0;
  Vec2<float> from = {0.0f, 0.0f};
  Ref_Position_Of(performer, from);
  // A formation is near once the edge of its layout is.
  const Formation_Performer *const formation = Ref_Formation_Of(performer);
  const float performerRadius = formation != nullptr ? formation->Performer_Radius() : 0.0f;
  Vec2<float> to = {0.0f, 0.0f};
  float targetRadius = 0.0f;
  Ref_Position_Of(target, to);
  if (const Server_Physical_Object *const body = Ref_Physical(target); body != nullptr) {
    if (useTargetSize) {
      Vec2<float> corner = {0.0f, 0.0f};
      Vec2<float> size = {0.0f, 0.0f};
      body->Model().Footprint_At(Ref_Now_Milliseconds(), corner, size);
      // The mean of the two half extents: a footprint of 4 by 6 gives (4 + 6) / 4 = 2.5.
      targetRadius = (size.x + size.y) / 4.0f;
    }
  }
  // Both points are filled in before the early answers below, since some callers want the points
  // and ignore the result. A performer that is its own target has already returned above with them
  // untouched.
  if (performerPoint != nullptr) {
    *performerPoint = from;
  }
  if (targetPoint != nullptr) {
    *targetPoint = to;
  }
  if (skipTest) {
    return false;
  }
  if (proximity < 0.0f) {
    return true;
  }
  // With a target radius of 2.5, a proximity of 3 and no formation the reach is 5.5, so the
  // squared distance may be at most 30.25. A distance exactly at the limit still counts as near.
  return Ref_Squared_Distance(from, to) <= Ref_Squared(targetRadius + proximity + performerRadius);
}

Vec2<float> Task_Object_Reference::Follow_Offset(const Vec2<float> &point) const {
  auto *const performer = dynamic_cast<Server_Item_Bearer *>(Get_Performer());
  const Server_Physical_Object *const followed = Ref_Physical(target);
  const int16_t xItem = Item_Declaration_Registry::Find_Item_Index("Follow X Offset");
  const int16_t yItem = Item_Declaration_Registry::Find_Item_Index("Follow Y Offset");
  // Without a performer that bears items or a body to follow, the point is returned as it came.
  if (performer == nullptr || followed == nullptr) {
    return point;
  }
  const float x = xItem >= 0 ? performer->Get_Item(xItem) : 0.0f;
  const float y = yItem >= 0 ? performer->Get_Item(yItem) : 0.0f;
  // The offset turns with the followed body. At a heading of a quarter turn the angle is 0 and d
  // is (1, 0), so offsets x = 2 and y = 3 move the point (10, 10) to (7, 8): y falls back against
  // d, and x goes sideways.
  const float angle = followed->heading - static_cast<float>(M_PI / 2.0);
  const Vec2<float> d = {std::cos(angle), std::sin(angle)};
  Vec2<float> result = {point.x + x * d.y - y * d.x, point.y - x * d.x - y * d.y};
  if (const Server_Landscape *const landscape = Server_Landscape::Current(); landscape != nullptr) {
    const float maxX = static_cast<float>(landscape->Columns()) * Landscape_Tile_Grid::TILE_SIZE;
    const float maxZ = static_cast<float>(landscape->Rows()) * Landscape_Tile_Grid::TILE_SIZE;
    const auto clamp = [](const float value, const float most) {
      // Values at or past the far edge land one unit inside it: with an edge at 100, 120 becomes
      // 99 and -5 becomes 0.
      return value < 0.0f ? 0.0f : value >= most ? most - 1.0f : value;
    };
    result = {clamp(result.x, maxX), clamp(result.y, maxZ)};
  }
  return result;
}

bool Task_Object_Reference::Move_Towards_Target(const bool checkAttachment) {
  // Taken as valid until the movable's answer says that the route ends somewhere else.
  Set_Flag(LAST_DESTINATION_VALID, true);
  // Triggers belong to the work at the target; Act creates them again after the next arrival.
  Disarm_Triggers();
  Server_Side_Object *const performer = Get_Performer();
  if (performer == nullptr) {
    return false;
  }
  // A performer working on itself has nowhere to go and counts as arrived.
  if (performer == target) {
    Set_Reference_Flag(PROXIMITY_REACHED, true);
    return true;
  }
  Vec2<float> targetPoint = {0.0f, 0.0f};
  // Measured without the target's size and without the attached path rule. The call also supplies
  // the target's position, which the route below needs.
  const bool near = In_Proximity(false, false, false, nullptr, &targetPoint);
  Server_Physical_Object *const body = Physical_Performer();
  const bool character = Ref_Answers(*performer, Server_Side_Object::SERVER_CHARACTER_ID);
  Server_Physical_Object *const parent = body != nullptr ? body->Attachment_Parent() : nullptr;
  auto *const resident = character ? dynamic_cast<Server_Character *>(performer) : nullptr;
  // The building a character is recorded as being in comes first; being attached to a building is
  // the second sign.
  Server_Physical_Object *const building =
      resident != nullptr && resident->Containing_Building() != nullptr ? resident->Containing_Building()
      : parent != nullptr && Ref_Answers(*parent, Server_Side_Object::SERVER_BUILDING_ID) ? parent
                                                                                          : nullptr;
  // Standing inside the target itself is no reason to leave. Inside any other building the arrival
  // test below is skipped, so the performer walks out first however near the target is.
  const bool insideBuilding = building != nullptr && building != target;
  if (!insideBuilding) {
    bool there = false;
    if (checkAttachment && body != nullptr && Has_Category_Path() && parent != nullptr) {
      const int32_t category = Blueprint()->Get_Attachment_Path_Category();
      // A performer attached to the target has arrived if it is on the wanted path, where category
      // 0 accepts any. For a target that can move it must be near as well.
      there = parent == target && (category == 0 || category == body->Attachment_Tag()) &&
              (Ref_Movable_Of(target) == nullptr || near);
    } else if (checkAttachment) {
      there = near;
    } else {
      // Without the attachment check, a task that uses an attachment path never counts as arrived
      // and always sets off along it.
      there = near && !Has_Category_Path();
    }
    if (there) {
      Set_Reference_Flag(PROXIMITY_REACHED, true);
      return true;
    }
  }
  Path_Sequencer *const sequencer = Ensure_Sequencer();
  if (sequencer == nullptr) {
    return false;
  }
  Vec2<float> here = {0.0f, 0.0f};
  // Exit points gathered earlier are kept; they already say where the route starts.
  if (sequencer->Exit_Points_Empty() && character && body != nullptr) {
    if (insideBuilding) {
      // The ways out are tried in turn: the spawn path, the entry path, and at last the
      // character's own position, so that the route has a start in any case.
      sequencer->Set_Exit_Path(ATTACHMENT_SPAWN, *building);
      if (sequencer->Exit_Points_Empty()) {
        sequencer->Set_Exit_Path(ATTACHMENT_ENTRY_EXIT, *building);
      }
      if (sequencer->Exit_Points_Empty()) {
        sequencer->Add_Exit_Point({body->position.x, body->position.z});
      }
      // Start_Walking calls Leave_Building only while there are no exit points. There are some
      // now, so the character has to be detached and marked as outside here.
      Detach_Performer();
      if (resident != nullptr) {
        resident->Set_Containing_Building(nullptr);
      }
    } else {
      sequencer->Add_Exit_Point({body->position.x, body->position.z});
    }
  } else if (sequencer->Exit_Points_Empty() && Ref_Position_Of(performer, here)) {
    sequencer->Add_Exit_Point(here);
  }
  // The route is planned for where the target is now; points of an earlier approach would be
  // walked through first.
  sequencer->Clear_Destinations();
  sequencer->Clear_Target_Path();
  Server_Physical_Object *const targetBody = Ref_Physical(target);
  if (Has_Category_Path() && body != nullptr && targetBody != nullptr) {
    // The flag records whether a path into the target was really found, on which In_Proximity and
    // Update later rely.
    Set_Reference_Flag(
        TARGET_PATH_ATTACHED,
        sequencer->Set_Target_Path(*body, Blueprint()->Get_Attachment_Path_Category(), *targetBody, targetPoint));
  }
  if (sequencer->Target_Path_Empty()) {
    // Following keeps to the offset beside the target, except for a building, which is approached
    // at its own position.
    if (target != nullptr && !Ref_Answers(*target, Server_Side_Object::SERVER_BUILDING_ID) && Follows()) {
      targetPoint = Follow_Offset(targetPoint);
    }
    // The destinations were cleared above, so one can be here only if Set_Target_Path added it,
    // and that one is kept.
    if (sequencer->Count_Destinations() == 0) {
      sequencer->Add_Destination(targetPoint);
    }
  }
  // The walk can fail or finish inside this call. The true returned below means that the approach
  // was dealt with, not that the task still runs, so Start and Update ask Is_Finished afterwards.
  Start_Walking();
  return true;
}

void Task_Object_Reference::Detach_Performer() {
  Server_Physical_Object *const body = Physical_Performer();
  // Only characters are taken off an attachment; other bodies that have a parent keep it.
  if (body == nullptr || body->Attachment_Parent() == nullptr ||
      !Ref_Answers(*body, Server_Side_Object::SERVER_CHARACTER_ID)) {
    return;
  }
  std::vector<Vec2<float>> wayOff;
  body->Attachment_Parent()->Detach_Child(body, body->Attachment_Tag(), wayOff, {body->position.x, body->position.z});
  // Cleared last, as the call above still needs the parent to detach from.
  body->Set_Attachment_Parent(nullptr);
}

bool Task_Object_Reference::Initialise(const Order_Parameters &parameters) {
  // Goes past Task_Move's version, so a destination in the parameters is not added to the route;
  // the target supplies it.
  if (!Task::Initialise(parameters)) {
    return false;
  }
  // An object given directly comes before one given by id. A terminated one is not taken, which
  // leaves the target empty for Start to search for.
  Server_Side_Object *given = parameters.serverObject;
  if (given == nullptr && parameters.objectId >= 0 && Server::Instance() != nullptr) {
    given = Server::Instance()->Find_Object(parameters.objectId);
  }
  if (given != nullptr && !given->Is_Terminated()) {
    Set_Target(given);
  }
  // A formation that has lost every member has nobody to do the work.
  if (const Formation_Performer *const formation = Ref_Formation_Of(Get_Performer());
      formation != nullptr && formation->Get_First_Member() == nullptr) {
    Complete();
    return false;
  }
  // Evaluated here and then kept, so later changes in the equation's inputs do not alter the reach
  // of this task.
  Evaluate_Proximity();
  return true;
}

bool Task_Object_Reference::Filters_Hold() const {
  Server_Side_Object *const context = Context();
  if (Blueprint() == nullptr || context == nullptr) {
    return true;
  }
  for (const Equation_Blueprint *const condition : Blueprint()->Get_Filter_Conditions()) {
    // Every condition must be above zero. The negated test also refuses a result that is not a
    // number.
    if (!(condition->Evaluate_Server(*context) > 0.0f)) {
      return false;
    }
  }
  return true;
}

bool Task_Object_Reference::Build_On_Site_Foundation() {
  void *part = nullptr;
  // True also means that there was nothing to raise: no build task, or a target that is not a
  // building marker.
  if (target == nullptr || Blueprint() == nullptr || Blueprint()->Get_Class_Type() != ORDER_CLASS_BUILD ||
      !target->Query_Interface(Server_Building_Marker::SERVER_BUILDING_MARKER_ID, &part)) {
    return true;
  }
  Server_Side_Object *const foundation = static_cast<Server_Building_Marker *>(part)->Raise_Foundation();
  if (foundation == nullptr) {
    std::fprintf(stderr, "warning: building site %d has no room for its foundation; its builder stops\n",
                 target->Network_Id());
    return false;
  }
  // From here on the builder works on the foundation, and the back reference moves over to it from
  // the marker.
  Set_Target(foundation);
  return true;
}

bool Task_Object_Reference::Target_Built_Up() const {
  // The blueprint noted at the start is compared with the present one; a difference means that the
  // foundation has become its building. Tasks that do not build note none and never get a yes.
  return buildingFrom != nullptr && Ref_Blueprint_Of(target) != buildingFrom;
}

bool Task_Object_Reference::Start() {
  if (!Task::Start()) {
    return false;
  }
  if (Blueprint() != nullptr && Blueprint()->Has_Flag(Task_Blueprint::USE_PREVIOUS_TASK_TARGET)) {
    Set_Target(Get_Previous_Task_Target());
  }
  const bool cycled = Get_Order() != nullptr && (Get_Order()->Flags() & Order::FLAG_CYCLED) != 0;
  // A usable target is kept unless the order has cycled and the blueprint wants a new one for each
  // cycle.
  if (target == nullptr || target->Is_Terminated() ||
      (cycled && Blueprint() != nullptr && Blueprint()->Has_Flag(Task_Blueprint::IDENTIFY_TARGET_EACH_CYCLE))) {
    Reevaluate_Target();
    // The search can end the task itself, by rejecting a terminated target or by ending the order.
    if (Is_Finished()) {
      return false;
    }
  }
  // The filters are tested first, so that a builder turned away by them raises no foundation.
  if (!Filters_Hold() || !Build_On_Site_Foundation()) {
    Terminate();
    return false;
  }
  // Noted after the foundation step, which may have changed the target; noted earlier, it would be
  // the marker's blueprint and the task would at once seem finished.
  buildingFrom = Is_Type(ORDER_CLASS_BUILD) ? Ref_Blueprint_Of(target) : nullptr;
  if (!Start_Sequence_Executed()) {
    Run(Task_Sequence::START);
    Set_Start_Sequence_Executed(true);
    if (State() != PROCESS_ACTIVE) {
      return false;
    }
    if ((Flags() & FIRST_EXECUTION) != 0) {
      // Cleared before the walk begins, since Start_Walking would otherwise run the same sequence
      // again.
      Set_Flag(FIRST_EXECUTION, false);
      Run(Task_Sequence::FIRST_CYCLIC_TASK);
      if (State() != PROCESS_ACTIVE) {
        return false;
      }
    }
  }
  // Every start is a fresh approach, so nearness and a pending departure from an earlier round are
  // forgotten.
  Set_Reference_Flag(PROXIMITY_REACHED, false);
  Set_Reference_Flag(LEAVE_AFTER_ANIMATION, false);
  Vec2<float> targetPoint = {0.0f, 0.0f};
  // A performer that cannot walk skips the approach; Update lets it act from where it stands.
  if ((Performer_Movable() != nullptr || Group_Performer() != nullptr) && Ref_Position_Of(target, targetPoint)) {
    Move_Towards_Target(true);
  }
  // The walk may have ended at once, and the task with it; one still
  // running but no longer active begins again.
  if (!Is_Finished() && State() != PROCESS_ACTIVE) {
    Task::Start();
  }
  return !Is_Finished();
}

bool Task_Object_Reference::Update() {
  if (Is_Finished()) {
    return false;
  }
  if (target == nullptr) {
    Terminate();
    return false;
  }
  // A terminated target ends the task only where the blueprint rejects such targets, while a
  // disabled one does so regardless. The target is let go before the termination.
  if ((target->Is_Terminated() && Blueprint() != nullptr &&
       Blueprint()->Has_Flag(Task_Blueprint::REJECT_TARGET_IF_IT_IS_TERMINATED)) ||
      target->Disable_Count() > 0) {
    Set_Target(nullptr);
    Terminate();
    return false;
  }
  // The stroke that finished a foundation ends that builder's task; the
  // others working on it stop with it.
  if (Target_Built_Up()) {
    Terminate();
    return false;
  }
  Server_Side_Object *const performer = Get_Performer();
  // A formation being made walks nowhere: the task lasts until every
  // member stands in its slot.
  if (const Formation_Performer *const formation = Ref_Formation_Of(performer);
      formation != nullptr && Is_Type(ORDER_CLASS_FORMATION_CREATE)) {
    if (!formation->All_Members_In()) {
      return true;
    }
    Terminate();
    return false;
  }
  Vec2<float> targetPoint = {0.0f, 0.0f};
  // True at first for any performer with its own movable and a target other than itself that
  // stands somewhere; the branches below take it back where there is nothing to chase.
  bool chase = Performer_Movable() != nullptr && Ref_Position_Of(target, targetPoint) && performer != target;
  if (chase) {
    if (Performer_Moving()) {
      if (In_Proximity(false, true, true, nullptr, nullptr)) {
        // When a move to a better place has been created instead, the update ends here without
        // stopping the walk or noting an arrival.
        if (Move_To_Valid_Position_Towards_Target()) {
          return false;
        }
        Stop_Moving();
        Set_Reference_Flag(PROXIMITY_REACHED, true);
        chase = false;
      } else {
        const Path_Sequencer *const sequencer = Sequencer();
        // The route is corrected only if it leads to the target itself, the target is moving and
        // no attached path is being walked, as such a path has a fixed course.
        if ((Flags() & LAST_DESTINATION_VALID) != 0 && Target_Moving() &&
            !((referenceFlags & TARGET_PATH_ATTACHED) != 0 && Has_Category_Path()) && sequencer != nullptr &&
            (!sequencer->Exit_Points_Empty() || sequencer->Count_Destinations() > 0)) {
          Vec2<float> from = {0.0f, 0.0f};
          Vec2<float> to = {0.0f, 0.0f};
          // Called for the two positions alone; whether they are near was settled above.
          In_Proximity(true, false, false, &from, &to);
          if (Follows()) {
            to = Follow_Offset(to);
          }
          const Vec2<float> *const routeEnd = sequencer->Last_Route_Point();
          // The further the performer still has to go, the more the target may stray before the
          // route is replaced. At 10 units from the route's end the limit is 100 / 2 = 50, so a
          // shift of 7 (49) is let pass and one of 8 (64) brings a new route.
          if (routeEnd != nullptr && !Ref_Same_Point(*routeEnd, to) &&
              Ref_Squared_Distance(from, *routeEnd) / 2.0f < Ref_Squared_Distance(*routeEnd, to)) {
            Stop_Moving();
            Move_Towards_Target(true);
          }
        }
        return !Is_Finished();
      }
    } else {
      const Server_Movable *const movable = Performer_Movable();
      // The path is still being sought, so the performer stands still without having arrived; the
      // movable's answer decides what comes next.
      if (movable->Request_Pending()) {
        return !Is_Finished();
      }
      if ((referenceFlags & PROXIMITY_REACHED) != 0) {
        // After an arrival the chase is taken up again only when the target is on the move.
        chase = Target_Moving();
      } else if ((referenceFlags & TARGET_PATH_ATTACHED) != 0 && Has_Category_Path()) {
        chase = false;
      }
    }
  }
  // A formation's attack is its members' to fight: the formation only
  // brings them there.
  const bool formationAttack = Performer_Is_Formation() && Is_Type(ORDER_CLASS_ATTACK);
  if (chase && (referenceFlags & LEAVE_AFTER_ANIMATION) == 0 && !formationAttack &&
      (Target_Moving() || Ref_Group_Of(target) != nullptr) && !In_Proximity(false, true, true, nullptr, nullptr)) {
    // Three cases out of reach: a performer that never arrived simply approaches, one that arrived
    // but has not begun to act gives up its place at once, and one in the middle of acting is
    // marked to leave when its animation is done.
    if ((referenceFlags & PROXIMITY_REACHED) == 0) {
      Move_Towards_Target(true);
      return !Is_Finished();
    }
    if (!Triggers_Started()) {
      return Proximity_Dissatisfied();
    }
    Set_Reference_Flag(LEAVE_AFTER_ANIMATION, true);
  }
  if (formationAttack) {
    // The members do the fighting, so the formation's task stays alive without reaching Act.
    return !Is_Finished();
  }
  // An army arrives when its place, the mean of its members', comes near
  // enough, or when its members have all stopped (Movement_Completed).
  if (Group_Performer() != nullptr && performer != target && (referenceFlags & PROXIMITY_REACHED) == 0 &&
      In_Proximity(false, true, true, nullptr, nullptr)) {
    // Stopping the members here makes the arrival the army's as a whole, so Act can begin in this
    // same update.
    Stop_Moving();
    Set_Reference_Flag(PROXIMITY_REACHED, true);
  }
  // Acting waits for the arrival: a performer still on its way, or one
  // that could not get near, does not work on the target.
  if ((Performer_Movable() != nullptr || Group_Performer() != nullptr) && performer != target &&
      (referenceFlags & PROXIMITY_REACHED) == 0) {
    return !Is_Finished();
  }
  Act();
  return !Is_Finished();
}

void Task_Object_Reference::Act() {
  Server_Side_Object *const performer = Get_Performer();
  Server_Physical_Object *const body = Physical_Performer();
  const uint32_t now = Ref_Now_Milliseconds();
  // The first call after an arrival only sets the work up: facing, sequence, animation, triggers.
  // The triggers are fired from the next update on.
  if (!Triggers_Started()) {
    if (performer != target) {
      Face_Target();
    }
    Run(Task_Sequence::PROXIMITY_SATISFIED);
    // The sequence may have ended or suspended the task, which must then not start an animation or
    // create triggers.
    if (State() != PROCESS_ACTIVE) {
      return;
    }
    if (body != nullptr && Blueprint() != nullptr) {
      Blueprint()->Play_Animation(*body);
    }
    Create_Runtime_Triggers();
    return;
  }
  if (Target_Moving() && performer != target) {
    Face_Target();
  }
  if (body != nullptr && Blueprint() != nullptr) {
    Blueprint()->Synch_Animation_To_Fraction(*body);
  }
  // A performer without a body has no animation to wait for and counts as done.
  const bool animationDone = body == nullptr || body->Model().Animation_Done_By(now);
  // The target has moved out of reach during the action. The triggers go on firing until the
  // animation is over, and only then does the performer set off after it.
  if ((referenceFlags & LEAVE_AFTER_ANIMATION) != 0) {
    if (animationDone) {
      Set_Reference_Flag(LEAVE_AFTER_ANIMATION, false);
      Proximity_Dissatisfied();
      return;
    }
    Fire_Triggers();
    return;
  }
  // An order that is to finish after this task lets the running animation end first; until then
  // the triggers fire as usual.
  if (Get_Order() != nullptr && (Get_Order()->Flags() & Order::FLAG_FINISH_AFTER_CURRENT_TASK) != 0 && animationDone) {
    Terminate();
    return;
  }
  Fire_Triggers();
}

void Task_Object_Reference::Face_Target() {
  Server_Side_Object *const performer = Get_Performer();
  const Server_Physical_Object *const body = Physical_Performer();
  Vec2<float> point = {0.0f, 0.0f};
  // Needs a body, a target that stands somewhere and a blueprint that wants the turn; in all other
  // cases the performer keeps its heading.
  if (performer == nullptr || body == nullptr || !Ref_Position_Of(target, point) ||
      body->Physical_Blueprint() == nullptr || !body->Physical_Blueprint()->Get_Faces_Target_After_Movement()) {
    return;
  }
  performer->Face_Towards_Position(point, this);
}

bool Task_Object_Reference::Proximity_Dissatisfied() {
  Run(Task_Sequence::PROXIMITY_DISSATISFIED);
  Set_Reference_Flag(PROXIMITY_REACHED, false);
  if (State() != PROCESS_ACTIVE) {
    return false;
  }
  // If the last route led to the target, walking there again makes sense. If it ended short, the
  // path counts as blocked, and the task stays alive only for a target with a movable of its own.
  if ((Flags() & LAST_DESTINATION_VALID) != 0) {
    Move_Towards_Target(true);
    return true;
  }
  Run(Task_Sequence::PATH_BLOCKED);
  if (State() != PROCESS_ACTIVE) {
    return false;
  }
  if (Ref_Movable_Of(target) != nullptr) {
    return true;
  }
  Terminate();
  return false;
}

bool Task_Object_Reference::Move_To_Valid_Position_Towards_Target() {
  Server_Side_Object *const performer = Get_Performer();
  Server_Physical_Object *const body = Physical_Performer();
  Server_Movable *const movable = Performer_Movable();
  const Server_Physical_Object *const targetBody = Ref_Physical(target);
  // Meant for characters that are not under a formation and whose reach is long for their size:
  // with a radius of 0.5 the proximity has to be above 4. For the rest, Update stops the performer
  // where it is.
  if (performer == nullptr || body == nullptr || movable == nullptr || targetBody == nullptr ||
      !Ref_Answers(*performer, Server_Side_Object::SERVER_CHARACTER_ID) ||
      (performer->Controller() != nullptr &&
       Ref_Answers(*performer->Controller(), Server_Side_Object::SERVER_FORMATION_ID)) ||
      !(proximity > 8.0f * movable->Get_Radius())) {
    return false;
  }
  const Vec2<float> here = {body->position.x, body->position.z};
  Vec2<float> found = here;
  movable->Claim_Destination(here);
  const bool hasPoint =
      movable->Nearest_Valid_Position_Towards(here, {targetBody->position.x, targetBody->position.z}, found);
  movable->Claim_Destination(here);
  // Finding the present place again means that there is no better one, so no move is created.
  if (!hasPoint || Ref_Same_Point(found, here)) {
    return false;
  }
  Object_Creation_Blueprint *const step =
      Object_Creation_Blueprint::Registry.Find_By_Name("Move to Nearest Valid Position Towards Target");
  // Without this blueprint in the registry there is nothing to create, and the performer halts
  // where it is.
  if (step == nullptr) {
    return false;
  }
  step->Create_Objects(*performer);
  return true;
}

bool Task_Object_Reference::Attack_Wall_Instead() {
  Server_Side_Object *const performer = Get_Performer();
  const Server_Movable *const movable = Performer_Movable();
  if (performer == nullptr || movable == nullptr) {
    return false;
  }
  // The search that failed to reach the target noted the nearest foreign
  // building in its way.
  const std::vector<Server_Side_Object *> blocking = movable->Blocking_Objects();
  // Only the first blocking object is looked at; if that is not a building, there is no wall to
  // attack.
  if (blocking.empty() || !Ref_Answers(*blocking.front(), Server_Side_Object::SERVER_BUILDING_ID)) {
    return false;
  }
  Server_Side_Object *const wall = blocking.front();
  const int32_t attackTarget = Associate_Category_Registry::Names().Find("Attack Target", true);
  const int32_t attackWallTarget = Game_Set::Game_Events.Find("Attack Wall Target", true);
  // A negative id means that the name is not known, and that step is left out. Earlier associates
  // are cleared first, so that the wall is the one attack target.
  if (attackTarget >= 0) {
    performer->Clear_Associates_And_Tell(attackTarget);
    performer->Register_Associate(attackTarget, wall);
  }
  if (attackWallTarget >= 0) {
    performer->Raise_Event(attackWallTarget, nullptr);
  }
  // True tells Movement_Completed that the attack goes on against the wall, so the order is not
  // terminated.
  return true;
}

void Task_Object_Reference::Route_Result(const int32_t code, const Vec2<float> *const endPoint) {
  const bool walking = code == Server_Movable::ROUTE_NO_PATH || code == Server_Movable::ROUTE_FOUND ||
                       code == Server_Movable::ROUTE_WALKED_DIRECTLY;
  // One member of a group without a way does not stop the others.
  if (!walking && Group_Still_Walking()) {
    return;
  }
  if (walking && Sequencer() != nullptr) {
    // The base class updates the sequencer and the validity flag and runs the movement-started
    // sequence.
    Task_Move::Route_Result(code, endPoint);
  } else if (In_Proximity(true, false, true, nullptr, nullptr)) {
    // No walk, yet near enough: the work starts where the performer stands.
    Set_Flag(LAST_DESTINATION_VALID, false);
    // The validity flag was cleared first, so if the target later leaves, Proximity_Dissatisfied
    // treats the way as blocked and does not walk again.
    Set_Reference_Flag(PROXIMITY_REACHED, true);
  } else if (Waits_For_Blocked_Target()) {
    // The task stays active without a route and without being near, so a later update can approach
    // once the target moves.
    return;
  } else {
    Terminate();
  }
  // A route that leads to the target keeps the performer's attachment. One that ends short, or a
  // task that is over, gives it up.
  if ((Flags() & LAST_DESTINATION_VALID) == 0 || Is_Finished()) {
    Detach_Performer();
  }
}

void Task_Object_Reference::Movement_Completed(Server_Movable *, const float) {
  // Unlike in Task_Move, arriving does not terminate this task, as the work begins only now. For a
  // group this goes on once no member walks any longer.
  if (State() != PROCESS_ACTIVE || Group_Still_Walking()) {
    return;
  }
  if ((Flags() & LAST_DESTINATION_VALID) != 0) {
    Set_Reference_Flag(PROXIMITY_REACHED, true);
    // Walking in by the door puts the character inside.
    auto *const resident = dynamic_cast<Server_Character *>(Get_Performer());
    if (resident != nullptr && Blueprint() != nullptr &&
        Blueprint()->Get_Attachment_Path_Category() == ATTACHMENT_ENTRY_EXIT) {
      // A target that is not a building gives a null cast here and leaves the character recorded
      // as being in none.
      resident->Set_Containing_Building(dynamic_cast<Server_Building *>(target));
    }
  }
  Run(Task_Sequence::MOVEMENT_COMPLETED);
  // Read again after the sequence, which may have changed the state. Arriving where the route was
  // meant to lead, or ending near enough by measure, both let Update go on to Act.
  if (State() != PROCESS_ACTIVE || (Flags() & LAST_DESTINATION_VALID) != 0 ||
      In_Proximity(true, false, true, nullptr, nullptr)) {
    if (State() == PROCESS_ACTIVE) {
      Set_Reference_Flag(PROXIMITY_REACHED, true);
    }
    return;
  }
  if (Waits_For_Blocked_Target()) {
    // The route ended short of a target that can move, so a new one is tried from here.
    Move_Towards_Target(true);
    return;
  }
  // Out of reach for good: other tasks simply end, while an attack first turns on a building in
  // its way and ends the whole order if there is none.
  if (Blueprint() == nullptr || Blueprint()->Get_Class_Type() != ORDER_CLASS_ATTACK) {
    Terminate();
  } else if (!Attack_Wall_Instead() && Get_Order() != nullptr) {
    Get_Order()->Terminate();
  }
}

bool Task_Object_Reference::Suspend() {
  if (!Task_Move::Suspend()) {
    return false;
  }
  // Stop_Moving detaches only performers that have a movable; this covers a character without one.
  Detach_Performer();
  return true;
}

bool Task_Object_Reference::Resume() {
  // Calls the base Task directly, because Task_Move's version would walk the old points again,
  // while the target may have moved in the meantime.
  if (!Task::Resume() || State() != PROCESS_ACTIVE) {
    return false;
  }
  // Active again: the start goes through as a fresh approach.
  Set_State(PROCESS_SUSPENDED);
  return Start();
}

bool Task_Object_Reference::Cancel() {
  // Cancelling goes through Terminate, so a cancelled task ends as a terminated one. Terminate
  // keeps the target, which is why it is let go separately afterwards.
  if (!Terminate()) {
    return false;
  }
  Set_Target(nullptr);
  return true;
}

bool Task_Object_Reference::Terminate() {
  // False for a task that has already finished, so the clearing up below happens once.
  if (!Task_Move::Terminate()) {
    return false;
  }
  Detach_Performer();
  if (Formation_Performer *const formation = Ref_Formation_Of(Get_Performer()); formation != nullptr) {
    formation->Re_Form_If_Flagged();
  }
  if (Server_Physical_Object *const body = Physical_Performer(); body != nullptr) {
    body->Reset_Animation(false);
  }
  return true;
}

void Task_Object_Reference::Save(Text_File_Writer &writer) const {
  // A build whose foundation became its building in the tick of the save
  // has nothing left to build: the load would take the building for the
  // foundation and build on it for ever. Saved without a target, it ends
  // on loading as it would have at its next update.
  const Server_Side_Object *const saved = Target_Built_Up() ? nullptr : target;
  writer.Write_Indented_Keyword(Order_Keywords::TARGET, NO_LINE_END);
  // An absent target is written as -1, and Resolve_References looks up no negative id.
  writer.Write_Int(saved != nullptr ? saved->Network_Id() : -1, LINE_END);
  writer.Write_Indented_Keyword(Order_Keywords::PROXIMITY, NO_LINE_END);
  writer.Write_Float(proximity, LINE_END);
  writer.Write_Indented_Keyword(Order_Keywords::PROXIMITY_SATISFIED, NO_LINE_END);
  writer.Write_Int((referenceFlags & PROXIMITY_REACHED) != 0 ? 1 : 0, LINE_END);
  Task_Move::Save(writer);
}

bool Task_Object_Reference::Read_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case Order_Keywords::TARGET:
      // Only the id is kept here; it is turned into an object in Resolve_References.
      return parser.Read_Int(savedTargetId, CONSUME);
    case Order_Keywords::PROXIMITY: {
      float value = -1.0f;
      parser.Read_Float(value, CONSUME);
      // A proximity no distance compares with reads as none.
      proximity = std::isfinite(value) ? value : -1.0f;
      return true;
    }
    case Order_Keywords::PROXIMITY_SATISFIED: {
      bool reached = false;
      const bool read = parser.Read_Bool(reached, CONSUME);
      Set_Reference_Flag(PROXIMITY_REACHED, reached);
      return read;
    }
    default:
      return Task_Move::Read_Keyword(parser);
  }
}

void Task_Object_Reference::Resolve_References() {
  Server *const server = Server::Instance();
  if (savedTargetId >= 0 && server != nullptr) {
    // An id that no longer leads to an object leaves the target empty, and an active task then
    // ends below.
    Set_Target(server->Find_Object(savedTargetId));
  }
  savedTargetId = -1;
  if (State() != PROCESS_ACTIVE) {
    Task_Move::Resolve_References();
    return;
  }
  // This also ends a build that was saved without its target because the building was already
  // complete.
  if (target == nullptr) {
    Terminate();
    return;
  }
  Set_Start_Sequence_Executed(true);
  Set_Flag(FIRST_EXECUTION, false);
  // The blueprint at loading becomes the new basis for comparison, so a change that came before
  // the save cannot be noticed any more.
  buildingFrom = Is_Type(ORDER_CLASS_BUILD) ? Ref_Blueprint_Of(target) : nullptr;
  Server_Side_Object *const performer = Get_Performer();
  const bool reached = (referenceFlags & PROXIMITY_REACHED) != 0;
  // A performer controlled by a formation does not set off by itself after loading.
  if (performer != target && performer != nullptr &&
      (performer->Controller() == nullptr ||
       !Ref_Answers(*performer->Controller(), Server_Side_Object::SERVER_FORMATION_ID))) {
    // A task saved while working goes on working there; one saved on its
    // way sets off again.
    if (!reached || Performer_Movable() == nullptr) {
      Move_Towards_Target(true);
    }
  }
  if (Triggers_Started()) {
    if (Server_Physical_Object *const body = Physical_Performer(); body != nullptr && Blueprint() != nullptr) {
      // The work was under way when it was saved, so the body's animation is brought back in step
      // with it.
      Blueprint()->Synch_Animation_To_Fraction(*body);
    }
  }
}
