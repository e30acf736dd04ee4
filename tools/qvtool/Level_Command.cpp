/*
 * Implements the level command, which loads a level and either prints it or plays it. Reading
 * prints the level, delivers the requests, answers the queries, and then runs the ticks, prints
 * the tiles and saves, in that order, so a step sees the effects of those before it. Playing hands
 * the options to Play_Level. Run_Level joins the two ways again at the end to list failed models
 * and to unload the game set and the file manager, by which time the level must be gone.
 */
#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Host_Link.h"
#include "clientserver/Server_Request_Policy.h"
#include "clientserver/Server_World.h"
#include "clientserver/Tick_Source.h"
#include "clientserver/Time_Manager.h"
#include "core/CStringTable.h"
#include "core/File_in_memory.h"
#include "core/Game_file_manager.h"
#include "core/Printable_Text.h"
#include "core/Text_Encoding.h"
#include "core/Text_File_Parser.h"
#include "gameset/Associate_Category_Registry.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Position_Determination_Blueprint.h"
#include "gameset/Reaction_Blueprint.h"
#include "gameset/Reaction_Profile_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "clientserver/CQuickObjectLookup.h"
#include "objects/Corpse_Manager.h"
#include "objects/Server_Physical_Object.h"
#include "orders/Path_Request_Queue.h"
#include "platform/Message_Box.h"
#include "players/Level_File.h"
#include "players/Server_Army.h"
#include "players/Server_Formation.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "players/Server_Settlement.h"
#include "terrain/Server_Landscape.h"
#include "objects/Server_Terrain_Zone.h"
#include "tools/qvtool/Group_Members.h"
#include "tools/qvtool/Level_Client_View.h"
#include "tools/qvtool/Level_Play.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"
#include "tools/qvtool/Qvtool_World.h"
#include "tools/qvtool/Request_Word.h"
#include "frontend/Installed_World.h"
#include "frontend/Engine_Game_Set_Services.h"
#include "tools/qvtool/Tool_Server_World.h"
#include "v/Structures/Spatial.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A message as a client would send it: from is the sending player's network id and to the id of
// the object addressed. Deliver writes code as the first byte of the message and the bytes made
// from words after it.
struct Client_Request {
  // With play: the server ticks after the start at which the client sends it.
  int32_t afterTicks = 0;
  int32_t from = 0;
  int32_t to = 0;
  uint8_t code = 0;
  // The message body, made once the game set has loaded.
  std::vector<Request_Word> words;
};

// Prints what the server sends a player's client: the tool has no clients.
class Reply_Printer : public Server_Host_Link {
 public:
  // Frames meant for everyone are dropped, so only those addressed to a single player are printed.
  void Send_To_All(const uint8_t *, uint32_t) override {}
  void Send_To_Player(const int32_t playerId, const uint8_t *frame, const uint32_t size) override;
  bool Is_Congested() override { return false; }
};

// Receives the messages of one frame and prints each as a line of hex bytes. The player id is kept
// here because Read_Message is told only the target object.
class Reply_Lines : public Frame_Message_Handler {
 public:
  explicit Reply_Lines(const int32_t playerId) : playerId(playerId) {}
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    std::printf("reply to client %d for %d:", playerId, target);
    // The stream counts bits, so reading stops when less than a byte is left: 19 unread bits give
    // two bytes, and the last three bits are not printed.
    while (packet.Stream().Unread_Bit_Count() >= 8) {
      uint8_t byte = 0;
      packet.Read_Bytes(&byte, 1);
      std::printf(" %02x", byte);
    }
    std::printf("\n");
  }

 private:
  const int32_t playerId;
};

// Defined down here because it needs Reply_Lines complete. The frame arrives in its wire form and
// is decoded before its messages are handed over one by one.
void Reply_Printer::Send_To_Player(const int32_t playerId, const uint8_t *const frame, const uint32_t size) {
  Reply_Lines lines(playerId);
  Received_Frame::From_Wire(frame, size).Deliver(lines);
}

// A finder's or an equation's name, or a position expression's text, asked
// about one object.
struct Object_Query {
  enum class Kind { FINDER, EQUATION, POSITION };
  int32_t context = 0;
  std::string name;
  Kind kind = Kind::FINDER;
};

