#include "orders/Server_Order.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Task_Blueprint.h"
#include "objects/Server_Order_Processor.h"
#include "orders/Order_Keywords.h"
#include "orders/Order_Parameters.h"
#include "orders/Server_Move_Task.h"

namespace {

// The classes of order that the owner's client shows.
bool Is_Mirrored(const Order_Class_Type type) {
  return type == ORDER_CLASS_MOVE || type == ORDER_CLASS_FACE_TOWARDS || type == ORDER_CLASS_SPAWN ||
         type == ORDER_CLASS_UPGRADE;
}

bool Is_Move_Point(const Vec2<float> &point) { return point.x != 0.0f || point.y != 0.0f; }

const Task_Blueprint *Default_Move_Task() { return Task_Blueprint::Registry.Find_By_Name("Move"); }

}  // namespace

Server_Order::Server_Order(const Order_Blueprint *const blueprint, const uint8_t id, Server_Order_Processor *const owner)
    : Order(blueprint, id), owner(owner) {}

void Server_Order::Start() {
  if (tasks.empty()) {
    Terminate();
    return;
  }
  Order::Start();
  Set_Flag(FLAG_CYCLED, false);
  currentTask = 0;
  tasks.front()->Start();
}

bool Server_Order::Update() {
  if (State() != PROCESS_ACTIVE) {
    return false;
  }
  // Tasks that end at once are passed within one update, but an update
  // never walks the list more than once round.
  for (size_t steps = 0; steps <= tasks.size(); ++steps) {
    Server_Task *const task = Current_Task();
    if (task != nullptr && !task->Is_Finished()) {
      return task->Update();
    }
    if ((Flags() & FLAG_FINISH_AFTER_CURRENT_TASK) != 0) {
      Terminate();
      return false;
    }
    ++currentTask;
    if (currentTask < static_cast<int32_t>(tasks.size())) {
      tasks[currentTask]->Start();
      continue;
    }
    const bool cyclic = Blueprint() != nullptr && Blueprint()->Has_Flag(Order_Blueprint::CYCLE_ORDER);
    if (!cyclic || overrideCyclic || tasks.empty()) {
      if (tasks.empty() || tasks.back()->State() == PROCESS_CANCELLED) {
        Cancel();
      } else {
        Terminate();
      }
      return false;
    }
    Set_Flag(FLAG_CYCLED, true);
    currentTask = 0;
    tasks.front()->Start();
  }
  Terminate();
  return false;
}

void Server_Order::Suspend() {
  if (State() != PROCESS_ACTIVE) {
    return;
  }
  for (const auto &task : tasks) {
    task->Suspend();
  }
  Order::Suspend();
}

void Server_Order::Resume() {
  if (State() != PROCESS_SUSPENDED) {
    return;
  }
  for (const auto &task : tasks) {
    task->Resume();
  }
  Set_State(PROCESS_ACTIVE);
}

void Server_Order::Finish(const int32_t finalState) {
  if (Is_Finished()) {
    return;
  }
  if (!owner->Is_Terminated() && Is_Mirrored(Class_Type())) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    const uint8_t code = MESSAGE_ORDER_ENDED;
    const uint8_t id = Id();
    packet.Write_Bytes(&code, 1);
    packet.Write_Bytes(&id, 1);
    Send_To_Owners_Client(packet);
  }
  for (const auto &task : tasks) {
    task->End(finalState);
  }
  Set_State(finalState);
  owner->Set_Purge_Pending();
}

bool Server_Order::Create_Tasks(const Order_Parameters &parameters) {
  if (Class_Type() == ORDER_CLASS_MOVE && Is_Move_Point(parameters.destination)) {
    Add_Default_Move_Task(parameters.destination.x, parameters.destination.y);
  }
  return true;
}

void Server_Order::Add_Task(std::unique_ptr<Server_Task> task) {
  tasks.push_back(std::move(task));
  ++nextTaskId;
}

void Server_Order::Add_Default_Move_Task(const float x, const float z) {
  auto task = std::make_unique<Server_Move_Task>(Default_Move_Task(), nextTaskId++);
  task->Add_Point({x, z});
  tasks.push_back(std::move(task));
}

bool Server_Order::All_Tasks_Accept(bool &flag) const {
  for (const auto &task : tasks) {
    if (!task->All_Triggers_Allow_Interruption(flag)) {
      return false;
    }
  }
  return true;
}

