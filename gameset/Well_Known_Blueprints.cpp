/*
 * Caches blueprints that are looked up by fixed name in static pointers, so that later users need
 * no search. Fill does the lookups and Clear forgets them; Clear must run between two game sets,
 * or Fill keeps the pointers of the first.
 */
#include "gameset/Well_Known_Blueprints.h"

#include "gameset/Command_Blueprint.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Task_Blueprint.h"

void Well_Known_Blueprints::Fill() {
  // The move command doubles as the mark that the lookups were done. When a game set has no "Move"
  // command, each call repeats them all.
  if (Move_Command != nullptr) {
    return;
  }
  Move_Command = Command_Blueprint::Registry.Find_By_Name("Move");
  Build_Command = Command_Blueprint::Registry.Find_By_Name("Build");
  Formation_Command = Command_Blueprint::Registry.Find_By_Name("Formation");
  Follow_Command = Command_Blueprint::Registry.Find_By_Name("Follow");
  Guard_Command = Command_Blueprint::Registry.Find_By_Name("Guard");
  Halt_Command = Command_Blueprint::Registry.Find_By_Name("Halt");
  Repair_Wall_Order = Order_Blueprint::Registry.Find_By_Name("Repair Wall");
  Build_Wall_Order = Order_Blueprint::Registry.Find_By_Name("Build Wall");
  Command_Move_Order = Order_Blueprint::Registry.Find_By_Name("Command Move");
  Follow_Order = Order_Blueprint::Registry.Find_By_Name("Follow");
  Patrol_Order = Order_Blueprint::Registry.Find_By_Name("Patrol");
  Appended_Command_Order = Order_Blueprint::Registry.Find_By_Name("Appended Command");
  // The same name as the move command, but searched in the task registry, so the two do not clash.
  Move_Task = Task_Blueprint::Registry.Find_By_Name("Move");
  Line_Formation = Formation_Blueprint::Registry.Find_By_Name("Line");
  Column_Formation = Formation_Blueprint::Registry.Find_By_Name("Column");
  Orb_Formation = Formation_Blueprint::Registry.Find_By_Name("Orb");
  Wedge_Formation = Formation_Blueprint::Registry.Find_By_Name("Wedge");
}

void Well_Known_Blueprints::Clear() {
  // Resetting this one is what lets the next Fill work again.
  Move_Command = nullptr;
  Build_Command = nullptr;
  Formation_Command = nullptr;
  Follow_Command = nullptr;
  Guard_Command = nullptr;
  Halt_Command = nullptr;
  Repair_Wall_Order = nullptr;
  Build_Wall_Order = nullptr;
  Command_Move_Order = nullptr;
  Follow_Order = nullptr;
  Patrol_Order = nullptr;
  Appended_Command_Order = nullptr;
  Move_Task = nullptr;
  Line_Formation = nullptr;
  Column_Formation = nullptr;
  Orb_Formation = nullptr;
  // Only the pointers are dropped; no blueprint is deleted here. A pointer added to Fill needs its
  // line here too.
  Wedge_Formation = nullptr;
}
