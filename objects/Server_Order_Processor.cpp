/*
 * Runs an object's queue of orders: it takes them in, starts them, advances the front one on every
 * update and drops the finished ones. Issue_Order and Move_Request build orders and pass them to
 * Queue_Order, which adds them, tells the owning player and starts them if their turn has come.
 * Evaluate_Order decides beforehand whether an order may be given and may change its mode. Orders
 * run code that can alter the queue, so methods here hold shared pointers or a copy of the queue
 * while calling them. Saved orders are read straight into the queue and made ready by
 * Resolve_References.
 */
#include "objects/Server_Order_Processor.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "core/Cached_Dynamic_Cast.h"
#include "core/Diagnostic_Trace.h"
#include "core/Keyword_Table.h"
#include "core/Printable_Text.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Game_Set.h"
#include "gameset/Internal_Trigger.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Order_Processor_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "objects/Server_Physical_Object.h"
#include "objects/Task_Move.h"
#include "orders/Order_Keywords.h"
#include "orders/Order_Parameters.h"
#include "orders/Server_Order.h"
#include "terrain/Landscape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t ORDER_MESSAGE_CAPACITY = 1024;

// May be null when the game set has no order of this name; Move_Request tests for that before it
// builds an order.
const Order_Blueprint *Server_Command_Move_Order() { return Order_Blueprint::Registry.Find_By_Name("Command Move"); }

// The classes of order the owning player's client is told about; Send_Order_To_Client drops the
// rest.
bool Is_Mirrored(const Order_Class_Type type) {
  return type == ORDER_CLASS_MOVE || type == ORDER_CLASS_FACE_TOWARDS || type == ORDER_CLASS_SPAWN ||
         type == ORDER_CLASS_UPGRADE;
}

// Queue_Order leaves orders of these classes unstarted, and Update_Orders starts them from the
// front.
bool Starts_At_Front(const Order_Class_Type type) { return type == ORDER_CLASS_SPAWN || type == ORDER_CLASS_UPGRADE; }

// The animation state of the animation tag "Move"; none when the game set
// has no such tag.
int32_t Move_Animation_State() { return Game_Set::Animation_Tags.Find("Move", true); }

}  // namespace

Server_Order_Processor::Server_Order_Processor(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId),
      Server_Manifestation(networkId, blueprint),
      Server_Item_Bearer(networkId, blueprint),
      Order_Performer(networkId, blueprint) {}

// Orders are built with a pointer to this object, so they are ended here while its queue and item
// part still exist.
Server_Order_Processor::~Server_Order_Processor() { Delete_All_Orders(); }

bool Server_Order_Processor::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_ORDER_PROCESSOR_ID) {
    *part = this;
    return true;
  }
  return Server_Item_Bearer::Query_Interface(interfaceId, part);
}

Server_Order *Server_Order_Processor::Server_Order_At(const int32_t index) const {
  // The cast is unchecked, here and throughout the file: whatever enters the queue must be a
  // Server_Order.
  return static_cast<Server_Order *>(Get_Order_At(index));
}

Server_Order *Server_Order_Processor::Active_Server_Order() const {
  return static_cast<Server_Order *>(Get_Active_Order());
}

void Server_Order_Processor::Cancel_All_Orders() {
  // A copy: cancelling runs the orders' own code, which may change the queue.
  const std::vector<std::shared_ptr<Order>> orders = queue;
  for (const auto &order : orders) {
    order->Cancel();
  }
}

void Server_Order_Processor::Remove_Order_By_Id(const uint8_t id) {
  for (size_t i = 0; i < queue.size(); ++i) {
    if (queue[i]->Id() == id) {
      // Cancelling may take the order out of the queue, so this pointer keeps it alive until the
      // call ends. The loop is left straight afterwards because its index may no longer fit the
      // queue.
      const std::shared_ptr<Order> order = queue[i];
      order->Cancel();
      return;
    }
  }
}

void Server_Order_Processor::Terminate_Order(int32_t) {
  if (Server_Order *const active = Active_Server_Order()) {
    // Keeps the active order alive should its own termination remove it from the queue.
    const std::shared_ptr<Order> held = queue[Index_Of(active)];
    active->Terminate();
  }
}

