/*
 * Supplies the schedule with a single upgrade entry and describes the line in game set wording.
 */
#include "ai/Perform_Upgrade_Blueprint.h"

#include "ai/Perform_Upgrade_Entry.h"
#include "ai/Settlement_Schedule.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Upgrade_Blueprint.h"

void Perform_Upgrade_Blueprint::Add_Entries(Server_Settlement &, Settlement_Schedule &schedule,
                                            std::vector<std::unique_ptr<Schedule_Entry>> &entries) const {
  auto entry = std::make_unique<Perform_Upgrade_Entry>();
  entry->Init(upgrade, &schedule);
  // The caller's list takes ownership. The settlement is not consulted here; places for the
  // upgrade are sought when the entry ticks.
  entries.push_back(std::move(entry));
}

std::string Perform_Upgrade_Blueprint::Describe() const {
  return std::string(Game_Set_Keyword_Table().Get_Text(GSK_PERFORM_UPGRADE)) + " \"" + upgrade.Get_Name() + "\"";
}
