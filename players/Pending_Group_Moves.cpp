/*
 * Holds group moves until their plans are done, then gives their orders. A move leaves the queue
 * when its plan ends within a tick's budget, when a save or a queued command forces it to the end,
 * or when no object is left in it. Finished moves are first gathered in a local list, so the queue
 * is not being walked while orders run.
 */
#include "players/Pending_Group_Moves.h"

#include "players/Player_Commands.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace {

constexpr int64_t UNLIMITED = std::numeric_limits<int64_t>::max();

// True once the plan is complete; a move without a plan counts as complete at once.
bool Work_Plan(Pending_Group_Move &move, int64_t budget) {
  return move.plan == nullptr || move.plan->Work(budget);
}

}  // namespace

Pending_Group_Moves &Pending_Group_Moves::Instance() {
  static Pending_Group_Moves queue;
  return queue;
}

// Orders start sequences, and a sequence may reach this queue again: the
// planned moves leave it before any order is given.
void Pending_Group_Moves::Give_Orders(std::vector<std::unique_ptr<Pending_Group_Move>> &planned) {
  for (const std::unique_ptr<Pending_Group_Move> &move : planned) {
    Player_Commands::Give_Group_Orders(*move);
  }
}

void Pending_Group_Moves::Add(std::unique_ptr<Pending_Group_Move> move) {
  if (Work_Plan(*move, tickBudget)) {
    std::vector<std::unique_ptr<Pending_Group_Move>> planned;
    planned.push_back(std::move(move));
    Give_Orders(planned);
    return;
  }
  // Add has just spent this tick's budget on the move. The next Run only clears the mark, and the
  // one after it works the plan again.
  move->workedThisTick = true;
  moves.push_back(std::move(move));
}

void Pending_Group_Moves::Run() {
  std::vector<std::unique_ptr<Pending_Group_Move>> planned;
  for (auto move = moves.begin(); move != moves.end();) {
    Pending_Group_Move &waiting = **move;
    if (waiting.workedThisTick) {
      waiting.workedThisTick = false;
      ++move;
    } else if (Work_Plan(waiting, tickBudget)) {
      planned.push_back(std::move(*move));
      move = moves.erase(move);
    } else {
      ++move;
    }
  }
  Give_Orders(planned);
}

void Pending_Group_Moves::Finish_All() {
  std::vector<std::unique_ptr<Pending_Group_Move>> planned = std::move(moves);
  // A moved-from vector is not guaranteed to be empty, so it is cleared before orders can add new
  // moves.
  moves.clear();
  for (const std::unique_ptr<Pending_Group_Move> &move : planned) {
    Work_Plan(*move, UNLIMITED);
  }
  Give_Orders(planned);
}

void Pending_Group_Moves::Command_Given(const int32_t playerId, const std::vector<int32_t> &objectIds,
                                        const bool queued) {
  if (moves.empty()) {
    return;
  }
  const std::unordered_set<int32_t> commanded(objectIds.begin(), objectIds.end());
  std::vector<std::unique_ptr<Pending_Group_Move>> planned;
  for (auto move = moves.begin(); move != moves.end();) {
    Pending_Group_Move &waiting = **move;
    bool touched = false;
    bool anyLeft = false;
    for (int32_t &id : waiting.objectIds) {
      if (waiting.playerId == playerId && id >= 0 && commanded.count(id) != 0) {
        touched = true;
        if (!queued) {
          // The slot is blanked, not removed, so that objectIds and planned still match by index:
          // a replacing command for 7 turns 4, 7, 9 into 4, -1, 9.
          id = -1;
        }
      }
      anyLeft = anyLeft || id >= 0;
    }
    if (touched && queued) {
      // Planned to the end at once, so that the move's orders are given before the queued
      // command's. This holds for the whole move, even if only one of its objects was commanded.
      Work_Plan(waiting, UNLIMITED);
      planned.push_back(std::move(*move));
      move = moves.erase(move);
    } else if (!anyLeft) {
      move = moves.erase(move);
    } else {
      ++move;
    }
  }
  // Given only after the loop, since an order may add to the queue and invalidate its iterators.
  Give_Orders(planned);
}