void Server_Order_Processor::Suspend_Order(int32_t) {
  if (Server_Order *const active = Active_Server_Order()) {
    const std::shared_ptr<Order> held = queue[Index_Of(active)];
    active->Suspend();
  }
}

// Goes through the whole queue, not just the active order, and resumes whatever is suspended. The
// argument plays no part.
void Server_Order_Processor::Resume_Order(int32_t) {
  const std::vector<std::shared_ptr<Order>> orders = queue;
  for (const auto &order : orders) {
    if (order->State() == PROCESS_SUSPENDED) {
      static_cast<Server_Order &>(*order).Resume();
    }
  }
}

void Server_Order_Processor::Cancel_First_Order() {
  if (!queue.empty()) {
    const std::shared_ptr<Order> order = queue.front();
    order->Cancel();
  }
}

void Server_Order_Processor::Cancel_Last_Order() {
  if (!queue.empty()) {
    const std::shared_ptr<Order> order = queue.back();
    order->Cancel();
  }
}

void Server_Order_Processor::Cancel_Orders_Of_Type(const Order_Blueprint *const blueprint) {
  const std::vector<std::shared_ptr<Order>> orders = queue;
  for (const auto &order : orders) {
    if (order->Blueprint() == blueprint) {
      order->Cancel();
    }
  }
}

void Server_Order_Processor::Terminate_Task(int32_t) {
  if (Server_Order *const active = Active_Server_Order()) {
    const std::shared_ptr<Order> held = queue[Index_Of(active)];
    active->Terminate_Current_Task();
  }
}

void Server_Order_Processor::Abort_Task(const int32_t taskCategory) { Terminate_Task(taskCategory); }

void Server_Order_Processor::Cancel_Spawn_Order_By_Task_Id(const int32_t taskId) {
  // Here -1 stands for no task and matches nothing.
  if (taskId == -1) {
    return;
  }
  // Searches from the back, so of two matching orders the later one is cancelled. The decrement
  // sits in the test because the index is unsigned: three orders are visited as 2, 1, 0, and an
  // empty queue not at all.
  for (size_t i = queue.size(); i-- > 0;) {
    const std::shared_ptr<Server_Order> order = Shared_Order_At(i);
    if (order->Class_Type() != ORDER_CLASS_SPAWN || order->Tasks().empty()) {
      continue;
    }
    const Task &first = *order->Tasks().front();
    // Just the first task of an order is compared; a spawn task further along does not make it
    // match.
    if (first.Task_Interface() == Task::TASK_SPAWN_ID && first.Id() == taskId) {
      order->Cancel();
      return;
    }
  }
}

bool Server_Order_Processor::Is_Doing_Task(const int32_t taskCategory) const {
  const Server_Order *const active = Active_Server_Order();
  const Task *const task = active != nullptr ? active->Current_Task() : nullptr;
  return task != nullptr && task->Blueprint() != nullptr && task->Blueprint()->Get_Category() == taskCategory;
}

// Counts waiting moves as well as the running one, and looks at every task of such an order, so
// any waypoint within one tile of the point is enough.
bool Server_Order_Processor::Has_Move_Order_Near(const Vec2<float> &point) const {
  constexpr float NEAR = Landscape::TILE_SIZE;
  for (const std::shared_ptr<Order> &order : queue) {
    if (Is_Finished_State(order->State()) || order->Blueprint() == nullptr ||
        order->Blueprint()->Get_Class_Type() != ORDER_CLASS_MOVE) {
      continue;
    }
    for (const std::unique_ptr<Task> &task : static_cast<const Server_Order &>(*order).Tasks()) {
      const auto *const move = dynamic_cast<const Task_Move *>(task.get());
      if (move == nullptr) {
        continue;
      }
      // A move with no point of its own ((0, 0)) is near nothing.
      const Vec2<float> &destination = move->Destination();
      const float dx = destination.x - point.x;
      const float dz = destination.y - point.y;
      // Compares squares to spare the root; a distance of exactly one tile still counts as near.
      if ((destination.x != 0.0f || destination.y != 0.0f) && dx * dx + dz * dz <= NEAR * NEAR) {
        return true;
      }
    }
  }
  return false;
}

