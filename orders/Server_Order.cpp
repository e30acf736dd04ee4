/*
 * Runs an order's tasks one after another and ties the order's state to its blueprint's sequences,
 * its owner and the owner's client. Create_Tasks or Read_Block fills the task list, Start begins
 * the first task, and repeated Update calls move on whenever the current one has finished. The
 * three ways to end meet in Finish, which also ends the remaining tasks. The current index and the
 * current task pointer belong together, and the path sequencer is shared by the move tasks, so it
 * must outlast them. Sequences and tasks can change the order's state, hence the repeated state
 * checks.
 */
#include "orders/Server_Order.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server.h"
#include "core/Diagnostic_Trace.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "gameset/Task_Blueprint.h"
#include "orders/Order_Keywords.h"
#include "orders/Order_Parameters.h"
#include "orders/Order_Performer.h"
#include "orders/Path_Sequencer.h"
#include "orders/Running_Orders.h"
#include "orders/Task_Makers.h"

namespace {

// The classes of order that the owner's client shows.
bool Is_Mirrored(const Order_Class_Type type) {
  return type == ORDER_CLASS_MOVE || type == ORDER_CLASS_FACE_TOWARDS || type == ORDER_CLASS_SPAWN ||
         type == ORDER_CLASS_UPGRADE;
}

const Task_Blueprint *Default_Move_Task() { return Task_Blueprint::Registry.Find_By_Name("Move"); }

// The null test matters: should the lookup give null for the name, an order without a blueprint
// must not match it.
bool Is_Named(const Order_Blueprint *blueprint, const char *name) {
  return blueprint != nullptr && blueprint == Order_Blueprint::Registry.Find_By_Name(name);
}

}  // namespace

Server_Order::Server_Order(const Order_Blueprint *const blueprint, const uint8_t id, Order_Performer *const owner)
    : Order(blueprint, id), owner(owner) {
  Set_Flag(FLAG_PATROL_FIRST_CYCLE_PENDING, true);
}

// The tasks go first: a move task still walking lets go of the movable,
// and nothing of theirs may outlive the points they share.
Server_Order::~Server_Order() { tasks.clear(); }

bool Server_Order::Query_Interface(const int32_t interfaceId, void **const part) {
  *part = interfaceId == SERVER_ORDER_ID ? this : nullptr;
  return *part != nullptr;
}

void Server_Order::Run(const Order_Sequence which) {
  if (Blueprint() != nullptr) {
    Running_Orders::Run_Sequence(*this, Blueprint()->Get_Sequence(which), "order");
  }
}

// Sets index and pointer together. An index outside the list is kept as it is but gives a null
// task, which Update answers by terminating the order.
void Server_Order::Set_Current(const int32_t index) {
  currentIndex = index;
  currentTask = Get_Task(index);
}

void Server_Order::Start() {
  if (State() != PROCESS_NEW) {
    return;
  }
  // A command queued with the order runs before anything else, even in an
  // order without tasks, which ends right after it.
  Run_Attached_Command();
  // The command's sequences may have ended or started this order, so nothing below may rely on the
  // state tested at the top.
  if (State() != PROCESS_NEW) {
    return;
  }
  if (tasks.empty()) {
    Terminate();
    return;
  }
  if (Class_Type() == ORDER_CLASS_UPGRADE && !Blueprint()->Pre_Conditions_Hold(owner)) {
    Terminate();
    return;
  }
  // Such an order only carries a queued command, which has run; it waits,
  // new, for the orders the command gave.
  if (Is_Named(Blueprint(), "Appended Command")) {
    // The state stays PROCESS_NEW, so Start can be called again. The command does not run twice,
    // because Run_Attached_Command has already taken it off the order.
    return;
  }
  Run(Order_Sequence::INITIALISATION);
  Order::Start();
  if (State() != PROCESS_ACTIVE) {
    return;
  }
  Set_Flag(FLAG_CYCLED, false);
  Set_Current(0);
  currentTask->Start();
  // The first task may end the order from within its own Start; the START sequence must not run
  // for an order that is already over.
  if (State() == PROCESS_ACTIVE) {
    Run(Order_Sequence::START);
  }
}

