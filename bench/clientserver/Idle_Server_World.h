#pragma once

#include "clientserver/Server_World.h"

// A world with no level behind it: benches that drive objects themselves
// need a server, but nothing of the world's own tick.
class Idle_Server_World : public Server_World {
 public:
  void Reset_Computer_Player_Time_Slots() override {}
  void Update_Level_Collisions(float) override {}
  void Update_Idle_Animations() override {}
  void Tick_Level() override {}
  void Update_Corpses() override {}
  int32_t Run_Path_Requests(int32_t) override { return 0; }
  bool Is_Hidden_From_Clients(Server_Side_Object &) override { return false; }
  int32_t Blueprint_Count() override { return 1; }
  int32_t Blueprint_Index(Server_Side_Object &) override { return 0; }
};
