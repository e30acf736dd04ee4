#pragma once

#include "players/Computer_Player.h"

#include <cstdint>
#include <memory>
#include <vector>

class Equilibrium_Profile_Blueprint;
class Equilibrium_Schedule;
class Plan;
class Schedule;
class Schedule_Blueprint;
class Schematic_Registry;
class Server_Player;
class Server_Settlement;
class Settlement_Controller;
class Text_File_Parser;
class Text_File_Writer;

// The computer player of one server player: its master plan, one agent per
// settlement that runs the settlement's work orders, the one army or
// expansion schedule being worked on, and the schedule that replaces
// losses. The server player makes it while reading its block, ticks it,
// hands it every town and city gained or lost, saves it and deletes it.
class AI_Controller : public Computer_Player {
 public:
  AI_Controller();
  // Each settlement's link to its agent is cleared before the agent goes.
  ~AI_Controller() override;

  // Makes every computer player an AI_Controller from now on.
  static void Install();

  // With the parser just past AI_CONTROLLER and END_AI_CONTROLLER its block
  // end: takes on the player's cities, then its towns, and reads the rest of
  // the block. False when the file ends inside it.
  bool Init_From_Player(Server_Player *player, Text_File_Parser &parser) override;
  // Once per server tick of its player.
  void Tick() override;

  // The player gained or lost a town or city.
  void Add_Settlement(Server_Settlement &settlement) override;
  void Remove_Settlement(Server_Settlement &settlement) override;

  // Starts the blueprint's schedule for the settlement unless one is being
  // worked on already; false when none was started.
  bool Start_Active_Schedule(Schedule_Blueprint &blueprint, Server_Settlement &settlement);
  // Makes the loss-replacing schedule on first use, and gives it the profile.
  void Register_Equilibrium_Profile(const Equilibrium_Profile_Blueprint &profile);
  // Gives up the master plan and the active schedule; the settlements'
  // work orders and the replacing of losses go on.
  void Abandon_Plan();
  // Colours the schedules' sites in a client player's schematic overlay.
  void Show_Schematics(Schematic_Registry &registry) override;

  // The block between AI_CONTROLLER and END_AI_CONTROLLER, which the
  // player writes itself. A finished master plan is not saved.
  bool Save(Text_File_Writer &writer) override;
  // Up to the parser's block end; false when the file ends first.
  bool Load(Text_File_Parser &parser);

  Server_Player *Player() const { return player; }
  Plan *Master_Plan() const { return masterPlan.get(); }
  // The tick at or after which the master plan steps next.
  int32_t Next_Master_Slot() const { return nextMasterSlot; }
  const std::vector<std::unique_ptr<Settlement_Controller>> &Settlement_Controllers() const {
    return settlementControllers;
  }
  // The agent of that settlement, or null.
  Settlement_Controller *Find_Settlement_Controller(const Server_Settlement *settlement) const;
  Schedule *Active_Schedule() const { return activeSchedule.get(); }
  Equilibrium_Schedule *Get_Equilibrium_Schedule() const { return equilibriumSchedule.get(); }

 private:
  // What is running now: a plan or schedule given up by its own actions
  // lives on, retired, until its step returns.
  struct Running {
    bool plan = false;
    bool schedule = false;
  };
  struct Retired {
    std::unique_ptr<Plan> plan;
    std::unique_ptr<Schedule> schedule;
  };

  void Step_Master_Plan();
  void Tick_Active_Schedule();
  void Drop_Master_Plan();
  void Drop_Active_Schedule();
  void Load_Master_Plan(Text_File_Parser &parser);
  void Load_Settlement_Controller(Text_File_Parser &parser);
  void Load_Equilibrium_Schedule(Text_File_Parser &parser);

  Server_Player *player = nullptr;
  std::unique_ptr<Plan> masterPlan;
  int32_t nextMasterSlot = 0;
  std::vector<std::unique_ptr<Settlement_Controller>> settlementControllers;
  std::unique_ptr<Schedule> activeSchedule;
  std::unique_ptr<Equilibrium_Schedule> equilibriumSchedule;
  Running busy;
  Retired retired;
};
