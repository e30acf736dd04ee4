/*
 * Mirrors a unit's orders on the client for display: waypoint flags, production progress and the
 * route still to walk. An order builds its tasks from its blueprint and numbers them in sequence,
 * and later lookups find them by that number. Move tasks keep their waypoints apart from their
 * flags, so flags can be dropped and rebuilt at will. Position and production figures are read
 * from the replica on request, so nothing here caches them.
 */
#include "orders/Client_Order.h"

#include "clientserver/Client_Spatial.h"
#include "gameset/Game_Set.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "orders/Order_Replica.h"
#include "terrain/Landscape.h"
#include "v/Structures/Renderable.h"

#include <algorithm>
#include <cmath>

namespace {

// The flag standing at each waypoint, below the game set's root folder.
constexpr const char *WAY_POINT_FLAG = "Flags\\Way_Point1.MESH3";

}  // namespace

std::unique_ptr<Client_Task> Client_Task::Create(const Task_Blueprint *const blueprint, const uint8_t id,
                                                 Order_Replica *const replica) {
  // A null blueprint takes the default branch and still yields a plain task.
  switch (blueprint != nullptr ? blueprint->Get_Class_Type() : ORDER_CLASS_NONE) {
    case ORDER_CLASS_MOVE:
      return std::make_unique<Client_Task_Move>(blueprint, id, replica);
    case ORDER_CLASS_FACE_TOWARDS:
      return std::make_unique<Client_Task_Face_Towards>(blueprint, id, replica);
    case ORDER_CLASS_SPAWN:
      return std::make_unique<Client_Task_Spawn>(blueprint, id, replica);
    case ORDER_CLASS_UPGRADE:
      return std::make_unique<Client_Task_Upgrade>(blueprint, id, replica);
    default:
      return std::make_unique<Client_Task>(blueprint, id, replica);
  }
}

// Task_Interface is virtual, so this one body also answers for the derived kinds. The address
// stored is that of the Client_Task, whichever id was asked for.
bool Client_Task::Query_Interface(const int32_t interfaceId, void **const part) {
  *part = interfaceId == CLIENT_TASK_ID || interfaceId == Task_Interface() ? this : nullptr;
  return *part != nullptr;
}

void Client_Task_Move::Add_Point(const Vec2<float> &point) {
  waypoints.push_back(point);
  Make_Marker(point);
}

// Defined here, where Renderable is a complete type, because destroying the markers needs its
// destructor and the header only declares the class.
Client_Task_Move::~Client_Task_Move() = default;

// The point's y is the world's z, and the flag's height comes from the landscape, or is 0 when
// there is none.
void Client_Task_Move::Make_Marker(const Vec2<float> &point) {
  if (Replica() == nullptr || !Replica()->Shows_Task_Markers()) {
    return;
  }
  const Landscape *const ground = Landscape::Current();
  const float height = ground != nullptr ? ground->Height_At(false, point.x, point.y) : 0.0f;
  markers.push_back(Replica()->Make_Marker(Game_Set::Get_Root_Folder() + WAY_POINT_FLAG,
                                           Vec3<float>{point.x, height, point.y}));
}

void Client_Task_Move::Show_Markers() {
  // Clearing first keeps a repeated call from standing two flags on one waypoint.
  markers.clear();
  for (const Vec2<float> &point : waypoints) {
    Make_Marker(point);
  }
}

void Client_Task_Move::Hide_Markers() { markers.clear(); }

// A waypoint counts as ahead when the vector from the unit to it has a positive dot product with
// the leg leaving it. With the unit at x = 4 and waypoints at x = 0, 10 and 20 on one line, the
// products are -40, 60 and -320, so index 1 is returned.
size_t Client_Task_Move::Next_Waypoint_Index() const {
  void *part = nullptr;
  if (waypoints.empty() || Replica() == nullptr ||
      !Replica()->Query_Interface(Client_Spatial::CLIENT_SPATIAL_ID, &part)) {
    return waypoints.empty() ? waypoints.size() : 0;
  }
  const Vec3<float> here = static_cast<Client_Spatial *>(part)->Position();
  size_t nearest = 0;
  float nearestDistance = 0.0f;
  bool found = false;
  for (size_t i = 0; i < waypoints.size(); ++i) {
    const Vec2<float> &point = waypoints[i];
    // The last waypoint's leg wraps round to the first. A lone waypoint has a leg of zero length,
    // so it is never ahead and the starting index 0 is returned.
    const Vec2<float> &following = waypoints[(i + 1) % waypoints.size()];
    // Ahead: the unit has not yet passed the point on the leg leaving it.
    const float ahead = (point.x - here.x) * (following.x - point.x) + (point.y - here.z) * (following.y - point.y);
    if (!(ahead > 0.0f)) {
      continue;
    }
    const float distance = (point.x - here.x) * (point.x - here.x) + (point.y - here.z) * (point.y - here.z);
    if (!found || distance < nearestDistance) {
      found = true;
      nearest = i;
      nearestDistance = distance;
    }
  }
  return nearest;
}

