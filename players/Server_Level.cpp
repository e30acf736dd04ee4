#include "players/Server_Level.h"

#include "core/Diagnostic_Trace.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Landscape_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "objects/Server_Unit.h"
#include "players/Server_Player.h"
#include "terrain/Server_Landscape.h"

#include <algorithm>

namespace {

const Keyword_Table &Level_Keywords() {
  static const Keyword_Table table = {
      {Server_Level::KEYWORD_LEVEL, "LEVEL"},
      {Server_Level::KEYWORD_END_LEVEL, "END_LEVEL"},
      {Server_Level::KEYWORD_NEXT_UNIQUE_ID, "NEXT_UNIQUE_ID"},
      {Server_Level::KEYWORD_PLAYER, "PLAYER"},
      {Server_Level::KEYWORD_END_PLAYER, "END_PLAYER"},
      {Server_Level::KEYWORD_LANDSCAPE, "LANDSCAPE"},
      {Server_Level::KEYWORD_END_LANDSCAPE, "END_LANDSCAPE"},
  };
  return table;
}

Player_Blueprint *First_Player_Blueprint() {
  auto iterator = Player_Blueprint::Registry.Begin();
  return Player_Blueprint::Registry.Get_Next(iterator);
}

Landscape_Blueprint *First_Landscape_Blueprint() {
  auto iterator = Landscape_Blueprint::Registry.Begin();
  return Landscape_Blueprint::Registry.Get_Next(iterator);
}

}  // namespace

Server_Level::Server_Level(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Item_Bearer(networkId, blueprint) {}

Server_Level::~Server_Level() {
  const std::vector<Server_Player *> doomed = std::move(players);
  players.clear();
  for (Server_Player *const player : doomed) {
    delete player;
  }
  landscape.reset();
}

bool Server_Level::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_LEVEL_ID) {
    *part = this;
    return true;
  }
  return Server_Item_Bearer::Query_Interface(interfaceId, part);
}

void Server_Level::Add_Save_Keyword_Tables(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&Level_Keywords());
  Server_Item_Bearer::Add_Keyword_Table(manipulator);
  Server_Unit::Add_Keyword_Tables(manipulator);
  Server_Persistent::Add_Keyword_Table(manipulator);
  Server_Landscape::Add_Keyword_Tables(manipulator);
  Server_Player::Add_Keyword_Tables(manipulator);
}

bool Server_Level::Adopt(Server_Side_Object *const object) {
  void *part = nullptr;
  if (object != nullptr && object->Query_Interface(Server_Landscape::SERVER_LANDSCAPE_ID, &part)) {
    return Adopt_Landscape(static_cast<Server_Landscape *>(part));
  }
  if (object == nullptr || !object->Query_Interface(SERVER_PLAYER_ID, &part)) {
    return false;
  }
  Server_Player *const player = static_cast<Server_Player *>(part);
  if (std::find(players.begin(), players.end(), player) == players.end()) {
    players.push_back(player);
    object->Set_Controller(this);
  }
  return true;
}

// A second landscape is refused: the level stands on one map.
bool Server_Level::Adopt_Landscape(Server_Landscape *const newLandscape) {
  if (landscape != nullptr) {
    return landscape.get() == newLandscape;
  }
  landscape.reset(newLandscape);
  newLandscape->Set_Controller(this);
  Server_Landscape::Set_Current(newLandscape);
  newLandscape->Take_Water_Terrain_From_Lakes();
  return true;
}

void Server_Level::Release_Member(Server_Side_Object *const member) {
  std::erase_if(players, [member](Server_Player *player) { return static_cast<Server_Side_Object *>(player) == member; });
}

bool Server_Level::Read_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case KEYWORD_PLAYER:
      Read_Player(parser);
      return true;
    case KEYWORD_LANDSCAPE:
      Read_Landscape(parser);
      return true;
    case KEYWORD_NEXT_UNIQUE_ID:
      // Recomputed from the objects read.
      return true;
    default:
      return Server_Item_Bearer::Read_Keyword(parser);
  }
}

void Server_Level::Read_Player(Text_File_Parser &parser) {
  Child_Kind kind{KEYWORD_PLAYER, KEYWORD_END_PLAYER, SERVER_PLAYER_ID, nullptr};
  kind.make = [](const int32_t id, const std::string &blueprintName, bool &found) -> Server_Persistent * {
    Player_Blueprint *const blueprint =
        blueprintName.empty() ? First_Player_Blueprint() : Player_Blueprint::Registry.Find_By_Name(blueprintName);
    found = blueprint != nullptr || blueprintName.empty();
    return found ? new Server_Player(id, blueprint) : nullptr;
  };
  Read_Child(parser, kind);
}

// The writer gives no blueprint name: the reader then takes the game set's
// first landscape.
void Server_Level::Read_Landscape(Text_File_Parser &parser) {
  Child_Kind kind{KEYWORD_LANDSCAPE, KEYWORD_END_LANDSCAPE, Server_Landscape::SERVER_LANDSCAPE_ID, nullptr};
  kind.make = [](const int32_t id, const std::string &blueprintName, bool &found) -> Server_Persistent * {
    Landscape_Blueprint *const blueprint = blueprintName.empty() ? First_Landscape_Blueprint()
                                                                 : Landscape_Blueprint::Registry.Find_By_Name(blueprintName);
    found = blueprint != nullptr || blueprintName.empty();
    return found ? new Server_Landscape(id, blueprint) : nullptr;
  };
  Read_Child(parser, kind);
}

bool Server_Level::Write_Landscape(Text_File_Writer &writer) {
  writer.Write_Indented_Keyword(KEYWORD_LANDSCAPE, NO_LINE_END);
  writer.Write_Int(landscape->Network_Id(), BLANK_LINE_END);
  writer.Indent();
  const bool written = landscape->Write_Block(writer);
  writer.Unindent();
  if (written) {
    writer.Write_Indented_Keyword(KEYWORD_END_LANDSCAPE, NO_LINE_END);
    writer.Write_Int(landscape->Network_Id(), BLANK_LINE_END);
  }
  return written;
}

bool Server_Level::Write_Block(Text_File_Writer &writer) {
  Write_Item_Lines(writer);
  if (!Name().empty()) {
    writer.Write_Keyword_Quoted(KEYWORD_NAME, Name(), LINE_END);
  }
  writer.Write_Indented_Keyword(KEYWORD_NEXT_UNIQUE_ID, NO_LINE_END);
  writer.Write_Int(nextNetworkId, BLANK_LINE_END);
  if (landscape != nullptr && !Write_Landscape(writer)) {
    return false;
  }
  for (Server_Player *const player : players) {
    writer.Write_Indented_Keyword(KEYWORD_PLAYER, NO_LINE_END);
    writer.Write_Int(player->Network_Id(), NO_LINE_END);
    writer.Write_Quoted_String(player->Blueprint_Name(), LINE_END);
    writer.Indent();
    const bool written = player->Write_Block(writer);
    writer.Unindent();
    if (!written) {
      break;
    }
    writer.Write_Indented_Keyword(KEYWORD_END_PLAYER, NO_LINE_END);
    writer.Write_Int(player->Network_Id(), BLANK_LINE_END);
  }
  writer.Write_Newline();
  return true;
}
