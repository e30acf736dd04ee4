#pragma once

class Command_Blueprint;
class Formation_Blueprint;
class Order_Blueprint;
class Task_Blueprint;

// The blueprints that the program needs by fixed name (the move command of a
// right click, the patrol order, the four formations ...), looked up once
// after a game set has loaded. Each is null when the game set lacks it.
class Well_Known_Blueprints {
 public:
  // Looks every name up, unless the move command is already known.
  static void Fill();
  static void Clear();

  static inline Command_Blueprint *Move_Command = nullptr;
  static inline Command_Blueprint *Build_Command = nullptr;
  static inline Command_Blueprint *Formation_Command = nullptr;
  static inline Command_Blueprint *Follow_Command = nullptr;
  static inline Command_Blueprint *Guard_Command = nullptr;
  static inline Command_Blueprint *Halt_Command = nullptr;
  static inline Order_Blueprint *Repair_Wall_Order = nullptr;
  static inline Order_Blueprint *Build_Wall_Order = nullptr;
  static inline Order_Blueprint *Command_Move_Order = nullptr;
  static inline Order_Blueprint *Follow_Order = nullptr;
  static inline Order_Blueprint *Patrol_Order = nullptr;
  static inline Order_Blueprint *Appended_Command_Order = nullptr;
  static inline Task_Blueprint *Move_Task = nullptr;
  static inline Formation_Blueprint *Line_Formation = nullptr;
  static inline Formation_Blueprint *Column_Formation = nullptr;
  static inline Formation_Blueprint *Orb_Formation = nullptr;
  static inline Formation_Blueprint *Wedge_Formation = nullptr;
};