// Holds two sets of options that exclude each other: queries, ticks and tiles go with reading, and
// profile, events, client, wavFile and ai with playing. The value of play tells which applies, and
// Level_Parse_Options refuses a mixture.
struct Level_Options {
  std::string file;
  std::vector<Client_Request> requests;
  int32_t ticks = 0;
  std::vector<Object_Query> queries;
  std::string saveName;
  bool tiles = false;
  // -1: the level is only read, not played.
  int32_t play = -1;
  std::string profile;
  // Only with play: events and deletions as they happen.
  bool events = false;
  // Only with play: the client's replicas once the ticks have passed, and
  // what it plays on the game's sound manager as it plays it.
  bool client = false;
  // Only with the client: the WAV file that receives its sound.
  std::string wavFile;
  // Only with play: what the computer players do.
  bool ai = false;
};

// True only when the whole text is one number that fits 32 bits; an empty text, 12x and 3000000000
// all fail. On 12x value has already become 12, so it must not be used after a false result.
bool Level_Parse_Number(const std::string &text, int32_t &value) {
  const char *const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

// Reads from left to right and carries some state along: --on names the object for the queries
// after it, and --at the tick for the requests after it, each until it is given again. After a
// false result the options may be partly filled.
bool Level_Parse_Options(const std::vector<std::string> &arguments, Level_Options &options) {
  int32_t context = 0;
  bool hasContext = false;
  int32_t afterTicks = 0;
  bool timed = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string &argument = arguments[i];
    if (argument == "--save" && i + 1 < arguments.size()) {
      options.saveName = arguments[++i];
    } else if (argument == "--ticks" && i + 1 < arguments.size()) {
      if (!Level_Parse_Number(arguments[++i], options.ticks) || options.ticks < 0) {
        return false;
      }
    } else if (argument == "--play" && i + 1 < arguments.size()) {
      if (!Level_Parse_Number(arguments[++i], options.play) || options.play < 0) {
        return false;
      }
    } else if (argument == "--profile" && i + 1 < arguments.size()) {
      options.profile = arguments[++i];
    } else if (argument == "--events") {
      options.events = true;
    } else if (argument == "--client") {
      options.client = true;
    } else if (argument == "--wav" && i + 1 < arguments.size()) {
      options.wavFile = arguments[++i];
    } else if (argument == "--ai") {
      options.ai = true;
    } else if (argument == "--tiles") {
      options.tiles = true;
    } else if (argument == "--on" && i + 1 < arguments.size()) {
      if (!Level_Parse_Number(arguments[++i], context)) {
        return false;
      }
      // Until an --on has been read, --finder, --equation and --position match no branch and end
      // in the final failure.
      hasContext = true;
    } else if (argument == "--finder" && i + 1 < arguments.size() && hasContext) {
      options.queries.push_back({context, arguments[++i], Object_Query::Kind::FINDER});
    } else if (argument == "--equation" && i + 1 < arguments.size() && hasContext) {
      options.queries.push_back({context, arguments[++i], Object_Query::Kind::EQUATION});
    } else if (argument == "--position" && i + 1 < arguments.size() && hasContext) {
      options.queries.push_back({context, arguments[++i], Object_Query::Kind::POSITION});
    } else if (argument == "--at" && i + 1 < arguments.size()) {
      if (!Level_Parse_Number(arguments[++i], afterTicks) || afterTicks < 0) {
        return false;
      }
      // Kept apart from the tick itself, because --at 0 leaves the default value and yet must be
      // refused without --play.
      timed = true;
    } else if (argument == "--request" && i + 3 < arguments.size()) {
      Client_Request request;
      request.afterTicks = afterTicks;
      int32_t code = 0;
      // The three numbers are read at offsets from i, which moves on only once they have passed.
      // The code is read as 32 bits and held to 0 to 255 before it is narrowed, so that 256 is
      // refused and does not become 0.
      if (!Level_Parse_Number(arguments[i + 1], request.from) || !Level_Parse_Number(arguments[i + 2], request.to) ||
          !Level_Parse_Number(arguments[i + 3], code) || code < 0 || code > 255) {
        return false;
      }
      request.code = static_cast<uint8_t>(code);
      i += 3;
      Request_Word word;
      // Takes words until one begins with two dashes or does not parse as a request word. A word
      // that does not parse is left to the outer loop, where it can still be the file name if none
      // has been given.
      while (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0 &&
             Parse_Request_Word(arguments[i + 1], word)) {
        request.words.push_back(word);
        ++i;
      }
      options.requests.push_back(request);
    } else if (options.file.empty() && argument.rfind("--", 0) != 0) {
      options.file = argument;
    } else {
      return false;
    }
  }
  // Playing runs the whole game; it takes none of the reading options.
  // Requests go with either: in play the client sends them, at their ticks.
  const bool readOptions = !options.queries.empty() || options.ticks != 0 || options.tiles;
  // With --play a reading option is an error, and without it --at or a playing option is. So
  // --play 5 --tiles fails, and so does --events alone.
  if (options.play >= 0 ? readOptions
                        : timed || !options.profile.empty() || options.events || options.client || options.ai) {
    return false;
  }
  if (!options.wavFile.empty() && !options.client) {
    return false;
  }
  return !options.file.empty();
}

