#include "core/CStringTable.h"
#include "clientserver/Abandon_Frame.h"
#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Local_Message_Listener.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Host_Link.h"
#include "clientserver/Time_Manager.h"
#include "core/Game_file_manager.h"
#include "core/Printable_Text.h"
#include "core/Report_Error.h"
#include "core/Text_Encoding.h"
#include "core/Text_File_Writer.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Game_Set.h"
#include "objects/Client_Collidable.h"
#include "objects/Client_Order_Processor.h"
#include "objects/Server_Character.h"
#include "objects/Task_Move.h"
#include "orders/Order_Parameters.h"
#include "orders/Server_Order.h"
#include "platform/Message_Box.h"
#include "players/Client_Level.h"
#include "players/Game_World.h"
#include "players/Level_File.h"
#include "players/Player_Messages.h"
#include "tools/qvtool/Move_Picture.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"
#include "tools/qvtool/Task_State_Report.h"
#include "tools/qvtool/Tool_Server_World.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char *const MOVE_USAGE =
    "move [--data DIR] --map NAME [--walker NAME] [--units N] [--from X,Z] [--to X,Z] [--seconds S] "
    "[--save-at T --save NAME] [--load NAME] [--png FILE [--size WxH]]";

// Enough for a large army sent to one point: the group's plan and every
// walker's tile crossings at a tick stay within the tick.
constexpr int32_t MOST_UNITS = 2000;
constexpr uint32_t MOVE_LARGEST_SIDE = 8192;

struct Move_Options {
  std::string map;
  std::string walker = "Peasant";
  int32_t units = 1;
  bool hasFrom = false;
  bool hasTo = false;
  Vec2<float> from = {0.0f, 0.0f};
  Vec2<float> to = {0.0f, 0.0f};
  float seconds = 30.0f;
  // A negative time: no save.
  float saveAt = -1.0f;
  std::string saveName;
  std::string loadName;
  // Empty: no picture of the client's last frame.
  std::string png;
  uint32_t width = 800;
  uint32_t height = 600;
  bool hasSize = false;
};

bool Move_Parse_Float(const std::string &text, float &value) {
  const char *const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && std::isfinite(value);
}

bool Move_Parse_Point(const std::string &text, Vec2<float> &point) {
  const size_t comma = text.find(',');
  return comma != std::string::npos && Move_Parse_Float(text.substr(0, comma), point.x) &&
         Move_Parse_Float(text.substr(comma + 1), point.y);
}

bool Parse_Side(const std::string_view text, uint32_t &side) {
  const char *const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, side);
  return !text.empty() && error == std::errc() && stop == end && side > 0 && side <= MOVE_LARGEST_SIDE;
}

bool Move_Parse_Size(const std::string &text, uint32_t &width, uint32_t &height) {
  const size_t x = text.find('x');
  return x != std::string::npos && Parse_Side(std::string_view(text).substr(0, x), width) &&
         Parse_Side(std::string_view(text).substr(x + 1), height);
}

bool Move_Parse_Options(const std::vector<std::string> &arguments, Move_Options &options) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string &argument = arguments[i];
    if (i + 1 >= arguments.size()) {
      return false;
    }
    const std::string &value = arguments[++i];
    if (argument == "--map") {
      options.map = value;
    } else if (argument == "--walker") {
      options.walker = value;
    } else if (argument == "--units") {
      const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), options.units);
      if (error != std::errc() || stop != value.data() + value.size() || options.units < 1 ||
          options.units > MOST_UNITS) {
        return false;
      }
    } else if (argument == "--from") {
      options.hasFrom = Move_Parse_Point(value, options.from);
      if (!options.hasFrom) {
        return false;
      }
    } else if (argument == "--to") {
      options.hasTo = Move_Parse_Point(value, options.to);
      if (!options.hasTo) {
        return false;
      }
    } else if (argument == "--save-at") {
      if (!Move_Parse_Float(value, options.saveAt) || options.saveAt < 0.0f) {
        return false;
      }
    } else if (argument == "--save") {
      options.saveName = value;
    } else if (argument == "--load") {
      options.loadName = value;
    } else if (argument == "--png") {
      options.png = value;
    } else if (argument == "--size") {
      options.hasSize = Move_Parse_Size(value, options.width, options.height);
      if (!options.hasSize) {
        return false;
      }
    } else if (argument == "--seconds") {
      if (!Move_Parse_Float(value, options.seconds) || options.seconds <= 0.0f || options.seconds > 3600.0f) {
        return false;
      }
    } else {
      return false;
    }
  }
  // A save needs both its time and its name; a loaded save names its level.
  const bool saves = options.saveAt >= 0.0f;
  return saves == !options.saveName.empty() && !options.map.empty() != !options.loadName.empty() &&
         (!options.hasSize || !options.png.empty());
}

