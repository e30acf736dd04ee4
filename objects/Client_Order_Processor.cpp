/*
 * Keeps a client-side copy of an object's order queue in step with the messages it receives, and
 * sends move requests back. Handle_Message routes a queued order, an ended order or a list of
 * route points to the code that changes the inherited queue. Tasks must exist before their route
 * points arrive, since points are matched by order id and then task id. Markers and Route_Points
 * read the same queue, and Request_Move builds its message from that route without changing the
 * queue itself.
 */
#include "objects/Client_Order_Processor.h"

#include "clientserver/Client_Spatial.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Order_Processor_Blueprint.h"
#include "objects/Schematic.h"
#include "orders/Client_Order.h"

#include <memory>

namespace {

const Order_Blueprint *Client_Command_Move_Order() { return Order_Blueprint::Registry.Find_By_Name("Command Move"); }

}  // namespace

Client_Order_Processor::Client_Order_Processor(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Client_Side_Object(networkId),
      Client_Manifestation(networkId, blueprint),
      Client_Item_Bearer(networkId, blueprint),
      Order_Replica(networkId, blueprint) {}

// Cancelling here lets each order run its Cancel while the queue and this class's part of the
// object still exist.
Client_Order_Processor::~Client_Order_Processor() { Cancel_All_Orders(); }

bool Client_Order_Processor::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_ORDER_PROCESSOR_ID) {
    *part = this;
    return true;
  }
  return Client_Item_Bearer::Query_Interface(interfaceId, part);
}

void Client_Order_Processor::Cancel_All_Orders() {
  // Each pass ends with a shorter queue: the search by id starts at the front, so the front entry
  // itself is the one found and erased. The loop rests on that.
  while (!queue.empty()) {
    Remove_Order_By_Id(queue.front()->Id());
  }
}

void Client_Order_Processor::Remove_Order_By_Id(const uint8_t id) {
  for (auto entry = queue.begin(); entry != queue.end(); ++entry) {
    if ((*entry)->Id() == id) {
      // The copied pointer keeps the order alive after its queue entry is erased. Cancel then runs
      // on a living object and sees a queue that no longer holds it. The erased iterator is
      // invalid, hence the return straight after.
      const std::shared_ptr<Order> order = *entry;
      queue.erase(entry);
      order->Cancel();
      return;
    }
  }
}

bool Client_Order_Processor::Assess_Order(const Order_Blueprint *const blueprint, const int32_t mode,
                                          Client_Side_Object *const target) {
  if (blueprint == nullptr ||
      !Accepts_Order(blueprint, mode, dynamic_cast<const Order_Processor_Blueprint *>(Blueprint()))) {
    return false;
  }
  // The target is a static shared by all objects, read through Evaluated_Order_Target while the
  // blueprint judges the order. Saving and restoring the outer value lets one assessment run
  // inside another without losing its target.
  Client_Side_Object *const outerTarget = evaluatedOrderTarget;
  evaluatedOrderTarget = target;
  const int32_t result = blueprint->Assess_Client(*this);
  evaluatedOrderTarget = outerTarget;
  // Only results 3 and 4 count as acceptable; any other value refuses the order.
  return result == 3 || result == 4;
}

bool Client_Order_Processor::Handle_Message(const uint8_t type, Network_Packet &packet) {
  switch (type) {
    case MESSAGE_ORDER_QUEUED:
      return Read_Order_Queued(packet);
    case MESSAGE_ORDER_ENDED: {
      uint8_t id = 0;
      packet.Read_Bytes(&id, 1);
      if (packet.Has_Error()) {
        return false;
      }
      Remove_Order_By_Id(id);
      return true;
    }
    case MESSAGE_ROUTE_POINTS:
      return Read_Route_Points(packet);
    default:
      return Client_Item_Bearer::Handle_Message(type, packet);
  }
}

bool Client_Order_Processor::Read_Order_Queued(Network_Packet &packet) {
  const int32_t blueprintId = packet.Read_Int32();
  uint8_t id = 0;
  packet.Read_Bytes(&id, 1);
  const int32_t mode = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  // An id that names no order blueprint still counts as a handled message: nothing is queued and
  // the task count that may follow stays unread.
  const Order_Blueprint *const blueprint = Order_Blueprint::Registry.Find_By_Id(blueprintId);
  if (blueprint == nullptr) {
    return true;
  }
  const auto order = std::make_shared<Client_Order>(blueprint, id, this);
  // A command move carries its number of tasks in the packet and gets that many empty move tasks,
  // which Read_Route_Points fills later. Other orders build their tasks from their blueprint.
  // Since blueprint is not null here, a failed name lookup cannot match it.
  if (blueprint == Client_Command_Move_Order()) {
    const int32_t taskCount = packet.Read_Int32();
    // Each task's route follows in a message of its own, at least one
    // byte each; a count beyond what a frame can carry is not believed.
    if (packet.Has_Error() || taskCount < 0 || taskCount > 255) {
      return false;
    }
    for (int32_t i = 0; i < taskCount; ++i) {
      order->Add_Default_Move_Task();
    }
  } else {
    order->Create_Tasks();
  }
  // The order has all its tasks before it joins the queue, and starts only if Add_Order says so
  // for this mode.
  if (Add_Order(order, mode)) {
    order->Start();
  }
  return true;
}

