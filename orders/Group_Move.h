#pragma once

#include "core/Vec2.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Server_Movable;

// One spot each for a group sent to one point: free spots on rings around
// the target, then the pairing that keeps the longest walk short. The
// destinations come out in the movables' order. Every movable's own claim
// is released; the caller's orders claim the spots they walk to.
void Plan_Group_Move(const std::vector<Server_Movable *> &movables, const Vec2<float> &target,
                     std::vector<Vec2<float>> &destinations);

// The same plan for a group too large to pair within one tick. The spots
// are found, and the places the members stand at taken, when the plan is
// made; the movables are not looked at again, so a member may go before the
// plan ends. The pairing is then worked off a budget at a time and gives
// the destinations Plan_Group_Move would have given at the start.
//
// A group of more than MOST_PAIRED_TOGETHER members is paired in parts of
// about equal size, one after the other: the members nearest the target
// with the spots nearest it, the next nearest with the next, and so on.
class Group_Move_Plan {
 public:
  // The pairing holds two costs and two partner numbers for every pair of
  // the members it pairs, 48 MB for this many, and its time grows with
  // their square: past it a group is paired in parts.
  static constexpr size_t MOST_PAIRED_TOGETHER = 2000;

  Group_Move_Plan(const std::vector<Server_Movable *> &movables, const Vec2<float> &target,
                  size_t mostPairedTogether = MOST_PAIRED_TOGETHER);
  ~Group_Move_Plan();
  Group_Move_Plan(const Group_Move_Plan &) = delete;
  Group_Move_Plan &operator=(const Group_Move_Plan &) = delete;

  // Spends about the budget (see Travel_Minimiser::Work); true once the
  // destinations are known.
  bool Work(int64_t &budget);
  // In the movables' order; the target itself for every member until the
  // plan has ended, and for members left without a partner.
  const std::vector<Vec2<float>> &Destinations() const;
  // The parts the group is paired in; one for a group of up to the most
  // paired together.
  size_t Part_Count() const;

 private:
  struct State;
  std::unique_ptr<State> state;
};