// The name goes into a path and into the level text: a plain name only.
bool Is_Plain_Name(const std::string &name) {
  for (const char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '_' && c != '-') {
      return false;
    }
  }
  return !name.empty();
}

// A level file is named with its extension; any other name is a map,
// played as a level of one "Human Player" written into the saved area.
std::string Level_File_For(const std::string &map) {
  const auto ends_with = [&map](const char *tail) {
    const std::string ending(tail);
    return map.size() > ending.size() && map.compare(map.size() - ending.size(), ending.size(), ending) == 0;
  };
  if (ends_with(".lvl") || ends_with(".sav")) {
    return map;
  }
  if (!Is_Plain_Name(map)) {
    return std::string();
  }
  const std::string name = "Save_Games\\" + map + " walk.lvl";
  const std::string text = "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\n\nGAME_SET \"Quellvane Game Set\\Demo.gsf\"\n\n"
                           "LEVEL 1 \"Skirmish Level\"\n    LANDSCAPE 2 \"\"\n        MAP \"Maps\\" +
                           map + "\\" + map + ".scn\"\n    END_LANDSCAPE 2\n    PLAYER 10 \"Human Player\"\n"
                           "    END_PLAYER 10\nEND_LEVEL 1\n";
  Text_File_Writer writer(name, nullptr);
  writer.Write_Text(text.c_str(), NO_LINE_END);
  return writer.OK ? name : std::string();
}

Server_Player *First_Human_Player(Server_Level &level) {
  for (Server_Player *const player : level.Players()) {
    if (player->Blueprint_Name() == "Human Player") {
      return player;
    }
  }
  return nullptr;
}

// Numbers go out with three decimals, so that a script can check them in
// whole thousandths.