// The first interface in the table that the object answers names it, so the order matters.
// Print_Group_Members compares these names, and a group kind renamed here has to be renamed there.
const char *Level_Kind_Name(Server_Side_Object &object) {
  static const std::pair<int32_t, const char *> kinds[] = {
      {2023, "LEVEL"},     {2006, "PLAYER"},    {2018, "MISSILE"},   {2015, "CHARACTER"},
      {2013, "BUILDING"},  {2019, "PROP"},      {2016, "CONTAINER"}, {2001, "FORMATION"},
      {2017, "MARKER"},    {2021, "CITY"},      {2014, "BUILDING_MARKER"},
      {2007, "TOWN"},      {2020, "ARMY"},
      {Server_Terrain_Zone::SERVER_TERRAIN_ZONE_ID, "TERRAIN_ZONE"},
      {Server_Landscape::SERVER_LANDSCAPE_ID, "LANDSCAPE"},
  };
  for (const auto &[id, name] : kinds) {
    void *part = nullptr;
    if (object.Query_Interface(id, &part)) {
      return name;
    }
  }
  return "OBJECT";
}

// In the owner and controller columns, 0 stands for no object.
int32_t Level_Id_Of(const Server_Side_Object *object) { return object != nullptr ? object->Network_Id() : 0; }

// Writes one identity line, then indented lines only for what the object has: associations,
// reactions of its own and item values. part is used again for the item query, so the
// manifestation must be finished with by then.
void Print_Object(Server_Side_Object &object) {
  void *part = nullptr;
  const std::string blueprint = object.Query_Interface(Server_Manifestation::SERVER_MANIFESTATION_ID, &part)
                                    ? static_cast<Server_Manifestation *>(part)->Blueprint_Name()
                                    : std::string();
  std::printf("%d %s \"%s\" owner %d controller %d name \"%s\" disable %d\n", object.Network_Id(),
              Level_Kind_Name(object), blueprint.c_str(), Level_Id_Of(object.Owner()), Level_Id_Of(object.Controller()),
              object.Name().c_str(), object.Disable_Count());
  for (const auto &[category, association] : object.Associations()) {
    std::printf("  associate \"%s\":", Associate_Category_Registry::Names().Get(category).c_str());
    for (const auto &member : association.members) {
      std::printf(" %d", member.first);
    }
    std::printf("\n");
  }
  if (object.Individual_Profile() != nullptr) {
    std::printf("  reactions:");
    for (const Reaction_Blueprint *const reaction : object.Individual_Profile()->Get_Reactions()) {
      std::printf(" \"%s\"", reaction->Get_Name().c_str());
    }
    std::printf("\n");
  }
  if (object.Query_Interface(Server_Side_Object::SERVER_ITEM_BEARER_ID, &part)) {
    auto *const bearer = static_cast<Server_Item_Bearer *>(part);
    // The object's own values, and its sight as it stands (height counted)
    // even where only its blueprint gives one.
    const int16_t sight = Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_ACTUAL_SIGHT_RANGE);
    const auto &own = bearer->Own_Values().Get_Values();
    for (const auto &[item, value] : own) {
      std::printf("  item \"%s\" %g\n", Item_Declaration_Registry::Get_Item_Name(item),
                  static_cast<double>(item == sight ? bearer->Get_Item(item) : value));
    }
    // Sight that is among the object's own values was printed by the loop above; the count test
    // keeps it from appearing twice. A negative id is not looked up.
    if (sight >= 0 && own.count(sight) == 0 && bearer->Has_Item(sight)) {
      std::printf("  item \"%s\" %g\n", Item_Declaration_Registry::Get_Item_Name(sight),
                  static_cast<double>(bearer->Get_Item(sight)));
    }
  }
}

