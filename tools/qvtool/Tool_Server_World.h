#pragma once

#include "clientserver/Server_World.h"
#include "clientserver/Tick_Source.h"
#include "gameset/Game_Set.h"
#include "orders/Path_Request_Queue.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "terrain/Server_Landscape.h"

#include <cstdint>
#include <functional>
#include <map>

// What the tools that run a level headless share: the walk over the level's
// objects, the server world without clients or computer players, and a
// clock the tool moves itself.

// Every object of the level, holders before what they hold.
inline void Visit_Level(Server_Level &level, const std::function<void(Server_Side_Object &)> &visit) {
  visit(level);
  if (level.Landscape() != nullptr) {
    visit(*level.Landscape());
  }
  for (Server_Player *const player : level.Players()) {
    visit(*player);
    // A copy: an update may move members.
    const std::map<int32_t, Server_Side_Object *> members = player->Members();
    for (const auto &member : members) {
      visit(*member.second);
    }
  }
}

// The server alone, without clients or computer players: a tick ends the
// level's due moves and updates its objects, and each update works off the
// path requests.
class Tool_World : public Server_World {
 public:
  void Reset_Computer_Player_Time_Slots() override {}
  void Update_Level_Collisions(const float gameTime) override {
    if (level != nullptr) {
      level->Update_Collisions(gameTime);
    }
  }
  void Update_Idle_Animations() override {}
  void Tick_Level() override {
    if (level == nullptr) {
      return;
    }
    level->Update();
  }
  void Update_Corpses() override {}
  int32_t Run_Path_Requests(const int32_t budget) override { return Path_Request_Queue::Instance().Run(budget); }
  bool Is_Hidden_From_Clients(Server_Side_Object &) override { return false; }
  int32_t Blueprint_Count() override {
    return Game_Set::Get_Current() != nullptr ? Game_Set::Get_Current()->Get_Blueprint_Count() : 0;
  }
  int32_t Blueprint_Index(Server_Side_Object &) override { return 0; }
  // The game's finders find the level the tool runs.
  Server_Side_Object *Level() override { return level; }

  Server_Level *level = nullptr;
};

// The server clock's time, moved by the tool in steps. A clock unlocked in
// the millisecond of its last advance waits out its shortest step: the wait
// lets a millisecond pass at a time, as the system's time would.
class Stepped_Tick_Source : public Tick_Source {
 public:
  uint32_t Now() override { return milliseconds; }
  void Wait() override { ++milliseconds; }
  void Advance(const uint32_t by) { milliseconds += by; }

 private:
  uint32_t milliseconds = 0;
};

