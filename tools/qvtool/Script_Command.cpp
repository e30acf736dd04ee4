#include "clientserver/Bit_Stream.h"
#include "clientserver/Local_Message_Listener.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Manifestation.h"
#include "clientserver/Server_Side_Object.h"
#include "clientserver/Server_World.h"
#include "clientserver/Tick_Source.h"
#include "clientserver/Time_Manager.h"
#include "core/Diagnostic_Trace.h"
#include "core/File_in_memory.h"
#include "core/Game_file_manager.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Safe_Referencer.h"
#include "core/Text_Encoding.h"
#include "core/Text_File_Writer.h"
#include "frontend/Engine_Game_Set_Services.h"
#include "gameset/Action_Factory.h"
#include "gameset/Action_Run_Log.h"
#include "gameset/Action_Sequence.h"
#include "gameset/Action_Sequence_Blueprint.h"
#include "gameset/Condition_Blueprint.h"
#include "gameset/Diagnostic_Action_Blueprint.h"
#include "gameset/Execute_One_At_Random_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Guarded_Sequence_Action.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Manifestor_Blueprint.h"
#include "gameset/Name_Registry.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Repeat_Sequence_Blueprint.h"
#include "gameset/Switch_Condition_Blueprint.h"
#include "gameset/Upon_Condition_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "objects/Server_Order_Processor.h"
#include "orders/Order_Keywords.h"
#include "orders/Order_Parameters.h"
#include "orders/Server_Order.h"
#include "clientserver/Server_Positional.h"
#include "clientserver/Server_Spatial.h"
#include "players/Game_Finder_Sources.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "frontend/Installed_World.h"
#include "tools/qvtool/Qvtool_World.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"
#include "tools/qvtool/Script_Client.h"
#include "tools/qvtool/Tool_Sound.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char *SCRIPT_USAGE =
    "script [--data DIR] ROOT [--objects N] [--object NAME]... [--world-object NAME]... [--run NAME]... "
    "[--condition NAME]... [--list NAME]... [--assess NAME]... [--kinds] [--target ID] [--order NAME]... [--seconds S] "
    "[--save] [--player [--messages [--client]]]";

// The plain objects the scripts run on take network ids from here; the
// first is every script's context.
constexpr int32_t FIRST_OBJECT_ID = 100;
// Enough for any script the tool is meant for, and far from the ids of
// anything else.
constexpr int32_t MOST_OBJECTS = 100000;
// The network ids of the level and of the player owning the script objects.
constexpr int32_t LEVEL_ID = 1;
constexpr int32_t PLAYER_ID = 10;

enum class Step_Kind { RUN, CONDITION, LIST, ASSESS };

// target: the network id of the order's target, 0 for none.
struct Step {
  Step_Kind kind;
  std::string name;
  int32_t target = 0;
};

struct Order_Choice {
  std::string name;
  int32_t target = 0;
};

struct Object_Choice {
  std::string blueprint;
  // Made as the blueprint's own kind of object (a prop, a player...) rather
  // than as a plain object bearing the blueprint.
  bool ownKind = false;
};

struct Script_Options {
  std::string root;
  int32_t objects = 1;
  // The first objects, in id order.
  std::vector<Object_Choice> blueprints;
  std::vector<Step> steps;
  bool kinds = false;
  std::vector<Order_Choice> orders;
  int32_t seconds = 0;
  bool save = false;
  bool player = false;
  bool messages = false;
  bool client = false;
};

// The most game time a run may be asked for: an hour.
constexpr int32_t MOST_SECONDS = 3600;

bool Script_Parse_Count(const std::string &text, int32_t &value, const int32_t least, const int32_t most) {
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && stop == text.data() + text.size() && value >= least && value <= most;
}