void Server_Order::Run_Attached_Command() {
  const Command_Blueprint *const command = Command();
  if (command == nullptr) {
    return;
  }
  // Taken off before its sequences run, so that a nested or later Start finds no command and
  // cannot run it again.
  Set_Command(nullptr);
  Server_Side_Object *const target = Get_First_Task_Target();
  Command_Blueprint::Run_Sequence_For_Target(owner, command->Get_Start_Sequence(), target);
  Command_Blueprint::Run_Sequence_For_Target(owner, command->Get_Post_Order_Sequence(), target);
}

bool Server_Order::Update() {
  if (State() != PROCESS_ACTIVE) {
    return false;
  }
  // Remembers where this update began, to stop a cyclic order whose tasks all finish at once from
  // looping forever. With three tasks and a start at 1, the loop goes through 2, wraps to 0 and is
  // back at 1, where the last try is made.
  const int32_t first = currentIndex;
  const int32_t count = static_cast<int32_t>(tasks.size());
  for (;;) {
    // Only a saved index outside the list leaves an active order without
    // a task; there is nothing left to do.
    if (currentTask == nullptr) {
      Terminate();
      return false;
    }
    if (!currentTask->Is_Finished()) {
      // A task that finishes during this call is noticed only by the next update, which then moves
      // on to its successor.
      return currentTask->Update();
    }
    if ((Flags() & FLAG_FINISH_AFTER_CURRENT_TASK) != 0) {
      Terminate();
      return false;
    }
    // The index moves before the pointer does. When the list runs out and the order ends, the
    // index stays one past the end while currentTask still points to the last task;
    // Get_Previous_Task tests for this.
    bool backAtFirst = ++currentIndex == first;
    if (!backAtFirst && currentIndex < count) {
      Set_Current(currentIndex);
      currentTask->Start();
    } else if (!backAtFirst) {
      const bool cyclic = Blueprint() != nullptr && Blueprint()->Has_Flag(Order_Blueprint::CYCLE_ORDER);
      if (!cyclic || overrideCyclic) {
        // The last task decides how the order ends: if it was cancelled, the order is cancelled
        // too and runs the CANCELLATION sequence instead of the TERMINATION one.
        if (tasks.empty() || tasks.back()->State() == PROCESS_CANCELLED) {
          Cancel();
        } else {
          Terminate();
        }
        return false;
      }
      Set_Flag(FLAG_CYCLED, true);
      // A patrol walks into its first point's target only on its first round.
      if (Is_Named(Blueprint(), "Patrol") && (Flags() & FLAG_PATROL_FIRST_CYCLE_PENDING) != 0) {
        if (pathSequencer != nullptr) {
          pathSequencer->Drop_First_Target_Path_Point();
        }
        Set_Flag(FLAG_PATROL_FIRST_CYCLE_PENDING, false);
      }
      currentIndex = 0;
      // An update that began at task 0 has come full circle with this wrap, so task 0 is started
      // below under the one-round limit and not here. An order with a single task takes this way
      // on its first wrap.
      backAtFirst = first == 0;
      if (!backAtFirst) {
        Set_Current(0);
        currentTask->Start();
      }
    }
    if (backAtFirst) {
      // One full round at most per update: the task this update began
      // with gets one more start, and ending at once again ends the order.
      Set_Current(currentIndex);
      if (currentTask == nullptr) {
        Terminate();
        return false;
      }
      currentTask->Start();
      if (currentTask->Is_Finished()) {
        Terminate();
        return false;
      }
    }
    // Starting a task can end the whole order. Otherwise the loop goes round again, so a task that
    // finished in its own Start is passed over within the same update.
    if (Is_Finished()) {
      return false;
    }
  }
}

void Server_Order::Suspend() {
  if (State() != PROCESS_ACTIVE) {
    return;
  }
  // Only running tasks are suspended. One that is still new or already finished keeps its state,
  // and Resume picks out the suspended ones again.
  for (const auto &task : tasks) {
    if (task->State() == PROCESS_ACTIVE) {
      task->Suspend();
    }
  }
  Order::Suspend();
  Run(Order_Sequence::SUSPENSION);
}

