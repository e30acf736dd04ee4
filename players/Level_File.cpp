/*
 * Turns a level or saved game into a built server level and writes one back. Reading runs through
 * the world check, the header, the game set and the LEVEL block, then finishes the built objects
 * in several passes over the whole level. The block functions also serve callers that already hold
 * a parser or writer at the right place, and leave the finishing passes to them. Block errors
 * gather in the load error that Server_Persistent shares, which is moved into the caller's failure
 * and cleared.
 */
#include "players/Level_File.h"

#include "clientserver/Reaction_Services.h"
#include "clientserver/Server_Persistent.h"
#include "core/Keyword_Table.h"
#include "core/Printable_Text.h"
#include "core/Save_Game_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Game_Set.h"
#include "gameset/Level_Blueprint.h"
#include "objects/Sight_Proximity.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "players/Server_Settlement.h"
#include "players/World_Check.h"
#include "core/Text_Encoding.h"
#include "terrain/Server_Landscape.h"
#include "objects/Server_Terrain_Zone.h"

#include <algorithm>
#include <functional>

namespace {

static_assert(Server_Level::KEYWORD_LEVEL == Server::KEYWORD_LEVEL && Server_Level::KEYWORD_END_LEVEL == Server::KEYWORD_END_LEVEL, "the level block is read and written with the server's words");


// Every object the level holds, holders before what they hold.
void Visit_Objects(Server_Level &level, const std::function<void(Server_Side_Object &)> &visit) {
  visit(level);
  if (level.Landscape() != nullptr) {
    visit(*level.Landscape());
  }
  for (Server_Terrain_Zone *const zone : level.Terrain_Zones()) {
    visit(*zone);
  }
  for (Server_Player *const player : level.Players()) {
    visit(*player);
    for (const auto &member : player->Members()) {
      visit(*member.second);
      if (const auto *const settlement = dynamic_cast<const Server_Settlement *>(member.second)) {
        settlement->For_Each_Member(visit);
      }
    }
  }
}

// An empty name picks the first level blueprint in the registry; any other name must match a
// registered one.
Level_Blueprint *Find_Level_Blueprint(const std::string &name) {
  if (!name.empty()) {
    return Level_Blueprint::Registry.Find_By_Name(name);
  }
  auto iterator = Level_Blueprint::Registry.Begin();
  return Level_Blueprint::Registry.Get_Next(iterator);
}

// The order of the passes matters: bodies enter the sight lookup before references are resolved,
// because what each body saw is restored from that lookup. The next network id is one above the
// largest in use, the level's own included: with ids 3, 17 and 42 loaded, the next object gets 43.
void Finish_Load(Server_Level &level) {
  int32_t largest = 0;
  Visit_Objects(level, [&largest](Server_Side_Object &object) { largest = std::max(largest, object.Network_Id()); });
  level.Set_Next_Network_Id(largest + 1);
  Visit_Objects(level, Sight_Proximity::Index_Loaded);
  Visit_Objects(level, [](Server_Side_Object &object) { object.Resolve_References(); });
  const Reaction_Services *const reactions = Reaction_Services::Installed();
  // The event id is shared by all server objects and is looked up anew for each loaded level; -1
  // means that no reaction services are installed.
  Server_Side_Object::Die_Event_Id = reactions != nullptr ? reactions->Find_Game_Event("Die") : -1;
}

}  // namespace

std::unique_ptr<Server_Level> Level_File::Read(const std::string &fileName, Failure &failure) {
  Server_Persistent::Clear_Load_Error();
  // Before the game set: a block of a kind nobody added would be passed over.
  if (std::string missing; !World_Check::Passes(missing)) {
    failure = {missing, false};
    return nullptr;
  }
  const std::wstring wideName = Utf8_To_Wide(fileName);
  Save_Game_Parser parser(wideName, &Server::Level_Keywords());
  parser.Add_Keyword_Table(&Header_Keyword_Table());
  if (!parser.OK) {
    failure = {"Cannot open " + Printable_Text(fileName), false};
    return nullptr;
  }
  if (!Server::Read_Level_Header(parser)) {
    failure = {Printable_Text(fileName) + " has no level header", false};
    return nullptr;
  }
  // Words other than the game set's are passed over until LEVEL. The loop also ends when the words
  // run out, which is why the keyword is tested again after it.
  while (parser.Next_Keyword() && parser.Get_Keyword() != Server_Level::KEYWORD_LEVEL) {
    if (parser.Get_Keyword() == KEYWORD_GAME_SET) {
      std::string path;
      parser.Read_Quoted_String(path, CONSUME);
      if (!Game_Set::Load_Or_Reuse(path)) {
        failure = {Game_Set::Get_Load_Error(), false};
        return nullptr;
      }
    }
  }
  if (parser.Get_Keyword() != Server_Level::KEYWORD_LEVEL) {
    failure = {Printable_Text(fileName) + " ends before its LEVEL line, or names no game set", false};
    return nullptr;
  }
  // Read_Level_Block leaves the level's keyword tables to its caller; up to here the parser has
  // been given only the server's and the header's words.
  Server_Level::Add_Save_Keyword_Tables(parser);
  int32_t networkId = 0;
  std::string name;
  parser.Read_Int(networkId, CONSUME);
  parser.Read_Quoted_String(name, CONSUME);
  std::unique_ptr<Server_Level> level = Read_Level_Block(parser, networkId, name, failure);
  if (level == nullptr) {
    return nullptr;
  }
  Finish_Load(*level);
  level->Set_Level_File_Name(Server::Loaded_Game_Name(wideName));
  return level;
}