bool Script_Parse_Options(const std::vector<std::string> &arguments, Script_Options &options) {
  // The target of the orders and assessments that follow.
  int32_t target = 0;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string &argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (argument == "--kinds") {
      options.kinds = true;
    } else if (argument == "--objects" && hasValue) {
      const std::string &text = arguments[++i];
      const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), options.objects);
      if (error != std::errc() || stop != text.data() + text.size() || options.objects < 1 ||
          options.objects > MOST_OBJECTS) {
        return false;
      }
    } else if (argument == "--object" && hasValue) {
      options.blueprints.push_back({arguments[++i], false});
    } else if (argument == "--world-object" && hasValue) {
      options.blueprints.push_back({arguments[++i], true});
    } else if (argument == "--order" && hasValue) {
      options.orders.push_back({arguments[++i], target});
    } else if (argument == "--target" && hasValue) {
      if (!Script_Parse_Count(arguments[++i], target, 1, INT32_MAX)) {
        return false;
      }
    } else if (argument == "--seconds" && hasValue) {
      if (!Script_Parse_Count(arguments[++i], options.seconds, 0, MOST_SECONDS)) {
        return false;
      }
    } else if (argument == "--save") {
      options.save = true;
    } else if (argument == "--player") {
      options.player = true;
    } else if (argument == "--messages") {
      options.messages = true;
    } else if (argument == "--client") {
      options.client = true;
    } else if (argument == "--run" && hasValue) {
      options.steps.push_back({Step_Kind::RUN, arguments[++i]});
    } else if (argument == "--condition" && hasValue) {
      options.steps.push_back({Step_Kind::CONDITION, arguments[++i]});
    } else if (argument == "--list" && hasValue) {
      options.steps.push_back({Step_Kind::LIST, arguments[++i]});
    } else if (argument == "--assess" && hasValue) {
      options.steps.push_back({Step_Kind::ASSESS, arguments[++i], target});
    } else if (options.root.empty() && argument.rfind("--", 0) != 0) {
      options.root = argument;
    } else {
      return false;
    }
  }
  return !options.root.empty() && options.blueprints.size() <= static_cast<size_t>(MOST_OBJECTS);
}

void Print_Kinds() {
  for (const Action_Factory_Row &row : Action_Factory_Rows()) {
    const char *const word = Game_Set_Keyword_Table().Get_Text(row.keyword);
    std::printf("kind %d %s %s %s\n", row.keyword, word != nullptr ? word : "-", row.className,
                row.create != nullptr ? "built" : "not built");
  }
}

// The entity blueprint of that name (any case), of whatever kind; null for
// none.
Manifestor_Blueprint *Find_Entity_Blueprint(const std::string &name) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  const std::string wanted = To_Lower_Ascii(name);
  for (int32_t id = 0; gameSet != nullptr && id < gameSet->Get_Blueprint_Count(); ++id) {
    auto *const blueprint = dynamic_cast<Manifestor_Blueprint *>(gameSet->Get_Blueprint(id));
    if (blueprint != nullptr && To_Lower_Ascii(blueprint->Get_Name()) == wanted) {
      return blueprint;
    }
  }
  return nullptr;
}

// Every name is checked before anything runs, so that a mistyped name costs
// no half-run.
bool Check_Names(const std::vector<Step> &steps, const std::vector<Object_Choice> &blueprints) {
  bool known = true;
  for (const Object_Choice &choice : blueprints) {
    if (Find_Entity_Blueprint(choice.blueprint) == nullptr) {
      std::fprintf(stderr, "qvtool script: no entity blueprint \"%s\"\n", choice.blueprint.c_str());
      known = false;
    }
  }
  for (const Step &step : steps) {
    if (step.kind == Step_Kind::CONDITION) {
      if (Condition_Blueprint::Registry.Find_By_Name(step.name) == nullptr) {
        std::fprintf(stderr, "qvtool script: no condition \"%s\"\n", step.name.c_str());
        known = false;
      }
    } else if (step.kind == Step_Kind::ASSESS) {
      if (Order_Blueprint::Registry.Find_By_Name(step.name) == nullptr) {
        std::fprintf(stderr, "qvtool script: no order \"%s\"\n", step.name.c_str());
        known = false;
      }
    } else if (Action_Sequence_Blueprint::Registry.Find_By_Name(step.name) == nullptr) {
      std::fprintf(stderr, "qvtool script: no action sequence \"%s\"\n", step.name.c_str());
      known = false;
    }
  }
  return known;
}

bool Check_Order_Names(const std::vector<Order_Choice> &orders) {
  bool known = true;
  for (const Order_Choice &order : orders) {
    if (Order_Blueprint::Registry.Find_By_Name(order.name) == nullptr) {
      std::fprintf(stderr, "qvtool script: no order \"%s\"\n", order.name.c_str());
      known = false;
    }
  }
  return known;
}

// Lists a sequence as read: one line per action, the blocks of the block
// actions one level further in.
class Sequence_Lister {
 public:
  void List(const Action_Sequence &sequence, const int32_t depth) {
    for (size_t i = 0; i < sequence.Size(); ++i) {
      List_Action(sequence.Get(i), depth);
    }
  }