void Server_Order::Resume() {
  if (State() != PROCESS_SUSPENDED) {
    return;
  }
  // The order becomes active before its tasks do, the reverse of Suspend, so a task that acts on
  // the order while resuming finds it running.
  Order::Resume();
  for (const auto &task : tasks) {
    if (task->State() == PROCESS_SUSPENDED) {
      task->Resume();
      // A resumed task may end the order; the remaining tasks and the RESUMPTION sequence are then
      // skipped.
      if (State() != PROCESS_ACTIVE && State() != PROCESS_SUSPENDED) {
        return;
      }
    }
  }
  Run(Order_Sequence::RESUMPTION);
}

// Common end for completing, cancelling and terminating; a second call does nothing. The client is
// told first, then the unfinished tasks end in the same way as the order, and only then does the
// order take its final state. The sequence runs last and so sees the order ended. Completion runs
// no sequence here.
void Server_Order::Finish(const int32_t finalState) {
  if (Is_Finished()) {
    return;
  }
  if (!owner->Is_Terminated() && Is_Mirrored(Class_Type())) {
    const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
    Network_Packet &packet = *packetLease;
    const uint8_t bytes[] = {MESSAGE_ORDER_ENDED, Id()};
    packet.Write_Bytes(bytes, 2);
    Send_To_Owners_Client(packet);
  }
  for (const auto &task : tasks) {
    // A finished task keeps its own outcome: in a cancelled order, a task completed earlier stays
    // completed, while tasks that are new, active or suspended become cancelled.
    if (task->Is_Finished()) {
      continue;
    }
    if (finalState == PROCESS_CANCELLED) {
      task->Cancel();
    } else if (finalState == PROCESS_COMPLETED) {
      task->Complete();
    } else {
      task->Terminate();
    }
  }
  End_As(finalState);
  owner->Set_Purge_Pending();
  // Dropped only after the tasks have ended, because move tasks share its points.
  pathSequencer.reset();
  if (finalState == PROCESS_CANCELLED) {
    Run(Order_Sequence::CANCELLATION);
  } else if (finalState == PROCESS_TERMINATED) {
    Run(Order_Sequence::TERMINATION);
  }
}

void Server_Order::Notify_Observers() {
  // An observer may stop watching while it is told.
  const std::vector<Order_Observer *> watching = Observers();
  // Read once, so that each observer is passed the same state even if one of them changes the
  // order while being told.
  const int32_t state = State();
  for (Order_Observer *const observer : watching) {
    observer->Order_State_Changed(&state, *this);
  }
}

std::unique_ptr<Task> Server_Order::Create_Task(const Task_Blueprint *const blueprint) {
  return Make_Task(blueprint != nullptr ? blueprint->Get_Class_Type() : ORDER_CLASS_NONE, blueprint);
}

std::unique_ptr<Task> Server_Order::Make_Task(const Order_Class_Type kind, const Task_Blueprint *const blueprint) {
  const Task_Makers::Maker maker = Task_Makers::Find(kind);
  if (maker == nullptr) {
    // The warning is for kinds that ought to have a maker; a kind that gives no tasks yields null
    // silently.
    if (Task_Makers::Makes_Tasks(kind)) {
      Diagnostic_Trace("Task \"%s\": no maker of %s tasks is installed, so no order can take it\n",
                       blueprint != nullptr ? blueprint->Get_Name().c_str() : "", Order_Class_Type_Name(kind));
    }
    return nullptr;
  }
  std::unique_ptr<Task> task = maker(blueprint, nextTaskId);
  // Counts only when a task was really made. The counter is one byte, so it returns to 0 after
  // 255.
  ++nextTaskId;
  task->Attach(this);
  return task;
}