Server_Side_Object *Server_Order_Processor::Get_Current_Task_Target() const {
  const Server_Order *const active = Active_Server_Order();
  return active != nullptr ? active->Get_Current_Task_Target() : nullptr;
}

Server_Side_Object *Server_Order_Processor::Get_Current_Order_Target() const {
  const Server_Order *const active = Active_Server_Order();
  return active != nullptr ? active->Get_First_Task_Target() : nullptr;
}

Server_Order *Server_Order_Processor::Issue_Order_On(const Order_Blueprint *const blueprint, const int32_t mode,
                                                     Server_Side_Object *const target) {
  Order_Parameters parameters;
  parameters.orderBlueprint = blueprint;
  parameters.serverObject = target;
  // An order without a target carries the object id -1.
  parameters.objectId = target != nullptr ? target->Network_Id() : -1;
  return Issue_Order(blueprint, mode, parameters, false);
}

// Returns null when the tasks cannot be made or the queue refuses the order; the id it took is
// used up even so. On success the queue owns the order, and the plain pointer is good only while
// the order lives.
Server_Order *Server_Order_Processor::Issue_Order(const Order_Blueprint *const blueprint, const int32_t mode,
                                                  const Order_Parameters &parameters, const bool issuedByCommand) {
  const auto order = std::make_shared<Server_Order>(blueprint, nextOrderId++, this);
  order->Set_Flag(Order::FLAG_ISSUED_BY_COMMAND, issuedByCommand);
  // Tasks must exist before the order is queued, because Queue_Order sends them to the client and
  // may start the order at once.
  if (!order->Create_Tasks(parameters) || !Queue_Order(order, mode)) {
    return nullptr;
  }
  return order.get();
}

bool Server_Order_Processor::Queue_Order(const std::shared_ptr<Server_Order> &order, const int32_t mode) {
  // Both answers are taken before Add_Order changes the queue. Whether it was full serves the
  // trace below, which sets that refusal apart from others.
  const bool wasIdle = Is_Idle();
  const bool full = Is_Full(mode);
  if (!Add_Order(order, mode)) {
    if (full) {
      Diagnostic_Trace("Network id %d refused the order \"%s\": its queue holds the most orders it takes (%zu)\n",
                       Network_Id(), order->Blueprint() != nullptr ? order->Blueprint()->Get_Name().c_str() : "",
                       MOST_ORDERS);
    }
    return false;
  }
  // Sent before the start, so the client is told of the order before anything its start may send.
  Send_Order_To_Client(*order, mode);
  // A move that replaces a move goes on walking: the walk is not restarted.
  Server_Physical_Object *body = nullptr;
  void *part = nullptr;
  // Looks for a body that is already walking. An appended move is left out here, and body stays
  // null when the object has no body, the game set has no "Move" tag or another animation runs.
  if (order->Class_Type() == ORDER_CLASS_MOVE && mode != MODE_APPEND && mode != MODE_APPEND_AND_START &&
      Query_Interface(SERVER_PHYSICAL_OBJECT_ID, &part)) {
    body = static_cast<Server_Physical_Object *>(part);
    const int32_t walking = Move_Animation_State();
    body = walking >= 0 && body->Animation_State() == walking ? body : nullptr;
  }
  if (body != nullptr) {
    // Holds just while the new order starts; it is taken back below, so later orders change the
    // animation as usual.
    body->Set_Animation_Preserved(true);
  }
  // Spawning and upgrading start when they reach the front of the queue.
  if (!Starts_At_Front(order->Class_Type()) && (mode != MODE_APPEND || queue.size() == 1) && Ready_For_Orders()) {
    Start_Order(*order);
  }
  // Any accepted order makes the object busy, even one that has not started yet.
  if (wasIdle) {
    Set_Idle(false);
  }
  if (body != nullptr) {
    body->Set_Animation_Preserved(false);
  }
  return true;
}