// The in-process client: a replica per walking unit, playing back the
// moves the server sends, on the same simulated clock.
class Replica_Client : public Server_Host_Link, public Frame_Message_Handler {
 public:
  void Send_To_All(const uint8_t *frame, const uint32_t size) override {
    Received_Frame::From_Wire(frame, size).Deliver(*this);
  }
  // What goes to the owner alone is about its orders, which the walkers'
  // order mirrors hear as the server queues them for the host's client.
  void Send_To_Player(int32_t, const uint8_t *, uint32_t) override {}
  bool Is_Congested() override { return false; }
  // The moves, places and headings of the replicas; the server's tick.
  // Anything else ends the frame's reading here, as the tool cannot tell
  // where it ends.
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    uint8_t type = 0;
    packet.Read_Bytes(&type, 1);
    const auto found = replicas.find(target);
    // Other objects' messages are read all the same, to reach what follows.
    Client_Collidable &replica = found != replicas.end() ? *found->second : elsewhere;
    if (type == Client_Collidable::MESSAGE_STRAIGHT_MOVE || type == Client_Collidable::MESSAGE_ARC_MOVE) {
      replica.Read_Move_Message(packet, type);
    } else if (type == Server_Positional::UPDATE_POSITION) {
      Vec3<float> at;
      at.x = packet.Read_Float();
      at.y = packet.Read_Float();
      at.z = packet.Read_Float();
      replica.Set_Place(at);
    } else if (type == Server_Directional::UPDATE_HEADING) {
      replica.Defer_Heading(packet);
    } else if (type == MESSAGE_SERVER_TICK) {
      packet.Read_Float();
    } else if (type == MESSAGE_SEND_CLIENT_STATE) {
      clientStateAsked = true;
    } else if (type == MESSAGE_SAVED) {
      saved = true;
    } else if (type == MESSAGE_SAVE_FAILED) {
      packet.Read_String(saveFailure);
      if (saveFailure.empty()) {
        saveFailure = "save failed";
      }
    } else if (type == MESSAGE_GAME_RENAMED) {
      std::wstring name;
      packet.Read_Wide_String(name);
    } else if (type == MESSAGE_LOCK_CLOCK || type == MESSAGE_UNLOCK_CLOCK) {
      // The tool's one clock is the server's, which locks itself.
    } else {
      ++unread;
      Abandon_Rest_Of_Frame(packet);
    }
  }
  int32_t Unread() const { return unread; }

  // The save flow as the client sees it.
  bool clientStateAsked = false;
  bool saved = false;
  std::string saveFailure;

  void Add_Replica(const int32_t networkId, const Vec3<float> &at, Manifestor_Blueprint *blueprint) {
    auto replica = std::make_unique<Client_Collidable>(networkId);
    replica->Set_Place(at);
    replicas[networkId] = std::move(replica);
    orders.mirrors[networkId] = std::make_unique<Client_Order_Processor>(networkId, blueprint);
  }
  const Client_Collidable &Replica(const int32_t networkId) const { return *replicas.at(networkId); }
  Local_Message_Listener &Order_Listener() { return orders; }
  // The client's tasks of each walker, as the report shows them.
  void Report_Client_Tasks(Task_State_Report &report) {
    for (const auto &[id, mirror] : orders.mirrors) {
      report.Look_At_Replica(*mirror);
    }
  }

 private:
  // Each walker's orders as its owner's client mirrors them; what else goes
  // to the owner ends the frame's reading.
  struct Order_Mirrors : public Frame_Message_Handler, public Local_Message_Listener {
    void Message_Queued(const int32_t target, const Network_Packet &packet) override {
      CGamePacketBuffer frame(Server::FRAME_CAPACITY);
      frame.Add(target, packet);
      const uint8_t *const messages = frame.Finish_For_Local();
      Received_Frame(messages, frame.Byte_Length(), frame.Message_Count(), frame.Time_Stamp()).Deliver(*this);
    }
    void Read_Message(const int32_t target, Network_Packet &packet) override {
      uint8_t type = 0;
      packet.Read_Bytes(&type, 1);
      const auto found = mirrors.find(target);
      const bool about_orders = type == Client_Order_Processor::MESSAGE_ORDER_QUEUED ||
                                type == Client_Order_Processor::MESSAGE_ORDER_ENDED ||
                                type == Client_Order_Processor::MESSAGE_ROUTE_POINTS;
      if (found == mirrors.end() || !about_orders || !found->second->Handle_Message(type, packet)) {
        Abandon_Rest_Of_Frame(packet);
      }
    }
    std::map<int32_t, std::unique_ptr<Client_Order_Processor>> mirrors;
  };
  Order_Mirrors orders;

  std::map<int32_t, std::unique_ptr<Client_Collidable>> replicas;
  Client_Collidable elsewhere{0};
  int32_t unread = 0;
};

// One unit the tool watches: what its move task last reported.
struct Walker_Watch {
  Server_Character *character = nullptr;
  int32_t reportedRoute = -1;
  bool arrived = false;
};

Task_Move *Current_Move_Task(Server_Character &character) {
  Server_Order *const order =
      character.Order_Count() > 0 ? static_cast<Server_Order *>(character.Get_Order_At(0)) : nullptr;
  Task *const task = order != nullptr ? order->Current_Task() : nullptr;
  void *part = nullptr;
  return task != nullptr && task->Query_Interface(Task::TASK_MOVE_ID, &part) ? static_cast<Task_Move *>(part)
                                                                              : nullptr;
}

// The units on free spots around the start, each claiming its own.
std::vector<Server_Character *> Place_Walkers(Server_Level &level, Server_Player &player,
                                              Character_Blueprint &blueprint, const int32_t count,
                                              const Vec2<float> &start) {
  std::vector<Server_Character *> placed;
  int32_t counter = 0;
  for (int32_t i = 0; i < count; ++i) {
    auto *const character = new Server_Character(level.Take_Network_Id(), &blueprint);
    character->Add_Blueprint_Reactions();
    // Spots are tested as walked to from where the unit stands.
    character->Place(0.0f, {start.x, 0.0f, start.y});
    Vec2<float> spot = start;
    if (!character->Find_Free_Destination(start, spot, &counter)) {
      spot = start;
    }
    character->Place(0.0f, {spot.x, 0.0f, spot.y});
    character->Claim_Destination(spot);
    player.Adopt(character);
    placed.push_back(character);
  }
  return placed;
}

