#include "players/Server_Player.h"

#include "clientserver/Client.h"
#include "clientserver/DirectPlay_Player_Record.h"
#include "clientserver/Hosted_Lobby.h"
#include "core/Diagnostic_Trace.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Item_Declaration_Registry.h"
#include "objects/Server_Character.h"
#include "objects/Server_Container.h"
#include "objects/Server_Missile.h"
#include "objects/Server_Unit.h"
#include "players/Client_Player.h"
#include "players/Computer_Player.h"
#include "players/Server_Formation.h"
#include "players/Server_Level.h"

#include <algorithm>
#include <optional>
#include <string>

// The player's PLAYER block in levels and saved games.

namespace {

constexpr int32_t CLIENT_PLAYER_ID = 1006;

}  // namespace

const Keyword_Table &Server_Player::Keywords() {
  static const Keyword_Table table = {
      {KEYWORD_COLOUR_INDEX, "COLOUR_INDEX"},
      {KEYWORD_AI_CONTROLLER, "AI_CONTROLLER"},
      {KEYWORD_END_AI_CONTROLLER, "END_AI_CONTROLLER"},
      {KEYWORD_START_CAMERA_POS, "START_CAMERA_POS"},
      {KEYWORD_START_CAMERA_ORIENTATION, "START_CAMERA_ORIENTATION"},
      {KEYWORD_GROUP_INFO, "GROUP_INFO"},
      {KEYWORD_GROUP, "GROUP"},
      {KEYWORD_END_GROUP_INFO, "END_GROUP_INFO"},
      {KEYWORD_USER, "USER"},
      {KEYWORD_END_USER, "END_USER"},
      {KEYWORD_REVEALED_OBJECTS, "REVEALED_OBJECTS"},
      {KEYWORD_CONCEALED_OBJECTS, "CONCEALED_OBJECTS"},
      {KEYWORD_DISCOVERED_BUILDINGS, "DISCOVERED_BUILDINGS"},
      {KEYWORD_CHOSEN_CELESTIAL, "USER_OVERRIDE_HACK__CHOSEN_CELESTIAL"},
      {KEYWORD_PRESENTED_ITEMS, "PRESENTED_ITEMS"},
      {KEYWORD_OUT_OF_THE_GAME, "OUT_OF_THE_GAME"},
  };
  return table;
}

void Server_Player::Add_Keyword_Tables(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&Keywords());
  Server_Order_Processor::Add_Keyword_Table(manipulator);
  Server_Unit::Add_Keyword_Tables(manipulator);
  Server_Character::Add_Keyword_Table(manipulator);
  Server_Container::Add_Keyword_Tables(manipulator);
  Server_Missile::Add_Keyword_Tables(manipulator);
  Server_Formation::Add_Keyword_Tables(manipulator);
  Server_Persistent::Add_Keyword_Table(manipulator);
  Server_City_Manager::Add_Keyword_Tables(manipulator);
}

bool Server_Player::Write_Block(Text_File_Writer &writer) {
  writer.Write_Newline();
  writer.Write_Indented_Keyword(KEYWORD_COLOUR_INDEX, NO_LINE_END);
  writer.Write_Int(colourIndex, LINE_END);
  writer.Write_Indented_Keyword(KEYWORD_START_CAMERA_ORIENTATION, NO_LINE_END);
  writer.Write_Float(startCameraHeading.pitch, NO_LINE_END);
  writer.Write_Float(startCameraHeading.facing, LINE_END);
  writer.Write_Indented_Keyword(KEYWORD_START_CAMERA_POS, NO_LINE_END);
  writer.Write_Vec3(startCameraPosition, LINE_END);
  Write_Group_Records(writer);
  bool written = Server_Persistent::Write_Block(writer);
  writer.Write_Newline();
  Write_Children(writer, written);
  written = Server_City_Manager::Write_Block(writer) && written;
  writer.Write_Newline();
  Write_AI_Controller(writer);
  Write_Chosen_Celestial(writer);
  Write_Visibility(writer);
  if (!presented.Empty()) {
    writer.Write_Newline();
    writer.Write_Int_List(KEYWORD_PRESENTED_ITEMS, presented.To_List(), nullptr);
  }
  // Written only when out, so that the saves of players in the game read
  // as they always did; a player put out stays out, its computer player
  // idle and its objects unfound.
  if (outOfGame) {
    writer.Write_Indented_Keyword(KEYWORD_OUT_OF_THE_GAME, LINE_END);
  }
  writer.Write_Newline();
  return written;
}