// Gives 0 when the order is not accepted at all, else the blueprint's assessment, of which
// Assess_Order takes 3 and 4 as a yes. The mode is both read and written: it may come back as
// MODE_APPEND, and the order must then be queued with that mode.
int32_t Server_Order_Processor::Evaluate_Order(const Order_Blueprint *const blueprint, int32_t &mode,
                                               Server_Side_Object *target, const Order_Parameters *,
                                               const bool interrupt,
                                               std::vector<const Condition_Blueprint *> *const failed) {
  if (blueprint == nullptr ||
      !Accepts_Order(blueprint, mode, Cached_Dynamic_Cast<const Order_Processor_Blueprint>(Blueprint()))) {
    return 0;
  }
  // An order given without a target aims where its first task would.
  if (target == nullptr && blueprint->Get_Task_Count() > 0 && blueprint->Get_Task(0) != nullptr) {
    target = blueprint->Get_Task(0)->Find_Target_Server(*this);
  }
  int32_t result = 0;
  {
    // Lives just as long as the assessment; the braces end it before the active order is examined.
    const Evaluated_Target tested(target);
    result = blueprint->Assess_Server(*this, failed);
  }
  if (result != 3 && result != 4) {
    return result;
  }
  Server_Order *const active = Active_Server_Order();
  // An order that joins the end, or meets no active one, displaces nothing, so the mode stands.
  if (mode == MODE_APPEND || mode == MODE_APPEND_AND_START || active == nullptr) {
    return result;
  }
  bool interruptible = true;
  if (active->All_Tasks_Accept(interruptible)) {
    return result;
  }
  // The order keeps its mode if it may interrupt, the active order can be interrupted and the two
  // differ in blueprint, or if its own flag overrides. Giving the running order's blueprint again
  // therefore makes it wait, unless that flag is set.
  if ((interrupt && interruptible && blueprint != active->Blueprint()) ||
      blueprint->Has_Flag(Order_Blueprint::OVERRIDE_NON_INTERRUPTIBLE_ORDERS)) {
    return result;
  }
  // The new order waits: it joins the end, and the active order ends with
  // its current task.
  mode = MODE_APPEND;
  active->Set_Flag(Order::FLAG_FINISH_AFTER_CURRENT_TASK, true);
  if (interrupt) {
    // Tells Update_Orders to cancel whatever else stands before the waiting order once the active
    // one stops.
    interruptPending = true;
  }
  return result;
}

// While an order starts, its sequences know its target as the order's
// target, before its first task has taken it up.
void Server_Order_Processor::Start_Order(Server_Order &order) {
  // The former target is put back afterwards, so an order started while another one starts does
  // not lose the outer order's target.
  Server_Side_Object *const outerTarget = pendingOrderTarget;
  pendingOrderTarget = order.Get_First_Task_Target();
  order.Start();
  pendingOrderTarget = outerTarget;
}

// Makes the target known as the pending one while conditions are tested, then restores the former.
// The caller must go on with the mode as it comes back, since Evaluate_Order may have changed it.
bool Server_Order_Processor::Assess_Order(const Order_Blueprint *const blueprint, int32_t &mode,
                                          Server_Side_Object *const target, const bool interrupt) {
  Server_Side_Object *const outerTarget = pendingOrderTarget;
  pendingOrderTarget = target;
  const int32_t result = Evaluate_Order(blueprint, mode, target, nullptr, interrupt);
  pendingOrderTarget = outerTarget;
  return result == 3 || result == 4;
}

void Server_Order_Processor::Update_Orders() {
  // Finished orders go first, so that the front taken below is one still to be worked.
  if (purgePending) {
    Purge_Finished_Orders();
  }
  if (queue.empty()) {
    return;
  }
  // Held by a shared pointer because starting or updating the order can remove it from the queue.
  // Just this one order is advanced in a call.
  const std::shared_ptr<Server_Order> front = Shared_Order_At(0);
  switch (front->State()) {
    case PROCESS_NEW:
      // A lone order waits while the object is not ready for it; a queue of
      // several is worked as it stands, since the waiting orders are
      // themselves what makes a formation answer not ready.
      if (queue.size() > 1 || Ready_For_Orders()) {
        Start_Order(*front);
      }
      break;
    case PROCESS_SUSPENDED:
      // A suspended order at the front is resumed by the next update without any call to
      // Resume_Order.
      front->Resume();
      break;
    case PROCESS_ACTIVE:
      if (!front->Update() && (front->Flags() & Order::FLAG_FINISH_AFTER_CURRENT_TASK) != 0 && interruptPending) {
        // Only the order that waited for this one goes on.
        const std::vector<std::shared_ptr<Order>> orders = queue;
        // Stops short of the last order: with the ending order, an older waiting one and the new
        // one in the queue, indices 0 and 1 are cancelled and 2 remains.
        for (size_t i = 0; i + 1 < orders.size(); ++i) {
          orders[i]->Cancel();
        }
      }
      break;
    default:
      break;
  }
}