// A message of the player's client, in a frame of its own.
void Send_From_Client(Server &server, Server_Player &player, const int32_t target, const Network_Packet &packet) {
  CGamePacketBuffer frame(Server::FRAME_CAPACITY);
  frame.Add(target, packet);
  const uint8_t *const messages = frame.Finish_For_Local();
  // The host's own client: only it may save the game.
  if (!server.Has_Player(&player)) {
    server.Add_Player(&player, Server::LOCAL_PLAYER_ID);
  }
  server.Receive_From_Client(Server::LOCAL_PLAYER_ID,
                             Received_Frame(messages, frame.Byte_Length(), frame.Message_Count(), frame.Time_Stamp()));
}

// The "Move" command for all of them to the point, as the player's client
// sends it.
void Command_Move(Server &server, Server_Player &player, const std::vector<Server_Character *> &units,
                  const Vec2<float> &to) {
  const Command_Blueprint *const move = Command_Blueprint::Registry.Find_By_Name("Move");
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  const uint8_t type = Player_Messages::ISSUE_COMMAND;
  packet.Write_Bytes(&type, 1);
  packet.Write_Int32(0);
  const uint8_t flags[2] = {0, 0};
  packet.Write_Bytes(flags, 2);
  packet.Write_Int32(1);
  const uint8_t interfaceState = 0;
  packet.Write_Bytes(&interfaceState, 1);
  Order_Parameters parameters;
  parameters.orderBlueprint = move != nullptr ? move->Get_Order() : nullptr;
  parameters.destination = to;
  parameters.Write_Packet(packet);
  packet.Write_Int32(move != nullptr ? move->Get_Id() : -1);
  packet.Write_Int32(static_cast<int32_t>(units.size()));
  for (const Server_Character *const unit : units) {
    packet.Write_Int32(unit->Network_Id());
  }
  Send_From_Client(server, player, player.Network_Id(), packet);
}

void Ask_Save_As(Server &server, Server_Player &player, const std::string &name) {
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  const uint8_t code = MESSAGE_SAVE_AS;
  packet.Write_Bytes(&code, 1);
  packet.Write_Wide_String(Utf8_To_Wide(name));
  Send_From_Client(server, player, 0, packet);
}

// The tool's client keeps no state of its own: it answers with an empty one.
void Send_Client_State(Server &server, Server_Player &player) {
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  const uint8_t code = MESSAGE_CLIENT_STATE;
  packet.Write_Bytes(&code, 1);
  packet.Write_Int32(player.Network_Id());
  packet.Write_Int32(0);
  Send_From_Client(server, player, 0, packet);
}

void Print_Reports(Walker_Watch &watch) {
  Task_Move *const task = Current_Move_Task(*watch.character);
  if (task == nullptr) {
    return;
  }
  const int32_t id = watch.character->Network_Id();
  if (task->Last_Route_Result() != watch.reportedRoute) {
    watch.reportedRoute = task->Last_Route_Result();
    std::printf("route %d %d\n", id, watch.reportedRoute);
  }
  if (!watch.arrived && task->Arrival_Time() >= 0.0f) {
    watch.arrived = true;
    std::printf("arrived %d %.3f\n", id, static_cast<double>(task->Arrival_Time()));
  }
}

// Steps a save may take: the clock stands while it runs.
constexpr int32_t SAVE_STEP_LIMIT = 1000;

// The save at its time, through the messages of the player's client; the
// writer opens in the step after the request, as in the game.
class Save_At_Time {
 public:
  Save_At_Time(Server &server, Game_World &world, Replica_Client &client, Server_Player &player,
               const Move_Options &options)
      : server(server), client(client), player(player), options(options), pending(options.saveAt >= 0.0f) {
    world.postSaveWriterRequest = [this] { writerAsked = true; };
  }
  // Before the step's server update; false when the save failed.
  bool Step(const float now) {
    if (!pending) {
      return true;
    }
    if (!asked && now >= options.saveAt) {
      asked = true;
      Ask_Save_As(server, player, options.saveName);
      server.Flush();
    }
    if (writerAsked) {
      writerAsked = false;
      server.Begin_Save();
    }
    if (client.clientStateAsked) {
      client.clientStateAsked = false;
      Send_Client_State(server, player);
    }
    if (client.saved) {
      pending = false;
      std::printf("saved Save_Games\\%s.sav\n", options.saveName.c_str());
      return true;
    }
    if (!client.saveFailure.empty()) {
      Report_Error("%s Save Aborted.", client.saveFailure.c_str());
      return false;
    }
    if (asked && ++steps > SAVE_STEP_LIMIT) {
      std::fprintf(stderr, "move: the save did not end\n");
      return false;
    }
    return true;
  }
  // A save the walk ended before is a failure, not a quiet run without it.
  bool Ended() const {
    if (pending) {
      std::fprintf(stderr, "move: the walk ended before its save \"%s\" at %.3f s\n", options.saveName.c_str(),
                   static_cast<double>(options.saveAt));
    }
    return !pending;
  }

