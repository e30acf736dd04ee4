#pragma once

#include "core/OK_Object.h"

class Server_Side_Object;

// One verb of a game-set script, read once from its ACTION line while the
// game set loads and run any number of times afterwards, each time on behalf
// of a context object. A kind whose arguments do not read clears the valid
// flag in its constructor, and the reader then drops it.
class Action_Blueprint : public OK_Object {
 public:
  Action_Blueprint() = default;
  Action_Blueprint(const Action_Blueprint &) = delete;
  Action_Blueprint &operator=(const Action_Blueprint &) = delete;
  virtual ~Action_Blueprint() = default;

  // Performs the action once. The context is the server object on whose
  // behalf the script runs, or null; an action with nothing to act on does
  // nothing.
  virtual void Execute(Server_Side_Object *context) = 0;
};
