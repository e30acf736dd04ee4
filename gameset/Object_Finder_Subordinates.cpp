/*
 * Finds superiors through one sub-finder and offers this finder to each of them together with the
 * result list. Test_Candidate is the judgement on a single subordinate: it answers with a number
 * from the filter chosen at parse time, which is none, a blueprint or an equation. The candidate
 * stacks tie the two halves together, as Find leaves the context there and Judge picks it up
 * again. Small overloads choose the stack, the call and the interface for each side, so that the
 * templates need no branches.
 */
#include "gameset/Object_Finder_Subordinates.h"

#include "clientserver/Client_Manifestation.h"
#include "clientserver/Server_Manifestation.h"
#include "core/Text_File_Parser.h"
#include "gameset/Definition_References.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Finder_Context.h"
#include "gameset/Finder_Side.h"
#include "gameset/Game_Set_Keyword_Table.h"

#include <string>
#include <vector>

namespace {

// The parameter is not used; its type selects the side's stack.
std::vector<Server_Side_Object *> &Candidate_Stack(Server_Side_Object &) {
  return Finder_Context::Server_Candidate_Stack;
}
std::vector<Client_Side_Object *> &Candidate_Stack(Client_Side_Object &) {
  return Finder_Context::Client_Candidate_Stack;
}

// The two sides name this call differently, and the overloads hide that from Find.
bool Offer(Server_Side_Object &superior, const Object_Finder_Subordinates &finder,
           Server_Finder_Result_List &results) {
  return superior.Finder_Filter(finder, results);
}
bool Offer(Client_Side_Object &superior, const Object_Finder_Subordinates &finder,
           Client_Finder_Result_List &results) {
  return superior.Collect_If_Matches(finder, results);
}

// Null for a missing object and for one without a manifestation, so neither matches a blueprint
// that Parse has resolved.
const Manifestor_Blueprint *Blueprint_Of(Server_Side_Object *object) {
  void *part = nullptr;
  if (object == nullptr || !object->Query_Interface(Server_Manifestation::SERVER_MANIFESTATION_ID, &part)) {
    return nullptr;
  }
  return static_cast<Server_Manifestation *>(part)->Blueprint();
}
const Manifestor_Blueprint *Blueprint_Of(Client_Side_Object *object) {
  void *part = nullptr;
  if (object == nullptr || !object->Query_Interface(Client_Manifestation::CLIENT_MANIFESTATION_ID, &part)) {
    return nullptr;
  }
  return static_cast<Client_Manifestation *>(part)->Blueprint();
}

// The candidate judged with the Candidate that was current when it was
// offered, while it is the Candidate itself.
template <typename Object, typename Accept>
float Judge(Object &candidate, const Accept &accept) {
  std::vector<Object *> &stack = Candidate_Stack(candidate);
  // Read before the push, since afterwards the top would be the candidate itself. With context C
  // on the stack and subordinate U judged, this gives C, and the stack then holds C and U while
  // accept runs.
  Object *const judgingContext = Finder_Stack_Top(stack);
  const Finder_Stack_Push push(stack, &candidate);
  return accept(judgingContext);
}

}  // namespace

bool Object_Finder_Subordinates::Parse(Text_File_Parser &parser) {
  std::string blueprintName;
  if (!Parse_Filter(parser, blueprintName)) {
    return false;
  }
  // The class comes after the blueprint's name in the text but is needed to look the blueprint up,
  // so the name is held until this word has been read.
  if (parser.Read_Keyword(PEEK) == GSK_OF_CLASS) {
    parser.Read_Keyword(CONSUME);
    objectClass = Object_Class::From_Keyword(parser.Read_Keyword(CONSUME));
  }
  if (filterKind == FILTER_BY_BLUEPRINT) {
    blueprint = Object_Class::Find_Blueprint(objectClass, blueprintName);
    if (blueprint == nullptr) {
      return false;
    }
  }
  if (parser.Read_Keyword(PEEK) == GSK_IMMEDIATE_LEVEL) {
    parser.Read_Keyword(CONSUME);
    immediateLevel = true;
  }
  subFinderCount = 1;
  return Parse_Sub_Finders(parser);
}