// The records are the interface's for one save: they are gone afterwards.
void Server_Player::Write_Group_Records(Text_File_Writer &writer) {
  if (!groupRecords.empty()) {
    writer.Write_Newline();
    writer.Write_Indented_Keyword(KEYWORD_GROUP_INFO, LINE_END);
    writer.Indent();
    for (const Group_Record &record : groupRecords) {
      writer.Write_Int_List(KEYWORD_GROUP, record.ids, std::to_string(record.number).c_str());
    }
    writer.Unindent();
    writer.Write_Indented_Keyword(KEYWORD_END_GROUP_INFO, LINE_END);
  }
  groupRecords.clear();
}

// A child whose block fails ends its kind, and the player's write reports
// the failure, so that a broken save is never taken for a whole one.
void Server_Player::Write_Children(Text_File_Writer &writer, bool &written) {
  for (int32_t kind = 0; kind < KIND_COUNT; ++kind) {
    for (Server_Side_Object *const child : lists[kind]) {
      if (kind == FORMATIONS && child->Is_Terminated()) {
        continue;
      }
      void *part = nullptr;
      if (!child->Query_Interface(SERVER_PERSISTENT_ID, &part)) {
        continue;
      }
      if (!Server_Persistent::Write_Child_Block(writer, *static_cast<Server_Persistent *>(part))) {
        written = false;
        break;
      }
    }
  }
}

// Only a host keeps its own player's view: the replica of this process.
void Server_Player::Write_Visibility(Text_File_Writer &writer) const {
  const Client *const client = Client::Instance();
  Client_Side_Object *const twin = client != nullptr ? client->Find_Object(Network_Id()) : nullptr;
  void *part = nullptr;
  if (twin == nullptr || !twin->Query_Interface(CLIENT_PLAYER_ID, &part)) {
    return;
  }
  const Client_Player &replica = *static_cast<Client_Player *>(part);
  if (!replica.Sight_Grants().empty()) {
    writer.Write_Newline();
    auto grant = replica.Sight_Grants().begin();
    for (size_t left = replica.Sight_Grants().size(); left > 0;) {
      const size_t count = std::min(left, REVEALED_PER_LINE);
      writer.Write_Indented_Keyword(KEYWORD_REVEALED_OBJECTS, NO_LINE_END);
      writer.Write_Int(static_cast<int32_t>(count), NO_LINE_END);
      for (size_t i = 0; i < count; ++i, ++grant) {
        writer.Write_Int(grant->first, NO_LINE_END);
        writer.Write_Float(grant->second.expiry, NO_LINE_END);
        writer.Write_Int(grant->second.radius, NO_LINE_END);
      }
      writer.Write_Newline();
      left -= count;
    }
  }
  const auto write_ids = [&writer](const int32_t keyword, const std::set<int32_t> &ids) {
    if (!ids.empty()) {
      writer.Write_Newline();
      writer.Write_Int_List(keyword, std::vector<int32_t>(ids.begin(), ids.end()), nullptr);
    }
  };
  write_ids(KEYWORD_CONCEALED_OBJECTS, replica.Disguised_Objects());
  write_ids(KEYWORD_DISCOVERED_BUILDINGS, replica.Discovered_Buildings());
}