 private:
  Server &server;
  Replica_Client &client;
  Server_Player &player;
  const Move_Options &options;
  bool pending;
  bool asked = false;
  bool writerAsked = false;
  int32_t steps = 0;
};

bool Run_Walk(Server &server, Game_World &world, Replica_Client &client, std::vector<Walker_Watch> &watches,
              const Move_Options &options, Server_Player &player, Stepped_Tick_Source &source) {
  constexpr uint32_t STEP_MS = Time_Manager::SHORTEST_STEP_MS;
  Time_Manager &clock = Time_Manager::Server_Clock();
  Task_State_Report tasks;
  server.Set_Running(true);
  if (options.loadName.empty()) {
    std::vector<Server_Character *> units;
    for (const Walker_Watch &watch : watches) {
      units.push_back(watch.character);
    }
    Command_Move(server, player, units, options.to);
    server.Flush();
  }
  Save_At_Time save(server, world, client, player, options);
  bool ok = true;
  int32_t lastTick = server.Update_Id();
  while (ok && clock.Current_Time() < options.seconds) {
    source.Advance(STEP_MS);
    ok = save.Step(clock.Current_Time());
    server.Update();
    server.Flush();
    if (server.Update_Id() == lastTick) {
      continue;
    }
    lastTick = server.Update_Id();
    const float now = clock.Current_Time();
    Client_Level::Current()->Update_Collidables(now);
    client.Report_Client_Tasks(tasks);
    for (Walker_Watch &watch : watches) {
      Print_Reports(watch);
      const Vec3<float> &at = watch.character->position;
      const Vec3<float> seen = client.Replica(watch.character->Network_Id()).Position();
      std::printf("tick %.3f %d %.3f %.3f client %.3f %.3f\n", static_cast<double>(now), watch.character->Network_Id(),
                  static_cast<double>(at.x), static_cast<double>(at.z), static_cast<double>(seen.x),
                  static_cast<double>(seen.z));
    }
  }
  server.Set_Running(false);
  world.postSaveWriterRequest = nullptr;
  ok = ok && save.Ended();
  for (const Walker_Watch &watch : watches) {
    const Vec3<float> &at = watch.character->position;
    std::printf("final %d %.3f %.3f\n", watch.character->Network_Id(), static_cast<double>(at.x),
                static_cast<double>(at.z));
  }
  return ok;
}

// A new walk places its walkers around the start; a loaded one watches every
// character of the save.
bool Gather_Walkers(Server_Level &level, Server_Player &player, Move_Options &options,
                    std::vector<Server_Character *> &units) {
  if (!options.loadName.empty()) {
    Visit_Level(level, [&units](Server_Side_Object &object) {
      if (auto *const character = dynamic_cast<Server_Character *>(&object)) {
        units.push_back(character);
      }
    });
    return true;
  }
  Character_Blueprint *const walker = Character_Blueprint::Registry.Find_By_Name(options.walker);
  if (walker == nullptr) {
    std::fprintf(stderr, "move: no walker \"%s\" in the game set\n", options.walker.c_str());
    return false;
  }
  const float width = static_cast<float>(level.Landscape()->Columns()) * 5.0f;
  const float depth = static_cast<float>(level.Landscape()->Rows()) * 5.0f;
  if (!options.hasFrom) {
    options.from = {width * 0.5f, depth * 0.5f};
  }
  if (!options.hasTo) {
    options.to = {options.from.x + width * 0.25f, options.from.y};
  }
  units = Place_Walkers(level, player, *walker, options.units, options.from);
  return true;
}

// The client's last frame: each walker's model where its replica stands.
bool Draw_Last_Frame(Move_Picture &picture, const Replica_Client &client, const std::vector<Walker_Watch> &watches,
                     Server_Level &level, const std::string &png) {
  std::vector<Move_Picture::Walker> walkers;
  for (const Walker_Watch &watch : watches) {
    const Client_Collidable &replica = client.Replica(watch.character->Network_Id());
    walkers.push_back({watch.character->Physical_Blueprint(), replica.Position(), replica.Heading()});
  }
  return picture.Draw(*level.Landscape(), walkers, Time_Manager::Server_Clock().Current_Milliseconds(), png);
}

