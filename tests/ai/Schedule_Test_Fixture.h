/*
 * Gives schedule tests a server they step by hand and a record of what the schedules announce.
 * SetUp puts the clock on a manual tick source and installs the listener before it makes the
 * player and the town, and TearDown takes both away before the base fixture goes down. In between,
 * Run_To_Tick moves the tick source and the server on together, and the listener turns schedule
 * events into lines of text.
 */
#pragma once

#include "ai/AI_Activity.h"
#include "clientserver/Time_Manager.h"
#include "gameset/Town_Blueprint.h"
#include "players/Game_Finder_Sources.h"
#include "players/Server_Town.h"
#include "tests/clientserver/Manual_Tick_Source.h"
#include "tests/players/Player_Test_Fixture.h"

#include <memory>
#include <string>
#include <vector>

// What the computer player said of its schedules, one line each.
class Schedule_Listener : public AI_Activity_Listener {
 public:
  void Order_Given(const Server_Player &, const Server_Side_Object &, const Order_Blueprint &,
                   const Server_Side_Object *) override {}
  void Founded(const Server_Player &, const Server_Side_Object &) override {}
  void Trained(const Server_Player &, const Server_Side_Object &) override {}
  void Schedule_Changed(const Server_Player &player, const std::string_view name,
                        const Schedule_Event event) override {
    // Indexed by the event's value, so the order of the words must match that of Schedule_Event.
    static const char *const WORDS[] = {"started", "completed", "timed-out"};
    lines.push_back(std::to_string(player.Network_Id()) + " " + std::string(name) + " " +
                    WORDS[static_cast<int32_t>(event)]);
  }

  std::vector<std::string> lines;
};

// The schedules' game set, a running server whose ticks the test moves on,
// its level known to the finders, and player 10 with its town 20 of the "Village" kind.
class Schedule_Test_Base : public Player_Test {
 protected:
  const char *Fixture_Folder() const override { return "ai"; }
  const char *Game_Set_File() const override { return "Schedules.gsf"; }

  void SetUp() override {
    Player_Test::SetUp();
    Time_Manager &clock = Time_Manager::Server_Clock();
    clock.Set_Tick_Source(ticks);
    clock.Reset();
    server.Set_Running(true);
    AI_Activity::Install(&listener);
    // The first lambda reads the level anew at each call, so TearDown drops the sources before the
    // level.
    sources = std::make_unique<Game_Finder_Sources>([this] { return level.get(); }, [] { return nullptr; });
    player = &Add_Player(10);
    town = new Server_Town(20, Town_Blueprint::Registry.Find_By_Name("Village"));
    ASSERT_TRUE(player->Adopt(town));
  }
  void TearDown() override {
    AI_Activity::Install(nullptr);
    sources.reset();
    level.reset();
    // The manual source dies with the fixture but the server clock does not, so the system's
    // source has to be put back.
    Time_Manager::Server_Clock().Set_Tick_Source(Tick_Source::System());
    Player_Test::TearDown();
  }

  // Server frames until the server's tick count reaches the slot.
  void Run_To_Tick(const int32_t slot) {
    // The cap of 1000 frames turns a server that stands still into a failed assertion instead of
    // an endless loop.
    for (int32_t frame = 0; frame < 1000 && server.Update_Id() < slot; ++frame) {
      ticks.Advance(200);
      server.Update();
    }
    ASSERT_GE(server.Update_Id(), slot);
  }
  float Town_Item(const char *name) { return town->Get_Item(Item(name)); }

  Manual_Tick_Source ticks;
  std::unique_ptr<Game_Finder_Sources> sources;
  Schedule_Listener listener;
  Server_Player *player = nullptr;
  Server_Town *town = nullptr;
};
