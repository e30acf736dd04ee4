#pragma once

#include "core/Safe_Referencer.h"
#include "gameset/Action_Blueprint.h"
#include "gameset/Finder_Result_List.h"

#include <cstddef>
#include <cstdint>

class Action_Sequence_Blueprint;
class Object_Finder_Blueprint;
class Running_Context_Stack;
class Text_File_Parser;

// An action that runs a named sequence for every object its finder finds.
// The sequence may destroy the context it was started for, so the context
// stays on the running-context stack, with a safe reference held on it,
// until the run ends; its destruction clears the entry instead.
class Guarded_Sequence_Action : public Action_Blueprint, public Safe_Referencer {
 public:
  // A named sequence that runs itself, directly or through others, would
  // exhaust the stack: a run nested deeper than this is skipped with a
  // warning and the script goes on.
  static constexpr size_t MAX_GUARDED_DEPTH = 256;

  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  const Action_Sequence_Blueprint &Get_Sequence() const { return *sequence; }
  const Object_Finder_Blueprint &Get_Finder() const { return *finder; }

  // The stack that every sequence-running action shares.
  static Running_Context_Stack &Context_Stack();

 protected:
  // Reads the quoted sequence name and the finder; either missing leaves
  // the action invalid.
  explicit Guarded_Sequence_Action(Text_File_Parser &parser);

  // What the finder finds on the context; false when nothing.
  bool Find(Server_Side_Object &context, Server_Finder_Result_List &found) const;
  // Runs the sequence for each found object in order, pass after pass,
  // with the context guarded.
  void Run_Passes(Server_Side_Object &context, const Server_Finder_Result_List &found, uint64_t passes);

 private:
  Action_Sequence_Blueprint *sequence = nullptr;
  const Object_Finder_Blueprint *finder = nullptr;
};
