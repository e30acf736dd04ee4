#pragma once

#include "gameset/Order_Blueprint.h"

#include <cstdint>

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
  // Given by a player's command.
  static constexpr uint32_t FLAG_ISSUED_BY_COMMAND = 8;

  // The blueprint belongs to the game set; null for an order without one.
  Order(const Order_Blueprint *blueprint, uint8_t id) : blueprint(blueprint), id(id) {}
  Order(const Order &) = delete;
  Order &operator=(const Order &) = delete;
  virtual ~Order() = default;

  virtual void Start() { state = PROCESS_ACTIVE; }
  virtual void Suspend() {
    if (state == PROCESS_ACTIVE) {
      state = PROCESS_SUSPENDED;
    }
  }
  virtual void Cancel() {
    if (!Is_Finished()) {
      state = PROCESS_CANCELLED;
    }
  }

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
  void Set_Id(const uint8_t value) { id = value; }

 private:
  const Order_Blueprint *blueprint;
  uint8_t id;
  int32_t state = PROCESS_NEW;
  uint32_t flags = 0;
  const Command_Blueprint *command = nullptr;
};