// The player's colour, start camera, and its statuses and offers toward the
// other players by their network ids; a status outside the game set's
// ladder is named as such.
void Print_Player_State(const Server_Player &player) {
  const Vec3<float> &at = player.Start_Camera_Position();
  const Server_Player::Camera_Heading heading = player.Start_Camera_Heading();
  std::printf("  colour %d start camera %g %g %g heading %g %g\n", player.Colour_Index(), static_cast<double>(at.x),
              static_cast<double>(at.y), static_cast<double>(at.z), static_cast<double>(heading.pitch),
              static_cast<double>(heading.facing));
  const auto status_name = [](const int32_t status) {
    return status >= 0 && status < Game_Set::Diplomatic_Statuses.Count() ? Game_Set::Diplomatic_Statuses.Get(status)
                                                                          : std::string("<Out Of Range>");
  };
  const auto print = [&status_name](const char *what, const std::map<Server_Player *, int32_t> &entries) {
    // The given map is ordered by player pointer, which can change from run to run. Filling a
    // second map by network id gives the lines a stable order.
    std::map<int32_t, int32_t> byId;
    for (const auto &[other, status] : entries) {
      byId[other->Network_Id()] = status;
    }
    for (const auto &[otherId, status] : byId) {
      std::printf("  %s %d \"%s\"\n", what, otherId, status_name(status).c_str());
    }
  };
  print("status toward", player.Diplomatic_Statuses());
  print("offer to", player.Diplomatic_Offers());
}

// A group's members: those it holds, and the player's objects it controls.
void Print_Group_Members(const Server_Player &player, Server_Side_Object &group) {
  const std::string kind = Level_Kind_Name(group);
  if (kind != "FORMATION" && kind != "ARMY" && kind != "TOWN" && kind != "CITY") {
    return;
  }
  // The set merges the two sources and sorts them, so an object both held and controlled appears
  // once: a group that holds 9 and 4 and controls 4 and 12 prints 4 9 12.
  std::set<int32_t> ids;
  for (Server_Side_Object *const member : Group_Members(group)) {
    ids.insert(member->Network_Id());
  }
  for (const auto &[id, member] : player.Members()) {
    if (member->Controller() == &group) {
      ids.insert(id);
    }
  }
  std::printf("  members:");
  for (const int32_t id : ids) {
    std::printf(" %d", id);
  }
  std::printf("\n");
}

// An object of the player's, and under a group the objects it holds.
void Print_Member(const Server_Player &player, Server_Side_Object &object) {
  Print_Object(object);
  Print_Group_Members(player, object);
  for (Server_Side_Object *const held : Group_Members(object)) {
    Print_Member(player, *held);
  }
}

// The zone's tile count and its members by network id.
void Print_Zone_State(const Server_Terrain_Zone &zone) {
  std::printf("  tiles %zu members:", zone.Tiles().size());
  for (const Server_Side_Object *const member : zone.Members()) {
    std::printf(" %d", member->Network_Id());
  }
  std::printf("\n");
}