void Server_Order_Processor::Purge_Finished_Orders() {
  // Cleared first, so a request raised while orders are being dropped is kept for the next update.
  purgePending = false;
  if (queue.empty()) {
    return;
  }
  std::erase_if(queue, [](const std::shared_ptr<Order> &order) { return order->Is_Finished(); });
  // The object turns idle only when this purge emptied the queue, it is not terminated and no
  // formation keeps it busy. A queue that was already empty has left above without touching the
  // idle state.
  if (Is_Terminated() || !queue.empty() || Formation_Keeps_Busy()) {
    return;
  }
  Set_Idle(true);
}

// A formation member stays busy while its formation still has orders.
bool Server_Order_Processor::Formation_Keeps_Busy() const {
  Server_Side_Object *const formation = Controller();
  void *part = nullptr;
  // Both questions write to the same pointer, so their order matters: the first merely proves that
  // the controller is a formation, and the second leaves the order-processor pointer that the cast
  // below needs.
  if (formation == nullptr || !formation->Query_Interface(SERVER_FORMATION_ID, &part) ||
      !formation->Query_Interface(SERVER_ORDER_PROCESSOR_ID, &part)) {
    return false;
  }
  return static_cast<Server_Order_Processor *>(part)->Order_Count() != 0;
}

void Server_Order_Processor::Delete_All_Orders() {
  std::vector<std::shared_ptr<Order>> orders;
  // The queue is emptied before any order is terminated, so code run by an order sees no queue and
  // cannot disturb this loop.
  orders.swap(queue);
  for (const auto &order : orders) {
    static_cast<Server_Order &>(*order).Terminate();
  }
}

void Server_Order_Processor::Update() {
  Server_Item_Bearer::Update();
  // A slain character lies a while as a body before it goes; it works no
  // orders meanwhile, as it did none once deleted at its death.
  if (!Is_Terminated()) {
    Update_Orders();
  }
}

void Server_Order_Processor::Resolve_References() {
  Server_Item_Bearer::Resolve_References();
  for (const std::shared_ptr<Order> &order : queue) {
    static_cast<Server_Order &>(*order).Resolve_References();
  }
  // Comes last, when the base and the orders have resolved their references, because it may make
  // the object busy.
  After_Load();
}

// A queue read from a file does not make the object busy through events:
// the object was busy when it was saved.
void Server_Order_Processor::After_Load() {
  if (Get_Active_Order() == nullptr) {
    return;
  }
  Clear_Idle_Without_Events();
  void *part = nullptr;
  // Formations are left out: they lose the idle state but do not go through Became_Busy.
  if (!Query_Interface(SERVER_FORMATION_ID, &part)) {
    Became_Busy();
  }
}

void Server_Order_Processor::Send_Orders_To_Client() {
  const std::vector<std::shared_ptr<Order>> orders = queue;
  for (const auto &order : orders) {
    // Appending in queue order gives the client the same sequence, whatever modes the orders were
    // first given with.
    Send_Order_To_Client(static_cast<const Server_Order &>(*order), MODE_APPEND);
  }
}