bool Client_Order_Processor::Read_Route_Points(Network_Packet &packet) {
  uint8_t orderId = 0;
  uint8_t taskId = 0;
  packet.Read_Bytes(&orderId, 1);
  packet.Read_Bytes(&taskId, 1);
  const int32_t count = packet.Read_Int32();
  // A point is two 32-bit floats, so 64 bits each: 3 points need 192 unread bits. The check comes
  // before the vector is sized, so a false count cannot force a huge allocation, and the 64-bit
  // product cannot overflow.
  if (packet.Has_Error() || count < 0 || uint64_t(uint32_t(count)) * 64 > packet.Stream().Unread_Bit_Count()) {
    return false;
  }
  std::vector<Vec2<float>> points(static_cast<size_t>(count));
  for (Vec2<float> &point : points) {
    point.x = packet.Read_Float();
    point.y = packet.Read_Float();
  }
  if (packet.Has_Error()) {
    return false;
  }
  // Points for an order or task that is gone, or for a task that is not a move, are read and
  // dropped, and the message still succeeds. The cast relies on queued orders being Client_Order
  // objects, as Read_Order_Queued makes them.
  const Client_Order *const order = static_cast<const Client_Order *>(Find_Order_By_Id(orderId));
  Client_Task *const task = order != nullptr ? order->Find_Task_By_Id(taskId) : nullptr;
  if (task != nullptr && task->Task_Interface() == Client_Task::CLIENT_TASK_MOVE_ID) {
    for (const Vec2<float> &point : points) {
      static_cast<Client_Task_Move *>(task)->Add_Point(point);
    }
  }
  return true;
}

std::unique_ptr<Renderable> Client_Order_Processor::Make_Marker(const std::string &modelName,
                                                                const Vec3<float> &place) const {
  return std::make_unique<Schematic>(modelName, place);
}

void Client_Order_Processor::Show_Task_Markers() {
  // Most of a dragged selection stands idle: no orders, no markers, and no
  // need to look up whose it is.
  if (queue.empty() || !Shows_Task_Markers()) {
    return;
  }
  for (const auto &order : queue) {
    static_cast<Client_Order &>(*order).Show_Task_Markers();
  }
}

void Client_Order_Processor::Hide_Task_Markers() {
  // Unlike showing, hiding asks no question about selection or control, so markers also go once
  // those have changed.
  for (const auto &order : queue) {
    static_cast<Client_Order &>(*order).Hide_Task_Markers();
  }
}

std::vector<Vec2<float>> Client_Order_Processor::Route_Points() const {
  std::vector<Vec2<float>> points;
  for (const auto &order : queue) {
    static_cast<const Client_Order &>(*order).Collect_Route(points);
  }
  return points;
}

void Client_Order_Processor::Request_Move(const int32_t mode, const Vec2<float> &point) {
  const bool appending = mode == MODE_APPEND || mode == MODE_APPEND_AND_START;
  std::vector<Vec2<float>> points;
  Vec2<float> routeEnd = {0.0f, 0.0f};
  bool hasRouteEnd = false;
  if (appending) {
    points = Route_Points();
    if (!points.empty()) {
      routeEnd = points.back();
      hasRouteEnd = true;
      points.pop_back();
    }
  }
  points.push_back(point);
  // With a queued route A, B and a new point P, the list sent is A, P, B: the end was taken off
  // above and goes back behind P. A move that does not append sends P followed by the object's own
  // place.
  if (appending && points.size() >= 2) {
    if (hasRouteEnd) {
      points.push_back(routeEnd);
    }
  } else {
    void *part = nullptr;
    if (Query_Interface(Client_Spatial::CLIENT_SPATIAL_ID, &part)) {
      const Vec3<float> here = static_cast<Client_Spatial *>(part)->Position();
      points.push_back({here.x, here.z});
    }
  }
  // The header and as many points as one message carries.
  const uint32_t fitting = (Network_Packet::MESSAGE_CAPACITY - 9) / 8;
  if (points.size() > fitting) {
    points.resize(fitting);
  }
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  const uint8_t code = REQUEST_MOVE;
  packet.Write_Bytes(&code, 1);
  packet.Write_Int32(mode);
  packet.Write_Int32(static_cast<int32_t>(points.size()));
  for (const Vec2<float> &each : points) {
    packet.Write_Float(each.x);
    packet.Write_Float(each.y);
  }
  Send_To_Server(packet);
}