 private:
  static void Line(const int32_t depth, const std::string &text) {
    std::printf("%s%s\n", std::string(static_cast<size_t>(depth) * 2, ' ').c_str(), text.c_str());
  }

  void List_Action(const Action_Blueprint &action, const int32_t depth) {
    const std::string word = Action_Run_Log::Keyword_Of(action);
    if (const auto *const diagnostic = dynamic_cast<const Diagnostic_Action_Blueprint *>(&action)) {
      Line(depth, word + " \"" + diagnostic->Get_Text() + "\"");
    } else if (const auto *const repeat = dynamic_cast<const Repeat_Sequence_Blueprint *>(&action)) {
      Line(depth, Guarded_Line(word, *repeat) + " " + repeat->Get_Count().Describe());
    } else if (const auto *const guarded = dynamic_cast<const Guarded_Sequence_Action *>(&action)) {
      Line(depth, Guarded_Line(word, *guarded));
    } else if (const auto *const upon = dynamic_cast<const Upon_Condition_Blueprint *>(&action)) {
      List_Upon(word, *upon, depth);
    } else if (const auto *const switcher = dynamic_cast<const Switch_Condition_Blueprint *>(&action)) {
      List_Switch(word, *switcher, depth);
    } else if (const auto *const random = dynamic_cast<const Execute_One_At_Random_Blueprint *>(&action)) {
      Line(depth, word);
      List(random->Get_Choices(), depth + 1);
    } else {
      Line(depth, word);
    }
  }

  static std::string Guarded_Line(const std::string &word, const Guarded_Sequence_Action &action) {
    return word + " \"" + action.Get_Sequence().Get_Name() + "\" \"" + action.Get_Finder().Get_Name() + "\"";
  }

  void List_Upon(const std::string &word, const Upon_Condition_Blueprint &upon, const int32_t depth) {
    Line(depth, word + " " + upon.Get_Condition().Describe());
    Line(depth + 1, "then:");
    List(upon.Get_Then_Actions(), depth + 2);
    Line(depth + 1, "else:");
    List(upon.Get_Else_Actions(), depth + 2);
  }

  void List_Switch(const std::string &word, const Switch_Condition_Blueprint &switcher, const int32_t depth) {
    Line(depth, word + " " + switcher.Get_Value().Describe());
    for (const std::unique_ptr<Switch_Case> &each : switcher.Get_Cases()) {
      Line(depth + 1, "case " + each->value->Describe() + ":");
      List(each->actions, depth + 2);
    }
  }
};

// The server alone: no level, clients, paths or computer players.
class Script_World : public Server_World {
 public:
  void Reset_Computer_Player_Time_Slots() override {}
  void Update_Level_Collisions(float) override {}
  void Update_Idle_Animations() override {}
  void Tick_Level() override {}
  void Update_Corpses() override {}
  int32_t Run_Path_Requests(int32_t) override { return 0; }
  bool Is_Hidden_From_Clients(Server_Side_Object &) override { return false; }
  int32_t Blueprint_Count() override {
    return Game_Set::Get_Current() != nullptr ? Game_Set::Get_Current()->Get_Blueprint_Count() : 0;
  }
  int32_t Blueprint_Index(Server_Side_Object &) override { return 0; }
};

// An object of the object core with an entity blueprint: it bears the
// blueprint's items and reacts with its intrinsic reactions.
class Script_Object : public Server_Order_Processor {
 public:
  Script_Object(const int32_t networkId, Manifestor_Blueprint *const blueprint)
      : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint),
        Server_Order_Processor(networkId, blueprint) {}
};

// The script objects in id order, the first being every script's context.
// The tool makes them and deletes those still standing at the end; one the
// server destroys meanwhile (a TERMINATE, a REMOVE) is the server's to
// delete, and the list lets go of it as it goes.
class Script_Objects : public Safe_Referencer {
 public:
  Script_Objects() : reason(Safe_Reference_Reason_Table::Register("Script tool object")) {}
  Script_Objects(const Script_Objects &) = delete;
  Script_Objects &operator=(const Script_Objects &) = delete;
  ~Script_Objects() { Delete_Remaining(); }

