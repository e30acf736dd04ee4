#pragma once

#include "orders/Group_Move.h"
#include "orders/Order_Parameters.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Command_Blueprint;

// A player's Move command for a group, held while its spots are planned.
// Objects are held by network id, so that one that dies or changes hands
// meanwhile is simply not found when the orders are given.
struct Pending_Group_Move {
  int32_t playerId = -1;
  // The listed objects in list order; -1 for one withdrawn since.
  std::vector<int32_t> objectIds;
  // Each listed object's entry in the plan's destinations; -1 for one that
  // does not move itself and keeps the command's destination.
  std::vector<int32_t> planned;
  int32_t mode = 0;
  bool skipDuplicateMove = false;
  // The target object is found again by its id when the orders are given.
  Order_Parameters parameters;
  const Command_Blueprint *command = nullptr;
  // None when the command gave no point to spread the group around.
  std::unique_ptr<Group_Move_Plan> plan;
  // Already worked in the tick that is under way.
  bool workedThisTick = false;
};

// The group moves of the running game whose plans are spread over ticks:
// a large group's pairing would stall a tick for hundreds of milliseconds.
// Each move is worked a budget at a time, once when its command arrives and
// once a tick after that, and its members get their orders in the tick its
// plan ends. A group small enough to plan within one budget gets them when
// its command arrives, as before.
class Pending_Group_Moves {
 public:
  // The work one move may spend in one tick (see Travel_Minimiser::Work):
  // about two and a half milliseconds on a desktop machine, so that the tick
  // that also gives a thousand units their orders stays well inside a tenth
  // of the 0.2 s tick. Such a move takes about ten ticks, and a group of up
  // to about two hundred one.
  static constexpr int64_t TICK_BUDGET = 1000000;

  // The one queue of the running game.
  static Pending_Group_Moves &Instance();

  // Works the move with one budget; gives its orders now when it is
  // planned, else keeps it for the ticks to come.
  void Add(std::unique_ptr<Pending_Group_Move> move);
  // The tick's share: one budget for each move kept before this tick.
  void Run();
  // Plans every move to its end and gives its orders: a save holds the
  // orders the player gave, never a plan half made.
  void Finish_All();
  // The player's command for these objects comes after their group moves:
  // a command that replaces orders takes them out of the moves, a queued
  // one lets the moves they are in end first.
  void Command_Given(int32_t playerId, const std::vector<int32_t> &objectIds, bool queued);
  // Dropped without orders: the level they were for has gone.
  void Clear() { moves.clear(); }

  size_t Waiting() const { return moves.size(); }
  // A slower machine, or a server that must keep its ticks shorter, spends
  // less a tick and waits more ticks for a large group's orders.
  void Set_Tick_Budget(int64_t budget) { tickBudget = budget; }

 private:
  static void Give_Orders(std::vector<std::unique_ptr<Pending_Group_Move>> &planned);

  std::vector<std::unique_ptr<Pending_Group_Move>> moves;
  int64_t tickBudget = TICK_BUDGET;
};