// Reads the optional filter. Any other word is left unread for Parse and counts as success with no
// filter. An equation is resolved at once, while a blueprint only has its name stored for the
// caller.
bool Object_Finder_Subordinates::Parse_Filter(Text_File_Parser &parser, std::string &blueprintName) {
  const int32_t word = parser.Read_Keyword(PEEK);
  if (word == GSK_BY_EQUATION) {
    parser.Read_Keyword(CONSUME);
    filterKind = FILTER_BY_EQUATION;
    equation = Equation_Blueprint::Registry.Find_From_Parser(parser);
    return equation != nullptr;
  }
  if (word == GSK_BY_BLUEPRINT) {
    parser.Read_Keyword(CONSUME);
    filterKind = FILTER_BY_BLUEPRINT;
    parser.Read_Quoted_String(blueprintName, CONSUME);
  }
  return true;
}

bool Object_Finder_Subordinates::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  return Find(context, results);
}

bool Object_Finder_Subordinates::Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  return Find(context, results);
}

template <typename Object>
bool Object_Finder_Subordinates::Find(Object &context, std::list<Object *> &results) const {
  std::list<Object *> superiors;
  Find_Sub_Finders_On_Side(*this, context, superiors);
  // The superiors judge their subordinates with the context, which they
  // find as the Candidate when they are asked.
  const Finder_Stack_Push push(Candidate_Stack(context), &context);
  bool found = false;
  for (Object *const superior : superiors) {
    // The offer stands on the left of the or, so each superior is asked even after one has already
    // found something.
    found = Offer(*superior, *this, results) || found;
  }
  return found;
}

// Wraps the side's accept function in Judge, which supplies the context and makes the candidate
// current for the time of the call.
float Object_Finder_Subordinates::Test_Candidate(Server_Side_Object &candidate) const {
  return Judge(candidate, [this](Server_Side_Object *judgingContext) { return Accept_Server(judgingContext); });
}

float Object_Finder_Subordinates::Test_Candidate(Client_Side_Object &candidate) const {
  return Judge(candidate, [this](Client_Side_Object *judgingContext) { return Accept_Client(judgingContext); });
}

float Object_Finder_Subordinates::Accept_Server(Server_Side_Object *const judgingContext) const {
  switch (filterKind) {
    case FILTER_NONE:
      return 1.0f;
    case FILTER_BY_BLUEPRINT:
      // The top of the stack is the candidate that Judge has just pushed, so its blueprint is
      // compared and not the context's.
      return Blueprint_Of(Finder_Stack_Top(Finder_Context::Server_Candidate_Stack)) == blueprint ? 1.0f : 0.0f;
    case FILTER_BY_EQUATION:
      // The equation runs on the judging context and can reach the candidate through the stack.
      // With no context to run on, the candidate is refused.
      return judgingContext == nullptr ? 0.0f : equation->Evaluate_Server(*judgingContext);
  }
  return 0.0f;
}

// The same judgement as on the server, with the client's stack and the equation's client
// evaluation.
float Object_Finder_Subordinates::Accept_Client(Client_Side_Object *const judgingContext) const {
  switch (filterKind) {
    case FILTER_NONE:
      return 1.0f;
    case FILTER_BY_BLUEPRINT:
      return Blueprint_Of(Finder_Stack_Top(Finder_Context::Client_Candidate_Stack)) == blueprint ? 1.0f : 0.0f;
    case FILTER_BY_EQUATION:
      return judgingContext == nullptr ? 0.0f : equation->Evaluate_Client(*judgingContext);
  }
  return 0.0f;
}

void Object_Finder_Subordinates::Collect_References(Definition_References &references) const {
  Object_Finder::Collect_References(references);
  // The equation is set under the equation filter alone; with the other kinds there is none to
  // add.
  if (equation != nullptr) {
    references.Add(equation);
  }
}