void Server_Order_Processor::Send_Order_To_Client(const Server_Order &order, const int32_t mode) const {
  Server *const server = Server::Instance();
  // Nothing is sent unless the order's class is mirrored and the owner is one of the server's
  // players.
  if (!Is_Mirrored(order.Class_Type()) || server == nullptr || Owner() == nullptr || !server->Has_Player(Owner())) {
    return;
  }
  Network_Packet packet(ORDER_MESSAGE_CAPACITY);
  const uint8_t code = MESSAGE_ORDER_QUEUED;
  const uint8_t id = order.Id();
  packet.Write_Bytes(&code, 1);
  packet.Write_Int32(order.Blueprint()->Get_Id());
  packet.Write_Bytes(&id, 1);
  packet.Write_Int32(mode);
  // The task count is present for this one blueprint only, so a reader has to look at the
  // blueprint id before it knows whether to read it.
  if (order.Blueprint() == Server_Command_Move_Order()) {
    packet.Write_Int32(static_cast<int32_t>(order.Tasks().size()));
  }
  // The order goes out before its tasks, which belong to it.
  server->Send_To_Player(Owner(), Network_Id(), packet);
  order.Send_Tasks_To_Client();
}

bool Server_Order_Processor::Handle_Message(const uint8_t code, Network_Packet &packet, Server_Side_Object *const sender) {
  switch (code) {
    case REQUEST_CANCEL_ORDER: {
      uint8_t id = 0;
      packet.Read_Bytes(&id, 1);
      if (packet.Has_Error()) {
        return false;
      }
      // An id no order carries cancels nothing and still counts as handled; false is kept for a
      // packet that cannot be read.
      Remove_Order_By_Id(id);
      return true;
    }
    case REQUEST_MOVE:
      return Move_Request(packet);
    default:
      return Server_Item_Bearer::Handle_Message(code, packet, sender);
  }
}

// The mode the client sends is not used: a move request replaces the queue.
bool Server_Order_Processor::Move_Request(Network_Packet &packet) {
  // The mode is read and dropped because the count lies behind it.
  packet.Read_Int32();
  const int32_t count = packet.Read_Int32();
  // Each point takes two floats of 32 bits, so 3 points need 192 unread bits. Testing this before
  // the vector is made keeps a huge count from claiming memory, and the 64-bit product cannot
  // overflow.
  if (packet.Has_Error() || count < 0 || uint64_t(uint32_t(count)) * 64 > packet.Stream().Unread_Bit_Count()) {
    return false;
  }
  std::vector<Vec2<float>> points(static_cast<size_t>(count));
  bool finite = true;
  for (Vec2<float> &point : points) {
    point.x = packet.Read_Float();
    point.y = packet.Read_Float();
    finite = finite && std::isfinite(point.x) && std::isfinite(point.y);
  }
  if (packet.Has_Error()) {
    return false;
  }
  // The packet itself was well formed, so the request is counted as refused but reported as
  // handled.
  if (!finite) {
    Count_Refusal();
    return true;
  }
  const Order_Blueprint *const blueprint = Server_Command_Move_Order();
  if (blueprint == nullptr) {
    return true;
  }
  const auto order = std::make_shared<Server_Order>(blueprint, nextOrderId++, this);
  for (const Vec2<float> &point : points) {
    order->Add_Waypoint(point.x, point.y);
  }
  if (!queue.empty()) {
    // Must come before Queue_Order, while the former last order is still at the back; afterwards
    // the new order may stand there.
    const std::shared_ptr<Server_Order> last = Shared_Order_At(queue.size() - 1);
    last->Stop_Cycling();
  }
  Queue_Order(order, MODE_REPLACE);
  return true;
}

bool Server_Order_Processor::Write_Block(Text_File_Writer &writer) {
  Write_Order_Configuration(writer);
  return Server_Item_Bearer::Write_Block(writer);
}

void Server_Order_Processor::Write_Order_Configuration(Text_File_Writer &writer) const {
  // An empty queue writes no block at all, and nextOrderId is then not saved either.
  if (!queue.empty()) {
    writer.Write_Indented_Keyword(Order_Keywords::ORDER_CONFIGURATION, LINE_END);
    writer.Indent();
    writer.Write_Indented_Keyword(Order_Keywords::UNIQUE_ORDER_ID, NO_LINE_END);
    writer.Write_Int(nextOrderId, LINE_END);
    for (const auto &order : queue) {
      // Finished orders may still wait here for the next purge; they are not saved.
      if (order->Is_Finished()) {
        continue;
      }
      writer.Write_Indented_Keyword(Order_Keywords::ORDER, NO_LINE_END);
      writer.Write_Quoted_String(order->Blueprint() != nullptr ? order->Blueprint()->Get_Name() : std::string(), LINE_END);
      writer.Indent();
      static_cast<const Server_Order &>(*order).Write(writer);
      writer.Unindent();
      writer.Write_Indented_Keyword(Order_Keywords::END_ORDER, LINE_END);
    }
    writer.Unindent();
    writer.Write_Indented_Keyword(Order_Keywords::END_ORDER_CONFIGURATION, BLANK_LINE_END);
  }
}

