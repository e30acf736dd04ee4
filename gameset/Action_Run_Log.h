#pragma once

#include "gameset/Action_Sequence.h"

#include <string>
#include <vector>

// Writes down every action as it runs, one line each: two blanks per level
// of nesting, "action", the context's network id (-1 for none), the
// action's word and, for the actions that only carry a text, that text in
// double quotes. Installs itself as the listener while it lives.
class Action_Run_Log : public Action_Execution_Listener {
 public:
  Action_Run_Log();
  ~Action_Run_Log();
  Action_Run_Log(const Action_Run_Log &) = delete;
  Action_Run_Log &operator=(const Action_Run_Log &) = delete;

  void Before_Action(const Action_Blueprint &action, const Server_Side_Object *context, int32_t depth) override;
  // "reaction", the receiver's network id and the reaction's name in double
  // quotes, at the depth of the actions that set it off.
  void Before_Reaction(const std::string &name, const Server_Side_Object *receiver, int32_t depth) override;

  // The lines written since the last take, which starts a new log.
  std::vector<std::string> Take_Lines();

  // The action's word; "?" for a class the factory does not make.
  static const char *Keyword_Of(const Action_Blueprint &action);

 private:
  std::vector<std::string> lines;
  Action_Execution_Listener *previous = nullptr;
};
