#pragma once

#include "players/Settlement_Agent.h"

#include <cstdint>
#include <vector>

class AI_Controller;
class Equilibrium_Schedule;
class Object_Finder_Blueprint;
class Server_Settlement;
class Server_Side_Object;
class Text_File_Parser;
class Text_File_Writer;
class Work_Order_Blueprint;

// The computer player's agent for one of its towns or cities: it keeps the
// work orders that plans registered for the settlement, runs each one at its
// own time slots, and passes the settlement's losses on to the player's
// equilibrium schedule.
class Settlement_Controller : public Settlement_Agent {
 public:
  // One registered work order: the finder naming its candidate workers is
  // the entry's key. Both blueprints belong to the game set.
  struct Work_Order_Entry {
    const Object_Finder_Blueprint *finder = nullptr;
    const Work_Order_Blueprint *workOrder = nullptr;
    // Server tick at or after which the work order runs next.
    int32_t nextSlot = 0;
  };

  Settlement_Controller() = default;
  virtual ~Settlement_Controller();

  // Keeps both, borrowed: the controller owns this object, the settlement
  // points back at it until the controller clears the link. Always true.
  bool Init(AI_Controller *controller, Server_Settlement *settlement);

  // Sets the finder's entry (made when absent, keeping its place when not)
  // to the work order and a fresh slot. Nothing without either.
  void Register_Work_Order(const Object_Finder_Blueprint *finder, const Work_Order_Blueprint *workOrder);

  // Once per server tick: every entry whose slot has come takes its next
  // slot and runs its work order over what its finder finds from the
  // settlement.
  void settlement_controller_tick();

  // A member of the settlement was lost: told to the player's equilibrium
  // schedule when it has one.
  void Report_Character_Lost(Server_Side_Object &character) override;
  void Report_Building_Lost(Server_Side_Object &building) override;

  // The body of the SETTLEMENT_CONTROLLER block: one ACTIVE_WORK_ORDER line
  // per entry. Always true.
  bool Save(Text_File_Writer &writer) const;
  // Reads the body up to the block's end word (true) or the end of the file
  // (false). Entries whose names the game set does not know are left out;
  // loaded entries take fresh slots.
  bool Load(Text_File_Parser &parser);

  AI_Controller *Get_Controller() const { return controller; }
  Server_Settlement *Get_Settlement() const { return settlement; }
  // In the order the finders were first registered.
  const std::vector<Work_Order_Entry> &Work_Orders() const { return workOrders; }

 private:
  // The player's equilibrium schedule, which hears of the settlement's
  // losses; null while there is none.
  Equilibrium_Schedule *Loss_Listener() const;

  AI_Controller *controller = nullptr;
  Server_Settlement *settlement = nullptr;
  // At most one entry per finder. Kept in the order the finders were first
  // registered, so two runs of a game take the same turns and save alike.
  std::vector<Work_Order_Entry> workOrders;
};
