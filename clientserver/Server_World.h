#pragma once

#include <cstdint>
#include <string>

class Server_Side_Object;

// The world a Server runs: the game set, the level with its players and
// computer players, the object kinds, corpses and path finding. Those
// subsystems build on this one, so the Server reaches them through this
// interface, which the application hands it.
class Server_World {
 public:
  virtual ~Server_World() = default;

  // Computer players spread their work over ticks; a new Server starts
  // their count afresh.
  virtual void Reset_Computer_Player_Time_Slots() = 0;
  // Raises the level's collision events due by this game time; nothing
  // while no level is loaded.
  virtual void Update_Level_Collisions(float gameTime) = 0;
  virtual void Update_Idle_Animations() = 0;
  // The level's tick: its players, their computer players and its objects.
  virtual void Tick_Level() = 0;
  virtual void Update_Corpses() = 0;
  // Works off queued path requests within the budget; the result is kept.
  virtual int32_t Run_Path_Requests(int32_t budget) = 0;

  // Missiles, terrain zones and markers that stay on the server.
  virtual bool Is_Hidden_From_Clients(Server_Side_Object &object) = 0;
  // The number of blueprints of the game set, the range of every blueprint
  // index sent, and an object's index in it.
  virtual int32_t Blueprint_Count() = 0;
  virtual int32_t Blueprint_Index(Server_Side_Object &object) = 0;

  // The file the level was loaded from, and saves back to; empty in a world
  // without levels.
  virtual std::wstring Level_File_Name() { return {}; }
};
