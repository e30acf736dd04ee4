#include "tools/qvtool/Level_Play.h"

#include "clientserver/Client.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "clientserver/Tick_Source.h"
#include "clientserver/Server_Persistent.h"
#include "clientserver/Time_Manager.h"
#include "core/CStringTable.h"
#include "core/Printable_Text.h"
#include "core/Text_Encoding.h"
#include "interface/Headless_Sound.h"
#include "platform/Message_Box.h"
#include "players/CUserProfileManager.h"
#include "players/Client_Level.h"
#include "players/Game_World.h"
#include "players/User_Profile.h"
#include "tools/qvtool/Level_AI_Listing.h"
#include "tools/qvtool/Level_Event_Trace.h"
#include "tools/qvtool/Task_State_Report.h"
#include "tools/qvtool/Qvtool_World.h"
#include "tools/qvtool/Tool_Sound.h"
#include "tools/qvtool/Tool_Server_World.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

// Both clocks run on the tool's stepped time, so that two runs give the
// same game.
using Simulated_Time = Stepped_Tick_Source;

class Printing_Client : public Client {
 public:
  Printing_Client(Game_World &world, const bool printing) : Client(world), printing(printing) {}

 protected:
  void Playing_Message(const uint8_t type) override {
    if (printing) {
      std::printf("client plays %d\n", type);
    }
  }

 private:
  bool printing;
};

// The application's step, in the order the game runs it.
struct Game_Steps {
  Game_World &world;
  Server &server;
  Client &client;
  Simulated_Time &time;
  Task_State_Report &tasks;
  // Null unless the computer players are listed.
  Level_AI_Listing *ai = nullptr;
  // Null unless what the client hears is told; the world's own sound hears
  // it silently then.
  Tool_Sound *sound = nullptr;
  bool saveWriterAsked = false;

  void Step() {
    time.Advance(Time_Manager::SHORTEST_STEP_MS);
    if (saveWriterAsked) {
      saveWriterAsked = false;
      server.Begin_Save();
      // A save that fails here unlocks the clock in this very millisecond,
      // and the clock waits out its shortest step before it moves on: the
      // system's time passes by itself, stepped time only when moved.
      if (!server.Is_Saving()) {
        time.Advance(Time_Manager::SHORTEST_STEP_MS);
      }
    }
    const int32_t tick = server.Update_Id();
    server.Update();
    if (ai != nullptr && server.Update_Id() != tick && world.Level_Object() != nullptr) {
      ai->Look_At_Tick(*world.Level_Object());
    }
    client.Update();
    if (sound != nullptr) {
      sound->Advance(Time_Manager::SHORTEST_STEP_MS, &client);
    } else {
      Qvtool_Sound().Advance(Time_Manager::SHORTEST_STEP_MS, &client);
    }
    tasks.Look_At_Client(client);
    server.Flush();
    client.Send();
  }
};

// Steps enough for any start or save: frames wait at most the playback
// delay behind the server.
constexpr int32_t STEP_LIMIT = 100000;
constexpr int64_t STEPS_PER_TICK =
    static_cast<int64_t>(Server::TICK_SECONDS * 1000.0f) / Time_Manager::SHORTEST_STEP_MS + 1;

bool Choose_Profile(const std::string &name) {
  CUserProfileManager *const profiles = CUserProfileManager::GetInstance();
  if (profiles == nullptr) {
    return false;
  }
  // The default profile is named from the language file, as in the game;
  // data without one (test data) gets the tool's own name below.
  Global_String_Table().Load("Languages\\Language");
  profiles->load_all_profiles();
  if (!name.empty()) {
    return profiles->SetCurrentProfile(Utf8_To_Wide(name)) != nullptr;
  }
  CUserProfileManager::Iterator iterator;
  User_Profile *first = profiles->GetFirstProfile(iterator);
  if (first == nullptr) {
    // Only data without a language file comes here.
    profiles->CreateProfile(L"Player");
    first = profiles->GetFirstProfile(iterator);
  }
  return first != nullptr && profiles->SetCurrentProfile(first->Get_Name()) != nullptr;
}

bool Run_Until(Game_Steps &steps, const auto &done, const int64_t limit = STEP_LIMIT) {
  for (int64_t i = 0; i < limit && !done(); ++i) {
    steps.Step();
  }
  return done();
}