  // Takes the object over.
  void Add(Server_Side_Object *const object) {
    object->Add_Back_Reference(this, reason, __LINE__, __FILE__);
    objects.push_back(object);
  }
  const std::vector<Server_Side_Object *> &All() const { return objects; }

  void Delete_Remaining() {
    for (Server_Side_Object *const object : objects) {
      // A group (a formation the script formed) holds its members by plain
      // pointer: each leaves its group first. Each one's end clears its
      // place through Release_Safe_Reference.
      if (object != nullptr) {
        object->Release_From_Controller();
      }
      delete object;
    }
    objects.clear();
  }

  bool Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t why) override {
    const auto held = std::find_if(objects.begin(), objects.end(), [target](Server_Side_Object *const object) {
      return object != nullptr && static_cast<Safe_Reference_Target *>(object) == target;
    });
    if (why != reason || held == objects.end()) {
      return Report_Unknown_Safe_Reference(why);
    }
    *held = nullptr;
    target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
    return true;
  }

 private:
  const int32_t reason;
  std::vector<Server_Side_Object *> objects;
};

// "item <id> "<item>" <value>" for every declared item of every object that
// bears items, as the object reads it.
void Print_Items(const std::vector<Server_Side_Object *> &objects) {
  for (Server_Side_Object *const object : objects) {
    void *part = nullptr;
    if (!object->Query_Interface(Server_Item_Bearer::SERVER_ITEM_BEARER_ID, &part)) {
      continue;
    }
    auto *const bearer = static_cast<Server_Item_Bearer *>(part);
    for (int32_t item = 0; item < Item_Declaration_Registry::Count(); ++item) {
      std::printf("item %d \"%s\" %g\n", object->Network_Id(), Item_Declaration_Registry::Get_Item_Name(item),
                  static_cast<double>(bearer->Get_Item(static_cast<int16_t>(item))));
    }
  }
}

// "created <id> "<blueprint>" <x> <z>" for an object made while the
// scripts run.
std::string Created_Line(Server_Side_Object &object) {
  void *part = nullptr;
  const Manifestor_Blueprint *blueprint = nullptr;
  if (object.Query_Interface(Server_Manifestation::SERVER_MANIFESTATION_ID, &part)) {
    blueprint = static_cast<Server_Manifestation *>(part)->Blueprint();
  }
  Vec3<float> at{};
  if (object.Query_Interface(Server_Spatial::SERVER_SPATIAL_ID, &part)) {
    at = static_cast<Server_Spatial *>(part)->position;
  }
  char line[512];
  std::snprintf(line, sizeof line, "created %d \"%s\" %g %g", object.Network_Id(),
                blueprint != nullptr ? blueprint->Get_Name().c_str() : "", static_cast<double>(at.x),
                static_cast<double>(at.z));
  return line;
}

// The objects the scripts make while they run. The level gives each one
// the next of its ids, so the ids past those seen so far name them. Their
// controllers, the level's players among them, delete them with the level.
class Made_Objects {
 public:
  explicit Made_Objects(Server_Level &level) : level(level), first(level.Next_Network_Id()), unseen(first) {}
  Made_Objects(const Made_Objects &) = delete;
  Made_Objects &operator=(const Made_Objects &) = delete;

  // A line for each object made since the last call that still stands;
  // how many those are.
  int32_t Take_Lines(std::vector<std::string> &lines) {
    Server *const server = Server::Instance();
    int32_t standing = 0;
    for (; unseen < level.Next_Network_Id(); ++unseen) {
      if (Server_Side_Object *const object = server != nullptr ? server->Find_Object(unseen) : nullptr) {
        lines.push_back(Created_Line(*object));
        ++standing;
      }
    }
    return standing;
  }
  // Those still standing, in id order.
  std::vector<Server_Side_Object *> Standing() const {
    std::vector<Server_Side_Object *> standing;
    Server *const server = Server::Instance();
    for (int32_t id = first; id < unseen && server != nullptr; ++id) {
      if (Server_Side_Object *const object = server->Find_Object(id)) {
        standing.push_back(object);
      }
    }
    return standing;
  }
 private:
  Server_Level &level;
  const int32_t first;
  int32_t unseen;
};