// Goes from the level to its landscape, then to each player with its state and objects, and last
// to the zones and corpses. It serves both the level first read and the one read back from a save,
// so the two listings have the same form.
void Print_Level(Server_Level &level) {
  Print_Object(level);
  if (level.Landscape() != nullptr) {
    Print_Object(*level.Landscape());
  }
  for (Server_Player *const player : level.Players()) {
    Print_Object(*player);
    Print_Player_State(*player);
    for (const auto &member : player->Members()) {
      Print_Member(*player, *member.second);
    }
  }
  for (Server_Terrain_Zone *const zone : level.Terrain_Zones()) {
    Print_Object(*zone);
    Print_Zone_State(*zone);
  }
  for (const Corpse_Manager::Entry &corpse : level.Corpses().Corpses()) {
    std::printf("corpse %d died %g\n", corpse.object->Network_Id(), static_cast<double>(corpse.timeOfDeath));
  }
}

// What the save holds, read back as a game would load it once the level it
// was written from has gone.
bool Print_Saved_Level(const std::string &fileName) {
  Level_File::Failure failure;
  std::unique_ptr<Server_Level> saved = Level_File::Read(fileName, failure);
  if (saved == nullptr) {
    std::fprintf(stderr, "level: the save does not load: %s\n", Printable_Text(failure.text).c_str());
    return false;
  }
  // Marks where the second listing begins, since its lines look like those of the first.
  std::printf("saved %s\n", Printable_Text(fileName).c_str());
  Print_Level(*saved);
  return true;
}

// One line per tile that something stands on, row by row.
void Level_Print_Tiles() {
  // Takes the current landscape and not a level's, so it has to run while the loaded level still
  // exists.
  Server_Landscape *const landscape = Server_Landscape::Current();
  if (landscape == nullptr) {
    return;
  }
  for (int32_t z = 0; z < static_cast<int32_t>(landscape->Rows()); ++z) {
    for (int32_t x = 0; x < static_cast<int32_t>(landscape->Columns()); ++x) {
      // The loop bounds keep x and z inside the grid, which the unchecked lookup relies on.
      const Landscape_Tile &tile = *landscape->Get_Tile_Unchecked(x, z);
      if (tile.Occupants().empty()) {
        continue;
      }
      std::printf("tile %d %d:", x, z);
      for (const Network_Aware_Object *const occupant : tile.Occupants()) {
        std::printf(" %d", occupant->Network_Id());
      }
      std::printf("\n");
    }
  }
}

// Gives null when no player has the id. Deliver then adds no player to the server but still sends
// the request.
Server_Player *Find_Player(Server_Level &level, const int32_t networkId) {
  for (Server_Player *const player : level.Players()) {
    if (player->Network_Id() == networkId) {
      return player;
    }
  }
  return nullptr;
}

// One line: the network ids the finder finds on the object, in the result
// list's order, duplicates kept.
void Print_Finder_Query(const Object_Finder_Blueprint &finder, Server_Side_Object &context, const std::string &name) {
  Server_Finder_Result_List results;
  finder.Find_Server(context, results);
  std::printf("%s:", name.c_str());
  for (const Server_Side_Object *const object : results) {
    std::printf(" %d", object->Network_Id());
  }
  std::printf("\n");
}

// The text read as a position expression of the loaded game set; null
// when it does not read whole.
std::unique_ptr<Position_Determination_Blueprint> Parse_Position(const std::string &text) {
  // The expression is made into a one-line file in memory, closed by a newline, so that the game's
  // own parser can read it with the game set's keywords. That needs the game set to be loaded
  // already.
  const std::string line = text + "\n";
  Text_File_Parser parser(new File_in_memory(L"position", std::vector<uint8_t>(line.begin(), line.end())),
                          &Game_Set_Keyword_Table());
  if (!parser.Next_Line()) {
    return nullptr;
  }
  std::unique_ptr<Position_Determination_Blueprint> position = Position_Determination_Blueprint::Create_From_Parser(parser);
  std::string rest;
  // An expression can parse and yet stop early. A word left over on the line shows this, and the
  // result is thrown away.
  if (position != nullptr && parser.Read_Word(rest, PEEK) && !rest.empty()) {
    return nullptr;
  }
  return position;
}

