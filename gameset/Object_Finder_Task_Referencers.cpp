/*
 * Turns the back references recorded on the context into the objects performing the tasks that
 * made them. The index held by the base picks a task category, the game set gives the reason id
 * for it, and the context hands over its records under that reason.
 */
#include "gameset/Object_Finder_Task_Referencers.h"

#include "clientserver/Server_Side_Object.h"
#include "gameset/Game_Set.h"
#include "gameset/Object_Referencing_Task.h"

Object_Finder_Task_Referencers::Object_Finder_Task_Referencers()
    : Object_Finder_Named_Index(Game_Set::Task_Categories, "Task Referencers '") {}

bool Object_Finder_Task_Referencers::Find_Server(Server_Side_Object &context,
                                                 Server_Finder_Result_List &results) const {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  if (gameSet == nullptr) {
    return false;
  }
  const std::vector<Back_Reference> *const records =
      context.Find_Back_References(gameSet->Get_Task_Category_Reason_Id(Get_Index()));
  // No record list counts the same as an empty one: nothing found.
  if (records == nullptr) {
    return false;
  }
  bool appended = false;
  for (const Back_Reference &record : *records) {
    // Other holders of the same reason, and tasks that nobody performs, are
    // passed over.
    const auto *const task = dynamic_cast<const Object_Referencing_Task *>(record.holder);
    Server_Side_Object *const performer = task == nullptr ? nullptr : task->Performer();
    if (performer != nullptr) {
      // Nothing filters duplicates, so a performer with two matching records is listed twice.
      results.push_back(performer);
      appended = true;
    }
  }
  return appended;
}

bool Object_Finder_Task_Referencers::Find_Client(Client_Side_Object &, Client_Finder_Result_List &) const {
  return false;
}