// What the script does, line by line as it happens: every action, every
// object it makes, and with messages asked for, every message queued for
// the client of this process as "message <target> <bytes>".
class Script_Trace : public Local_Message_Listener {
 public:
  // With a client, each message is read by it too, right after its line.
  // Objects are told of as made only with a level to make them in.
  Script_Trace(Server &server, const bool messages, Script_Client *client, Made_Objects *made)
      : server(server), client(client), made(made) {
    if (messages) {
      server.Set_Local_Message_Listener(this);
    }
  }
  ~Script_Trace() override { server.Set_Local_Message_Listener(nullptr); }
  Script_Trace(const Script_Trace &) = delete;
  Script_Trace &operator=(const Script_Trace &) = delete;

  void Message_Queued(const int32_t target, const Network_Packet &packet) override {
    Take_Actions();
    // Messages are bit streams: the last byte is padded with zero bits.
    Bit_Stream bits(packet.Stream().Byte_Length());
    bits.Append(packet.Stream());
    bits.Align_And_Pad();
    const uint8_t *const bytes = bits.Aligned_Data();
    std::string line = "message " + std::to_string(target);
    for (uint32_t i = 0; bytes != nullptr && i < bits.Byte_Length(); ++i) {
      char hex[4];
      std::snprintf(hex, sizeof hex, " %02x", bytes[i]);
      line += hex;
    }
    lines.push_back(line);
    if (client != nullptr) {
      lines.push_back(client->Read(target, packet));
    }
  }

  void Print() {
    Take_Actions();
    for (const std::string &line : lines) {
      std::printf("%s\n", line.c_str());
    }
    lines.clear();
  }

  // Whether a creation action ran since the last call and no object it
  // could have made stands.
  bool Take_Creations_That_Made_Nothing() {
    Take_Actions();
    const bool nothing = creationsRun > 0 && objectsMade == 0;
    creationsRun = 0;
    objectsMade = 0;
    return nothing;
  }

 private:
  void Take_Actions() {
    for (std::string &line : actions.Take_Lines()) {
      if (Is_Creation_Line(line)) {
        ++creationsRun;
      }
      lines.push_back(std::move(line));
    }
    if (made != nullptr) {
      objectsMade += made->Take_Lines(lines);
    }
  }

  // "action <id> CREATE_OBJECT_VIA", at any depth.
  static bool Is_Creation_Line(const std::string &line) {
    const size_t word = line.find_first_not_of(' ');
    if (word == std::string::npos || line.compare(word, 7, "action ") != 0) {
      return false;
    }
    const size_t id = line.find(' ', word + 7);
    return id != std::string::npos && line.compare(id + 1, std::string::npos, "CREATE_OBJECT_VIA") == 0;
  }

  Server &server;
  Script_Client *client;
  Made_Objects *made;
  Action_Run_Log actions;
  std::vector<std::string> lines;
  int32_t creationsRun = 0;
  int32_t objectsMade = 0;
};

// Each named order goes to the context's queue as a replacing order
// without parameters.
// An order about a target aims at it and goes to where it stands.
Order_Parameters Parameters_About(Server_Side_Object *const target) {
  Order_Parameters parameters;
  if (target == nullptr) {
    return parameters;
  }
  parameters.serverObject = target;
  parameters.objectId = target->Network_Id();
  if (const auto *const place = dynamic_cast<const Server_Positional *>(target)) {
    parameters.destination = {place->position.x, place->position.z};
  }
  return parameters;
}

// The script object of the id; 0 is none, and an id no object has is told
// and taken as none.
Server_Side_Object *Target_Of(const int32_t id) {
  Server *const server = Server::Instance();
  Server_Side_Object *const target = id != 0 && server != nullptr ? server->Find_Object(id) : nullptr;
  if (id != 0 && target == nullptr) {
    std::fprintf(stderr, "qvtool script: no object %d to target\n", id);
  }
  return target;
}

void Issue_Orders(const std::vector<Order_Choice> &orders, Server_Order_Processor &processor, Script_Trace &trace) {
  for (const Order_Choice &choice : orders) {
    Server_Side_Object *const target = Target_Of(choice.target);
    const Server_Order *const order = processor.Issue_Order(Order_Blueprint::Registry.Find_By_Name(choice.name), 0,
                                                            Parameters_About(target), false);
    std::printf("order \"%s\" %s\n", choice.name.c_str(), order != nullptr ? "issued" : "refused");
    trace.Print();
  }
}

