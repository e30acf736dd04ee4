#pragma once

#include "gameset/Order_Blueprint.h"
#include "orders/Order_Observer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class Command_Blueprint;

// Where an order is in its life; saved as PROCESS_STATE. Tasks use the
// same values.
enum Order_Process_State : int32_t {
  PROCESS_NEW = 0,
  PROCESS_ACTIVE = 1,
  PROCESS_SUSPENDED = 2,
  PROCESS_COMPLETED = 3,
  PROCESS_CANCELLED = 4,
  PROCESS_TERMINATED = 5,
};

inline bool Is_Finished_State(const int32_t state) { return state >= PROCESS_COMPLETED; }

// What the server's order and its client mirror share: the blueprint, the
// id by which messages name the order within its queue, the state and the
// flags.
class Order {
 public:
  // Restarted its task list at least once.
  static constexpr uint32_t FLAG_CYCLED = 1;
  // Ends with its current task instead of going on to the next: another
  // order waits for it.
  static constexpr uint32_t FLAG_FINISH_AFTER_CURRENT_TASK = 2;
  // A patrol drops its way back to the first point once, when it first
  // cycles.
  static constexpr uint32_t FLAG_PATROL_FIRST_CYCLE_PENDING = 4;
  // Given by a player's command.
  static constexpr uint32_t FLAG_ISSUED_BY_COMMAND = 8;

  // The blueprint belongs to the game set; null for an order without one.
  Order(const Order_Blueprint *blueprint, uint8_t id) : blueprint(blueprint), id(id) {}
  Order(const Order &) = delete;
  Order &operator=(const Order &) = delete;
  virtual ~Order() = default;

  // The transitions refuse when the state does not allow them; an ended
  // order never changes again.
  virtual void Start() {
    if (state == PROCESS_NEW) {
      Change_State(PROCESS_ACTIVE);
    }
  }
  virtual void Suspend() {
    if (state == PROCESS_ACTIVE) {
      Change_State(PROCESS_SUSPENDED);
    }
  }
  virtual void Resume() {
    if (state == PROCESS_SUSPENDED) {
      Change_State(PROCESS_ACTIVE);
    }
  }
  virtual void Complete() { End_As(PROCESS_COMPLETED); }
  virtual void Cancel() { End_As(PROCESS_CANCELLED); }
  virtual void Terminate() { End_As(PROCESS_TERMINATED); }

  // Called before each of the order's sequences runs; no kind of order
  // needs it yet.
  virtual void Activity_Hook() {}
  virtual void State_Change_Hook(int32_t) {}
  virtual void Notify_Observers() {}

  void Add_Observer(Order_Observer *observer) {
    if (std::find(observers.begin(), observers.end(), observer) == observers.end()) {
      observers.push_back(observer);
    }
  }
  bool Remove_Observer(Order_Observer *observer) { return std::erase(observers, observer) != 0; }
  // An observer that goes away is forgotten; true when it watched.
  bool Release_Observer(Order_Observer *observer) { return Remove_Observer(observer); }

  const Order_Blueprint *Blueprint() const { return blueprint; }
  Order_Class_Type Class_Type() const {
    return blueprint != nullptr ? blueprint->Get_Class_Type() : ORDER_CLASS_NONE;
  }
  uint8_t Id() const { return id; }
  int32_t State() const { return state; }
  bool Is_Finished() const { return Is_Finished_State(state); }
  uint32_t Flags() const { return flags; }
  void Set_Flags(const uint32_t value) { flags = value; }
  void Set_Flag(const uint32_t flag, const bool on) { flags = on ? flags | flag : flags & ~flag; }
  // The player's command queued with the order, whose sequences run when
  // the order starts; null for an order given otherwise.
  const Command_Blueprint *Command() const { return command; }
  void Set_Command(const Command_Blueprint *value) { command = value; }

 protected:
  void Set_State(const int32_t value) { state = value; }
  const std::vector<Order_Observer *> &Observers() const { return observers; }
  void Change_State(const int32_t value) {
    State_Change_Hook(value);
    Activity_Hook();
    state = value;
    Notify_Observers();
  }
  void End_As(const int32_t value) {
    if (!Is_Finished()) {
      Change_State(value);
    }
  }
  void Set_Id(const uint8_t value) { id = value; }

 private:
  const Order_Blueprint *blueprint;
  uint8_t id;
  int32_t state = PROCESS_NEW;
  uint32_t flags = 0;
  const Command_Blueprint *command = nullptr;
  std::vector<Order_Observer *> observers;
};