bool Server_Order_Processor::Read_Keyword(Text_File_Parser &parser) {
  int32_t value = 0;
  switch (parser.Get_Keyword()) {
    case Order_Keywords::ORDER_CONFIGURATION:
    case Order_Keywords::END_ORDER_CONFIGURATION:
      return true;
    case Order_Keywords::UNIQUE_ORDER_ID:
      parser.Read_Int(value, CONSUME);
      // Keeps the low eight bits: 255 stays 255, while 300 becomes 44.
      nextOrderId = static_cast<uint8_t>(value);
      return true;
    case Order_Keywords::ORDER:
      Read_Order(parser);
      return true;
    case END_OF_BLOCK:
      // The warning comes first, but the end of the block must still reach the item part.
      Warn_Of_Orders_Left_Out();
      return Server_Item_Bearer::Read_Keyword(parser);
    default:
      return Server_Item_Bearer::Read_Keyword(parser);
  }
}

// An order of a blueprint the game set lacks is left out; its lines are
// then read as the object's and skipped. A saved queue holds no more orders
// than a running one takes: past that, one id would name two orders. The
// orders past it are counted and told once, as the object's block ends,
// however many a file holds.
void Server_Order_Processor::Read_Order(Text_File_Parser &parser) {
  const Order_Blueprint *const blueprint = Order_Blueprint::Registry.Find_From_Parser(parser);
  if (blueprint == nullptr) {
    return;
  }
  // Copied now, because reading the block moves the parser past the line a warning would quote.
  const std::string located = parser.Get_Located_Line();
  // Takes no id from nextOrderId, which the file restores through its own keyword.
  const auto order = std::make_shared<Server_Order>(blueprint, 0, this);
  parser.Begin_Block(Order_Keywords::END_ORDER);
  if (!order->Read_Block(parser) || order->Is_Finished()) {
    return;
  }
  // The count rises only when the queue refuses the order, and just the first refusal keeps its
  // line.
  if (!Add_Order(order, MODE_APPEND) && ordersLeftOut++ == 0) {
    // Cuts the line ending: for "ab\r\n" the last other character is at 1, so two characters stay.
    // A line of nothing but line ends gives npos, which wraps to 0 and leaves an empty string.
    firstLeftOut = located.substr(0, located.find_last_not_of("\r\n") + 1);
  }
}

void Server_Order_Processor::Warn_Of_Orders_Left_Out() {
  if (ordersLeftOut == 0) {
    return;
  }
  const std::string line = Printable_Text(firstLeftOut);
  if (ordersLeftOut == 1) {
    std::fprintf(stderr, "quellvane: warning: %s : network id %d already holds the most orders a queue takes (%zu); "
                 "the order is left out\n", line.c_str(), Network_Id(), MOST_ORDERS);
  } else {
    std::fprintf(stderr, "quellvane: warning: %s : network id %d already holds the most orders a queue takes (%zu); "
                 "this order and the %zu after it are left out\n",
                 line.c_str(), Network_Id(), MOST_ORDERS, ordersLeftOut - 1);
  }
  // Reset so that another block read into this object starts its own count.
  ordersLeftOut = 0;
  firstLeftOut.clear();
}

// Also brings in the item part's table, so a class built on this one, such as the missile, needs
// just this call for orders and items.
void Server_Order_Processor::Add_Keyword_Table(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&Order_Keywords::Table());
  manipulator.Add_Keyword_Table(&Order_Keywords::Param_Table());
  // A task's trigger states are written inside its block.
  Internal_Trigger::Write_Keyword_Table(manipulator);
  Server_Item_Bearer::Add_Keyword_Table(manipulator);
}