// Game time passes tick by tick, every order queue worked each tick.
void Run_Seconds(const int32_t seconds, const std::vector<Server_Side_Object *> &objects, Script_Trace &trace) {
  Time_Manager &clock = Time_Manager::Server_Clock();
  const int32_t ticks = static_cast<int32_t>(static_cast<float>(seconds) / Server::TICK_SECONDS + 0.5f);
  for (int32_t tick = 1; tick <= ticks; ++tick) {
    clock.Set_Time(static_cast<float>(tick) * Server::TICK_SECONDS);
    Action_Sequence::Begin_Tick();
    for (Server_Side_Object *const object : objects) {
      if (auto *const processor = dynamic_cast<Server_Order_Processor *>(object)) {
        processor->Update_Orders();
      }
    }
    trace.Print();
  }
}

// "place <id> <x> <y> <z> <heading>" for every object that stands in the
// world.
void Print_Places(const std::vector<Server_Side_Object *> &objects) {
  for (Server_Side_Object *const object : objects) {
    void *part = nullptr;
    if (object == nullptr || !object->Query_Interface(Server_Spatial::SERVER_SPATIAL_ID, &part)) {
      continue;
    }
    const Server_Spatial &place = *static_cast<Server_Spatial *>(part);
    std::printf("place %d %g %g %g %g\n", object->Network_Id(), static_cast<double>(place.position.x),
                static_cast<double>(place.position.y), static_cast<double>(place.position.z),
                static_cast<double>(place.heading));
  }
}

// The save block of every object that keeps one.
void Print_Saves(const std::vector<Server_Side_Object *> &objects) {
  for (Server_Side_Object *const object : objects) {
    auto *const processor = dynamic_cast<Server_Order_Processor *>(object);
    if (processor == nullptr) {
      continue;
    }
    auto *const captured = new File_in_memory(L"captured", {});
    captured->Add_Reference();
    {
      Text_File_Writer writer(captured, &Order_Keywords::Table());
      Server_Order_Processor::Add_Keyword_Table(writer);
      Server_Persistent::Add_Keyword_Table(writer);
      processor->Write_Block(writer);
    }
    const std::vector<uint8_t> &text = captured->Bytes();
    std::printf("save %d\n%.*s", processor->Network_Id(), static_cast<int>(text.size()),
                reinterpret_cast<const char *>(text.data()));
    captured->Release();
  }
}

// The server clock's time, moved only by the tool, so that two runs of a
// script see the same times.
class Simulated_Tick_Source : public Tick_Source {
 public:
  uint32_t Now() override { return 0; }
};

// The server's answer whether the object may take the order, with the
// conditions that decided it.
void Print_Assessment(const std::string &name, Server_Side_Object &object, Server_Side_Object *const target) {
  const Order_Blueprint &order = *Order_Blueprint::Registry.Find_By_Name(name);
  std::vector<const Condition_Blueprint *> failed;
  const Server_Order_Processor::Evaluated_Target tested(target);
  const Order_Assessment result = order.Assess_Server(object, &failed);
  std::printf("assess \"%s\" %d %d", order.Get_Name().c_str(), object.Network_Id(), static_cast<int32_t>(result));
  for (const Condition_Blueprint *const condition : failed) {
    std::printf(" \"%s\"", condition->Get_Name().c_str());
  }
  std::printf("\n");
}

// False, told, when a run's creations made nothing: a run that stands for
// creating objects has not done its work then.
bool Run_Step(const Step &step, Server_Side_Object &context, Script_Trace &trace, const bool withPlayer) {
  if (step.kind == Step_Kind::CONDITION) {
    const Condition_Blueprint &condition = *Condition_Blueprint::Registry.Find_By_Name(step.name);
    std::printf("condition \"%s\" %d %s\n", condition.Get_Name().c_str(), context.Network_Id(),
                condition.Test_Server(context) ? "holds" : "fails");
    return true;
  }
  if (step.kind == Step_Kind::ASSESS) {
    Print_Assessment(step.name, context, Target_Of(step.target));
    return true;
  }
  Action_Sequence_Blueprint &sequence = *Action_Sequence_Blueprint::Registry.Find_By_Name(step.name);
  if (step.kind == Step_Kind::LIST) {
    std::printf("sequence \"%s\"\n", sequence.Get_Name().c_str());
    Sequence_Lister().List(sequence.Get_Actions(), 1);
    return true;
  }
  // Each run stands for a tick of its own.
  Action_Sequence::Begin_Tick();
  sequence.Execute(&context);
  trace.Print();
  if (!trace.Take_Creations_That_Made_Nothing()) {
    return true;
  }
  // Objects made for the script objects' player are controlled by it; with
  // none, nothing takes them.
  std::fprintf(stderr, "qvtool script: the run \"%s\" created no object%s\n", sequence.Get_Name().c_str(),
               withPlayer ? "" : ": its creations need a player to control what they make; give --player");
  return false;
}

