/*
 * Prints the body lines of one computer-player blueprint to standard output.
 * Print_AI_Blueprint_Body finds the blueprint's actual type and hands it to the printer for flow
 * plans, work orders, equilibrium profiles or schedules; any other type prints nothing. A flow
 * plan is a tree, which Print_Nodes and Print_Node walk by calling each other with a growing
 * depth. Names and descriptions pass through AI_Listing_Shown on their way out.
 */
#include "tools/qvtool/AI_Blueprint_Listing.h"

#include "ai/Compound_Schedule_Entry_Blueprint.h"
#include "ai/Flow_Node_Blueprint.h"
#include "ai/Schedule_Blueprint.h"
#include "ai/Worker_Assignment_Blueprint.h"
#include "core/Text_Encoding.h"
#include "gameset/Army_Blueprint.h"
#include "ai/Army_Creation_Schedule_Blueprint.h"
#include "gameset/Blueprint_Kinds.h"
#include "gameset/Equilibrium_Profile_Blueprint.h"
#include "ai/Flow_Controller_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "ai/Work_Order_Blueprint.h"

#include <cstdio>
#include <string>

namespace {

// Game-set text is ANSI; the terminal takes UTF-8.
std::string AI_Listing_Shown(const std::string &ansi) { return Wide_To_Utf8(Ansi_To_Wide(ansi)); }

// Nodes nest without a bound the listing could trust; past this depth the
// rest of a branch is summed up in one line.
constexpr int32_t MAX_NODE_DEPTH = 64;

// Declared ahead because Print_Node and Print_Nodes call each other.
void Print_Nodes(const Flow_Node_Blueprint_List &nodes, int32_t depth);

// Prints the keyword line, then each branch one level deeper, then the closing line if the node
// has one. Branch labels and the closing line keep the node's own indent, so they line up with its
// keyword.
void Print_Node(const Flow_Node_Blueprint &node, const int32_t depth) {
  // Two spaces a level on top of the four every body line has: a node at depth 3 starts after 10
  // spaces.
  const std::string indent(static_cast<size_t>(2 * depth), ' ');
  const std::string rest = node.Describe();
  std::printf("    %s%s%s%s\n", indent.c_str(), node.Get_Keyword(), rest.empty() ? "" : " ",
              AI_Listing_Shown(rest).c_str());
  for (const Flow_Node_Branch &branch : node.Get_Branches()) {
    if (!branch.label.empty()) {
      std::printf("    %s%s\n", indent.c_str(), branch.label.c_str());
    }
    // A branch may carry a label and no node list, so the pointer is tested apart from the label.
    if (branch.nodes != nullptr) {
      Print_Nodes(*branch.nodes, depth + 1);
    }
  }
  const std::string end = node.Describe_End();
  if (!end.empty()) {
    std::printf("    %s%s\n", indent.c_str(), AI_Listing_Shown(end).c_str());
  }
}

void Print_Nodes(const Flow_Node_Blueprint_List &nodes, const int32_t depth) {
  // The top list has depth 0, so levels 0 to 64 are printed in full and level 65 is summed up. The
  // count covers that list's own nodes, not what is nested in them. An empty list prints nothing
  // at any depth.
  if (depth > MAX_NODE_DEPTH && !nodes.empty()) {
    std::printf("    %s(%zu nodes deeper than %d)\n", std::string(static_cast<size_t>(2 * depth), ' ').c_str(),
                nodes.size(), MAX_NODE_DEPTH);
    return;
  }
  for (const std::unique_ptr<Flow_Node_Blueprint> &node : nodes) {
    Print_Node(*node, depth);
  }
}

// Without a default case a compiler can warn when a mode is added and not handled here; "?" is
// left for a value that matches no enumerator.
const char *Count_Mode_Word(const Worker_Assignment_Blueprint::Count_Mode mode) {
  switch (mode) {
    case Worker_Assignment_Blueprint::INDIVIDUALS: return "INDIVIDUALS";
    case Worker_Assignment_Blueprint::FRACTION_UP: return "FRACTION_UP";
    case Worker_Assignment_Blueprint::FRACTION_DOWN: return "FRACTION_DOWN";
    case Worker_Assignment_Blueprint::REMAINING_WORKERS: return "REMAINING_WORKERS";
  }
  return "?";
}

const char *Distribution_Word(const Worker_Assignment_Blueprint::Distribution distribution) {
  switch (distribution) {
    case Worker_Assignment_Blueprint::PER: return "PER";
    case Worker_Assignment_Blueprint::BETWEEN: return "BETWEEN";
    case Worker_Assignment_Blueprint::AUTO_IDENTIFY: return "AUTO_IDENTIFY";
  }
  return "?";
}

// One line per assignment, for example: ASSIGN_WORKERS REMAINING_WORKERS "Harvest" PER "Nearest
// Tree". The count value and the target finder are left out when the assignment has none.
void Print_Work_Order(const Work_Order_Blueprint &workOrder) {
  for (const std::unique_ptr<Worker_Assignment_Blueprint> &line : workOrder.Get_Assignments()) {
    std::string text = std::string("ASSIGN_WORKERS ") + Count_Mode_Word(line->Get_Count_Mode());
    if (line->Get_Count_Value() != nullptr) {
      text += " " + line->Get_Count_Value()->Describe();
    }
    // A missing order still prints as "", so the word after it keeps its place in the line.
    text += " \"" + (line->Get_Order() == nullptr ? std::string() : line->Get_Order()->Get_Name()) + "\" ";
    text += Distribution_Word(line->Get_Distribution());
    if (line->Get_Target_Finder() != nullptr) {
      text += " \"" + line->Get_Target_Finder()->Get_Name() + "\"";
    }
    // Converted as a whole, since names and descriptions are already joined into it; the keywords
    // are plain ASCII and come through unchanged.
    std::printf("    %s\n", AI_Listing_Shown(text).c_str());
  }
}

// A blueprint as a reference to it is written: its kind word and its name.
std::string Reference_To(const Blueprint &blueprint) {
  // A result of 0 means the id has no keyword, and the type name stands in for it. A blueprint
  // that is not a Named_Blueprint shows "" as its name.
  const int32_t kind = Find_Kind_Word_Of(blueprint.Get_Id());
  const auto *const named = dynamic_cast<const Named_Blueprint *>(&blueprint);
  return std::string(kind == 0 ? blueprint.Get_Type_Name() : Game_Set_Keyword_Table().Get_Text(kind)) + " \"" +
         (named == nullptr ? std::string() : named->Get_Name()) + "\"";
}

// Prints the ranked entries and then those never replaced, in the order the profile holds them;
// nothing is sorted by priority here.
void Print_Profile(const Equilibrium_Profile_Blueprint &profile) {
  for (const Equilibrium_Profile_Blueprint::Ranked_Blueprint &ranked : profile.Get_Ranked_Blueprints()) {
    std::printf("    REPLACE_AS_PRIORITY %s priority %d\n", AI_Listing_Shown(Reference_To(*ranked.blueprint)).c_str(),
                ranked.priority);
  }
  for (const Blueprint *const blueprint : profile.Get_Never_Replaced()) {
    std::printf("    DO_NOT_REPLACE %s\n", AI_Listing_Shown(Reference_To(*blueprint)).c_str());
  }
}

// Gives the number of actions, not the actions. An empty sequence prints nothing, so callers need
// not test for one.
void Print_Sequence(const char *word, const Action_Sequence &sequence) {
  if (!sequence.Empty()) {
    std::printf("    %s %zu actions\n", word, sequence.Size());
  }
}

// An army creation schedule has parts of its own, which come first; the parts common to all
// schedules follow.
void Print_Schedule(const Schedule_Blueprint &schedule) {
  if (const auto *const army = dynamic_cast<const Army_Creation_Schedule_Blueprint *>(&schedule)) {
    if (army->Get_Army_Type() != nullptr) {
      std::printf("    ARMY_TYPE \"%s\"\n", AI_Listing_Shown(army->Get_Army_Type()->Get_Name()).c_str());
    }
    // Shows just that a rally position is set, not where it is.
    if (army->Get_Rally_Position() != nullptr) {
      std::printf("    RALLY_AT\n");
    }
    Print_Sequence("ARMY_CREATED_SEQUENCE", army->Get_Army_Created_Sequence());
    Print_Sequence("ARMY_READY_SEQUENCE", army->Get_Army_Ready_Sequence());
  }
  if (schedule.Get_Inactive_Timeout() != nullptr) {
    std::printf("    INACTIVE_TIMEOUT %s\n", AI_Listing_Shown(schedule.Get_Inactive_Timeout()->Describe()).c_str());
  }
  Print_Sequence("START_SEQUENCE", schedule.Get_Start_Sequence());
  Print_Sequence("COMPLETION_SEQUENCE", schedule.Get_Completion_Sequence());
  for (const std::unique_ptr<Compound_Schedule_Entry_Blueprint> &entry : schedule.Get_Entry_Blueprints()) {
    std::printf("    %s\n", AI_Listing_Shown(entry->Describe()).c_str());
  }
}

}  // namespace

void Print_AI_Blueprint_Body(const Blueprint &blueprint) {
  // A failed cast of a pointer gives null, so the tests simply run on until one fits, and at most
  // one printer is called. Army creation schedules are caught by the last test.
  if (const auto *const plan = dynamic_cast<const Flow_Controller_Blueprint *>(&blueprint)) {
    Print_Nodes(plan->Get_Body(), 0);
  } else if (const auto *const workOrder = dynamic_cast<const Work_Order_Blueprint *>(&blueprint)) {
    Print_Work_Order(*workOrder);
  } else if (const auto *const profile = dynamic_cast<const Equilibrium_Profile_Blueprint *>(&blueprint)) {
    Print_Profile(*profile);
  } else if (const auto *const schedule = dynamic_cast<const Schedule_Blueprint *>(&blueprint)) {
    Print_Schedule(*schedule);
  }
}