void Server_Order::Terminate_Current_Task() {
  if (Server_Task *const task = Current_Task()) {
    task->End(PROCESS_TERMINATED);
  }
}

Server_Task *Server_Order::Current_Task() const {
  return currentTask >= 0 && currentTask < static_cast<int32_t>(tasks.size()) ? tasks[currentTask].get() : nullptr;
}

Server_Side_Object *Server_Order::Get_Current_Task_Target() const {
  const Server_Task *const task = Current_Task();
  return task != nullptr ? task->Get_Target() : nullptr;
}

Server_Side_Object *Server_Order::Get_First_Task_Target() const {
  return tasks.empty() ? nullptr : tasks.front()->Get_Target();
}

void Server_Order::Send_Tasks_To_Client() const {
  if (!Is_Mirrored(Class_Type())) {
    return;
  }
  for (const auto &task : tasks) {
    task->Send_To_Client(*this);
  }
}

void Server_Order::Send_To_Owners_Client(const Network_Packet &packet) const {
  Server *const server = Server::Instance();
  const Server_Side_Object *const player = owner->Owner();
  if (server != nullptr && player != nullptr && server->Has_Player(player)) {
    server->Send_To_Player(player, owner->Network_Id(), packet);
  }
}

void Server_Order::Write(Text_File_Writer &writer) const {
  const std::pair<int32_t, int32_t> header[] = {
      {Order_Keywords::PROCESS_STATE, State()},
      {Order_Keywords::CYCLED, (Flags() & FLAG_CYCLED) != 0 ? 1 : 0},
      {Order_Keywords::ORDER_ID, Id()},
      {Order_Keywords::UNIQUE_TASK_ID, nextTaskId},
  };
  for (const auto &[keyword, value] : header) {
    writer.Write_Indented_Keyword(keyword, NO_LINE_END);
    writer.Write_Int(value, LINE_END);
  }
  for (const auto &task : tasks) {
    writer.Write_Indented_Keyword(Order_Keywords::TASK, NO_LINE_END);
    writer.Write_Quoted_String(task->Blueprint() != nullptr ? task->Blueprint()->Get_Name() : std::string(), LINE_END);
    writer.Indent();
    task->Write(writer);
    writer.Unindent();
    writer.Write_Indented_Keyword(Order_Keywords::END_TASK, LINE_END);
  }
  writer.Write_Indented_Keyword(Order_Keywords::CURRENT_TASK, NO_LINE_END);
  writer.Write_Int(currentTask, LINE_END);
}

bool Server_Order::Read_Block(Text_File_Parser &parser) {
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      return true;
    }
    Read_Keyword(parser);
  }
  return false;
}

bool Server_Order::Read_Keyword(Text_File_Parser &parser) {
  int32_t value = 0;
  switch (parser.Get_Keyword()) {
    case Order_Keywords::PROCESS_STATE:
      parser.Read_Int(value, CONSUME);
      // A state no order has would never be worked off nor purged.
      Set_State(value >= PROCESS_NEW && value <= PROCESS_TERMINATED ? value : PROCESS_TERMINATED);
      return true;
    case Order_Keywords::CYCLED:
      parser.Read_Int(value, CONSUME);
      Set_Flag(FLAG_CYCLED, value != 0);
      return true;
    case Order_Keywords::ORDER_ID:
      parser.Read_Int(value, CONSUME);
      Set_Id(static_cast<uint8_t>(value));
      return true;
    case Order_Keywords::UNIQUE_TASK_ID:
      parser.Read_Int(value, CONSUME);
      nextTaskId = static_cast<uint8_t>(value);
      return true;
    case Order_Keywords::CURRENT_TASK:
      parser.Read_Int(currentTask, CONSUME);
      return true;
    case Order_Keywords::TASK:
      Read_Task(parser);
      return true;
    default:
      return false;
  }
}

// Only the default move task can be read back so far; the lines of a task
// of another blueprint are skipped one by one.
void Server_Order::Read_Task(Text_File_Parser &parser) {
  const Task_Blueprint *const blueprint = Task_Blueprint::Registry.Find_From_Parser(parser);
  if (blueprint == nullptr || blueprint != Default_Move_Task()) {
    return;
  }
  auto task = std::make_unique<Server_Move_Task>(blueprint, 0);
  parser.Begin_Block(Order_Keywords::END_TASK);
  if (task->Read_Block(parser)) {
    tasks.push_back(std::move(task));
  }
}