bool Server_Order::Create_Tasks(const Order_Parameters &given) {
  if (Blueprint() == nullptr) {
    return true;
  }
  // Works on a copy, since the parameters are emptied along the way and the caller's must stay as
  // they are.
  Order_Parameters parameters = given;
  for (int32_t i = 0; const Task_Blueprint *const blueprint = Blueprint()->Get_Task(i); ++i) {
    if (blueprint->Get_Class_Type() == ORDER_CLASS_FACE_TOWARDS && !Owner_Faces_Targets()) {
      // Skipping also passes over the reset below. In a list of move, face and a third task, the
      // third normally gets empty parameters, but when facing is skipped it gets those the move
      // handed on.
      continue;
    }
    std::unique_ptr<Task> task = Create_Task(blueprint);
    if (task == nullptr || task->Is_Finished()) {
      return false;
    }
    if (task->Task_Interface() == Task::TASK_MOVE_ID) {
      // Made before Initialise, so that the shared route points exist while the move task is being
      // set up.
      Ensure_Path_Sequencer();
    }
    task->Initialise(parameters);
    if (task->State() == PROCESS_COMPLETED) {
      // A task that is complete once set up completes the whole order. It is not in the list yet,
      // so Finish does not touch it, and the false result tells the caller to delete the order.
      Complete();
      return false;
    }
    // Only a move hands the parameters on to the task after it.
    if (blueprint->Get_Class_Type() != ORDER_CLASS_MOVE) {
      parameters.Reset();
    }
    tasks.push_back(std::move(task));
  }
  return true;
}

// Only a physical object's blueprint can turn facing off; anything else
// faces.
bool Server_Order::Owner_Faces_Targets() const {
  void *part = nullptr;
  if (!owner->Query_Interface(Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, &part)) {
    return true;
  }
  const auto *const physical = dynamic_cast<const Physical_Object_Blueprint *>(owner->Blueprint());
  return physical == nullptr || physical->Get_Faces_Target_After_Movement();
}

void Server_Order::Add_Task(std::unique_ptr<Task> task) {
  task->Attach(this);
  tasks.push_back(std::move(task));
  // The task keeps the id it came with; the counter moves on by one all the same.
  ++nextTaskId;
}

Path_Sequencer &Server_Order::Ensure_Path_Sequencer() {
  if (pathSequencer == nullptr) {
    pathSequencer = std::make_unique<Path_Sequencer>();
  }
  return *pathSequencer;
}

bool Server_Order::Add_Waypoint(const float x, const float z) {
  if (tasks.empty()) {
    std::unique_ptr<Task> task = Make_Task(ORDER_CLASS_MOVE, Default_Move_Task());
    if (task == nullptr) {
      return false;
    }
    tasks.push_back(std::move(task));
  }
  // The ground coordinate z is held in the y member of the point.
  return Accept_Waypoint({x, z}, false);
}

bool Server_Order::Accept_Waypoint(const Vec2<float> &point, const bool echo) {
  if (Is_Finished() || tasks.empty() || tasks.front()->Task_Interface() != Task::TASK_MOVE_ID) {
    return false;
  }
  Ensure_Path_Sequencer();
  return tasks.front()->Add_Waypoint(point, echo);
}

void Server_Order::Stop_Cycling() {
  // Other cyclic orders ignore the call. The current round is still walked to its end, because
  // Update looks at the override only when the list runs out.
  if (Is_Named(Blueprint(), "Patrol")) {
    overrideCyclic = true;
  }
}

bool Server_Order::All_Tasks_Accept(bool &flag) const {
  bool accepted = true;
  for (const auto &task : tasks) {
    // The task is asked before the earlier result is combined, so a refusal does not keep later
    // tasks from being asked; any of them may clear the flag.
    accepted = task->All_Triggers_Allow_Interruption(flag) && accepted;
  }
  return accepted;
}

void Server_Order::Terminate_Current_Task() {
  if (currentTask != nullptr) {
    currentTask->Terminate();
  }
}

Task *Server_Order::Get_Task(const int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(tasks.size()) ? tasks[static_cast<size_t>(index)].get() : nullptr;
}

Task *Server_Order::Get_Previous_Task() const {
  // Without a valid current task there is no previous one. This covers an order that has not
  // started and one whose index has run past the end of its list.
  if (currentTask == nullptr || Get_Task(currentIndex) != currentTask) {
    return nullptr;
  }
  // With a single task this gives the current task itself.
  return currentIndex == 0 ? tasks.back().get() : Get_Task(currentIndex - 1);
}