// Keeps two cases apart: text that does not parse is an error and returns false, while an
// expression that finds no place for this object prints none and returns true, as that is an
// answer too.
bool Print_Position(Server_Side_Object &context, const std::string &text) {
  const std::unique_ptr<Position_Determination_Blueprint> position = Parse_Position(text);
  if (position == nullptr) {
    std::fprintf(stderr, "level: no position expression \"%s\"\n", text.c_str());
    return false;
  }
  Spatial place;
  if (!position->Compute(context, place)) {
    std::printf("position \"%s\": none\n", text.c_str());
    return true;
  }
  // The five numbers are x, y, z, pitch and heading.
  std::printf("position \"%s\": %g %g %g %g %g\n", text.c_str(), static_cast<double>(place.position.x),
              static_cast<double>(place.position.y), static_cast<double>(place.position.z),
              static_cast<double>(place.pitch), static_cast<double>(place.heading));
  return true;
}

// Prints the answer to one query, or an error and false. For finders and equations the name is
// checked before the object, so when both are wrong it is the name that is reported.
bool Print_Query(Server &server, const Object_Query &query) {
  Server_Side_Object *const context = server.Find_Object(query.context);
  if (query.kind == Object_Query::Kind::POSITION) {
    if (context == nullptr) {
      std::fprintf(stderr, "level: no object %d\n", query.context);
      return false;
    }
    return Print_Position(*context, query.name);
  }
  const bool asEquation = query.kind == Object_Query::Kind::EQUATION;
  // At least one of the two pointers is null by choice of kind, so both being null means that the
  // name asked for was not found. After that test, exactly one is set.
  const Object_Finder_Blueprint *const finder =
      asEquation ? nullptr : Object_Finder_Blueprint::Registry.Find_By_Name(query.name);
  const Equation_Blueprint *const equation =
      asEquation ? Equation_Blueprint::Registry.Find_By_Name(query.name) : nullptr;
  if (finder == nullptr && equation == nullptr) {
    std::fprintf(stderr, "level: no %s \"%s\"\n", asEquation ? "equation" : "finder", query.name.c_str());
    return false;
  }
  if (context == nullptr) {
    std::fprintf(stderr, "level: no object %d\n", query.context);
    return false;
  }
  if (finder != nullptr) {
    Print_Finder_Query(*finder, *context, query.name);
  } else {
    std::printf("%s: %g\n", query.name.c_str(), static_cast<double>(equation->Evaluate_Server(*context)));
  }
  return true;
}

// Sent as that player's client sends it: one frame holding the request.
// False when a blueprint it names is not in the game set: nothing is sent.
bool Deliver(Server &server, Server_Level &level, const Client_Request &request) {
  std::vector<uint8_t> body;
  if (!Request_Body(request.words, "level", body)) {
    return false;
  }
  Server_Player *const player = Find_Player(level, request.from);
  Server_Side_Object *const target = server.Find_Object(request.to);
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  // The code goes first and the body after it; the frame then adds the target's id to the packet.
  packet.Write_Bytes(&request.code, 1);
  packet.Write_Bytes(body.data(), static_cast<uint32_t>(body.size()));
  CGamePacketBuffer frame(Server::FRAME_CAPACITY);
  frame.Add(request.to, packet);
  const uint8_t *const messages = frame.Finish_For_Local();
  // Receive_From_Client is not asked for a result, so a refusal is seen by comparing this counter
  // before and after the call. A missing target is reported as refused too, although the request
  // is still sent.
  const int32_t refusedBefore = Server_Side_Object::Refused_Requests();
  // Connection ids past the local client's own.
  const int32_t connection = request.from + 1;
  // The connection follows from the player's id, 5 giving 6, so a later request from the same
  // player finds it added already and uses the same connection.
  if (player != nullptr && !server.Has_Player(player)) {
    server.Add_Player(player, connection);
  }
  server.Receive_From_Client(connection,
                             Received_Frame(messages, frame.Byte_Length(), frame.Message_Count(), frame.Time_Stamp()));
  const bool refused = target == nullptr || Server_Side_Object::Refused_Requests() != refusedBefore;
  std::printf("request %d from %d to %d: %s\n", request.code, request.from, request.to,
              refused ? "refused" : "carried out");
  Reply_Printer printer;
  // The printer is the server's host only while Flush sends what is waiting. It is a local object,
  // so it has to be taken out again before this function returns.
  server.Set_Host(&printer);
  server.Flush();
  server.Set_Host(nullptr);
  return true;
}

