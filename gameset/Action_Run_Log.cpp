/*
 * Turns what a running script tells its listener into indented text lines. Action_Sequence calls
 * the two Before methods, each of which adds one line, and Take_Lines hands the collected lines
 * over.
 */
#include "gameset/Action_Run_Log.h"

#include "clientserver/Server_Side_Object.h"
#include "gameset/Action_Factory.h"
#include "gameset/Diagnostic_Action_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"

#include <utility>

// Set_Listener returns the listener it replaces, and the destructor puts that one back. Logs that
// overlap must therefore end in the reverse order of their making.
Action_Run_Log::Action_Run_Log() : previous(Action_Sequence::Set_Listener(this)) {}

Action_Run_Log::~Action_Run_Log() { Action_Sequence::Set_Listener(previous); }

// The question mark also covers a row whose word has no text in the keyword table.
const char *Action_Run_Log::Keyword_Of(const Action_Blueprint &action) {
  const Action_Factory_Row *const row = Find_Action_Row_Of(action);
  const char *const word = row != nullptr ? Game_Set_Keyword_Table().Get_Text(row->keyword) : nullptr;
  return word != nullptr ? word : "?";
}

void Action_Run_Log::Before_Action(const Action_Blueprint &action, const Server_Side_Object *const context,
                                   const int32_t depth) {
  // Depth 2 gives four blanks.
  std::string line(static_cast<size_t>(depth) * 2, ' ');
  line += "action " + std::to_string(context != nullptr ? context->Network_Id() : -1) + " " + Keyword_Of(action);
  if (const auto *const diagnostic = dynamic_cast<const Diagnostic_Action_Blueprint *>(&action)) {
    line += " \"" + diagnostic->Get_Text() + "\"";
  }
  lines.push_back(std::move(line));
}

void Action_Run_Log::Before_Reaction(const std::string &name, const Server_Side_Object *const receiver,
                                     const int32_t depth) {
  std::string line(static_cast<size_t>(depth) * 2, ' ');
  line += "reaction " + std::to_string(receiver != nullptr ? receiver->Network_Id() : -1) + " \"" + name + "\"";
  lines.push_back(std::move(line));
}

// The exchange leaves the member empty, so no line is handed out twice.
std::vector<std::string> Action_Run_Log::Take_Lines() { return std::exchange(lines, {}); }