const Vec2<float> *Client_Task_Move::Next_Waypoint() const {
  const size_t index = Next_Waypoint_Index();
  // The pointer refers into the waypoint vector, so adding a point may invalidate it.
  return index < waypoints.size() ? &waypoints[index] : nullptr;
}

// 30 hit points done of 120 gives 25. The fraction is cut off, so 99.9 still shows as 99.
int32_t Client_Task_Spawn::Get_Progress_Percent() const {
  if (Replica() == nullptr) {
    return 0;
  }
  const float done = Replica()->Held_Item(
      Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_HIT_POINTS_OF_OBJECT_BEING_SPAWNED));
  // Written as a negation so that NaN also counts as nothing done. It also keeps 0 / 0 out of the
  // division below.
  if (!(done > 0.0f)) {
    return 0;
  }
  const float whole = Replica()->Held_Item(
      Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_HIT_POINT_CAPACITY_OF_OBJECT_BEING_SPAWNED));
  const float percent = done / whole * 100.0f;
  // More done than the whole, or a whole of nothing, is finished work.
  if (!(percent < 100.0f)) {
    return 100;
  }
  return static_cast<int32_t>(percent);
}

bool Client_Order::Query_Interface(const int32_t interfaceId, void **const part) {
  *part = interfaceId == CLIENT_ORDER_ID ? this : nullptr;
  return *part != nullptr;
}

void Client_Order::Cancel() {
  for (const auto &task : tasks) {
    task->On_Cancel();
  }
  Order::Cancel();
}

// The blueprint's list ends at the first null task. Ids follow list order, so a changed order here
// would make an id name a different task. Each call appends, so a second one would add the whole
// list again.
void Client_Order::Create_Tasks() {
  if (Blueprint() == nullptr) {
    return;
  }
  for (int32_t i = 0; const Task_Blueprint *const blueprint = Blueprint()->Get_Task(i); ++i) {
    tasks.push_back(Client_Task::Create(blueprint, nextTaskId++, owner));
  }
}

// Made directly instead of through Create, so the result is a move task even if the name lookup
// finds no blueprint.
void Client_Order::Add_Default_Move_Task() {
  tasks.push_back(
      std::make_unique<Client_Task_Move>(Task_Blueprint::Registry.Find_By_Name("Move"), nextTaskId++, owner));
}

// Ids are 8 bits wide and wrap after 255; if two tasks ever shared one, the earlier would be
// found.
Client_Task *Client_Order::Find_Task_By_Id(const uint8_t id) const {
  for (const auto &task : tasks) {
    if (task->Id() == id) {
      return task.get();
    }
  }
  return nullptr;
}

void Client_Order::Show_Task_Markers() {
  for (const auto &task : tasks) {
    task->Show_Markers();
  }
}

void Client_Order::Hide_Task_Markers() {
  for (const auto &task : tasks) {
    task->Hide_Markers();
  }
}

void Client_Order::Collect_Route(std::vector<Vec2<float>> &route) const {
  for (const auto &task : tasks) {
    switch (task->Task_Interface()) {
      case Client_Task::CLIENT_TASK_MOVE_ID: {
        const auto &move = static_cast<const Client_Task_Move &>(*task);
        const std::vector<Vec2<float>> &points = move.Waypoints();
        // Each move task measures from the unit's present position, so a later task also leaves
        // out the points before its own next one. An empty task gives index 0, and the range is
        // then empty too.
        route.insert(route.end(), points.begin() + static_cast<std::ptrdiff_t>(move.Next_Waypoint_Index()),
                     points.end());
        break;
      }
      case Client_Task::CLIENT_TASK_FACE_TOWARDS_ID:
        break;
      default:
        // This also discards whatever the caller had in the list before the call.
        route.clear();
        return;
    }
  }
}

bool Client_Order::Has_Route_Points() const {
  for (const auto &task : tasks) {
    if (task->Task_Interface() == Client_Task::CLIENT_TASK_MOVE_ID) {
      // The first move task settles the answer, so waypoints in a later one do not count when it
      // is empty.
      return !static_cast<const Client_Task_Move &>(*task).Waypoints().empty();
    }
  }
  return false;
}