// As in single player, the level's second player is the one whose client
// runs in the host's process; every other player's client is remote.
void Name_Host_Player(Server_Level &level) {
  // Index 1 is the second player; a level with fewer than two has no host player. The policy is
  // shared state, and Run_Level sets it back to its default after the requests.
  Server_Request_Policy::Current().hostPlayer = level.Players().size() > 1 ? level.Players()[1] : nullptr;
}

// The level starts and the server runs that many ticks of its clock. The
// clock moves in its shortest steps, so that each tick comes as soon after
// 0.2 s as the clock can tell.
void Run_Ticks(Server &server, Server_Level &level, const int32_t count) {
  constexpr uint32_t STEP_MS = Time_Manager::SHORTEST_STEP_MS;
  Time_Manager &clock = Time_Manager::Server_Clock();
  Stepped_Tick_Source source;
  clock.Reset();
  // The stepped source lets the clock move only when told, so the run does not depend on real
  // time. It is a local object, and the system source must be put back before it goes.
  clock.Set_Tick_Source(source);
  // The objects start after the clock has been reset and before the server runs, so none of them
  // sees a time left over from earlier.
  Visit_Level(level, [](Server_Side_Object &object) { object.Start(); });
  server.Set_Running(true);
  const int32_t first = server.Update_Id();
  // Counts the server's update ids and not the steps, since many short steps can pass within one
  // tick. Taking the difference allows for any first id: from 40 with a count of 3, the loop ends
  // at 43.
  while (server.Update_Id() - first < count) {
    source.Advance(STEP_MS);
    server.Update();
  }
  server.Set_Running(false);
  clock.Set_Tick_Source(Tick_Source::System());
  clock.Reset();
}