// The first blueprint of the kind in the game set; null for none.
template <typename Kind>
Manifestor_Blueprint *First_Blueprint_Of() {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  for (int32_t id = 0; gameSet != nullptr && id < gameSet->Get_Blueprint_Count(); ++id) {
    if (auto *const blueprint = dynamic_cast<Kind *>(gameSet->Get_Blueprint(id))) {
      return blueprint;
    }
  }
  return nullptr;
}

// The level the scripts run in, which gives the objects they create their
// network ids. With a player, whose client is the one of this process, it
// owns every script object: what scripts tell owners and levels reaches a
// client. The finders know the level as the current one.
class Script_Players : public Game_Finder_Sources {
 public:
  Script_Players(Server &server, const std::vector<Server_Side_Object *> &objects, const bool withPlayer)
      : Game_Finder_Sources([this] { return level.get(); }, [] { return nullptr; }),
        level(std::make_unique<Server_Level>(LEVEL_ID, First_Blueprint_Of<Level_Blueprint>())) {
    if (!withPlayer) {
      return;
    }
    auto *const player = new Server_Player(PLAYER_ID, First_Blueprint_Of<Player_Blueprint>());
    level->Adopt(player);
    server.Add_Player(player, Server::LOCAL_PLAYER_ID);
    for (Server_Side_Object *const object : objects) {
      void *part = nullptr;
      if (!object->Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part)) {
        object->Set_Owner(player);
      }
    }
  }

  Server_Level &Level() const { return *level; }

  // The level, its players and the objects, each replicated as the server
  // made it. False when one cannot be.
  bool Replicate(Script_Client &client, const std::vector<Server_Side_Object *> &objects) {
    bool all = client.Replicate(*level, true);
    for (Server_Player *const player : level->Players()) {
      all = client.Replicate(*player, true) && all;
    }
    for (Server_Side_Object *const object : objects) {
      all = client.Replicate(*object, dynamic_cast<Script_Object *>(object) == nullptr) && all;
    }
    return all;
  }

 private:
  std::unique_ptr<Server_Level> level;
};

// The steps, the orders and the game time, traced and with the saves at
// the end.
// False when a run's creations made nothing.
bool Run_Traced(const Script_Options &options, Server &server, const std::vector<Server_Side_Object *> &objects,
                Script_Client *client, Made_Objects *made) {
  Script_Trace trace(server, options.messages, client, made);
  bool allMade = true;
  for (const Step &step : options.steps) {
    allMade = Run_Step(step, *objects.front(), trace, options.player) && allMade;
  }
  if (auto *const processor = dynamic_cast<Server_Order_Processor *>(objects.front())) {
    Issue_Orders(options.orders, *processor, trace);
  }
  Run_Seconds(options.seconds, objects, trace);
  trace.Print();
  if (options.save) {
    Print_Saves(objects);
  }
  return allMade;
}

// The objects in id order: those chosen, then plain ones. False, with the
// name told, when a blueprint's kind makes no object of its own.
bool Make_Objects(const Script_Options &options, Script_Objects &objects) {
  const int32_t count = std::max(options.objects, static_cast<int32_t>(options.blueprints.size()));
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = FIRST_OBJECT_ID + i;
    if (static_cast<size_t>(i) < options.blueprints.size()) {
      const Object_Choice &choice = options.blueprints[static_cast<size_t>(i)];
      Manifestor_Blueprint *const blueprint = Find_Entity_Blueprint(choice.blueprint);
      if (!choice.ownKind) {
        objects.Add(new Script_Object(id, blueprint));
      } else if (Server_Side_Object *const made = blueprint->Create_Server_Object(static_cast<uint32_t>(id))) {
        // As a new object of a level: a body takes its look.
        made->Add_Blueprint_Reactions();
        objects.Add(made);
      } else {
        std::fprintf(stderr, "qvtool script: \"%s\" makes no object of its own\n", choice.blueprint.c_str());
        return false;
      }
    } else if (i == 0 && !options.orders.empty()) {
      // The context of the orders holds an order queue, of no blueprint.
      objects.Add(new Script_Object(id, nullptr));
    } else {
      objects.Add(new Server_Side_Object(id));
    }
  }
  return true;
}