bool Server_Player::Read_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case KEYWORD_COLOUR_INDEX:
      Read_Colour_Index(parser);
      return true;
    case KEYWORD_AI_CONTROLLER:
      Read_AI_Controller(parser);
      return true;
    case KEYWORD_START_CAMERA_POS:
      parser.Read_Vec3(startCameraPosition, CONSUME);
      return true;
    case KEYWORD_START_CAMERA_ORIENTATION:
      parser.Read_Float(startCameraHeading.pitch, CONSUME);
      parser.Read_Float(startCameraHeading.facing, CONSUME);
      return true;
    case KEYWORD_REVEALED_OBJECTS:
      Read_Revealed_Objects(parser);
      return true;
    case KEYWORD_CHOSEN_CELESTIAL:
      Read_Chosen_Celestial(parser);
      return true;
    case KEYWORD_CONCEALED_OBJECTS:
      Read_Int_List(parser, "CONCEALED_OBJECTS", concealedObjects);
      return true;
    case KEYWORD_DISCOVERED_BUILDINGS:
      Read_Int_List(parser, "DISCOVERED_BUILDINGS", discoveredBuildings);
      return true;
    case KEYWORD_PRESENTED_ITEMS:
      Read_Presented_Items(parser);
      return true;
    case KEYWORD_OUT_OF_THE_GAME:
      // Its client learnt it when it was put out; the saved client state
      // keeps the interface off.
      outOfGame = true;
      return true;
    case KEYWORD_NAME:
      // In a game this program hosts, the lobby's name stands.
      if (Hosted_Lobby::Current() != nullptr) {
        return true;
      }
      return Server_City_Manager::Read_Keyword(parser);
    default:
      return Server_City_Manager::Read_Keyword(parser);
  }
}

// A second block replaces the first: the first lets its settlements go
// before the second takes them on. A block that does not read leaves the
// player to nobody, and the reading goes on after the block's end word. A
// block whose end word does not come before the player's own end would
// take the rest of the file with it: its lines are read on as the
// player's own, where the computer player's words mean nothing.
void Server_Player::Read_AI_Controller(Text_File_Parser &parser) {
  aiController.reset();
  const std::optional<uint32_t> blockEnd = Offset_After(parser, KEYWORD_END_AI_CONTROLLER);
  const std::optional<uint32_t> playerEnd = Offset_After(parser, Server_Level::KEYWORD_END_PLAYER);
  if (!blockEnd || (playerEnd && *playerEnd < *blockEnd)) {
    Diagnostic_Trace("Player %d: its AI_CONTROLLER block has no END_AI_CONTROLLER; nobody drives the player\n",
                     Network_Id());
    return;
  }
  std::unique_ptr<Computer_Player> controller = Computer_Player::Make();
  if (controller == nullptr) {
    Diagnostic_Trace("Player %d: no computer player is installed; its AI_CONTROLLER block is passed over\n",
                     Network_Id());
    Seek_Line(parser, *blockEnd);
    return;
  }
  const int32_t depth = parser.Get_Block_Depth();
  if (!parser.Begin_Block(KEYWORD_END_AI_CONTROLLER)) {
    return;
  }
  if (controller->Init_From_Player(this, parser)) {
    aiController = std::move(controller);
    return;
  }
  Diagnostic_Trace("Player %d: its AI_CONTROLLER block does not read; nobody drives the player\n", Network_Id());
  controller.reset();
  while (parser.Get_Block_Depth() > depth) {
    parser.End_Block();
  }
  Seek_Line(parser, *blockEnd);
}

// Where the line after the next line of the word starts, the parser left
// on the line it was on; none when no such line follows.
std::optional<uint32_t> Server_Player::Offset_After(Text_File_Parser &parser, const int32_t keyword) {
  const uint32_t from = parser.Get_Offset();
  if (!parser.Skip_To_Keyword(keyword)) {
    return std::nullopt;
  }
  const uint32_t after = parser.Get_Offset();
  Seek_Line(parser, from);
  return after;
}

