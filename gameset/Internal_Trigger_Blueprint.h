#pragma once

#include "gameset/Action_Sequence.h"
#include "gameset/Blueprint.h"

#include <memory>

class Internal_Trigger;
class Server_Side_Object;

// One TRIGGER declaration of a task: what to watch for and the actions to run
// when it happens. Unnamed and unregistered; it belongs to its task
// blueprint. Each kind makes its own runtime trigger.
class Internal_Trigger_Blueprint : public Blueprint {
 public:
  // ACTION lines; every other word of the body is skipped.
  bool Parse_Keyword(Text_File_Parser &parser) override;
  // The runtime trigger of the kind, for the object performing the task.
  virtual std::unique_ptr<Internal_Trigger> Create_Trigger(Server_Side_Object &object) const = 0;

  // Runs the actions once with the object as context.
  void Fire(Server_Side_Object &object) const;
  Action_Sequence &Get_Actions() { return actions; }
  const Action_Sequence &Get_Actions() const { return actions; }

 private:
  // Running an action changes nothing of the trigger, yet runs are not
  // const; the sequence is the trigger's to run.
  mutable Action_Sequence actions;
};

// Reads the kind word of a TRIGGER line, the kind's arguments and the body up
// to the closing word, which the caller has begun as the parser's block, and
// closes that block. None for a kind word it does not know (the body is
// skipped) or a declaration whose arguments do not read.
std::unique_ptr<Internal_Trigger_Blueprint> Trigger_create(Text_File_Parser &parser);