int Run_Level_Play(const Level_Play_Options &options, Game_World &world, Server &server, Client &client,
                    Simulated_Time &time, Level_AI_Listing *const ai, Tool_Sound *const sound) {
  if (!server.Load_Game(options.file)) {
    if (server.Load_Failure().gameSet) {
      platform::Show_Message_Box(Server_Persistent::GAMESET_LOAD_ERROR, server.Load_Failure().text,
                                 platform::Message_Box_Buttons::Ok);
    }
    std::fprintf(stderr, "level: %s\n", Printable_Text(server.Load_Failure().text).c_str());
    return 1;
  }
  // Every request is checked before the game starts: a bad one sends none.
  std::vector<std::vector<uint8_t>> bodies(options.messages.size());
  for (size_t i = 0; i < options.messages.size(); ++i) {
    if (!Request_Body(options.messages[i].words, "level", bodies[i])) {
      return 1;
    }
  }
  Task_State_Report tasks;
  Game_Steps steps{world, server, client, time, tasks, ai, sound};
  world.postSaveWriterRequest = [&steps] { steps.saveWriterAsked = true; };
  server.Start_Level();
  server.Flush();
  if (!Run_Until(steps, [&] { return server.Is_Running() && client.Is_Running(); })) {
    std::fprintf(stderr, "level: the game did not start\n");
    return 1;
  }
  const int32_t first = server.Update_Id();
  // Each tick takes its game time in steps, on top of what any start or save takes.
  const int64_t tickSteps = int64_t{options.ticks} * STEPS_PER_TICK + STEP_LIMIT;
  // A level the game set has ended ticks no more, nor one held at the
  // latest time a save holds: the play ends with it.
  const auto ended = [&world] {
    const Client_Level *const level = world.Client_Level_Object();
    return level != nullptr && level->Is_Destroyed();
  };
  const Client_Side_Object *const own = client.Local_Player();
  const int32_t ownId = own != nullptr ? own->Network_Id() : -1;
  size_t next = 0;
  const auto send_due = [&] {
    for (; next < options.messages.size() && server.Update_Id() - first >= options.messages[next].afterTicks; ++next) {
      const Level_Play_Message &message = options.messages[next];
      Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
      packet.Write_Bytes(&message.type, 1);
      packet.Write_Bytes(bodies[next].data(), static_cast<uint32_t>(bodies[next].size()));
      client.Queue_Message(message.to, packet);
      std::printf("client sends %d to %d after %d ticks\n", message.type, message.to, server.Update_Id() - first);
    }
    return false;
  };
  for (const Level_Play_Message &message : options.messages) {
    if (message.from != ownId) {
      std::fprintf(stderr, "level: a request from %d: the client plays player %d\n", message.from, ownId);
      return 1;
    }
  }
  const auto held = [] { return Time_Manager::Server_Clock().Has_Reached_Latest_Time(); };
  if (options.ticks > 0 &&
      !Run_Until(steps, [&] { return send_due() || server.Update_Id() - first >= options.ticks || ended() || held(); },
                 tickSteps)) {
    std::fprintf(stderr, "level: the server did not tick\n");
    return 1;
  }
  if (ended()) {
    std::printf("level ended after %d ticks\n", server.Update_Id() - first);
  } else if (held()) {
    std::printf("level held at the latest time after %d ticks\n", server.Update_Id() - first);
  }
  if (options.whenPlayed) {
    if (const int status = options.whenPlayed(client); status != 0) {
      return status;
    }
  }
  if (options.saveName.empty()) {
    return 0;
  }
  bool saved = false;
  std::string failure;
  world.onSaved = [&saved] { saved = true; };
  world.onSaveFailed = [&failure](const std::string &text) { failure = text.empty() ? "save failed" : text; };
  client.Queue_Save_As(Utf8_To_Wide(options.saveName));
  client.Send();
  if (!Run_Until(steps, [&] { return saved || !failure.empty(); })) {
    std::fprintf(stderr, "level: the save did not end\n");
    return 1;
  }
  if (!saved) {
    // The client's report box has told why.
    return 1;
  }
  std::printf("saved Save_Games\\%s.sav\n", options.saveName.c_str());
  return 0;
}

}  // namespace

int Play_Level(const Level_Play_Options &options) {
  if (!Choose_Profile(options.profile)) {
    std::fprintf(stderr, "level: no profile \"%s\"\n", options.profile.c_str());
    return 1;
  }
  // Made before the client and its replicas, which file their sounds with
  // it, and deleted after them.
  std::optional<Tool_Sound> sound;
  if (options.sound) {
    sound.emplace(Qvtool_Sound(), true, options.wavFile);
    // A WAV file asked for and not written would pass for a silent game.
    if (!options.wavFile.empty() && !sound->Is_Open()) {
      sound.reset();
      CUserProfileManager::ReleaseInstance();
      return 1;
    }
  }
  Simulated_Time time;
  Time_Manager::Server_Clock().Set_Tick_Source(time);
  Time_Manager::Client_Clock().Set_Tick_Source(time);
  int status = 0;
  {
    Game_World world;
    Server server(world);
    Printing_Client client(world, options.printPlays);
    std::optional<Level_Event_Trace> trace;
    if (options.events) {
      trace.emplace(server);
    }
    std::optional<Level_AI_Listing> ai;
    if (options.ai) {
      ai.emplace();
    }
    status = Run_Level_Play(options, world, server, client, time, ai ? &*ai : nullptr, sound ? &*sound : nullptr);
    if (ai) {
      ai->Print_Totals();
    }
    ai.reset();
    trace.reset();
    Game_World::Delete_Client_Objects(client);
    world.Delete_Level();
  }
  sound.reset();
  Time_Manager::Server_Clock().Set_Tick_Source(Tick_Source::System());
  Time_Manager::Client_Clock().Set_Tick_Source(Tick_Source::System());
  CUserProfileManager::ReleaseInstance();
  return status;
}
