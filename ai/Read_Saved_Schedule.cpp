/*
 * Rebuilds one saved army creation or expansion schedule from its block. The head line gives the
 * blueprint's name and the settlement's id; the block is opened next, and only when both are found
 * is a schedule made, restored and left to read its own body. A failed lookup prints a warning and
 * consumes the block, so that reading can go on behind it.
 */
#include "ai/AI_Save_Keywords.h"
#include "ai/Army_Creation_Schedule.h"
#include "ai/Expansion_Schedule.h"
#include "ai/Settlement_Schedule.h"
#include "clientserver/Server.h"
#include "core/Text_File_Parser.h"
#include "ai/Army_Creation_Schedule_Blueprint.h"
#include "ai/Expansion_Schedule_Blueprint.h"
#include "players/Server_Settlement.h"

#include <cstdio>
#include <string>

namespace {

// Null without a server, for an unknown id and for an object that has no settlement interface.
Server_Settlement *Find_Settlement(const int32_t id) {
  Server *const server = Server::Instance();
  Server_Side_Object *const object = server != nullptr ? server->Find_Object(id) : nullptr;
  void *part = nullptr;
  if (object == nullptr || !object->Query_Interface(Server_Settlement::SERVER_SETTLEMENT_ID, &part)) {
    return nullptr;
  }
  return static_cast<Server_Settlement *>(part);
}

// A schedule without its settlement has nothing to work on, and one
// without its blueprint has neither its sequences nor its timeout: both
// are passed over whole.
std::unique_ptr<Settlement_Schedule> Skip(Text_File_Parser &parser, const std::string &name, const char *why) {
  // Trailing line ends are trimmed so that the place and the reason print as one line.
  std::string located = parser.Get_Located_Line();
  while (!located.empty() && located.back() == '\n') {
    located.pop_back();
  }
  std::fprintf(stderr, "quellvane: warning: %s : the saved schedule \"%s\" is dropped: %s\n", located.c_str(),
               name.c_str(), why);
  // Needs a block that is already open, which is why Read_Saved_Schedule begins the block before
  // it looks anything up.
  parser.Skip_To_Block_End();
  parser.End_Block();
  return nullptr;
}

template <typename Kind, typename Kind_Blueprint>
std::unique_ptr<Settlement_Schedule> Read_Kind(Text_File_Parser &parser, const std::string &name,
                                               Server_Settlement &settlement) {
  Kind_Blueprint *const blueprint = Kind_Blueprint::Registry.Find_By_Name(name);
  if (blueprint == nullptr) {
    return Skip(parser, name, "the game set has no schedule of that name");
  }
  auto schedule = std::make_unique<Kind>();
  // Restore comes first, so that the body is read into a schedule that already has its blueprint
  // and settlement.
  schedule->Restore(*blueprint, settlement);
  // The answer is not looked at: false means the file ended early, and what was read until then is
  // kept.
  schedule->Load_Body(parser);
  return schedule;
}

}  // namespace

std::unique_ptr<Settlement_Schedule> Read_Saved_Schedule(Text_File_Parser &parser) {
  // Any keyword but the army one is read as an expansion schedule, so the caller must stand on one
  // of the two head words.
  const bool army = parser.Get_Keyword() == AI_Save_Keyword::ARMY_CREATION_SCHEDULE;
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  int32_t settlementId = 0;
  parser.Read_Int(settlementId, CONSUME);
  if (!parser.Begin_Block(army ? AI_Save_Keyword::END_ARMY_CREATION_SCHEDULE
                               : AI_Save_Keyword::END_EXPANSION_SCHEDULE)) {
    return nullptr;
  }
  Server_Settlement *const settlement = Find_Settlement(settlementId);
  if (settlement == nullptr) {
    return Skip(parser, name, "it names no settlement");
  }
  if (army) {
    return Read_Kind<Army_Creation_Schedule, Army_Creation_Schedule_Blueprint>(parser, name, *settlement);
  }
  return Read_Kind<Expansion_Schedule, Expansion_Schedule_Blueprint>(parser, name, *settlement);
}