// The parser reads on from the line that starts at the offset.
void Server_Player::Seek_Line(Text_File_Parser &parser, const uint32_t lineStart) {
  parser.Rewind();
  while (parser.Get_Offset() < lineStart && parser.Next_Line()) {
  }
}

void Server_Player::Write_AI_Controller(Text_File_Writer &writer) {
  if (aiController == nullptr) {
    return;
  }
  writer.Write_Indented_Keyword(KEYWORD_AI_CONTROLLER, BLANK_LINE_END);
  writer.Indent();
  aiController->Save(writer);
  writer.Unindent();
  writer.Write_Indented_Keyword(KEYWORD_END_AI_CONTROLLER, BLANK_LINE_END);
}

void Server_Player::Write_Chosen_Celestial(Text_File_Writer &writer) const {
  const int16_t item = Item_Declaration_Registry::Find_Item_Index("Chosen Celestial");
  void *part = nullptr;
  if (user == nullptr || item >= Item_Declaration_Registry::Count() ||
      !user->Query_Interface(SERVER_ITEM_BEARER_ID, &part)) {
    return;
  }
  writer.Write_Indented_Keyword(KEYWORD_CHOSEN_CELESTIAL, NO_LINE_END);
  writer.Write_Float(static_cast<Server_Item_Bearer *>(part)->Get_Item(item), LINE_END);
}

void Server_Player::Read_Chosen_Celestial(Text_File_Parser &parser) {
  float value = 0.0f;
  parser.Read_Float(value, CONSUME);
  if (Item_Declaration_Registry::Find_Item_Index("Chosen Celestial") < Item_Declaration_Registry::Count()) {
    Pending_Chosen_Celestial = {true, value};
  }
}

// The human seated in the player's slot of a hosted game brings the colour
// reserved in the lobby; one who reserved none keeps the level's. Negative
// indices too are outside the table.
void Server_Player::Read_Colour_Index(Text_File_Parser &parser) {
  int32_t index = 0;
  parser.Read_Int(index, CONSUME);
  if (Hosted_Lobby *const lobby = Hosted_Lobby::Current()) {
    const DirectPlay_Player_Record *const seat = lobby->Seat(*this);
    if (seat != nullptr && seat->colour != -1) {
      index = seat->colour;
    }
  }
  Set_Colour_Index(index);
}

// A count the line does not hold stops the load at the line.
void Server_Player::Read_Revealed_Objects(Text_File_Parser &parser) {
  int32_t count = 0;
  parser.Read_Int(count, CONSUME);
  if (!Line_Holds(parser, "REVEALED_OBJECTS", count, 3, "triples")) {
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = 0;
    float value = 0.0f;
    int32_t radius = 0;
    parser.Read_Int(id, CONSUME);
    parser.Read_Float(value, CONSUME);
    parser.Read_Int(radius, CONSUME);
    revealedObjects.push_back(static_cast<float>(id));
    revealedObjects.push_back(value);
    revealedObjects.push_back(static_cast<float>(radius));
  }
}

// As Read_Revealed_Objects, one word an entry.
void Server_Player::Read_Int_List(Text_File_Parser &parser, const char *const keyword, std::vector<int32_t> &list) {
  int32_t count = 0;
  parser.Read_Int(count, CONSUME);
  if (!Line_Holds(parser, keyword, count, 1, "numbers")) {
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    int32_t value = 0;
    parser.Read_Int(value, CONSUME);
    list.push_back(value);
  }
}

void Server_Player::Read_Presented_Items(Text_File_Parser &parser) {
  std::vector<int32_t> list;
  Read_Int_List(parser, "PRESENTED_ITEMS", list);
  if (presented.From_List(list) > 0) {
    Diagnostic_Trace("Player %d: entries of its PRESENTED_ITEMS line that do not read are left out\n", Network_Id());
  }
}
