/*
 * Reads a flow node that starts an army creation schedule in a settlement: the constructor
 * resolves the schedule by name, and Start_Schedule later hands it to the controller.
 */
#include "ai/Deploy_Army_From_Node.h"

#include "ai/AI_Controller.h"
#include "ai/AI_Save_Keywords.h"
#include "core/Text_File_Parser.h"
#include "ai/Army_Creation_Schedule_Blueprint.h"

Deploy_Army_From_Blueprint::Deploy_Army_From_Blueprint(Text_File_Parser &parser)
    : schedule(Army_Creation_Schedule_Blueprint::Registry.Find_From_Parser(parser)) {
  // With OK false the settlement finder stays unread, and Start_Schedule and Get_Schedule_Name
  // must not be called, since both dereference schedule.
  if (schedule == nullptr) {
    OK = false;
    return;
  }
  Read_Settlement_Finder(parser);
}

std::unique_ptr<Flow_Node> Deploy_Army_From_Blueprint::Create_Node() const {
  return std::make_unique<Deploy_Army_From_Node>(*this);
}

bool Deploy_Army_From_Blueprint::Start_Schedule(AI_Controller &controller, Server_Settlement &settlement) const {
  return controller.Start_Active_Schedule(*schedule, settlement);
}

const std::string &Deploy_Army_From_Blueprint::Get_Schedule_Name() const { return schedule->Get_Name(); }

int32_t Deploy_Army_From_Blueprint::Get_Save_Keyword() const { return AI_Save_Keyword::DEPLOY_ARMY_FROM; }