std::unique_ptr<Server_Level> Level_File::Read_Level_Block(Save_Game_Parser &parser, const int32_t networkId,
                                                          const std::string &name, Failure &failure) {
  // The error text is tested after the block is read, so text left from an earlier load would make
  // a good level fail. The world check is repeated because this function can be entered without
  // Read.
  Server_Persistent::Clear_Load_Error();
  if (std::string missing; !World_Check::Passes(missing)) {
    failure = {missing, false};
    return nullptr;
  }
  if (Game_Set::Get_Current() == nullptr) {
    failure = {"The level names no game set", false};
    return nullptr;
  }
  if (networkId == 0) {
    failure = {"Network id 0 is reserved and names no level", false};
    return nullptr;
  }
  if (!Server_Persistent::Is_File_Network_Id(networkId)) {
    // Refuse_Line leaves its message in the shared load error; it is copied into the failure and
    // then cleared, so that it does not reach a later load.
    Server_Persistent::Refuse_Line(parser, Server_Persistent::LAST_NETWORK_ID_REFUSED);
    failure = {Server_Persistent::Load_Error(), false};
    Server_Persistent::Clear_Load_Error();
    return nullptr;
  }
  Level_Blueprint *const blueprint = Find_Level_Blueprint(name);
  // Only a given name that matches nothing is refused here; with an empty name, even a null
  // blueprint goes on to the level.
  if (blueprint == nullptr && !name.empty()) {
    failure = {"Failed to find blueprint! Name : " + name + ".\n", true};
    return nullptr;
  }
  auto level = std::make_unique<Server_Level>(networkId, blueprint);
  parser.Begin_Block(Server_Level::KEYWORD_END_LEVEL);
  const bool read = level->Read_Block(parser);
  // Tested before the read result: a recorded error fails the load even if the block was read to
  // its end, and it tells more than the message about a block cut short.
  if (!Server_Persistent::Load_Error().empty()) {
    failure = {Server_Persistent::Load_Error(), Server_Persistent::Is_Game_Set_Load_Error()};
    Server_Persistent::Clear_Load_Error();
    return nullptr;
  }
  if (!read) {
    std::wstring fileName;
    parser.Get_File_Name(fileName);
    failure = {Printable_Utf8(fileName) + " ends inside its LEVEL block", false};
    return nullptr;
  }
  // The landscape keeps its map error itself, apart from the shared load error, so it has to be
  // asked separately. A level without a landscape passes.
  if (level->Landscape() != nullptr && !level->Landscape()->Map_Error().empty()) {
    failure = {level->Landscape()->Map_Error(), false};
    return nullptr;
  }
  return level;
}

bool Level_File::Write(const std::string &fileName, Server_Level &level) {
  Text_File_Writer writer(Utf8_To_Wide(fileName), &Header_Keyword_Table());
  if (!writer.OK || Game_Set::Get_Current() == nullptr) {
    return false;
  }
  writer.Add_Keyword_Table(&Server::Level_Keywords());
  Server_Level::Add_Save_Keyword_Tables(writer);
  Server::Write_Level_Header(writer);
  // This line must come before the LEVEL block: Read looks for the game set only up to LEVEL, and
  // the block is refused when no game set is loaded.
  writer.Write_Keyword_Quoted(KEYWORD_GAME_SET, Game_Set::Get_Current()->Get_Root_File_Path(), BLANK_LINE_END);
  return Write_Level_Block(writer, level) && writer.OK;
}

bool Level_File::Write_Level_Block(Text_File_Writer &writer, Server_Level &level) {
  writer.Write_Indented_Keyword(Server_Level::KEYWORD_LEVEL, NO_LINE_END);
  // Read takes the id first and the blueprint name second, so the two must stay in this order.
  writer.Write_Int(level.Network_Id(), NO_LINE_END);
  writer.Write_Quoted_String(level.Blueprint_Name(), BLANK_LINE_END);
  writer.Indent();
  const bool written = level.Write_Block(writer);
  writer.Unindent();
  // Closed even when a block inside failed, so that the file stays readable;
  // the failure is still reported.
  writer.Write_Indented_Keyword(Server_Level::KEYWORD_END_LEVEL, NO_LINE_END);
  writer.Write_Int(level.Network_Id(), BLANK_LINE_END);
  return written && writer.OK;
}
