/*
 * Registers the computer player's block kinds and its one action word with the game set, from a
 * single function that does its work on the first call only. A block kind pairs the keyword that
 * opens it with the one that closes it, and the two schedule kinds also bring a pair for
 * extensions.
 */
#include "ai/AI_Kinds.h"

#include "ai/Abandon_Plan_Blueprint.h"
#include "ai/Army_Creation_Schedule_Blueprint.h"
#include "ai/Expansion_Schedule_Blueprint.h"
#include "ai/Plan_Blueprint.h"
#include "ai/Schedule_Entry_Blueprint.h"
#include "ai/Work_Order_Blueprint.h"
#include "gameset/Action_Factory.h"
#include "gameset/Blueprint_Kinds.h"

void Add_AI_Kinds() {
  // The initialiser of a local static runs once, so a later call skips the whole body and no kind
  // is added twice.
  static const bool added = [] {
    // In the order in which the game set empties them: the schedules before
    // the entry blueprints they share.
    Add_Blueprint_Kind(Blueprint_Kind_Of<Army_Creation_Schedule_Blueprint>(
        GSK_ARMY_CREATION_SCHEDULE, GSK_END_ARMY_CREATION_SCHEDULE, GSK_ARMY_CREATION_SCHEDULE_EXTENSION,
        GSK_END_ARMY_CREATION_SCHEDULE_EXTENSION));
    Add_Blueprint_Kind(Blueprint_Kind_Of<Expansion_Schedule_Blueprint>(
        GSK_EXPANSION_SCHEDULE, GSK_END_EXPANSION_SCHEDULE, GSK_EXPANSION_SCHEDULE_EXTENSION,
        GSK_END_EXPANSION_SCHEDULE_EXTENSION));
    // Has no keywords: it only gives the freeing of the shared entry blueprints its place in the
    // order.
    Add_Blueprint_Kind(Teardown_Only_Kind(Destroy_Shared_Entry_Blueprints));
    Add_Blueprint_Kind(Blueprint_Kind_Of<Work_Order_Blueprint>(GSK_WORK_ORDER, GSK_END_WORK_ORDER));
    Add_Blueprint_Kind(Blueprint_Kind_Of<Plan_Blueprint>(GSK_PLAN, GSK_END_PLAN));
    static const Action_Factory_Row ROWS[] = {
        Action_Factory_Row_Of<Abandon_Plan_Blueprint>(GSK_ABANDON_PLAN, "Abandon_Plan_Blueprint"),
    };
    Add_Action_Rows(ROWS);
    return true;
  }();
  (void)added;
}
