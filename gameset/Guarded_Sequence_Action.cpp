/*
 * Runs a named sequence over a list of found objects, pass after pass, while tracking whether the
 * context still exists. The constructor resolves the sequence and the finder, Find fills the list,
 * and Run_Passes keeps the context on the shared stack for the length of the run. If the context
 * is destroyed meanwhile, Release_Safe_Reference clears its entry, so the closing Pop yields null.
 */
#include "gameset/Guarded_Sequence_Action.h"

#include "clientserver/Server_Side_Object.h"
#include "core/Diagnostic_Trace.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "gameset/Action_Sequence.h"
#include "gameset/Action_Sequence_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Running_Context_Stack.h"

Guarded_Sequence_Action::Guarded_Sequence_Action(Text_File_Parser &parser)
    : sequence(Action_Sequence_Blueprint::Registry.Find_From_Parser(parser)) {
  if (sequence == nullptr) {
    OK = false;
    return;
  }
  finder = Object_Finder_Blueprint::Parse_Reference(parser);
  if (finder == nullptr) {
    OK = false;
  }
}

Running_Context_Stack &Guarded_Sequence_Action::Context_Stack() {
  static Running_Context_Stack stack;
  return stack;
}

bool Guarded_Sequence_Action::Find(Server_Side_Object &context, Server_Finder_Result_List &found) const {
  return finder->Find_Server(context, found) && !found.empty();
}

void Guarded_Sequence_Action::Run_Passes(Server_Side_Object &context, const Server_Finder_Result_List &found,
                                         const uint64_t passes) {
  Running_Context_Stack &stack = Context_Stack();
  // With 256 runs on the stack the next one is refused before anything is pushed, so this exit has
  // no entry or reference to undo.
  if (stack.Size() >= MAX_GUARDED_DEPTH) {
    Diagnostic_Trace("Warning: sequence \"%s\" not run: sequence runs nested deeper than %zu.\n",
                     sequence->Get_Name().c_str(), MAX_GUARDED_DEPTH);
    return;
  }
  stack.Push(&context);
  context.Add_Back_Reference(this, Safe_Reference_Reason_Table::UNSPECIFIED, __LINE__, __FILE__);
  // A pass of a sequence without actions costs nothing else, and nested
  // repeats multiply their passes.
  for (uint64_t pass = 0; pass < passes && Action_Sequence::Spend_Budget(); ++pass) {
    for (Server_Side_Object *const object : found) {
      sequence->Execute(object);
    }
  }
  // Null means the context went away during the run and its reference was already given back;
  // releasing it here would touch a dead object.
  if (Safe_Reference_Target *const still = stack.Pop()) {
    still->Release_Back_Reference(this, Safe_Reference_Reason_Table::UNSPECIFIED, __LINE__, __FILE__);
  }
}

bool Guarded_Sequence_Action::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  // The reason is tested first, so a reference held for another reason never disturbs the stack.
  if (reason != Safe_Reference_Reason_Table::UNSPECIFIED || !Context_Stack().Clear_First(target)) {
    return Report_Unknown_Safe_Reference(reason);
  }
  target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
  return true;
}