Server_Side_Object *Server_Order::Get_Current_Task_Target() const {
  return currentTask != nullptr ? currentTask->Get_Target() : nullptr;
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
  // Without a running server, an owning player or that player's client the packet is simply
  // dropped, so callers need not check.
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
    // The name is how Read_Task finds the blueprint again; a task without one is written with an
    // empty name.
    writer.Write_Quoted_String(task->Blueprint() != nullptr ? task->Blueprint()->Get_Name() : std::string(), LINE_END);
    writer.Indent();
    task->Save(writer);
    writer.Unindent();
    writer.Write_Indented_Keyword(Order_Keywords::END_TASK, LINE_END);
  }
  writer.Write_Indented_Keyword(Order_Keywords::CURRENT_TASK, NO_LINE_END);
  writer.Write_Int(currentIndex, LINE_END);
}

bool Server_Order::Read_Block(Text_File_Parser &parser) {
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      // The saved index can be turned into a task only here, once the block's tasks have been
      // read.
      Set_Current(currentIndex);
      // An unusable state does not stop the reading early, so the parser still ends up behind the
      // block before the failure is reported.
      return !unreadable;
    }
    Read_Keyword(parser);
  }
  return false;
}

void Server_Order::Resolve_References() {
  for (const auto &task : tasks) {
    task->Resolve_References();
  }
}

bool Server_Order::Read_Keyword(Text_File_Parser &parser) {
  int32_t value = 0;
  switch (parser.Get_Keyword()) {
    case Order_Keywords::PROCESS_STATE:
      parser.Read_Int(value, CONSUME);
      // A state no transition knows would leave the order stuck for good.
      if (value < PROCESS_NEW || value > PROCESS_TERMINATED) {
        unreadable = true;
        return false;
      }
      Set_State(value);
      return true;
    case Order_Keywords::CYCLED:
      parser.Read_Int(value, CONSUME);
      Set_Flag(FLAG_CYCLED, value != 0);
      return true;
    case Order_Keywords::ORDER_ID:
      parser.Read_Int(value, CONSUME);
      // Ids are one byte wide; a larger saved number keeps only its low eight bits, so 256 becomes
      // 0.
      Set_Id(static_cast<uint8_t>(value));
      return true;
    case Order_Keywords::UNIQUE_TASK_ID:
      parser.Read_Int(value, CONSUME);
      nextTaskId = static_cast<uint8_t>(value);
      return true;
    case Order_Keywords::CURRENT_TASK:
      // Taken without a range check: Get_Task turns a bad index into null, and Update then
      // terminates the order.
      parser.Read_Int(currentIndex, CONSUME);
      return true;
    case Order_Keywords::TASK:
      Read_Task(parser);
      return true;
    default:
      return false;
  }
}

// A task of a blueprint the game set lacks, or of a kind that gives no
// task, is left out: its lines are then refused one by one.
void Server_Order::Read_Task(Text_File_Parser &parser) {
  const uint8_t counter = nextTaskId;
  std::unique_ptr<Task> task = Create_Task(Task_Blueprint::Registry.Find_From_Parser(parser));
  // Create_Task used up an id, but the counter read from the file must survive. With a saved
  // counter of 3, reading two tasks leaves it at 3, not 5.
  nextTaskId = counter;
  if (task == nullptr) {
    return;
  }
  // Tells whether the sequencer was there before this task, and thus may serve tasks read earlier.
  // Only one made for this task is removed when its block cannot be read.
  const bool hadSequencer = pathSequencer != nullptr;
  if (task->Task_Interface() == Task::TASK_MOVE_ID) {
    Ensure_Path_Sequencer();
  }
  parser.Begin_Block(Order_Keywords::END_TASK);
  if (task->Read_Block(parser)) {
    tasks.push_back(std::move(task));
  } else if (!hadSequencer) {
    // The task goes first, since it may still hold on to the sequencer's points.
    task.reset();
    pathSequencer.reset();
  }
}