// Returns 2 for a wrong command line and 1 when the data cannot be mounted. From then on a failure
// only sets status, so that the clean-up at the end still runs.
int Run_Level(const std::vector<std::string> &arguments) {
  Qvtool_Data_Option data;
  Level_Options options;
  // The data option is taken out first, so the level's own parser sees only what is left in
  // data.rest.
  if (!Take_Data_Option(arguments, data) || !Level_Parse_Options(data.rest, options)) {
    std::fprintf(stderr,
                 "usage: qvtool level [--data DIR] FILE [--request FROM TO CODE [WORD...]]... [--on ID [--finder NAME | --equation NAME | --position TEXT]...]... "
                 "[--ticks N] [--tiles] [--save NAME]\n"
                 "       qvtool level [--data DIR] FILE --play N [[--at T] --request FROM TO CODE [WORD...]]... [--events] [--client [--wav OUT]] [--ai] [--profile NAME] [--save NAME]\n");
    return 2;
  }
  if (!Mount_Data_Option(data, "level")) {
    return 1;
  }
  // Game-set lines name the language's keys, so the language loads first,
  // as in the program; data without one (test data) loads without it.
  Global_String_Table().Load("Languages\\Language");
  // The server's bodies take their models' shapes, as in the program:
  // missiles aim at their middles and strike their boxes, buildings give
  // their impact points.
  Engine_Game_Set_Services &models = Qvtool_World().Models();
  int status = 0;
  if (options.play >= 0) {
    Level_Play_Options play;
    play.file = options.file;
    play.ticks = options.play;
    play.profile = options.profile;
    play.saveName = options.saveName;
    play.events = options.events;
    play.ai = options.ai;
    play.sound = options.client;
    play.wavFile = options.wavFile;
    for (const Client_Request &request : options.requests) {
      play.messages.push_back({request.afterTicks, request.from, request.to, request.code, request.words});
    }
    // Puts the messages in tick order. The sort is stable, so requests for the same tick keep
    // their order on the command line: ticks 5, 2, 5 become 2, the first 5, the second 5.
    std::stable_sort(play.messages.begin(), play.messages.end(),
                     [](const Level_Play_Message &a, const Level_Play_Message &b) { return a.afterTicks < b.afterTicks; });
    if (options.client) {
      // Play_Level owns the client, so the view is printed through this callback, to which it
      // hands the client.
      play.whenPlayed = [](Client &client) {
        Print_Client_View(client);
        return 0;
      };
    }
    status = Play_Level(play);
  } else {
    Tool_World world;
    Server server(world);
    Level_File::Failure failure;
    std::unique_ptr<Server_Level> level = Level_File::Read(options.file, failure);
    if (level == nullptr) {
      // A game set that does not load is shown in a message box, other failures on standard error;
      // the status is 1 in both cases.
      if (failure.gameSet) {
        platform::Show_Message_Box(Server_Persistent::GAMESET_LOAD_ERROR, failure.text, platform::Message_Box_Buttons::Ok);
      } else {
        std::fprintf(stderr, "level: %s\n", Printable_Text(failure.text).c_str());
      }
      status = 1;
    } else {
      // The level the finders run in, queried or ticked.
      world.level = level.get();
      Print_Level(*level);
      Name_Host_Player(*level);
      for (const Client_Request &request : options.requests) {
        // A request that fails marks the run as failed but does not hold back the ones after it.
        if (!Deliver(server, *level, request)) {
          status = 1;
        }
      }
      // The host player was named for the requests only. The default policy also drops the pointer
      // into this level.
      Server_Request_Policy::Current() = Server_Request_Policy();
      // Nothing else of the game is running, but what a started game would
      // find by distance is indexed.
      Visit_Level(*level, [](Server_Side_Object &object) {
        // Runs before the queries, so that a finder that searches by distance has something to
        // search. Objects that are not physical, or do not ask to be indexed, are passed over.
        if (auto *const body = dynamic_cast<Server_Physical_Object *>(&object); body != nullptr &&
                                                                               body->Indexed_By_Distance()) {
          CQuickObjectLookup::Instance().Add(*body);
        }
      });
      for (const Object_Query &query : options.queries) {
        if (!Print_Query(server, query)) {
          status = 1;
        }
      }
      // Comes after the queries and before the ticks, the tiles and the save, so queries answer
      // from the state before waiting transfers and destructions are carried out, and the later
      // steps work on the state after.
      server.Process_Transfers(true);
      server.Process_Destructions(true);
      if (options.ticks > 0) {
        Run_Ticks(server, *level, options.ticks);
      }
      // Cleared here because the save below may destroy the level, and the pointer would then
      // outlive it.
      world.level = nullptr;
      if (options.tiles) {
        Level_Print_Tiles();
      }
      // A failed write sets the status and skips reading back, so the second listing appears only
      // for a save that was written.
      if (!options.saveName.empty() && !Level_File::Write("Save_Games\\" + options.saveName + ".sav", *level)) {
        std::fprintf(stderr, "level: could not write Save_Games\\%s.sav\n", Printable_Text(options.saveName).c_str());
        status = 1;
      } else if (!options.saveName.empty()) {
        // The level goes before the save is read, so the two never exist side by side and the
        // second listing owes nothing to the first level.
        level.reset();
        if (!Print_Saved_Level("Save_Games\\" + options.saveName + ".sav")) {
          status = 1;
        }
      }
    }
    // Does nothing if the save has already released the level. Either way it is gone before the
    // game set is unloaded below.
    level.reset();
  }
  // Models that did not load are listed for information and leave the status as it is.
  for (const Engine_Game_Set_Services::Failed_load &failed : models.Failed_Loads()) {
    std::fprintf(stderr, "model not loaded: \"%s\": %s\n", failed.path.c_str(), failed.reason.c_str());
  }
  // Reached from both ways, after the server and the world of the reading branch have gone out of
  // scope.
  Game_Set::Unload();
  Delete_Game_File_Manager();
  return status;
}

const Qvtool_Command_Registration levelRegistration(
    "level",
    "level [--data DIR] FILE [--request FROM TO CODE [WORD...]]... [--on ID [--finder NAME | --equation NAME | "
    "--position TEXT]...]... [--ticks N] [--tiles] "
    "[--save NAME] | level [--data DIR] FILE --play N [--events] [--client [--wav OUT]] [--ai] [--profile NAME] "
    "[--save NAME]",
    Run_Level);

}  // namespace