int Run_Steps(const Script_Options &options, Tool_Sound *const sound) {
  Script_World world;
  Server server(world);
  Time_Manager &clock = Time_Manager::Server_Clock();
  Simulated_Tick_Source source;
  clock.Reset();
  clock.Set_Tick_Source(source);
  server.Set_Running(true);
  Script_Objects objects;
  const bool made = Make_Objects(options, objects);
  std::unique_ptr<Script_Players> scriptPlayers =
      made ? std::make_unique<Script_Players>(server, objects.All(), options.player) : nullptr;
  std::unique_ptr<Script_Client> client =
      scriptPlayers != nullptr && options.player && sound != nullptr ? std::make_unique<Script_Client>(*sound)
                                                                     : nullptr;
  const bool replicated = client == nullptr || scriptPlayers->Replicate(*client, objects.All());
  std::unique_ptr<Made_Objects> madeObjects =
      scriptPlayers != nullptr ? std::make_unique<Made_Objects>(scriptPlayers->Level()) : nullptr;
  bool allMade = true;
  if (made && replicated) {
    allMade = Run_Traced(options, server, objects.All(), client.get(), madeObjects.get());
    Print_Items(objects.All());
    Print_Places(objects.All());
    if (madeObjects != nullptr) {
      Print_Places(madeObjects->Standing());
    }
  }
  server.Process_Destructions(true);
  client.reset();
  madeObjects.reset();
  objects.Delete_Remaining();
  scriptPlayers.reset();
  server.Set_Running(false);
  clock.Set_Tick_Source(Tick_Source::System());
  clock.Reset();
  return made && replicated && allMade ? 0 : 1;
}

// Loads the game set at ROOT as "qvtool gameset" does and runs, tests or
// lists what the options name, in their order. Exit status 0 when all of it
// ran, 1 when the game set did not load or a name is unknown (nothing runs
// then) or a run's creations made nothing, 2 for a wrong command line.
int Run_Script(const std::vector<std::string> &arguments) {
  Qvtool_Data_Option data;
  Script_Options options;
  if (!Take_Data_Option(arguments, data) || !Script_Parse_Options(data.rest, options)) {
    std::fprintf(stderr, "usage: qvtool %s\n", SCRIPT_USAGE);
    return 2;
  }
  if (options.kinds) {
    Print_Kinds();
  }
  if (!Mount_Data_Option(data, "script")) {
    return 1;
  }
  std::string root;
  Wide_To_Ansi(Utf8_To_Wide(options.root), root);
  // What the load and the scripts warn of (an unreadable line, a run nested
  // too deep) goes with the errors.
  const Diagnostic_Sink previous =
      Set_Diagnostic_Sink([](const std::string &text) { std::fprintf(stderr, "%s", text.c_str()); });
  Engine_Game_Set_Services &services = Qvtool_World().Models();
  int status = 0;
  // The process's client hears its sounds on the game's manager, which the
  // game set names its sounds through as it loads; the lines of the sounds
  // follow the messages that played them.
  std::unique_ptr<Tool_Sound> sound =
      options.player && options.messages && options.client ? std::make_unique<Tool_Sound>(Qvtool_Sound(), false, "", true) : nullptr;
  const bool loaded = Game_Set::Load_Or_Reuse(root);
  // Scripts run without the models, so a model that did not load is only
  // told.
  for (const Engine_Game_Set_Services::Failed_load &failed : services.Failed_Loads()) {
    std::fprintf(stderr, "model not loaded: \"%s\": %s\n", failed.path.c_str(), failed.reason.c_str());
  }
  if (!loaded) {
    std::fprintf(stderr, "%s: %s\n", Game_Set::LOAD_ERROR_TITLE, Game_Set::Get_Load_Error().c_str());
    status = 1;
  } else if (!Check_Names(options.steps, options.blueprints) || !Check_Order_Names(options.orders)) {
    status = 1;
  } else {
    status = Run_Steps(options, sound.get());
  }
  Game_Set::Unload();
  sound.reset();
  Delete_Game_File_Manager();
  Set_Diagnostic_Sink(previous);
  return status;
}

const Qvtool_Command_Registration scriptRegistration("script", SCRIPT_USAGE, Run_Script);

}  // namespace
