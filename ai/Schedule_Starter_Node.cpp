/*
 * Works through a list of settlements, starting one schedule at a time on the context's
 * controller. The first Step after a Reset fills the list from the blueprint's finder; later steps
 * wait while the controller has an active schedule and otherwise take the next settlement from the
 * front. Two parallel vectors hold the list, and Hold, Release_First and Release_Safe_Reference
 * change both together, so that an index means the same settlement in each. Save writes what is
 * still listed, and Load resumes from it without a new search.
 */
#include "ai/Schedule_Starter_Node.h"

#include "ai/AI_Controller.h"
#include "ai/Flow_Context.h"
#include "clientserver/Server.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "players/Server_Player.h"
#include "players/Server_Settlement.h"

#include <algorithm>

namespace {

int32_t Listed_Settlement_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Plan Settlement To Handle");
  return reason;
}

}  // namespace

std::string Schedule_Starter_Blueprint::Describe() const {
  return "\"" + Get_Schedule_Name() + "\" \"" + settlementFinder->Get_Name() + "\"";
}

void Schedule_Starter_Blueprint::Read_Settlement_Finder(Text_File_Parser &parser) {
  settlementFinder = Object_Finder_Blueprint::Parse_Reference(parser);
  if (settlementFinder == nullptr) {
    OK = false;
  }
}

Schedule_Starter_Node::~Schedule_Starter_Node() { Release_All(); }

void Schedule_Starter_Node::Reset() {
  started = false;
  Release_All();
}

int32_t Schedule_Starter_Node::Step(Server_Side_Object &context) {
  Server_Player *const player = Player_Of(context);
  if (!started) {
    started = true;
    Server_Finder_Result_List found;
    blueprint.Get_Settlement_Finder().Find_Server(context, found);
    for (Server_Side_Object *const object : found) {
      Server_Settlement *const settlement = Settlement_Of(*object);
      // Keeps only settlements controlled by the context's player; without a player none passes,
      // the list stays empty and the step is done at once.
      if (settlement != nullptr && player != nullptr && object->Controller() == player) {
        Hold(*settlement);
      }
    }
    if (settlements.empty()) {
      return FLOW_DONE;
    }
  }
  AI_Controller *const controller = AI_Controller_Of(context);
  // Without a computer player nothing would ever start: the list is let go.
  if (controller == nullptr) {
    Release_All();
    return FLOW_DONE;
  }
  if (controller->Active_Schedule() != nullptr) {
    return FLOW_WAIT;
  }
  while (!settlements.empty()) {
    Server_Settlement &settlement = *settlements.front();
    // Taken off the list before its schedule starts, so a save made while that schedule runs names
    // only the settlements still to come.
    Release_First();
    // A settlement for which no schedule can be made counts as handled.
    blueprint.Start_Schedule(*controller, settlement);
    // With three settlements, a schedule made for the first ends this step; the second waits for a
    // later step that finds no active schedule. If none was made, the loop tries the second at
    // once.
    if (controller->Active_Schedule() != nullptr) {
      return FLOW_WAIT;
    }
  }
  return FLOW_DONE;
}

bool Schedule_Starter_Node::Load(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != blueprint.Get_Save_Keyword()) {
    return false;
  }
  Release_All();
  // Keeps Step from searching again and adding to the loaded list.
  started = true;
  int32_t count = 0;
  parser.Read_Int(count, CONSUME);
  const Server *const server = Server::Instance();
  // The count comes from the file: the ids on the line bound the reading.
  for (int32_t index = 0; index < count && parser.Peek_Character() != '\0'; ++index) {
    int32_t networkId = 0;
    parser.Read_Int(networkId, CONSUME);
    Server_Side_Object *const object = server == nullptr ? nullptr : server->Find_Object(networkId);
    if (Server_Settlement *const settlement = object == nullptr ? nullptr : Settlement_Of(*object)) {
      Hold(*settlement);
    }
  }
  return true;
}

bool Schedule_Starter_Node::Save(Text_File_Writer &writer) const {
  writer.Write_Indented_Keyword(blueprint.Get_Save_Keyword(), NO_LINE_END);
  writer.Write_Int(static_cast<int32_t>(settlements.size()), settlements.empty() ? LINE_END : NO_LINE_END);
  for (size_t index = 0; index < settlements.size(); ++index) {
    writer.Write_Int(settlements[index]->Network_Id(), index + 1 == settlements.size() ? LINE_END : NO_LINE_END);
  }
  return true;
}

bool Schedule_Starter_Node::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  const auto held = std::find(targets.begin(), targets.end(), target);
  if (reason != Listed_Settlement_Reason() || held == targets.end()) {
    return false;
  }
  // The index is worked out before the erase from targets, which invalidates held: a match at
  // targets[2] removes settlements[2] too.
  settlements.erase(settlements.begin() + (held - targets.begin()));
  targets.erase(held);
  target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
  return true;
}

void Schedule_Starter_Node::Hold(Server_Settlement &settlement) {
  settlement.Add_Back_Reference(this, Listed_Settlement_Reason(), __LINE__, __FILE__);
  settlements.push_back(&settlement);
  targets.push_back(&settlement);
}

// Needs a non-empty list, which both callers check first.
void Schedule_Starter_Node::Release_First() {
  Safe_Reference_Target *const target = targets.front();
  settlements.erase(settlements.begin());
  targets.erase(targets.begin());
  target->Release_Back_Reference(this, Listed_Settlement_Reason(), __LINE__, __FILE__);
}

void Schedule_Starter_Node::Release_All() {
  while (!settlements.empty()) {
    Release_First();
  }
}