int Walk(Server &server, Game_World &world, Server_Level &level, const Move_Options &given,
         Stepped_Tick_Source &source, Move_Picture *const picture) {
  Move_Options options = given;
  Server_Player *const player = First_Human_Player(level);
  if (player == nullptr || level.Landscape() == nullptr) {
    std::fprintf(stderr, "move: %s has no \"Human Player\" or no landscape\n",
                 options.loadName.empty() ? options.map.c_str() : options.loadName.c_str());
    return 1;
  }
  std::vector<Server_Character *> units;
  if (!Gather_Walkers(level, *player, options, units)) {
    return 1;
  }
  // The level starts as in the game, before the tool's client listens: it
  // plays only moves.
  server.Start_Level();
  server.Flush();
  Time_Manager &clock = Time_Manager::Server_Clock();
  clock.Unlock_All();
  clock.Resume();
  Client_Level clientLevel(level.Network_Id(), nullptr);
  Replica_Client client;
  std::vector<Walker_Watch> watches;
  for (Server_Character *const unit : units) {
    watches.push_back({unit});
    client.Add_Replica(unit->Network_Id(), unit->position, unit->Blueprint());
    std::printf("unit %d speed %.3f radius %.3f\n", unit->Network_Id(), static_cast<double>(unit->Get_Speed()),
                static_cast<double>(unit->Get_Radius()));
  }
  server.Set_Host(&client);
  server.Set_Local_Message_Listener(&client.Order_Listener());
  bool ok = Run_Walk(server, world, client, watches, options, *player, source);
  if (ok && picture != nullptr) {
    ok = Draw_Last_Frame(*picture, client, watches, level, options.png);
  }
  server.Set_Local_Message_Listener(nullptr);
  server.Set_Host(nullptr);
  if (client.Unread() > 0) {
    std::fprintf(stderr, "move: the client left %d frames unread past a message it does not play\n", client.Unread());
  }
  return ok ? 0 : 1;
}

int Run_Move(const std::vector<std::string> &arguments) {
  Qvtool_Data_Option data;
  Move_Options options;
  if (!Take_Data_Option(arguments, data) || !Move_Parse_Options(data.rest, options)) {
    std::fprintf(stderr, "usage: qvtool %s\n", MOVE_USAGE);
    return 2;
  }
  if (!Mount_Data_Option(data, "move")) {
    return 1;
  }
  // Game-set lines name the language's keys, so the language loads first,
  // as in the program; data without one (test data) loads without it.
  Global_String_Table().Load("Languages\\Language");
  // Opened before the level loads, so that its models load on the display.
  std::unique_ptr<Move_Picture> picture;
  if (!options.png.empty()) {
    picture = std::make_unique<Move_Picture>();
    if (!picture->Open(options.width, options.height)) {
      picture.reset();
      Delete_Game_File_Manager();
      return 1;
    }
  }
  Time_Manager &clock = Time_Manager::Server_Clock();
  Stepped_Tick_Source source;
  clock.Set_Tick_Source(source);
  int status = 0;
  {
    Game_World world;
    Server server(world);
    const bool loading = !options.loadName.empty();
    const std::string &name = loading ? options.loadName : options.map;
    std::string file;
    std::string failure;
    if (loading) {
      file = Is_Plain_Name(name) ? "Save_Games\\" + name + ".sav" : std::string();
    } else {
      file = Level_File_For(name);
    }
    if (file.empty()) {
      failure = "a name of letters, digits, spaces, '_' and '-' only";
    } else if (!server.Load_Game(file)) {
      failure = server.Load_Failure().text;
    }
    if (!failure.empty() || world.Level_Object() == nullptr) {
      std::fprintf(stderr, "move: no %s \"%s\": %s\n", loading ? "save" : "map", Printable_Text(name).c_str(),
                   Printable_Text(failure).c_str());
      status = 1;
    } else {
      status = Walk(server, world, *world.Level_Object(), options, source, picture.get());
    }
    world.Delete_Level();
  }
  clock.Set_Tick_Source(Tick_Source::System());
  clock.Reset();
  Game_Set::Unload();
  picture.reset();
  Delete_Game_File_Manager();
  return status;
}

const Qvtool_Command_Registration moveRegistration("move", MOVE_USAGE, Run_Move);

}  // namespace
