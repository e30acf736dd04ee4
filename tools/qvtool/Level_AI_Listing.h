#pragma once

#include "ai/AI_Activity.h"

#include <cstdint>
#include <map>

class Server_Level;

// The level tool's --ai listing: prints what the computer players do, one
// line each, stamped with server game seconds, and their totals at the end.
// Installed as the process's AI activity listener from construction to
// destruction. Attacks are seen by looking at the computer players' units'
// orders once a tick, since fighting orders need not come from AI code.
class Level_AI_Listing : public AI_Activity_Listener {
 public:
  Level_AI_Listing();
  ~Level_AI_Listing() override;
  Level_AI_Listing(const Level_AI_Listing &) = delete;
  Level_AI_Listing &operator=(const Level_AI_Listing &) = delete;

  void Order_Given(const Server_Player &player, const Server_Side_Object &worker, const Order_Blueprint &order,
                   const Server_Side_Object *target) override;
  void Founded(const Server_Player &player, const Server_Side_Object &object) override;
  void Trained(const Server_Player &player, const Server_Side_Object &character) override;
  void Schedule_Changed(const Server_Player &player, std::string_view scheduleName, Schedule_Event event) override;

  // Once a server tick: a computer player's unit (a character) whose current
  // task, or else order, is at an object of a player it calls "Enemy", and
  // was not at it on the last look, makes an attack.
  void Look_At_Tick(Server_Level &level);
  // One totals line per computer player, in network id order.
  void Print_Totals() const;

 private:
  struct Totals {
    int64_t orders = 0;
    int64_t founded = 0;
    int64_t trained = 0;
    int64_t attacks = 0;
  };
  Totals &Of(const Server_Player &player);

  // By player network id, so that the totals come out in a stable order.
  std::map<int32_t, Totals> totals;
  // Each unit's order target seen on the last look (unit id -> target id);
  // an attack is counted once when it begins, not every tick it lasts.
  std::map<int32_t, int32_t> attacking;
};
