/*
 * Reads which expansion schedule a plan node starts and for which settlements, and hands each
 * start to the computer player's controller.
 */
#include "ai/Expand_Settlement_Node.h"

#include "ai/AI_Controller.h"
#include "ai/AI_Save_Keywords.h"
#include "core/Text_File_Parser.h"
#include "ai/Expansion_Schedule_Blueprint.h"

Expand_Settlement_Blueprint::Expand_Settlement_Blueprint(Text_File_Parser &parser)
    : schedule(Expansion_Schedule_Blueprint::Registry.Find_From_Parser(parser)) {
  // An unknown name clears OK and leaves the finder unread. The methods below dereference the
  // schedule unchecked, so a blueprint that failed here must not be used.
  if (schedule == nullptr) {
    OK = false;
    return;
  }
  Read_Settlement_Finder(parser);
}

std::unique_ptr<Flow_Node> Expand_Settlement_Blueprint::Create_Node() const {
  return std::make_unique<Expand_Settlement_Node>(*this);
}

bool Expand_Settlement_Blueprint::Start_Schedule(AI_Controller &controller, Server_Settlement &settlement) const {
  return controller.Start_Active_Schedule(*schedule, settlement);
}

const std::string &Expand_Settlement_Blueprint::Get_Schedule_Name() const { return schedule->Get_Name(); }

int32_t Expand_Settlement_Blueprint::Get_Save_Keyword() const { return AI_Save_Keyword::EXPAND_SETTLEMENT; }
